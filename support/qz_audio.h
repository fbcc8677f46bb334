#pragma once
// A persistent registry of clips configured in the scene, each with its own pool of voices, played
// by id. The profile's Music and Sound settings mute its voices (player/audio_setting_sink.h).
#include <memory>
#include <string>
#include <vector>

#include "player/audio_setting_sink.h"
#include "support/qz_singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vornik {

struct AudioData {
  std::string AudioID;
  std::shared_ptr<engine::AudioClip> audio;
  int32_t MaxChannel = 1;
  bool Music = false;
  std::vector<std::shared_ptr<engine::AudioSource>> ListAudioSource;  // made at creation
};

}  // namespace Vornik

class QZAudio : public QZSingleton<QZAudio>, public AudioRegistrySettingSink {
 public:
  std::vector<Vornik::AudioData> ListAudio;

  QZAudio();
  ~QZAudio() override;

  void Init();
  void AddAudioData(Vornik::AudioData data);
  void SetMuteMusic(bool flag) override;
  void SetMuteSound(bool flag) override;
  void SetAllMute(bool flag);
  void PlayMusic(const std::string& AudioId, bool loop, float volume, float pinch);
  void Play(const std::string& AudioId, bool loop, float volume, float pinch);
  void SetAuidio(const std::string& AudioId, float volume, float pinch);
  void PauseAll();
  void ResumeAll();

  void OnSingletonInit() override;
  void OnDestroy() override;

 private:
  void CreateVoices(Vornik::AudioData& data);
  static void StartIdleVoice(Vornik::AudioData& data, bool loop, float volume, float pinch);
};
