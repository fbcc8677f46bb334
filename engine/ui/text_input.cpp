/*
 * Edits a UTF-8 string from the frame's typed characters while focused, and mirrors it into the
 * label and placeholder. Focus and EndEdit keep focused_ in step with the event system's
 * selection; Update does the editing, and Refresh redraws the result.
 */
#include "engine/ui/text_input.h"

#include <cmath>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int TextInput::CharacterCount(const std::string& utf8) {
  int n = 0;
  for (char c : utf8)
    if (!IsContinuation(c)) ++n;
  return n;
}

void TextInput::SetText(const std::string& text) {
  text_ = text;
  Refresh();
}

void TextInput::Focus() {
  if (!IsInteractable()) return;
  focused_ = true;
  if (auto* es = GetScene().FindSystem<EventSystem>()) es->SetSelected(&GetNode());
  Refresh();
}

void TextInput::EndEdit() {
  if (!focused_) return;
  // Cleared before the selection changes, so a nested call through OnDeselect returns at the guard
  // and onEndEdit fires once.
  focused_ = false;
  if (auto* es = GetScene().FindSystem<EventSystem>(); es && es->Selected() == &GetNode()) es->SetSelected(nullptr);
  Refresh();
  onEndEdit.Invoke(text_);
}

void TextInput::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  Focus();
}

void TextInput::OnPointerClick(PointerEventData& e) { e.used = true; }

void TextInput::OnDeselect() { EndEdit(); }

void TextInput::OnDisable() {
  Selectable::OnDisable();
  if (focused_) EndEdit();
}

void TextInput::Update() {
  Selectable::Update();
  if (!focused_) {
    Refresh();
    return;
  }
  Input& input = GetScene().GetInput();
  bool changed = false;
  for (char c : input.TextTyped()) {
    if (c == '\n' || c == '\r') continue;
    // Only a character's first byte is tested: with a limit of 3 and "ab" typed, a two-byte
    // character's first byte raises the count to 3 and its second still gets in.
    if (characterLimit > 0 && !IsContinuation(c) && CharacterCount(text_) >= characterLimit) break;
    if (IsContinuation(c) && text_.empty()) continue;
    text_ += c;
    changed = true;
  }
  if (input.GetKeyDown(KeyBackspace) && !text_.empty()) {
    // Steps back to the character's first byte, so a multi-byte character is removed whole.
    size_t cut = text_.size() - 1;
    while (cut > 0 && IsContinuation(text_[cut])) --cut;
    text_.erase(cut);
    changed = true;
  }
  if (changed) onValueChanged.Invoke(text_);
  if (input.GetKeyDown(KeyReturn) || input.GetKeyDown(KeyEscape)) {
    EndEdit();
    return;
  }
  Refresh();
}

void TextInput::Refresh() {
  if (textComponent) {
    // The caret shows for the first half of each second.
    bool caret = focused_ && std::fmod(Time::RealTimeSinceStart(), 1.0) < 0.5;
    textComponent->text = text_ + (caret ? "|" : "");
  }
  if (placeholder) placeholder->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine
