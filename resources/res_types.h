/*
 * Defines the state and type tags of resources, both stored as 16-bit integers.
 */
#pragma once
// Resource states and kinds.
#include <cstdint>

// The values skip 3, so they cannot serve as consecutive indexes.
enum class eResState : int16_t { kWaiting = 0, kLoading = 1, kReady = 2, kDisposing = 4 };
inline bool isReady(eResState v) { return v == eResState::kReady; }

enum class eResType : int16_t {
  kAB = 0,
  kABAsset = 1,
  kABScene = 2,
  kInternal = 3,
  kNetImageRes = 4,
  kHotUpdateRes = 5,
  kLocalSprite = 6,
  kLocalTexture = 7,
  kLocalText = 8,
  kLocalAudioClip = 9,
  kLocalTextAsset = 10,
};
