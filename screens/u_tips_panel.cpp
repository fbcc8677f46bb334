/*
 * Shows one entry of ListTips at a time and fades it in with a single sequence that can also close
 * the panel. Closing by button or by timer deactivates the node, and OnDisable then drops the
 * sequence and the current entry.
 */
#include "screens/u_tips_panel.h"

#include "engine/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

void UTipsPanel::ShowTips(QZ_ENUM_TipsType tipsType, std::shared_ptr<Hashtable> /*hashtable*/,
                          Tips_CallBackFunction /*tips_CallBack*/) {
  const TipFrame* tip = nullptr;
  // The whole list is walked so that frames of other types get hidden; if two entries share a
  // type, the last one wins.
  for (const TipFrame& t : ListTips) {
    if (t.TipsType != tipsType) {
      if (t.Frame) t.Frame->GetNode().SetActive(false);
    } else {
      tip = &t;
    }
  }
  if (!tip || !tip->Frame) return;
  sequence_.Kill();
  GetNode().SetActive(true);
  // Points into ListTips, so the list must not be resized while a notice is shown.
  current_ = tip;
  engine::Image* frame = tip->Frame;
  frame->GetNode().SetActive(true);
  if (BgImage) BgImage->SetAlpha(0);
  frame->color = {1, 1, 1, 0};
  // Labels on the notice fade with it.
  auto* group = frame->GetNode().GetComponent<engine::CanvasGroup>();
  if (group) group->alpha = 0;

  sequence_ = engine::Tween::NewSequence(GetScene());
  sequence_.Append(engine::Tween::Fade(frame, 1, 0.25f));
  if (group) sequence_.Join(engine::Tween::Fade(group, 1, 0.25f));
  if (tip->ShowBg && BgImage) sequence_.Join(engine::Tween::Fade(BgImage, 0.78431374f, 0.25f));
  // The wait follows the 0.25 s fade: a time of 2 closes the panel after 2.25 s, while 0 leaves it
  // open until OnClickClosed.
  if (tip->AutoRemoveTime > 0) {
    sequence_.AppendInterval(tip->AutoRemoveTime);
    sequence_.AppendCallback([this] { GetNode().SetActive(false); });
  }
  sequence_.SetTarget(&GetNode());
}

void UTipsPanel::OnClickClosed() { GetNode().SetActive(false); }

void UTipsPanel::OnDisable() {
  sequence_.Kill();
  current_ = nullptr;
}
