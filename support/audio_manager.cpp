/*
 * Plays clips by name, turning each name into a clip and a channel of the AudioPlayer. Pools fill
 * two tables: one from clip name to clip, channel range and cursor, the other from bundle name to
 * its clip names, used for unloading. A play call looks up the name, starts the clip at the cursor
 * and advances the cursor if the player accepted it. Stop, pause and mute calls work back from
 * that cursor to a channel. Pools must be loaded before a name can play, and an AudioPlayer must
 * exist by then.
 */
#include "support/audio_manager.h"

#include "engine/audio_output.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "flow/audio_tag.h"
#include "player/storing_data.h"
#include "support/audio_player.h"

namespace DAdodaDuda {

// Music and sound channels are numbered separately, so both pools start at 0. Range ends are
// exclusive: Sound_Failed with 7 to 10 owns channels 7, 8 and 9. The highest end is 16, so the
// player needs at least 16 sound channels; it refuses a play on a channel beyond its count.
std::vector<AuidioStartupPool> AudioManager::GamePools() {
  AuidioStartupPool music{"Music", "Sounds", {{AudioTag::MahjongBGM, 0, 1}}};
  // Sound channels: each name gets its own range, wide enough for the plays one frame can ask for
  // (two stars or two "failed" at once, a pair's "brick" on both tiles).
  AuidioStartupPool sounds{"Sounds",
                           "Sounds",
                           {{AudioTag::Sound_Select, 0, 1},
                            {AudioTag::Sound_eliminate, 1, 2},
                            {AudioTag::Sound_brick, 2, 4},
                            {AudioTag::Sound_pair, 4, 5},
                            {AudioTag::Sound_Win, 5, 6},
                            {AudioTag::Sound_Star, 6, 7},
                            {AudioTag::Sound_Failed, 7, 10},
                            {AudioTag::Sound_Firework1, 10, 11},
                            {AudioTag::Sound_Firework2, 11, 12},
                            {AudioTag::Sound_Rate, 12, 13},
                            {AudioTag::Sound_Get, 13, 14},
                            {AudioTag::Sound_MenuClick, 14, 16}}};
  return {music, sounds};
}

// Registers this manager as the shared instance and as the receiver of the profile's mute
// settings; a manager that wakes later takes over both roles.
void AudioManager::Awake() {
  instance_ = this;
  StoringData::AudioManagerSink = this;
  if (startupPoolMode == StartupPoolMode::OnCreate) CreateStartupAudioPools();
}

void AudioManager::Start() {
  if (startupPoolMode == StartupPoolMode::OnFirstFrame) CreateStartupAudioPools();
  // The stored settings were applied before the manager existed; apply them to its channels now.
  StoringData::ReflashSetting();
}

// The comparisons matter when a newer manager has already taken over: destroying the older one
// must not unregister it.
void AudioManager::OnDestroy() {
  if (StoringData::AudioManagerSink == this) StoringData::AudioManagerSink = nullptr;
  if (instance_ == this) instance_ = nullptr;
}

void AudioManager::Update() {
  if (!IsSoundPlayLimit) return;
  // Frees the full range of each sound name for the coming frame. Music names are in the same
  // table, so their cursors return to the start too.
  for (auto& [name, res] : audioClipResList) res.curChannel = res.channelBegin;
}

// Fetched on every use rather than cached, so a player that is created late, replaced or destroyed
// is noticed. Callers must expect null.
AudioPlayer* AudioManager::Player() const { return AudioPlayer::SharedInstance(); }

// Works once per manager: later calls return at once, so a pool added to startupPools afterwards
// has to go through CreateAudioPool. Both tables are cleared first, which drops anything loaded by
// hand before this point.
void AudioManager::CreateStartupAudioPools() {
  if (startupPoolsCreated) return;
  startupPoolsCreated = true;
  audioClipResList.clear();
  audioClipNameList.clear();
  for (const auto& pool : startupPools) CreateAudioPool(pool.AudioBundleName, pool.AudioPath, &pool.audioClipConfig);
}

// A null config or a bundle name that is already loaded leaves the tables as they are.
void AudioManager::CreateAudioPool(const std::string& bundleName, const std::string& path,
                                   const std::vector<AudioClipConfig>* audioClipConfig) {
  if (!audioClipConfig || audioClipNameList.count(bundleName)) return;
  loadRes(bundleName, path, *audioClipConfig);
}

// Clip names share one table across bundles, so a name should belong to one bundle only; a second
// use replaces the first entry. To load a bundle again, unload it first, or the check below
// returns early.
void AudioManager::loadRes(const std::string& bundleName, const std::string& path,
                           const std::vector<AudioClipConfig>& audioClipConfig) {
  if (audioClipNameList.count(bundleName)) return;
  auto& names = audioClipNameList[bundleName];
  engine::AudioOutput* out = GetScene().Audio();
  for (const auto& config : audioClipConfig) {
    AudioClipRes res;
    // Without an audio output or a matching file the entry is still made, with a null clip. The
    // name is then known to Lookup, and the player turns the play down with -1.
    if (out) {
      if (auto file = engine::Resources::ResolveFile(path + "/" + config.audioName, {".wav", ".ogg"}))
        res.audioClip = out->LoadClip(*file);
    }
    res.channelBegin = config.channelBegin;
    res.channelEnd = config.channelEnd;
    res.curChannel = config.channelBegin;
    audioClipResList[config.audioName] = res;
    names.push_back(config.audioName);
  }
}

// Erases the clip entries before the bundle's own entry, because the list of names to erase lives
// in the latter.
void AudioManager::unloadRes(const std::string& bundleName) {
  auto it = audioClipNameList.find(bundleName);
  if (it == audioClipNameList.end()) return;
  for (const auto& name : it->second) audioClipResList.erase(name);
  audioClipNameList.erase(it);
}

// The pointer refers into the map: it survives the loading of other names but not the unloading of
// this one.
AudioClipRes* AudioManager::getAudioClipRes(const std::string& audioName) {
  auto it = audioClipResList.find(audioName);
  return it == audioClipResList.end() ? nullptr : &it->second;
}

AudioClipRes* AudioManager::Lookup(const std::string& audioName) {
  AudioClipRes* res = getAudioClipRes(audioName);
  if (!res) engine::Log::Plain('I', audioName + "'s audio Clip is not loaded!");
  return res;
}

// Starts music at the cursor and returns the channel, or -1 on failure. A range of 0 to 3 plays on
// 0, 1, 2 and then 0 again, while a one-channel range reuses its channel, which replaces the music
// there. A refused play leaves the cursor in place.
int AudioManager::PlayMusicOn(const std::string& audioName, const std::function<int(AudioClipRes&)>& play) {
  AudioClipRes* res = Lookup(audioName);
  if (!res || !Player()) return -1;
  const int c = play(*res);
  if (c >= 0) {
    ++res->curChannel;
    if (res->curChannel >= res->channelEnd) res->curChannel = res->channelBegin;
  }
  return c;
}

// Like PlayMusicOn, but under the limit the cursor stops at the end instead of wrapping. A range
// of 14 to 16 allows plays on 14 and 15; a third in the same frame returns -1 until Update resets
// the cursor. A play the player refuses does not use up a slot.
int AudioManager::PlaySoundOn(const std::string& audioName, const std::function<int(AudioClipRes&)>& play) {
  AudioClipRes* res = Lookup(audioName);
  if (!res || !Player()) return -1;
  if (IsSoundPlayLimit && res->curChannel >= res->channelEnd) return -1;
  const int c = play(*res);
  if (c >= 0) ++res->curChannel;
  return c;
}

int AudioManager::PlayMusic(const std::string& audioName, bool isLoop, float volume) {
  // The lambda runs inside PlayMusicOn, after the null check on Player() and before this call
  // returns, so capturing by reference and calling the player directly are valid here. The other
  // play methods rely on the same order.
  return PlayMusicOn(audioName,
                     [&](AudioClipRes& r) { return Player()->PlayMusic(r.audioClip, r.curChannel, isLoop, volume); });
}

int AudioManager::PlayMusicAndPicthChange(const std::string& audioName, float pitchBeg, float pitchEnd, float time,
                                          float volume, bool isLoop) {
  return PlayMusicOn(audioName, [&](AudioClipRes& r) {
    return Player()->PlayMusicAndPicthChange(r.audioClip, r.curChannel, pitchBeg, pitchEnd, time, volume, isLoop);
  });
}

// The channel argument is ignored; the name's cursor decides the channel.
int AudioManager::PlayMusicAndVolumeChange(const std::string& audioName, int /*channel*/, float volumeBeg,
                                           float volumeEnd, float time, float pitch, bool isLoop) {
  return PlayMusicOn(audioName, [&](AudioClipRes& r) {
    return Player()->PlayMusicAndVolumeChange(r.audioClip, r.curChannel, volumeBeg, volumeEnd, time, pitch, isLoop);
  });
}

int AudioManager::PlaySound(const std::string& audioName, float pitch, float volume, bool isLoop) {
  return PlaySoundOn(audioName, [&](AudioClipRes& r) {
    return Player()->PlaySound(r.audioClip, r.curChannel, pitch, volume, isLoop);
  });
}

int AudioManager::PlaySoundAndPitchChange(const std::string& audioName, float pitchBeg, float pitchEnd, float time,
                                          float volume, bool isLoop) {
  return PlaySoundOn(audioName, [&](AudioClipRes& r) {
    return Player()->PlaySoundAndPitchChange(r.audioClip, r.curChannel, pitchBeg, pitchEnd, time, volume, isLoop);
  });
}

int AudioManager::PlaySoundAndVolumeChange(const std::string& audioName, float volumeBeg, float volumeEnd, float time,
                                           float pitch, bool isLoop) {
  return PlaySoundOn(audioName, [&](AudioClipRes& r) {
    return Player()->PlaySoundAndVolumeChange(r.audioClip, r.curChannel, volumeBeg, volumeEnd, time, pitch, isLoop);
  });
}

// Gives the channel just before the cursor, wrapping to the top of the range. For a range of 2 to
// 4, cursor 3 gives 2 and cursor 2 gives 3. A one-channel range gives its single channel whether
// or not it has played; an unknown name gives -1.
int AudioManager::getChannel(const std::string& audioName) {
  AudioClipRes* res = getAudioClipRes(audioName);
  if (!res) return -1;
  const int c = res->curChannel - 1;
  return c < res->channelBegin ? res->channelEnd - 1 : c;
}

// Acts on the single channel getChannel reports, not on the name's whole range. An unknown name
// does nothing, as in the pause, resume and mute calls below.
void AudioManager::StopMusic(const std::string& audioName) {
  const int c = getChannel(audioName);
  if (c >= 0 && Player()) Player()->StopMusic(c);
}
void AudioManager::PauseMusic(const std::string& audioName) {
  const int c = getChannel(audioName);
  if (c >= 0 && Player()) Player()->PauseMusic(c);
}
void AudioManager::ResumeMusic(const std::string& audioName) {
  const int c = getChannel(audioName);
  if (c >= 0 && Player()) Player()->ResumeMusic(c);
}
void AudioManager::MusicMute(const std::string& audioName, bool mute) {
  const int c = getChannel(audioName);
  if (c >= 0 && Player()) Player()->MusicMute(c, mute);
}
void AudioManager::StopSound(const std::string& audioName) {
  const int c = getChannel(audioName);
  if (c >= 0 && Player()) Player()->StopSound(c);
}
void AudioManager::SoundMute(const std::string& audioName, bool mute) {
  const int c = getChannel(audioName);
  if (c >= 0 && Player()) Player()->SoundMute(c, mute);
}

// Can be called through the settings sink at a time when no player exists, hence the check.
void AudioManager::AllMusicMute(bool mute) {
  if (Player()) Player()->AllMusicMute(mute);
}
void AudioManager::AllSoundMute(bool mute) {
  if (Player()) Player()->AllSoundMute(mute);
}
void AudioManager::PauseAll() {
  if (Player()) Player()->PauseAll();
}
void AudioManager::ResumeAll() {
  if (Player()) Player()->ResumeAll();
}
void AudioManager::StopAll() {
  if (Player()) Player()->StopAll();
}
// Ends the player's running pitch and volume ramps; it does not stop playback or unload clips.
void AudioManager::Dispose() {
  if (Player()) Player()->Dispose();
}

}  // namespace DAdodaDuda
