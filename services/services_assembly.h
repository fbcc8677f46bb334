#pragma once
// Puts the services into a scene: the ad mediation with its SDK source in all three lists, the
// analytics facade with its SDK client, the rating prompt, and the overlay of the local stand-ins.
// Settings come from ServicesSettings::Load (the resource folder, then the profile override).
namespace engine {
class Node;
}

struct ServicesSettings;

// Creates a "Services" node under `parent` with everything on it; returns it.
engine::Node& AddServices(engine::Node& parent);
engine::Node& AddServices(engine::Node& parent, const ServicesSettings& settings);
