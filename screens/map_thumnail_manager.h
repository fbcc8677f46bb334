#pragma once
// Draws one level map the way the level thumbnails do, with cells from the "Thumnail" pool, for
// checking the drawing. On its first frame it draws the first level of difficulty list 2.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class Node;
}

class UITileAutoLayer;
struct DMapData;

class MapThumnailManager : public engine::Component {
 public:
  engine::Node* TileMapRoot = nullptr;
  UITileAutoLayer* TileLayout = nullptr;
  int32_t MaxRow = 0, MaxCol = 0;
  float TileWidth = 146, TileHeight = 170;
  float TileReviseWidth = 27, TileReviseHeight = 30;
  float TileLayerOffsetX = -0.12f, TileLayerOffsetY = 0.18f;
  float CanvasBeginX = 0, CanvasBeginY = 0;

  void Start() override;
  void CreateMapthumbnail(const DMapData& Data);
  void LoadData(const std::string& filePath, int level, float time, bool isLock);

  const std::vector<engine::Node*>& DrawnCells() const { return drawn_; }

 private:
  std::vector<engine::Node*> drawn_;
};
