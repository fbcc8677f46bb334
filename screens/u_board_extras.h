#pragma once
// The play screen's undo and redo buttons, the offer to continue a level in progress and the
// notice that the board can no longer be won.
//
// UUndoButtons sit in the HUD's bottom bar between the tools; each is grey while its step cannot
// be taken. UResumeOffer is a card on the start screen whenever a level in progress was saved: a
// press plays it from where it was left, its close button forgets it. UUnwinnableNotice shows
// above the bottom bar as soon as the watch finds that the board cannot be cleared any more,
// offering "Undo" and "Shuffle"; it goes away with its close button or by itself with the next step.
#include <string>

#include "engine/component.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine
class UIGameStart;
struct LevelStageData;

class UUndoButtons : public engine::Component {
 public:
  engine::Button* UndoBtn = nullptr;
  engine::Button* RedoBtn = nullptr;

  void OnClickUndo();
  void OnClickRedo();
  void Update() override;

  // Builds both buttons into the bottom bar's play contents (the HUD's "PlayRoot").
  static UUndoButtons* Build(engine::Node& playRoot);
};

class UResumeOffer : public engine::Component {
 public:
  static inline UResumeOffer* ShareInstance = nullptr;
  engine::Node* Panel = nullptr;
  engine::Text* Message = nullptr;
  UIGameStart* StartScreen = nullptr;

  // "Continue level 005 of Jade".
  static std::string MessageFor(const std::string& packageName, int32_t levelNum);

  // Shows the offer when a saved level can be continued; false when there is none.
  bool ShowIfSaved();
  void OnClickContinue();
  void OnClickNewGame();
  bool IsShown() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static UResumeOffer* Build(engine::Node& overlays, UIGameStart* startScreen);

 private:
  bool startShown_ = false;
  LevelStageData* continuing_ = nullptr;  // until its board stands
};

class UUnwinnableNotice : public engine::Component {
 public:
  static inline UUnwinnableNotice* ShareInstance = nullptr;
  engine::Node* Panel = nullptr;
  engine::Button* UndoBtn = nullptr;

  void Show();
  void Hide();
  bool IsShown() const;
  void OnClickUndo();
  void OnClickShuffle();

  void Awake() override;
  // Goes away with the board (home, level list, result).
  void Update() override;
  void OnDestroy() override;

  static UUnwinnableNotice* Build(engine::Node& overlays);
};
