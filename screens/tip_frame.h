#pragma once
// One notice of the notice panel: its type, its content, how long it stays and whether it dims the
// background.
#include <cstdint>
#include <functional>

namespace engine {
class Image;
}

// Notices of the notice panel. LevelUnavailable and PackageLocked are ours: a level whose map is
// missing or cannot be dealt says so on the level list instead of leaving the player on an empty
// board, and a package still locked by stars says so instead of opening.
enum class QZ_ENUM_TipsType : int32_t {
  NoEnoughCoin = 0,
  NoMoreMatches = 1,
  NoAds = 2,
  LevelUnavailable = 3,
  PackageLocked = 4,
};
// The notice panel's callback (kept in the records; the panel does not call it).
using Tips_CallBackFunction = std::function<void()>;

struct TipFrame {
  QZ_ENUM_TipsType TipsType = QZ_ENUM_TipsType::NoEnoughCoin;
  engine::Image* Frame = nullptr;  // the notice's own content
  float AutoRemoveTime = -1;       // seconds; 0 or less: stays until closed
  bool ShowBg = true;              // dim the background
  Tips_CallBackFunction _CallBackFunction;
};
