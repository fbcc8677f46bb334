#include "screens/u_daily_ads_reward.h"
