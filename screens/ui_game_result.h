#pragma once
// The result screen that closes every level: grades the stars of the attempt, keeps the best time
// and star record, pays the level's one-time coin reward, animates the stars, and on a win plays
// fireworks and asks for the rating prompt. Restart and Next are where interstitials are offered.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/node_template.h"

namespace engine {
class Button;
class Image;
class Node;
class ParticleEmitter;
class Sprite;
class Text;
}  // namespace engine

struct LevelStageData;

class UIGameResult : public engine::Component {
 public:
  engine::Node* UIPanel = nullptr;
  engine::Node* StarPanel = nullptr;
  engine::NodeTemplate StarEffect;  // the star burst copied under StarParent (may be empty)
  engine::Node* StarParent = nullptr;
  engine::Button* RestartBtn = nullptr;
  engine::Button* NextBtn = nullptr;
  engine::Text* RecordTimeText = nullptr;
  engine::Text* BestTimeText = nullptr;
  engine::Text* Text_Gold = nullptr;
  engine::Text* Text_LevelStarTime = nullptr;
  float MoveTime = 1;
  float StarZoomInTime = 0.6f;
  float StarZoomInterval = 1.5f;
  engine::Node* Root_Completed = nullptr;
  engine::Node* Root_Failed = nullptr;
  std::shared_ptr<engine::Sprite> Sprite_Star_Completed;
  std::shared_ptr<engine::Sprite> Sprite_Star_Failed;
  engine::ParticleEmitter* CompletedEffect = nullptr;
  std::vector<engine::Image*> ListStar;
  LevelStageData* m_LevelData = nullptr;

  void ShowGameResult(LevelStageData* levelStageData, bool completed);
  void OnClickRestart();
  void OnClickNext();
  void InitGameResult();
  void EnterCallback();
  void ExitCallback();

  // The star flags of an attempt: clearing, no tool, time at or under ThreeStar.
  static std::array<bool, 3> GradeStars(bool completed, int32_t useToolCount, float curGameTime, float threeStar);
  // The star animation; returns the total delay T (0.4 s per lit star).
  float ShowStars(const std::array<bool, 3>& flags);
  // The coins the last ShowGameResult paid.
  int32_t LastReward() const { return lastReward_; }

  void OnEnable() override;

 private:
  void RateAction();
  engine::Routine ZoomStar(int index, float delay, std::function<void()> end);
  int32_t lastReward_ = 0;
};
