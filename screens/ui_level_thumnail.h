#pragma once
// One level thumbnail: the level's tile layout drawn in miniature (one picture per cell, layer by
// layer), its number, best time and stars, a lock, and a button that starts the level.
//
// Drawing is built once (IsLoaded) until the thumbnail is cleaned, hidden or shown again; cleaning
// gives its cell pictures back to PoolThumnail.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "support/qz_node_pool.h"

namespace engine {
class Button;
class Image;
class Node;
class Sprite;
class Text;
}  // namespace engine

class UIButton;
class UITileAutoLayer;
struct DMapData;
struct LevelStageData;

class UILevelThumnail : public engine::Component {
 public:
  engine::Node* TileMapRoot = nullptr;
  UITileAutoLayer* TileLayout = nullptr;
  engine::Text* LevelLabel = nullptr;
  engine::Text* TimeLabel = nullptr;
  engine::Node* BestRoot = nullptr;
  engine::Button* LevelPanelBtn = nullptr;
  engine::Node* starRoot = nullptr;
  std::vector<engine::Image*> ListStarRate;  // per star: the empty picture, then the full one
  int32_t MaxRow = 0, MaxCol = 0;
  float TileLayerOffsetX = 0, TileLayerOffsetY = 0;
  float TileWidth = 0, TileHeight = 0;
  float TileReviseWidth = 27, TileReviseHeight = 30;
  QZNodePool PoolThumnail;
  engine::Node* LockRoot = nullptr;
  std::shared_ptr<engine::Sprite> Sprite_Thumnail_Grid_Unlock, Sprite_Thumnail_Grid_Lock;
  float CanvasBeginX = 0, CanvasBeginY = 0;
  bool IsLoaded = false;
  int32_t CurLevel = 0;
  std::shared_ptr<DMapData> data;
  LevelStageData* stageData = nullptr;

  // maxlevel: the highest level number of the package with a stored record, -1 for none.
  void ShowLevelData(LevelStageData* level, int maxlevel);
  void LoadDataByMapData(std::shared_ptr<DMapData> Data, int level, float time, bool isLock, int StarNum);
  // Reads a map document from a file and draws it without stars; a missing file draws nothing.
  void LoadData(const std::string& filePath, int level, float time, bool isLock);
  void HideThumnailView();
  void Clean();
  void OnClickThum();
  void UpdateStarRate(int starNum, bool isLock);

  void OnEnable() override;

  // Cells drawn by the last build (for the drawing's checks).
  const std::vector<engine::Node*>& DrawnCells() const { return drawn_; }

 private:
  std::vector<engine::Node*> drawn_;
};
