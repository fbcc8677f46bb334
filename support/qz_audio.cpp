/*
 * Plays clips by id through a fixed set of voices made in advance for each entry. A request goes
 * to the entry's first voice that is not playing, and is dropped if there is none. Music and sound
 * entries share one list and differ only by a flag, which decides which voices a mute call reaches
 * and which ones PlayMusic stops. Registering as the settings sink lets the profile settings drive
 * the two mute methods.
 */
#include "support/qz_audio.h"

#include "engine/audio_output.h"
#include "player/storing_data.h"

QZAudio::QZAudio() { isPersistant = true; }
QZAudio::~QZAudio() = default;

void QZAudio::OnSingletonInit() {
  engine::Log::I("QZAudio created");
  for (auto& data : ListAudio) CreateVoices(data);
  StoringData::AudioRegistrySink = this;
}

void QZAudio::OnDestroy() {
  // Clears the sink only if it still points here, so a successor's registration is kept.
  if (StoringData::AudioRegistrySink == this) StoringData::AudioRegistrySink = nullptr;
  QZSingleton<QZAudio>::OnDestroy();
}

void QZAudio::CreateVoices(Vornik::AudioData& data) {
  engine::AudioOutput* out = GetScene().Audio();
  // Without an audio output the entry stays in the list with no voices, and playing it does
  // nothing.
  if (!out) return;
  for (int i = 0; i < data.MaxChannel; ++i) {
    std::shared_ptr<engine::AudioSource> voice = out->CreateSource();
    voice->SetClip(data.audio);
    data.ListAudioSource.push_back(std::move(voice));
  }
}

void QZAudio::Init() { engine::Log::I("Audio init"); }

void QZAudio::AddAudioData(Vornik::AudioData data) {
  ListAudio.push_back(std::move(data));
  CreateVoices(ListAudio.back());
}

void QZAudio::StartIdleVoice(Vornik::AudioData& data, bool loop, float volume, float pinch) {
  for (auto& voice : data.ListAudioSource) {
    // With MaxChannel 2, a third request while both voices are playing finds no idle voice and
    // starts nothing.
    if (voice->IsPlaying()) continue;
    voice->SetLoop(loop);
    voice->SetVolume(volume);
    voice->SetPitch(pinch);
    voice->Play();
    return;
  }
}

void QZAudio::Play(const std::string& AudioId, bool loop, float volume, float pinch) {
  for (auto& data : ListAudio)
    if (data.AudioID == AudioId) {
      StartIdleVoice(data, loop, volume, pinch);
      return;
    }
}

void QZAudio::PlayMusic(const std::string& AudioId, bool loop, float volume, float pinch) {
  for (auto& data : ListAudio) {
    // The requested id is tested before the music flag, so its own voices are not stopped. With
    // one voice already playing, asking for the same track again neither restarts it nor changes
    // its volume.
    if (data.AudioID == AudioId) {
      StartIdleVoice(data, loop, volume, pinch);
    } else if (data.Music) {
      for (auto& voice : data.ListAudioSource)
        if (voice->IsPlaying()) voice->Stop();
    }
  }
}

void QZAudio::SetAuidio(const std::string& AudioId, float volume, float pinch) {
  for (auto& data : ListAudio) {
    if (data.AudioID != AudioId) continue;
    // Idle voices are left out because StartIdleVoice sets their volume and pitch on the next
    // start.
    for (auto& voice : data.ListAudioSource)
      if (voice->IsPlaying()) {
        voice->SetVolume(volume);
        voice->SetPitch(pinch);
      }
  }
}

void QZAudio::SetMuteMusic(bool flag) {
  for (auto& data : ListAudio)
    if (data.Music)
      for (auto& voice : data.ListAudioSource) voice->SetMute(flag);
}

void QZAudio::SetMuteSound(bool flag) {
  for (auto& data : ListAudio)
    if (!data.Music)
      for (auto& voice : data.ListAudioSource) voice->SetMute(flag);
}

void QZAudio::SetAllMute(bool flag) {
  for (auto& data : ListAudio)
    for (auto& voice : data.ListAudioSource) voice->SetMute(flag);
}

void QZAudio::PauseAll() {
  for (auto& data : ListAudio)
    for (auto& voice : data.ListAudioSource)
      if (voice->IsPlaying()) voice->Pause();
}

void QZAudio::ResumeAll() {
  // Called on all voices, since nothing here records which ones PauseAll paused.
  for (auto& data : ListAudio)
    for (auto& voice : data.ListAudioSource) voice->UnPause();
}
