/*
 * Connects the pause buttons to flow messages and the two switches to saved settings. Start loads
 * each switch from storage, and from then on a user's change is written back at once.
 */
#include "screens/ui_game_pause.h"

#include "flow/audio_tag.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"
#include "screens/u_switch_button.h"
#include "support/utils_helper.h"

namespace {

// The click sound plays even when no center exists to take the message.
void ClickAndPost(const char* message) {
  UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
  if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(message);
}

}  // namespace

void UIGamePause::Start() {
  if (BtnMusic) {
    // Passing true as the second argument applies the state without animation or callback; an
    // unsaved setting counts as on.
    BtnMusic->SetStatus(StoringData::GetValue<bool>("Music", true), true);
    BtnMusic->ActionSwitch = [](bool on) { StoringData::SetSettingValue(on, "Music"); };
  }
  if (BtnSound) {
    BtnSound->SetStatus(StoringData::GetValue<bool>("Sound", true), true);
    BtnSound->ActionSwitch = [](bool on) { StoringData::SetSettingValue(on, "Sound"); };
  }
}

void UIGamePause::OnClickReturn() { ClickAndPost(MsgTag::doReturnGame); }
void UIGamePause::OnClickRestart() { ClickAndPost(MsgTag::doGotoGameScene); }
void UIGamePause::OnClickLevelSelect() { ClickAndPost(MsgTag::doEnterLevelSelect); }
void UIGamePause::OnClickHome() { ClickAndPost(MsgTag::doReturnHomeFromLevelSelect); }
