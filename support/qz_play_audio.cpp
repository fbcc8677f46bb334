/*
 * Requests the clip on enable and stays silent when ShareInstance() gives null.
 */
#include "support/qz_play_audio.h"

#include "support/qz_audio.h"

void QZPlayAudio::OnEnable() {
  if (QZAudio* registry = QZAudio::ShareInstance()) registry->Play(AudioID, false, 1, 1);
}
