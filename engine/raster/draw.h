#pragma once
// Painting shapes into an Image.
#include "engine/math.h"

namespace engine::raster {

class Image;
class Paint;
class Shape;

// Fills the shape; coverage of each pixel comes from the distance at its centre.
void Fill(Image& image, const Shape& shape, const Paint& paint, float opacity = 1.0f);
// Paints a soft shadow of the shape, moved by `offset` and blurred by `blur` pixels.
void DropShadow(Image& image, const Shape& shape, Color color, Vec2 offset, float blur);
// Keeps only what lies inside the shape: every pixel's alpha is multiplied by its coverage.
void Mask(Image& image, const Shape& shape);
// Coverage of one point by a shape (what Fill uses), for callers that build their own masks.
float Coverage(const Shape& shape, Vec2 point);

}  // namespace engine::raster
