#pragma once
// One row of the editor's layer list: its name, a show and a lock toggle, and the clean, copy and
// delete buttons. Each control posts its message with the row's table: "cell" = the row, "unlock"
// and "show" = the toggles' state (both true at first).
#include <memory>

#include "engine/component.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine
class Hashtable;

class LayerCellUnit : public engine::Component {
 public:
  engine::Text* TextLayerName = nullptr;
  engine::Toggle* ToggleShow = nullptr;  // on: the layer is shown
  engine::Toggle* ToggleLock = nullptr;  // on: the layer's tiles cannot be dragged
  engine::Button* btnCopy = nullptr;
  engine::Button* btnClean = nullptr;
  engine::Button* btnDelete = nullptr;
  std::shared_ptr<Hashtable> table;

  void Awake() override;
  // Wires the controls to their messages; call once the controls are set.
  void Bind();

  bool IsShown() const;
  bool IsUnlocked() const;
  void SetName(const std::string& name);
  const std::string& Name() const;

 private:
  void Post(const std::string& message);
  bool bound_ = false;
};
