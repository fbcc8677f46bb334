/*
 * Shows the current package's background picture and scales its node to cover the camera's view,
 * again on each enable.
 */
#include "board/game_bg_ctrl.h"

#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

void GameBGCtrl::OnEnable() { Reflash(); }

// The picture's proportions decide which side must match; the other overhangs. At 10.8 x 19.2, a
// 2160 x 1920 area is relatively wider, so the width decides: 21.6 / 10.8 = 2.
float GameBGCtrl::FitScale(float W, float H) const {
  if (EffectWidth <= 0 || EffectHeight <= 0 || H <= 0) return 1;
  if (EffectWidth / EffectHeight >= W / H) return H * 0.01f / EffectHeight;
  return W * 0.01f / EffectWidth;
}

void GameBGCtrl::Reflash() {
  if (DPackageConfigure* package = GlobalData::SharedInstance().CurrentPackageData) {
    auto sprite = engine::Sprite::LoadResource("packagethumnail/" + package->LevelName + " bg");
    // A missing picture leaves the previous sprite in place, and the fitting below still runs.
    if (!sprite)
      engine::Log::E("{0} bg is null", package->LevelName);
    else if (GameBGRenderer)
      GameBGRenderer->sprite = std::move(sprite);
  } else {
    engine::Log::E(" GlobalData.SharedInstance.CurrentPackageData.LevelName is null");
  }
  // The interface root covers the visible world: 100 interface units to a board unit.
  if (engine::Camera* cam = engine::Camera::Main()) {
    engine::Rect view = cam->ViewRect();
    float s = FitScale(view.width * 100, view.height * 100);
    GetNode().SetLocalScale({s, s, 1});
  }
}
