#pragma once
// Comparing two versions, numbers separated by ".".
#include <cstdint>
#include <string_view>

namespace core {

// -1 when version `a` is newer than `b`, 0 otherwise (older or equal).
// Versions are numbers separated by "."; a missing part counts as 0 and a part
// that writes no number (see StrToIntDef) counts as 0 too.
int32_t CompareVersions(std::string_view a, std::string_view b);

}  // namespace core
