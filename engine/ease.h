#pragma once
// Easing curves: Evaluate(ease, t) maps the progress t in [0, 1] to the eased progress, 0 at t = 0
// and 1 at t = 1 (Back and Elastic leave [0, 1] on the way). OutQuad is the default of every tween.
//
// The usual Penner set, plus a single flash:
//   Flash(t)      = t + (1 - t) * sin(pi * t)
//                   Rises fast, touches the end value at t = 0.5 (the flash), dips back by about
//                   2 % and settles at the end value: sin(pi t) blended toward the end by t.
//   InOutFlash(t) = t < 0.5 ? Flash(2t) / 2 : 1 - Flash(2 - 2t) / 2
//                   The same flash toward the midpoint from both ends, symmetric:
//                   InOutFlash(1 - t) = 1 - InOutFlash(t).
// t outside [0, 1] is clamped.
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Flash, InOutFlash,
};

float Evaluate(Ease ease, float t);

// "OutQuad" and so on, for log lines.
const char* EaseName(Ease ease);

}  // namespace engine
