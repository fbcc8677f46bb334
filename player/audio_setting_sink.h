#pragma once
// Where the profile's music and sound settings are applied. The audio manager and the clip
// registry implement these while they exist and register with StoringData::AudioManagerSink /
// StoringData::AudioRegistrySink (null: the settings are only stored).
class AudioSettingSink {
 public:
  virtual ~AudioSettingSink() = default;
  virtual void AllMusicMute(bool mute) = 0;
  virtual void AllSoundMute(bool mute) = 0;
};

class AudioRegistrySettingSink {
 public:
  virtual ~AudioRegistrySettingSink() = default;
  virtual void SetMuteMusic(bool mute) = 0;
  virtual void SetMuteSound(bool mute) = 0;
};
