/*
 * Maps the NewUse flag to the JSON key of that name.
 */
#include "services/ads_record_data.h"

#include "engine/json_mapper.h"

void AdsRecordData::Map(engine::JsonMapper& m) { m.Field("NewUse", NewUse); }
