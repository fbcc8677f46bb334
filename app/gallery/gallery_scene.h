#pragma once
// The engine's showcase, assembled from code: sprites at several sorting orders, Latin and CJK text,
// every interface control, a scroll area of thirty items, tweens of each kind and particles.

namespace engine {
class Scene;
}

void BuildGalleryScene(engine::Scene& scene);
