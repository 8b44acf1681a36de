#pragma once
// The update offer that the reply handler hands to the update window.
#include <cstdint>
#include <string>

struct TUpdateKorvaFreeInfo {
  int32_t NeedUpdate = 0;   // non-zero: offer whatever the versions
  int32_t ForceUpdate = 0;  // non-zero: the update cannot be declined
  std::string Version;
  std::string DownloadURL;
  std::string Param;        // the installer's command line
  std::string NewVersionDes;
};
