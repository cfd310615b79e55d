// Reads and checks content/ads.json: every list of ad units holds at least one, every unit id
// is used once, fills are true or false, latencies and the SDK's start run from 0 to 60 seconds,
// a rewarded video lasts more than 0 and at most 60 seconds, and the pacing names only the paced
// formats, each with its interval and hold after the app-open advert (0 to 3600 seconds). A
// wrong value throws a
// ContentError naming the file, the field path and the value.
#pragma once

#include <filesystem>

#include "scenes/content/ads_content.h"

namespace bt {

AdsContent read_ads(const std::filesystem::path& file);

}  // namespace bt
