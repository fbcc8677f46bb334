#pragma once
// Sound output over SDL_mixer. Internal to engine_sdl.
#include <memory>

namespace engine {

class AudioOutput;

// Opens the default sound device; null (and one warning line) when none opens, and the caller goes
// on with the silent output.
std::unique_ptr<AudioOutput> CreateSdlAudioOutput();

}  // namespace engine
