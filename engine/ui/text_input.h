#pragma once
// A single-line text field. Pressing it gives it the keyboard focus; typed text is appended, the
// back-space key removes the last character, Return ends the edit (onEndEdit), Escape or a press
// elsewhere ends it too. The label shows the text with a caret while editing and the placeholder
// while empty and not editing.
#include <string>

#include "engine/ui/event_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;

class TextInput : public Selectable, public IPointerClickHandler, public IDeselectHandler {
 public:
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  int characterLimit = 0;  // 0: no limit (characters, not bytes)
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text);  // no onValueChanged
  bool IsFocused() const { return focused_; }
  void Focus();
  void EndEdit();

  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect() override;

  // Number of UTF-8 characters.
  static int CharacterCount(const std::string& utf8);

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
