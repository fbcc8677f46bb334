/*
 * Formats durations and passes sound requests to the audio manager, doing nothing when there is no
 * manager. The audio switch is read at each play request, so turning it off does not by itself
 * stop what is playing; StopAll ignores the switch.
 */
#include "support/utils_helper.h"

#include <cmath>

#include "catalogue/global_data.h"
#include "engine/format.h"
#include "support/audio_manager.h"

std::string UtilsHelper::PraseTime(float time) {
  // NaN or infinity would make the int casts undefined, so both show as "00:00".
  if (!std::isfinite(time)) time = 0;
  const int seconds = static_cast<int>(std::floor(std::fmod(time, 60.0f)));
  const int minutes = static_cast<int>(std::floor(std::fmod(time / 60.0f, 60.0f)));
  return engine::Format("{0:D2}:{1:D2}", minutes, seconds);
}

void UtilsHelper::PlaySound(const std::string& sound, float volume, bool isLoop) {
  if (!GlobalData::SharedInstance().AudioState) return;
  if (auto* manager = DAdodaDuda::AudioManager::SharedInstance()) manager->PlaySound(sound, 1.0f, volume, isLoop);
}

void UtilsHelper::PlayMusic(const std::string& music) {
  if (!GlobalData::SharedInstance().AudioState) return;
  if (auto* manager = DAdodaDuda::AudioManager::SharedInstance()) manager->PlayMusic(music, true, 1.0f);
}

void UtilsHelper::StopAll() {
  if (auto* manager = DAdodaDuda::AudioManager::SharedInstance()) manager->StopAll();
}
