#pragma once
// Small shared helpers of the game, and its only way to audio: PlaySound / PlayMusic honour the
// game's audio switch (GlobalData::AudioState) and go to the named-clip audio manager.
#include <string>

class UtilsHelper {
 public:
  // "mm:ss" of a duration in seconds; whole hours are dropped (3725 -> "02:05").
  static std::string PraseTime(float time);

  static void PlaySound(const std::string& sound, float volume = 1.0f, bool isLoop = false);
  static void PlayMusic(const std::string& music);
  static void StopAll();
};
