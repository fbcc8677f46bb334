/*
 * Keeps the state of one layer row in a shared table and turns its controls into posted messages.
 * Awake creates the table, Bind sets the toggles and connects the listeners, and Post sends that
 * same table along, so a receiver finds the row and both flags in it. Awake has to run first,
 * since the table is used without a null check.
 */
#include "editor/layer_cell_unit.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "flow/hashtable.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"

void LayerCellUnit::Awake() {
  table = std::make_shared<Hashtable>();
  table->Set("cell", this);
  table->Set("unlock", true);
  table->Set("show", true);
}

void LayerCellUnit::Bind() {
  if (bound_) return;
  bound_ = true;
  if (ToggleShow) {
    // Set before the listener is added, so the starting value posts no message.
    ToggleShow->SetIsOn(true, false);
    ToggleShow->onValueChanged.AddListener([this](bool on) {
      table->Set("show", on);
      Post(MsgEvent::EditorLayerShow);
    });
  }
  if (ToggleLock) {
    ToggleLock->SetIsOn(false, false);
    ToggleLock->onValueChanged.AddListener([this](bool locked) {
      // Stored inverted: a lock toggle switched on gives "unlock" = false.
      table->Set("unlock", !locked);
      Post(MsgEvent::EditorLayerLock);
    });
  }
  if (btnCopy) btnCopy->onClick.AddListener([this] { Post(MsgEvent::EditorCopyLayer); });
  if (btnClean) btnClean->onClick.AddListener([this] { Post(MsgEvent::EditorRemoveLayerGrid); });
  if (btnDelete) btnDelete->onClick.AddListener([this] { Post(MsgEvent::DeleteLayerCell); });
}

bool LayerCellUnit::IsShown() const { return table->Get<bool>("show"); }
bool LayerCellUnit::IsUnlocked() const { return table->Get<bool>("unlock"); }

void LayerCellUnit::SetName(const std::string& name) {
  GetNode().SetName(name);
  if (TextLayerName) TextLayerName->text = name;
}

const std::string& LayerCellUnit::Name() const { return GetNode().Name(); }

void LayerCellUnit::Post(const std::string& message) {
  if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(message, table);
}
