#pragma once
// The named-clip audio manager: loads clips from the resource folder into a name table (per bundle)
// and gives each name a half-open range of channels of the AudioPlayer. Music names wrap around
// their range; sound names may start at most (channelEnd - channelBegin) times a frame while
// IsSoundPlayLimit is on (their cursors go back to channelBegin every frame).
// The profile's Music and Sound settings mute its channels (player/audio_setting_sink.h).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "player/audio_setting_sink.h"

namespace engine {
class AudioClip;
}

namespace DAdodaDuda {

class AudioPlayer;

enum class StartupPoolMode : int32_t { OnCreate = 0, OnFirstFrame = 1, CallManually = 2 };

struct AudioClipConfig {
  std::string audioName;
  int32_t channelBegin = 0;
  int32_t channelEnd = 1;
};

struct AuidioStartupPool {
  std::string AudioBundleName;
  std::string AudioPath;
  std::vector<AudioClipConfig> audioClipConfig;
};

struct AudioClipRes {
  std::shared_ptr<engine::AudioClip> audioClip;  // null when the file could not be loaded
  int32_t channelBegin = 0;
  int32_t channelEnd = 1;
  int32_t curChannel = 0;
};

class AudioManager : public engine::Component, public AudioSettingSink {
 public:
  static AudioManager* SharedInstance() { return instance_; }

  bool IsSoundPlayLimit = true;
  // The scene sets the pools after adding the manager, so the default waits for the first frame.
  StartupPoolMode startupPoolMode = StartupPoolMode::OnFirstFrame;
  std::vector<AuidioStartupPool> startupPools;

  // The game's own pools: "bg1" on music channel 0, each sound on its own few sound channels.
  static std::vector<AuidioStartupPool> GamePools();

  void CreateStartupAudioPools();
  void CreateAudioPool(const std::string& bundleName, const std::string& path,
                       const std::vector<AudioClipConfig>* audioClipConfig);
  void loadRes(const std::string& bundleName, const std::string& path,
               const std::vector<AudioClipConfig>& audioClipConfig);
  void unloadRes(const std::string& bundleName);
  AudioClipRes* getAudioClipRes(const std::string& audioName);

  int PlayMusic(const std::string& audioName, bool isLoop, float volume);
  int PlayMusicAndPicthChange(const std::string& audioName, float pitchBeg, float pitchEnd, float time, float volume,
                              bool isLoop);
  int PlayMusicAndVolumeChange(const std::string& audioName, int channel, float volumeBeg, float volumeEnd,
                               float time, float pitch, bool isLoop);
  int PlaySound(const std::string& audioName, float pitch, float volume, bool isLoop);
  int PlaySoundAndPitchChange(const std::string& audioName, float pitchBeg, float pitchEnd, float time, float volume,
                              bool isLoop);
  int PlaySoundAndVolumeChange(const std::string& audioName, float volumeBeg, float volumeEnd, float time,
                               float pitch, bool isLoop);
  int getChannel(const std::string& audioName);

  void StopMusic(const std::string& audioName);
  void PauseMusic(const std::string& audioName);
  void ResumeMusic(const std::string& audioName);
  void MusicMute(const std::string& audioName, bool mute);
  void StopSound(const std::string& audioName);
  void SoundMute(const std::string& audioName, bool mute);

  void AllMusicMute(bool mute) override;
  void AllSoundMute(bool mute) override;
  void PauseAll();
  void ResumeAll();
  void StopAll();
  void Dispose();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  AudioPlayer* Player() const;
  // The name's resource, or null after logging that it is not loaded.
  AudioClipRes* Lookup(const std::string& audioName);
  int PlayMusicOn(const std::string& audioName, const std::function<int(AudioClipRes&)>& play);
  int PlaySoundOn(const std::string& audioName, const std::function<int(AudioClipRes&)>& play);

  std::map<std::string, AudioClipRes> audioClipResList;
  std::map<std::string, std::vector<std::string>> audioClipNameList;
  bool startupPoolsCreated = false;
  static inline AudioManager* instance_ = nullptr;
};

}  // namespace DAdodaDuda
