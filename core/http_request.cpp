// The bytes of the GET that the update check sends.
#include "core/http_request.h"

namespace core {

std::string BuildGetRequest(const Url& url) {
  std::string host = url.ipv6 ? "[" + url.host + "]" : url.host;
  if (!url.port.empty() && url.port != "80") host += ":" + url.port;

  std::string request;
  request.reserve(400);
  request += "GET " + url.path_and_query + " HTTP/1.1\r\n";
  request += "Content-Type: application/x-www-form-urlencoded\r\n";
  request += "Host: " + host + "\r\n";
  request +=
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
      "application/x-shockwave-flash, */*\r\n";
  request += "Accept-Encoding: identity\r\n";
  request +=
      "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR "
      "1.1.4322)\r\n";
  request += "\r\n";
  return request;
}

}  // namespace core
