#pragma once
// The channels of the named-clip audio manager: one sound source each, the BGMCount music channels
// first, then the SoundCount sound channels, plus the linear pitch and volume ramps in progress
// (advanced after every frame's updates).
#include <memory>
#include <vector>

#include "engine/component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace DAdodaDuda {

enum class AudioPlayType : int32_t { PitchChange = 0, VolumeChange = 1 };

class AudioPlayer : public engine::Component {
 public:
  static AudioPlayer* SharedInstance() { return instance_; }

  AudioPlayer();
  ~AudioPlayer() override;

  int32_t SoundCount = 16;
  int32_t BGMCount = 1;

  struct AudioSourceEx {
    engine::AudioSource* audioSource = nullptr;
    float _elapsed = 0;
    float _duration = 0;
    float _start = 0;
    float _delta = 0;
    AudioPlayType _type = AudioPlayType::VolumeChange;
  };

  using Clip = std::shared_ptr<engine::AudioClip>;
  // Each returns the channel used or -1.
  int PlayMusic(const Clip& clip, int channel, bool isLoop, float volume);
  int PlayMusicAndPicthChange(const Clip& clip, int channel, float pitchBeg, float pitchEnd, float time,
                              float volume, bool isLoop);
  int PlayMusicAndVolumeChange(const Clip& clip, int channel, float volumeBeg, float volumeEnd, float time,
                               float pitch, bool isLoop);
  int PlaySound(const Clip& clip, int channel, float pitch, float volume, bool isLoop);
  int PlaySoundAndPitchChange(const Clip& clip, int channel, float pitchBeg, float pitchEnd, float time,
                              float volume, bool isLoop);
  int PlaySoundAndVolumeChange(const Clip& clip, int channel, float volumeBeg, float volumeEnd, float time,
                               float pitch, bool isLoop);

  void StopMusic(int channel);
  void PauseMusic(int channel);
  void ResumeMusic(int channel);
  void MusicMute(int channel, bool mute);
  void AllMusicMute(bool mute);
  void StopSound(int channel);
  void PauseSound(int channel);
  void ResumeSound(int channel);
  void SoundMute(int channel, bool mute);
  void AllSoundMute(bool mute);
  void PauseAll();
  void ResumeAll();
  void StopAll();
  void Dispose();

  void AddAudioPlayList(int sourceIndex, AudioPlayType type, float start, float end, float time);

  // The source of a music channel / sound channel (null out of range or before creation).
  engine::AudioSource* MusicSource(int channel) const;
  engine::AudioSource* SoundSourceAt(int channel) const;
  size_t RampCount() const { return audioCtrlList.size(); }

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void CreateSources();
  void StopSource(engine::AudioSource* source);
  int StartMusic(const Clip& clip, int channel);
  int StartSound(const Clip& clip, int channel, bool isLoop, float volume);

  std::vector<std::unique_ptr<engine::AudioSource>> SoundSource;
  bool _isCreateSoundSource = false;
  std::vector<AudioSourceEx> audioCtrlList;
  static inline AudioPlayer* instance_ = nullptr;
};

}  // namespace DAdodaDuda
