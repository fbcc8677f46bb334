#pragma once
// Pictures the gallery makes at start-up in code, so it needs no art files.
#include <memory>

#include "engine/math.h"

namespace engine {
class Sprite;
}

// A rounded rectangle with a border, filled top-to-bottom from `top` to `bottom`; the border sizes
// are set for nine-slicing (`radius` + `border` pixels on each edge).
std::shared_ptr<engine::Sprite> RoundedPanel(int width, int height, int radius, int border, engine::Color top,
                                             engine::Color bottom, engine::Color edge);
// A tile face: ivory with a green back edge.
std::shared_ptr<engine::Sprite> TilePicture();
