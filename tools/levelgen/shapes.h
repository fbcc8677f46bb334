#pragma once
// The board shapes of the level designer. A shape builds a layout from a size in tiles and a number
// of layers; the level plan picks the size that gives the tile count it wants.
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/layout.h"

struct Shape {
  std::string name;   // file-name friendly, lower case
  std::string title;  // written into the map's MapName
  std::function<Layout(int width, int height, int layers)> build;
  int minWidth = 2, maxWidth = 9;    // tiles
  int minHeight = 2, maxHeight = 12;  // tiles
};

// Every shape, in a fixed order.
const std::vector<Shape>& AllShapes();
const Shape* FindShape(const std::string& name);
