/*
 * Checks the helpers that fit canvases, backgrounds and world roots to the screen, and the
 * registry that plays clips on a fixed number of voices. The fitting tests choose a screen size,
 * run the helper and compare the scale, size or position with numbers worked out from the 750 x
 * 1334 reference. The registry test adds named clips, plays them and looks at the voices directly,
 * and then changes a stored setting to see it reach them.
 */
#include "engine/audio_output.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_scaler.h"
#include "screens/ui_helper.h"
#include "screens/ui_resolution.h"
#include "screens/yg_ui_root.h"
#include "screens_fixture.h"
#include "support/qz_audio.h"

namespace {

using UtilsTest = ScreensTest;

TEST_F(UtilsTest, CanvasMatchesWidthOnTallScreensAndHeightOnWideOnes) {
  struct Case {
    int w, h;
    float match;
  };
  // 9:16 cuts to 0.56 like the 750 x 1334 reference: width.
  const Case cases[] = {{1080, 1920, 0}, {600, 1400, 0}, {750, 1334, 0}, {1200, 1600, 1}, {1920, 1080, 1}};
  // UIResolution sets the match as soon as it is added, with no frame stepped, so the screen size
  // and the scaler must be there before it. 600 / 1400 is about 0.43 and matches the width; 1200 /
  // 1600 is 0.75 and matches the height.
  for (const Case& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    engine::Node* canvas = scene->CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<UIResolution>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
  }
  EXPECT_FLOAT_EQ(UIResolution::Aspect(750, 1334), 0.56f);
}

TEST_F(UtilsTest, BackgroundsCoverTheScreenKeepingTheirShape) {
  engine::Node* root = MakeCanvasRoot();
  auto* screen = root->GetComponent<engine::RectTransform>();
  // Sizes the canvas now, because no frame is stepped before the root's rectangle is used.
  screen->GetNode().Parent()->GetComponent<engine::Canvas>()->Refresh();  // 750 x 1334
  engine::Node* bgNode = root->CreateChild("BG");
  bgNode->AddComponent<engine::RectTransform>();
  auto* bg = bgNode->AddComponent<engine::Image>();
  bg->sprite = engine::Sprite::Solid(1080, 1920);  // 0.5625, wider than the screen's 0.5622
  // Filling the height of 1334 gives a width of 750.375, just enough to cover 750.
  UIHelper::ResizeBG(bg, screen);
  auto size = bgNode->GetComponent<engine::RectTransform>()->SizeDelta();
  EXPECT_NEAR(size.y, 1334, 0.01);
  EXPECT_NEAR(size.x, 1334 * 1080.0f / 1920, 0.01);
  bg->sprite = engine::Sprite::Solid(500, 2000);  // taller: the width covers
  // Filling the width of 750 with a 500 x 2000 picture gives a height of 750 * 2000 / 500 = 3000,
  // well over the screen.
  UIHelper::ResizeBG(bg, screen);
  size = bgNode->GetComponent<engine::RectTransform>()->SizeDelta();
  EXPECT_NEAR(size.x, 750, 0.01);
  EXPECT_NEAR(size.y, 3000, 0.01);

  engine::Node* sprite = scene->CreateNode("WorldBG");
  // A plain node is scaled instead of resized: the screen height times 0.01, divided by the
  // picture's height, or 13.34 / 1920, about 0.00695.
  UIHelper::ResizeBG(sprite, 1080, 1920, screen);
  EXPECT_NEAR(sprite->LocalScale().x, 1334 * 0.01f / 1920, 1e-6);
}

TEST_F(UtilsTest, WorldRootScalesByPolicy) {
  engine::Screen::SetSize(600, 1400);
  engine::Node* node = scene->CreateNode("Root");
  auto* root = node->AddComponent<DAdodaDuda::YGUIRoot>();
  const float aspect = 600.0f / 1400;
  root->_ResolutionPolicy = ResolutionPolicy::EXACT_FIT;
  root->updateScreenSize();
  // About 0.4286 / 0.5622 = 0.762: only the x axis is squeezed, and y stays at 1.
  EXPECT_NEAR(root->_scaleX, aspect / (750.0f / 1334), 1e-5);
  EXPECT_FLOAT_EQ(root->_scaleY, 1);
  root->_ResolutionPolicy = ResolutionPolicy::FIXED_WIDTH;
  root->updateScreenSize();
  // Also about 0.762, now applied to the node's scale. The expected y position is (0.762 - 1) *
  // 1334 / 200, about -1.59.
  const float s = 1334 * aspect / 750;
  EXPECT_NEAR(node->LocalScale().x, s, 1e-5);
  EXPECT_NEAR(node->LocalPosition().y, (s - 1) * 1334 / 200, 1e-4);
  root->_ResolutionPolicy = ResolutionPolicy::SHOW_ALL;
  root->updateScreenSize();
  EXPECT_NEAR(root->_scaleX, std::min(s, 1.0f), 1e-5);

  // The other variant picks its policy: the design is wider than this screen, so the width is fixed.
  auto* other = scene->CreateNode("Other")->AddComponent<Vornik::YGUIRoot>();
  // No update is called here, so the policy is already chosen when the component is added. Unlike
  // the first variant under the same policy, this one leaves y at 0.
  EXPECT_EQ(other->_ResolutionPolicy, ResolutionPolicy::FIXED_WIDTH);
  EXPECT_FLOAT_EQ(other->GetNode().LocalPosition().y, 0);
}

TEST_F(UtilsTest, RegistryPlaysIdleVoicesAndMusicStopsOtherMusic) {
  auto output = engine::CreateSilentAudioOutput();
  scene->SetAudio(output.get());
  auto* registry = scene->CreateNode("QZAudio")->AddComponent<QZAudio>();
  auto clip = output->LoadClip(std::string(MAHJONG_DATA_DIR) + "/Sounds/menuclick.wav");
  ASSERT_NE(clip, nullptr);
  registry->AddAudioData({"click", clip, 2, false, {}});
  registry->AddAudioData({"theme", clip, 1, true, {}});
  registry->AddAudioData({"other", clip, 1, true, {}});
  registry->PlayMusic("other", true, 1, 1);
  registry->Play("click", false, 0.5f, 1);
  registry->Play("click", false, 0.5f, 1);
  registry->Play("click", false, 0.5f, 1);  // both voices busy
  EXPECT_TRUE(registry->ListAudio[0].ListAudioSource[1]->IsPlaying());
  // Starting "theme" has to stop "other", which has been playing since before the clicks.
  registry->PlayMusic("theme", true, 1, 1);
  EXPECT_TRUE(registry->ListAudio[1].ListAudioSource[0]->IsPlaying());
  EXPECT_FALSE(registry->ListAudio[2].ListAudioSource[0]->IsPlaying());
  // The settings reach the registry's voices.
  StoringData::SetSettingValue(false, "Sound");
  EXPECT_TRUE(registry->ListAudio[0].ListAudioSource[0]->Mute());
  EXPECT_FALSE(registry->ListAudio[1].ListAudioSource[0]->Mute());
  // output is a local and dies at the end of this body, before TearDown would reset the scene that
  // points to it, so the scene is dropped here.
  scene.reset();
}

}  // namespace
