/*
 * Checks Evaluate in two ways: against a table of exact values for single eases, and through
 * properties that hold for whole groups, such as the fixed ends, clamped time and the symmetry of
 * the in-out curves. The table catches a wrong formula at one point, while the property tests
 * cover times the table leaves out. EaseName labels the failures, since the loops would otherwise
 * not show which ease broke.
 */
#include "engine/ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;
using engine::Evaluate;

// EveryEaseStartsAtZeroEndsAtOneAndClampsTime loops over this list, so an ease that is not entered
// here escapes the check of its ends.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,      Ease::InOutCirc,  Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,   Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,    Ease::InOutFlash,
};

// The expected values follow from the curve formulas: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375.
// The back and elastic rows leave the range 0 to 1 on purpose, as with InBack at 0.5, which is
// about -0.088.
TEST(EaseTest, ValuesAtChosenPoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InExpo, 0.1f, 0.0019531f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::Flash, 0.25f, 0.7803301f},
      {Ease::Flash, 0.5f, 1.0f},
      {Ease::Flash, 0.75f, 0.9267767f},
      {Ease::InOutFlash, 0.1f, 0.3351141f},
      {Ease::InOutFlash, 0.25f, 0.5f},
      {Ease::InOutFlash, 0.5f, 0.5f},
      {Ease::InOutFlash, 0.9f, 0.6648859f},
  };
  // The tolerance covers float error and the seven decimals to which the table is rounded.
  for (const auto& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f) << engine::EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsTime) {
  for (Ease e : kAll) {
    SCOPED_TRACE(engine::EaseName(e));
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6f);
    // Compared without a tolerance: time outside 0 to 1 must give the very same float as the
    // nearest end.
    EXPECT_EQ(Evaluate(e, -0.5f), Evaluate(e, 0));
    EXPECT_EQ(Evaluate(e, 1.5f), Evaluate(e, 1));
  }
}

TEST(EaseTest, InOutEasesAreSymmetric) {
  const Ease inOut[] = {Ease::InOutSine,  Ease::InOutQuad, Ease::InOutCubic,   Ease::InOutQuart,
                        Ease::InOutQuint, Ease::InOutExpo, Ease::InOutCirc,    Ease::InOutBack,
                        Ease::InOutElastic, Ease::InOutBounce, Ease::InOutFlash};
  // The second half must mirror the first: InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75, which
  // add up to 1.
  for (Ease e : inOut)
    for (float t : {0.05f, 0.2f, 0.3f, 0.45f})
      EXPECT_NEAR(Evaluate(e, 1 - t), 1 - Evaluate(e, t), 1e-5f) << engine::EaseName(e) << " at " << t;
}

TEST(EaseTest, FlashRisesToTheEndValueBeforeTheMiddleAndSettles) {
  // The flash: already most of the way at a quarter, the full value at the middle, never past it.
  float peak = 0;
  // Step 50 lands on exactly 0.5, where the curve reaches 1; the other samples would reveal an
  // overshoot elsewhere.
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::Flash, i / 100.0f));
  EXPECT_NEAR(peak, 1.0f, 1e-3f);
  // About 0.78 against 0.4375.
  EXPECT_GT(Evaluate(Ease::Flash, 0.25f), Evaluate(Ease::OutQuad, 0.25f));
  EXPECT_LT(Evaluate(Ease::Flash, 0.7f), 1.0f);  // the dip after the flash
}

TEST(EaseTest, NamesForLogLines) {
  EXPECT_STREQ(engine::EaseName(Ease::OutQuad), "OutQuad");
  EXPECT_STREQ(engine::EaseName(Ease::InOutFlash), "InOutFlash");
  EXPECT_STREQ(engine::EaseName(Ease::Linear), "Linear");
}

}  // namespace
