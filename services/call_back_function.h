#pragma once
// Callback types shared by the screens and the services. Receivers invoke a callback at most once.
#include <functional>

// No arguments, no result: the mask has faded, a panel has closed, an advertisement has ended.
using CallBackFunction = std::function<void()>;
// The outcome of a rewarded video: true when the player earned the reward.
using IR_CALLBACK_RewardVideo = std::function<void(bool isSuccess)>;
