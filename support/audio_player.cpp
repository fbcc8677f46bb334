/*
 * Owns a fixed set of audio sources and plays clips on them by channel number. One array holds the
 * music sources first and the sound sources after them, and MusicSource and SoundSourceAt
 * translate a channel into that array. Play methods start a clip, set its parameters and may queue
 * a ramp, which LateUpdate then advances each frame until it ends. Ramps point at sources without
 * owning them, so stopping a source through StopSource also removes a ramp on it.
 */
#include "support/audio_player.h"

#include "engine/audio_output.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace DAdodaDuda {

AudioPlayer::AudioPlayer() = default;
AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::Awake() {
  instance_ = this;
  CreateSources();
}

void AudioPlayer::OnDestroy() {
  Dispose();
  if (instance_ == this) instance_ = nullptr;
}

// Creates the sources once. Without an audio output it returns before setting the flag, so a later
// call can still succeed; until then each channel lookup gives null and plays return -1.
void AudioPlayer::CreateSources() {
  if (_isCreateSoundSource) return;
  engine::AudioOutput* out = GetScene().Audio();
  if (!out) return;
  _isCreateSoundSource = true;
  // A negative count is treated as zero, so -1 music and 16 sound channels make 16 sources.
  const int total = std::max(0, BGMCount) + std::max(0, SoundCount);
  for (int i = 0; i < total; ++i) SoundSource.push_back(out->CreateSource());
}

engine::AudioSource* AudioPlayer::MusicSource(int channel) const {
  // The size check covers the time before the sources exist, when the channel is in range but the
  // array is empty.
  if (channel < 0 || channel >= BGMCount || channel >= static_cast<int>(SoundSource.size())) return nullptr;
  return SoundSource[static_cast<size_t>(channel)].get();
}

engine::AudioSource* AudioPlayer::SoundSourceAt(int channel) const {
  // Sound channels sit behind the music ones: with a BGMCount of 2, sound channel 3 is source 5.
  // Changing BGMCount after creation would shift this mapping.
  const int index = BGMCount + channel;
  if (channel < 0 || channel >= SoundCount || index >= static_cast<int>(SoundSource.size())) return nullptr;
  return SoundSource[static_cast<size_t>(index)].get();
}

// Takes the ramp away along with the playback; left in the list, it would go on changing the
// volume or pitch of the next clip on this source. The search runs from the newest ramp back.
void AudioPlayer::StopSource(engine::AudioSource* source) {
  if (!source) return;
  source->Stop();
  for (size_t i = audioCtrlList.size(); i-- > 0;)
    if (audioCtrlList[i].audioSource == source) {
      audioCtrlList.erase(audioCtrlList.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

int AudioPlayer::StartMusic(const Clip& clip, int channel) {
  if (channel < 0 || channel >= BGMCount) return -1;
  engine::AudioSource* source = MusicSource(channel);
  if (!source) return -1;
  // The old music stops before the clip is checked, so asking for a null clip silences the channel
  // and returns -1.
  StopSource(source);
  if (!clip) return -1;
  source->SetClip(clip);
  source->Play();
  return channel;
}

int AudioPlayer::PlayMusic(const Clip& clip, int channel, bool isLoop, float volume) {
  const int c = StartMusic(clip, channel);
  if (c < 0) return -1;
  engine::AudioSource* source = MusicSource(c);
  source->SetLoop(isLoop);
  source->SetVolume(volume);
  return c;
}

int AudioPlayer::PlayMusicAndPicthChange(const Clip& clip, int channel, float pitchBeg, float pitchEnd, float time,
                                         float volume, bool isLoop) {
  const int c = StartMusic(clip, channel);
  if (c < 0) return -1;
  engine::AudioSource* source = MusicSource(c);
  source->SetLoop(isLoop);
  source->SetVolume(volume);
  source->SetPitch(pitchBeg);
  // Music sources come first in the array, so the channel number is also the source index.
  AddAudioPlayList(c, AudioPlayType::PitchChange, pitchBeg, pitchEnd, time);
  return c;
}

int AudioPlayer::PlayMusicAndVolumeChange(const Clip& clip, int channel, float volumeBeg, float volumeEnd, float time,
                                          float pitch, bool isLoop) {
  const int c = StartMusic(clip, channel);
  if (c < 0) return -1;
  engine::AudioSource* source = MusicSource(c);
  source->SetLoop(isLoop);
  source->SetVolume(volumeBeg);
  source->SetPitch(pitch);
  AddAudioPlayList(c, AudioPlayType::VolumeChange, volumeBeg, volumeEnd, time);
  return c;
}

// Unlike StartMusic, this refuses a null clip before touching the source, so what is on the
// channel stays as it was. A one-shot gets a scale of 1, leaving loudness to the source volume set
// afterwards.
int AudioPlayer::StartSound(const Clip& clip, int channel, bool isLoop, float volume) {
  if (channel < 0 || channel >= SoundCount || !clip) return -1;
  engine::AudioSource* source = SoundSourceAt(channel);
  if (!source) return -1;
  source->SetClip(clip);
  if (isLoop)
    source->Play();
  else
    source->PlayOneShot(clip, 1.0f);
  source->SetVolume(volume);
  return channel;
}

int AudioPlayer::PlaySound(const Clip& clip, int channel, float pitch, float volume, bool isLoop) {
  const int c = StartSound(clip, channel, isLoop, volume);
  if (c < 0) return -1;
  engine::AudioSource* source = SoundSourceAt(c);
  source->SetPitch(pitch);
  source->SetLoop(isLoop);
  return c;
}

int AudioPlayer::PlaySoundAndPitchChange(const Clip& clip, int channel, float pitchBeg, float pitchEnd, float time,
                                         float volume, bool isLoop) {
  const int c = StartSound(clip, channel, isLoop, volume);
  if (c < 0) return -1;
  engine::AudioSource* source = SoundSourceAt(c);
  source->SetPitch(pitchBeg);
  source->SetLoop(isLoop);
  // The ramp list takes array indexes, not sound channels, hence the BGMCount offset.
  AddAudioPlayList(BGMCount + c, AudioPlayType::PitchChange, pitchBeg, pitchEnd, time);
  return c;
}

int AudioPlayer::PlaySoundAndVolumeChange(const Clip& clip, int channel, float volumeBeg, float volumeEnd, float time,
                                          float pitch, bool isLoop) {
  const int c = StartSound(clip, channel, isLoop, volumeBeg);
  if (c < 0) return -1;
  engine::AudioSource* source = SoundSourceAt(c);
  source->SetPitch(pitch);
  source->SetLoop(isLoop);
  AddAudioPlayList(BGMCount + c, AudioPlayType::VolumeChange, volumeBeg, volumeEnd, time);
  return c;
}

// Queues a linear change for LateUpdate. It stores the distance rather than the end value: from 1
// to 0.25 gives a delta of -0.75. The starting value is not applied here, so the play methods set
// it themselves.
void AudioPlayer::AddAudioPlayList(int sourceIndex, AudioPlayType type, float start, float end, float time) {
  if (sourceIndex < 0 || sourceIndex >= static_cast<int>(SoundSource.size())) return;
  AudioSourceEx ramp;
  ramp.audioSource = SoundSource[static_cast<size_t>(sourceIndex)].get();
  ramp._elapsed = 0;
  ramp._duration = time;
  ramp._start = start;
  ramp._delta = end - start;
  ramp._type = type;
  audioCtrlList.push_back(ramp);
}

// Moves each ramp on by one frame. A volume going from 1 to 0 over 2 s stands at 0.75 after 0.5 s,
// since f is 0.25. The loop runs backwards so that erasing a finished ramp does not skip another.
void AudioPlayer::LateUpdate() {
  const float dt = engine::Time::DeltaTime();
  for (size_t i = audioCtrlList.size(); i-- > 0;) {
    AudioSourceEx& ramp = audioCtrlList[i];
    ramp._elapsed += dt;
    const bool done = ramp._elapsed >= ramp._duration;
    // Clamping makes the last step land exactly on the end value, even when the frame overshoots
    // the duration.
    if (done) ramp._elapsed = ramp._duration;
    // A zero duration avoids the division and jumps straight to the end value.
    const float f = ramp._duration > 0 ? ramp._elapsed / ramp._duration : 1.0f;
    const float value = ramp._start + ramp._delta * f;
    if (ramp._type == AudioPlayType::PitchChange)
      ramp.audioSource->SetPitch(value);
    else
      ramp.audioSource->SetVolume(value);
    // Must stay the last step, because erasing invalidates the ramp reference.
    if (done) audioCtrlList.erase(audioCtrlList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void AudioPlayer::StopMusic(int channel) { StopSource(MusicSource(channel)); }
void AudioPlayer::PauseMusic(int channel) {
  if (auto* s = MusicSource(channel)) s->Pause();
}
void AudioPlayer::ResumeMusic(int channel) {
  if (auto* s = MusicSource(channel)) s->UnPause();
}
// Muting leaves playback and ramps running, so a volume ramp goes on while the channel is silent.
void AudioPlayer::MusicMute(int channel, bool mute) {
  if (auto* s = MusicSource(channel)) s->SetMute(mute);
}
void AudioPlayer::AllMusicMute(bool mute) {
  for (int c = 0; c < BGMCount; ++c) MusicMute(c, mute);
}
void AudioPlayer::StopSound(int channel) { StopSource(SoundSourceAt(channel)); }
void AudioPlayer::PauseSound(int channel) {
  if (auto* s = SoundSourceAt(channel)) s->Pause();
}
void AudioPlayer::ResumeSound(int channel) {
  if (auto* s = SoundSourceAt(channel)) s->UnPause();
}
void AudioPlayer::SoundMute(int channel, bool mute) {
  if (auto* s = SoundSourceAt(channel)) s->SetMute(mute);
}
void AudioPlayer::AllSoundMute(bool mute) {
  for (int c = 0; c < SoundCount; ++c) SoundMute(c, mute);
}

// Touches only sources that are playing, music and sound alike.
void AudioPlayer::PauseAll() {
  for (auto& s : SoundSource)
    if (s->IsPlaying()) s->Pause();
}

// Resumes music channels only, including those paused one by one with PauseMusic; paused sounds
// need ResumeSound.
void AudioPlayer::ResumeAll() {
  for (int c = 0; c < BGMCount; ++c) ResumeMusic(c);
}

// Stops the sources directly and clears all ramps in one go, instead of searching the list for
// each source.
void AudioPlayer::StopAll() {
  for (auto& s : SoundSource) s->Stop();
  Dispose();
}

// Forgets the ramps but keeps the sources, whose pitch and volume stay at the last value applied.
void AudioPlayer::Dispose() { audioCtrlList.clear(); }

}  // namespace DAdodaDuda
