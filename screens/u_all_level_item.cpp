/*
 * Fills a package row from its Data record and decides what a tap on it does. Show and OnClick
 * both ask IsLockedByStars, so the lock is judged afresh at the tap and not remembered from the
 * last drawing.
 */
#include "screens/u_all_level_item.h"

#include <string>

#include "catalogue/d_debug_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/format.h"
#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/storing_data.h"
#include "flow/audio_tag.h"
#include "screens/tip_frame.h"
#include "screens/ui_manager.h"
#include "support/utils_helper.h"

void UAllLevelItem::OnEnable() {
  // The flag keeps Show from running inside itself if the base class's Show switches the row on
  // and so brings control back here.
  if (Data && !showing_) Show();
}

int UAllLevelItem::CompletedPercent(const DPackageConfigure& package) {
  // Counted in whole numbers: a share such as 7 of 10 must read 70, which a float product of the
  // share and 100 can truncate to 69.
  const auto& levels = package.ListStageLevel;
  // An empty package would otherwise divide by zero below.
  if (levels.empty()) return 0;
  int64_t done = 0;
  for (const auto& level : levels) {
    if (!level) continue;
    auto stored = StoringData::GetLevelStageData(package.ID, level->LevelNum);
    if (stored && stored->StarNum > 0) ++done;
  }
  // Multiplying before dividing keeps the fraction until the end: 1 of 8 gives 100 / 8 = 12. Null
  // entries are not counted as done but still count in the size.
  return static_cast<int>(done * 100 / static_cast<int64_t>(levels.size()));
}

bool UAllLevelItem::IsLockedByStars(const DPackageConfigure& package) {
  // Having exactly UnlockStar stars opens the package, and a requirement of 0 or less never locks
  // it.
  return package.UnlockStar > 0 && StoringData::TotalStar < package.UnlockStar && !DDebugManager::UnlockAllPackage();
}

void UAllLevelItem::Show() {
  showing_ = true;
  GVScrollItem::Show();
  showing_ = false;
  if (!Data) return;
  const DPackageConfigure& package = *Data;
  if (Text_LevelName) Text_LevelName->text = package.LevelName;
  if (Image_Package) Image_Package->sprite = engine::Sprite::LoadResource("packagethumnail/" + package.LevelName);
  if (Text_LevelStar)
    Text_LevelStar->text = engine::Format("{0}/{1}", package.GetLevelGetStar(), package.GetLevelTotalStar());
  if (Text_LevelCompleted) Text_LevelCompleted->text = engine::Format("{0}% completed", CompletedPercent(package));
  if (Text_LockStarNeeds) Text_LockStarNeeds->text = std::to_string(package.UnlockStar) + " to unlock";
  bool locked = IsLockedByStars(package);
  if (PlayRoot) PlayRoot->SetActive(!locked);
  if (LockByStarRoot) LockByStarRoot->SetActive(locked);
}

void UAllLevelItem::OnClick() {
  if (!Data || !UIManager::ShareInstance) return;
  // A package opens by stars: while it is locked its row says so and its levels stay closed.
  if (IsLockedByStars(*Data)) {
    UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false);
    UIManager::ShareInstance->ShowTipsPanel(QZ_ENUM_TipsType::PackageLocked, nullptr, nullptr);
    return;
  }
  UIManager::ShareInstance->ShowStageLevel(Data->ID);
}
