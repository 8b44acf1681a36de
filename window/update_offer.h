#pragma once
// The update offer that the reply handler hands to the update window: the
// update description just as the core read it.
#include "core/update_description.h"

// The window reads ForceUpdate, Version, NewVersionDes, DownloadURL and Param;
// an offer always has its download URL (HasDownloadURL).
using TUpdateKorvaFreeInfo = core::UpdateDescription;
