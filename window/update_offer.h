#pragma once
// The update offer handed to the update window: the core's update description.
#include "core/update_description.h"

// The window reads ForceUpdate, Version, NewVersionDes, DownloadURL and Param;
// an offer always has its download URL (HasDownloadURL).
using TUpdateKorvaFreeInfo = core::UpdateDescription;
