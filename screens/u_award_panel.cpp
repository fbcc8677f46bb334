/*
 * Works through a copied queue of awards, one per call of ShowNext, which both the opening call
 * and the Continue button use. Each step takes the front item, starts its animation and credits it
 * at once; the call that finds the queue empty closes the panel and runs the end action.
 */
#include "screens/u_award_panel.h"

#include <string>

#include "catalogue/d_data_manager.h"
#include "catalogue/e_object_configure.h"
#include "engine/render/sprite.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"
#include "player/player_notices.h"
#include "player/storing_data.h"
#include "support/utils_helper.h"

// The sequence's last callback uses this panel, so it must not outlive it.
void UAwardPanel::OnDestroy() { sequence_.Kill(); }

// An empty group closes the panel again and runs callBackEnd before this method returns.
void UAwardPanel::ShowAwardPanel(const AwardGroup& award, CallBackFunction callBackEnd) {
  callBack = std::move(callBackEnd);
  m_AwardGroup = award;
  GetNode().SetActive(true);
  ShowNext();
}

void UAwardPanel::OnClickNext() { ShowNext(); }

void UAwardPanel::CreditAward(const AwardItem& item) {
  std::string key = EObjectTypeName(item.ObjectType);
  StoringData::SetValue<int32_t>(key, StoringData::GetValue<int32_t>(key, 0) + item.Value, true);
  // The coin counters show the balance they are told about; without the notice they would keep
  // the old one until the next change.
  if (item.ObjectType == EObjectType::Gold) PlayerNotices::PostCoinChanged();
  if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter())
    center->dispatchEvent(MsgEvent::Msg_ReflashTool);
}

void UAwardPanel::ShowNext() {
  if (m_AwardGroup.ListAwards.empty()) {
    sequence_.Kill();
    GetNode().SetActive(false);
    // The action is moved out and the field cleared before the call, so the action may open the
    // panel again with a new callback without losing it.
    CallBackFunction end = std::move(callBack);
    callBack = nullptr;
    if (end) end();
    return;
  }
  // A copy, because the erase below destroys the front element.
  AwardItem item = m_AwardGroup.ListAwards.front();
  m_AwardGroup.ListAwards.erase(m_AwardGroup.ListAwards.begin());

  if (const EObjectConfigure* config = DDataManager::GetObjectConfigure(item.ObjectType)) {
    if (Image_Object) {
      if (auto sprite = engine::Sprite::LoadResource(config->ObjectSprite)) Image_Object->sprite = sprite;
    }
    if (Text_Value) Text_Value->text = "X" + std::to_string(item.Value);
    if (BtnContinue) BtnContinue->SetInteractable(false);
    // Stops the previous item's animation, whose last callback would otherwise enable Continue too
    // early.
    sequence_.Kill();
    if (Image_Object && Particle) {
      engine::Node* image = &Image_Object->GetNode();
      image->SetLocalScale({0, 0, 0});
      Particle->SetLocalScale({0, 0, 0});
      sequence_ = engine::Tween::NewSequence(GetScene());
      // The picture grows to 1.1 in 0.25 s together with the particle, then settles through 0.95
      // to 1.0 in two steps of 0.15 s. Continue comes back after 0.55 s in all.
      sequence_.Append(engine::Tween::ScaleLocal(image, 1.1f, 0.25f).SetEase(engine::Ease::InOutSine))
          .Join(engine::Tween::ScaleLocal(Particle, 1.0f, 0.25f).SetEase(engine::Ease::InOutSine))
          .AppendCallback([] { UtilsHelper::PlaySound("get", 1, false); })
          .Append(engine::Tween::ScaleLocal(image, 0.95f, 0.15f).SetEase(engine::Ease::InOutSine))
          .Append(engine::Tween::ScaleLocal(image, 1.0f, 0.15f).SetEase(engine::Ease::InOutSine))
          .AppendCallback([this] {
            if (BtnContinue) BtnContinue->SetInteractable(true);
          })
          .SetTarget(&GetNode());
    } else if (BtnContinue) {
      // With no animation to wait for, Continue is usable at once.
      BtnContinue->SetInteractable(true);
    }
  }
  // Outside the branch above, so an item type without a configuration is credited too.
  CreditAward(item);
}
