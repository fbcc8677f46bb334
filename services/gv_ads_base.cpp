/*
 * Default show operations that display nothing and drop their callbacks uncalled.
 */
#include "services/gv_ads_base.h"

void GVAdsBase::ShowInterstitial(const std::string& /*EventName*/, CallBackFunction /*callBackFunction*/) {}

void GVAdsBase::ShowRewardVideo(const std::string& /*SceneName*/, IR_CALLBACK_RewardVideo /*callback*/) {}
