#pragma once
// What a press on the board does in the map editor.
#include <cstdint>

enum class OperationType : int32_t {
  Free = 0,        // tiles are dragged and dropped
  AddGrid = 1,     // after each placed tile a new one follows the pointer
  DeleteGrid = 2,  // a dragged tile is deleted when dropped
};
