/*
 * Scales a root node so that an interface of the design size fits the screen, and records the
 * visible world rectangle. updateScreenSize reads the pixel size and passes on to
 * updateDesignResolutionSize, which derives the scale from the policy. Both Awake methods fetch
 * the camera before any fitting, since its aspect and size drive the result.
 */
#include "screens/yg_ui_root.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "support/qz_helper.h"

void YGUIRootBase::updateScreenSize() {
  _screenWidth = static_cast<float>(engine::Screen::Width());
  _screenHeight = static_cast<float>(engine::Screen::Height());
  updateDesignResolutionSize();
}

void YGUIRootBase::updateDesignResolutionSize() {
  // Guards the divisions below; on a zero size the earlier scale and rectangle stay.
  if (_screenWidth <= 0 || _screenHeight <= 0 || ResolutionWidth <= 0 || ResolutionHeight <= 0) return;
  const float cameraAspect = _camera ? _camera->Aspect() : _screenWidth / _screenHeight;
  switch (_ResolutionPolicy) {
    case ResolutionPolicy::SHOW_ALL:
      // For 750 x 1334, an aspect of 0.5 gives 667 / 750, about 0.89; an aspect of 0.75 gives
      // 1.33, which is capped at 1.
      _scaleX = _scaleY = std::min(ResolutionHeight * cameraAspect / ResolutionWidth, 1.0f);
      break;
    case ResolutionPolicy::EXACT_FIT:
      _scaleX = (_screenWidth / _screenHeight) / (ResolutionWidth / ResolutionHeight);
      _scaleY = 1;
      break;
    case ResolutionPolicy::FIXED_HEIGHT:
      _scaleX = _scaleY = 1;
      break;
    case ResolutionPolicy::FIXED_WIDTH: {
      _scaleX = _scaleY = ResolutionHeight * cameraAspect / ResolutionWidth;
      if (moveForFixedWidth_) {
        engine::Vec3 p = GetNode().LocalPosition();
        // A scale of 0.89 at 100 pixels per unit gives about -0.11 * 1334 / 200 = -0.73, a move
        // down; a scale above 1 moves the root up.
        p.y = (_scaleY - 1) * ResolutionHeight / (2.0f * static_cast<float>(PixelPerUnit));
        GetNode().SetLocalPosition(p);
      }
      break;
    }
  }
  GetNode().SetLocalScale({_scaleX, _scaleY, 1});
  const float o = _camera ? _camera->orthographicSize : ResolutionHeight / (2.0f * static_cast<float>(PixelPerUnit));
  // Stores left, bottom, right and top, so the width field is the right edge, half the visible
  // width.
  _viewportWorldRect = {-o * cameraAspect, -o, o * cameraAspect, o};
}

namespace DAdodaDuda {

void YGUIRoot::Awake() { _camera = engine::Camera::Main(); }
void YGUIRoot::Start() { updateScreenSize(); }

}  // namespace DAdodaDuda

namespace Vornik {

void YGUIRoot::Awake() {
  _camera = engine::Camera::Main();
  const float design = QZHelper::FloatRound(ResolutionWidth / ResolutionHeight, 2);
  const float screen = engine::Screen::Height() > 0
                           ? QZHelper::FloatRound(static_cast<float>(engine::Screen::Width()) /
                                                      static_cast<float>(engine::Screen::Height()),
                                                  2)
                           : design;
  // The 750 x 1334 design rounds to 0.56: a 1080 x 2340 screen (0.46) fixes the width, a 3:4 one
  // (0.75) the height.
  _ResolutionPolicy = design >= screen ? ResolutionPolicy::FIXED_WIDTH : ResolutionPolicy::FIXED_HEIGHT;
  updateScreenSize();
  // Needs the rectangle that updateScreenSize has just set; a right edge of 3.75 with a width of
  // 750 gives 1.
  rr = _viewportWorldRect.width * 200 / ResolutionWidth;
}

}  // namespace Vornik
