/*
 * Pops the play button in and turns a mode button press into a difficulty choice plus a
 * doEnterLevelSelect message, leaving the change of screen to the listeners. OnEnable sets IsLock
 * and asks the HUD for the start bars; EnterAnimationEnd clears the lock, either at the end of the
 * pop-in or straight from Start when there is no button. While the lock is set, OnClickGameCenter
 * plays no click sound.
 */
#include "screens/ui_game_start.h"

#include "catalogue/global_data.h"
#include "engine/ease.h"
#include "engine/sequence.h"
#include "engine/ui/image.h"
#include "flow/audio_tag.h"
#include "flow/msg_event.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "screens/btn_hilgh_light_animation.h"
#include "screens/ui_helper.h"
#include "screens/ui_manager.h"
#include "support/utils_helper.h"

#include "screens/u_shop_panel.h"

using DAdodaDuda::NotificationDelegateCenter;

void UIGameStart::OnEnable() {
  IsLock = true;
  ShowHUD();
}

void UIGameStart::ShowHUD() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    auto table = std::make_shared<Hashtable>();
    table->Set("Title", std::string());
    // UIHUD compares these two names with the node names in its root lists, so they must match the
    // scene's nodes exactly. No packageID is sent, which makes the HUD show the player's total
    // stars.
    table->Set("Root", "StartRoot");
    table->Set("TopRoot", "UIRoot");
    center->dispatchEvent(MsgEvent::Msg_UpdateMainPanel, table);
  }
}

void UIGameStart::Start() {
  if (BgImage && UIManager::ShareInstance) UIHelper::ResizeBG(BgImage, UIManager::ShareInstance->GetLayoutNode());
  if (!Button_Play) {
    EnterAnimationEnd();
    return;
  }
  engine::Node* play = &Button_Play->GetNode();
  // Disabled and scaled to zero for the first second, then shown at half size and swung through
  // 1.1 and 0.95 to 1.0. The button works again after 1 + 3 * 0.25 = 1.75 s.
  Button_Play->SetEnabled(false);
  play->SetLocalScale({0, 0, 0});
  auto seq = engine::Tween::NewSequence(GetScene());
  seq.SetTarget(play);
  seq.AppendInterval(1)
      .AppendCallback([play] { play->SetLocalScale({0.5f, 0.5f, 0.5f}); })
      .Append(engine::Tween::ScaleLocal(play, 1.1f, 0.25f).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::ScaleLocal(play, 0.95f, 0.25f).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::ScaleLocal(play, 1.0f, 0.25f).SetEase(engine::Ease::InOutSine))
      .AppendCallback([this] {
        Button_Play->SetEnabled(true);
        EnterAnimationEnd();
      });
}

void UIGameStart::ChooseMode(int32_t difficulty) {
  UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
  // Stored before the message goes out, because the level selection reads DifficultLevel to pick
  // its list and picture.
  GlobalData::SharedInstance().DifficultLevel = difficulty;
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(MsgTag::doEnterLevelSelect);
}

void UIGameStart::OnClickModel1() { ChooseMode(0); }
void UIGameStart::OnClickModel2() { ChooseMode(1); }
void UIGameStart::OnClickModel3() { ChooseMode(2); }

void UIGameStart::ShowShop() {
  if (UIManager::ShareInstance && UIManager::ShareInstance->ShopPanel)
    UIManager::ShareInstance->ShopPanel->GotoTag(EObjectType::Gold, 0);
}

void UIGameStart::OnClickGameCenter() {
  if (!IsLock) UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
}

void UIGameStart::EnterAnimationEnd() { IsLock = false; }

void UIGameStart::ExitAnimationEnd() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(MsgTag::doEnterLevelSelect);
}

void UIGameStart::InitReturnGameStart() { UIMode = UIGameStartMode::GameStart; }
void UIGameStart::InitMode(UIGameStartMode type) { UIMode = type; }
