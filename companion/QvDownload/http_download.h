#pragma once
// A plain HTTP GET whose body is handed on piece by piece as it arrives, with
// every wait bounded and cut into short slices so that a stop is noticed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvdown {

struct DownloadLimits {
  unsigned long connectMs = 5000;  // to establish each connection
  unsigned long readMs = 5000;     // for each wait for data
  unsigned long sliceMs = 100;     // how often a wait looks at the stop request
  int maxRedirects = 5;
};

// What a download tells its owner, all on the downloading thread.
class DownloadReceiver {
 public:
  virtual ~DownloadReceiver() = default;
  virtual bool StopRequested() = 0;
  // A connection is about to be made (the first, and one after each redirect).
  virtual void OnConnecting() = 0;
  // The final reply is good and its body follows; `total` when declared.
  // Returns a NetDownError, NETDOWN_ERROR_NONE to go on.
  virtual int32_t OnBodyStart(std::optional<uint64_t> total) = 0;
  // The next bytes of the body; returns a NetDownError, NONE to go on.
  virtual int32_t OnBodyBytes(std::string_view bytes) = 0;
  // Called at least once per slice while the download waits or receives.
  virtual void OnTick() = 0;
};

// GETs `url`, following redirects, and streams the final body to `receiver`.
// NETDOWN_ERROR_NONE once the whole body has been handed on; otherwise the
// NetDownError that ended it (NETDOWN_ERROR_STOPPED when stopped).
int32_t HttpDownload(const std::string& url, DownloadReceiver& receiver,
                     const DownloadLimits& limits = {});

}  // namespace qvdown
