#pragma once
// Marks the daily video offer's place in a scene; it has no behaviour of its own (the offer is
// UShopCoinAds, the countdown MDailyAdsReward).
#include "engine/component.h"

class UDailyAdsReward : public engine::Component {};
