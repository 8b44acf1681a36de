// Reading URLs and resolving Location against the URL that answered.
#include "core/url.h"

#include <gtest/gtest.h>

#include "core/http_request.h"

namespace {

struct UrlCase {
  const char* text;
  const char* scheme;
  const char* host;
  bool ipv6;
  const char* port;
  const char* path_and_query;
};

const UrlCase kUrlCases[] = {
    {"http://example.com", "http", "example.com", false, "", "/"},
    {"HTTP://Example.com/a/b.json", "HTTP", "Example.com", false, "", "/a/b.json"},
    {"http://h:8080/x?y=1&z=%20#frag", "http", "h", false, "8080", "/x?y=1&z=%20"},
    {"http:\\\\h\\dir\\f.json?a=\\b", "http", "h", false, "", "/dir/f.json?a=/b"},
    {"http://user:pw@h:81/p", "http", "h", false, "81", "/p"},
    {"http://a@b@h/p", "http", "h", false, "", "/p"},  // the last "@" ends the user part
    {"http://[::1]:8080/p", "http", "::1", true, "8080", "/p"},
    {"http://[fe80::1]/", "http", "fe80::1", true, "", "/"},
    {"http://h?q=1", "http", "h", false, "", "/?q=1"},
    {"http://h#f", "http", "h", false, "", "/"},
    {"http://h/a b/c", "http", "h", false, "", "/a b/c"},  // sent as it stands
    {"http://h:080/", "http", "h", false, "080", "/"},    // kept as written
    {"http://h:/x", "http", "h", false, "", "/x"},
    {"http://h/p/with://inside", "http", "h", false, "", "/p/with://inside"},
    {"ftp://h:21/x", "ftp", "h", false, "21", "/x"},
};

class ParseUrlTest : public ::testing::TestWithParam<UrlCase> {};

const char* const kBadUrls[] = {
    "",
    "h/x.json",
    "://h/x",
    "1http://h/",
    "http://",
    "http:///x",
    "http://user@/x",
    "http://h:abc/",
    "http://h:0/",
    "http://h:65536/",
    "http://h:99999999999999999999/",
    "http://[::1/",
    "http://[::1]x/",
    "http://h/x\r\nCookie: a=b",  // would forge a header line
    "http://h/\x7F",
};

TEST(ParseUrlRejectTest, RejectsWhatCannotBeRequested) {
  for (const char* text : kBadUrls) EXPECT_FALSE(core::ParseUrl(text)) << text;
}

TEST_P(ParseUrlTest, ReadsTheParts) {
  const UrlCase& c = GetParam();
  const std::optional<core::Url> url = core::ParseUrl(c.text);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, c.scheme);
  EXPECT_EQ(url->host, c.host);
  EXPECT_EQ(url->ipv6, c.ipv6);
  EXPECT_EQ(url->port, c.port);
  EXPECT_EQ(url->path_and_query, c.path_and_query);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseUrlTest, ::testing::ValuesIn(kUrlCases));

TEST(UrlTest, SchemeAndPortRules) {
  struct Case {
    const char* text;
    bool http;
    bool https;
    unsigned short port;
  };
  const Case cases[] = {
      {"hTTp://h/", true, false, 80},
      {"http://h:080/", true, false, 80},
      {"http://h:65535/", true, false, 65535},
      {"HTTPS://h/", false, true, 80},
      {"https://h:443/", false, true, 443},
      {"httpx://h:1/", false, false, 1},
  };
  for (const Case& c : cases) {
    const std::optional<core::Url> url = core::ParseUrl(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->IsHttp(), c.http) << c.text;
    EXPECT_EQ(url->IsHttps(), c.https) << c.text;
    EXPECT_EQ(url->PortNumber(), c.port) << c.text;
  }
}

struct LocationCase {
  const char* base;
  const char* location;
  const char* expected;
};

const LocationCase kLocationCases[] = {
    {"http://h:81/a/b/c.json?x=1", "http://o/x", "http://o/x"},
    {"http://h:81/a/b/c.json?x=1", "HTTPS://o/x", "HTTPS://o/x"},
    {"http://h:81/a/b/c.json?x=1", "//o2:9/y", "http://o2:9/y"},
    {"http://h:81/a/b/c.json?x=1", "/abs?q", "http://h:81/abs?q"},
    {"http://h:81/a/b/c.json?x=1", "rel.json", "http://h:81/a/b/rel.json"},
    {"http://h:81/a/b/c.json?x=1", "rel?k=v#f", "http://h:81/a/b/rel?k=v#f"},
    {"http://h:81/a/b/c.json?x=1", "../up.json", "http://h:81/a/up.json"},
    {"http://h:81/a/b/c.json?x=1", "../../../../x", "http://h:81/x"},
    {"http://h:81/a/b/c.json?x=1", "./d/./e/..", "http://h:81/a/b/d/"},
    {"http://h:81/a/b/c.json?x=1", "?q=2", "http://h:81/a/b/c.json?q=2"},
    {"http://h:81/a/b/c.json?x=1", "", "http://h:81/a/b/c.json?x=1"},
    {"http://h:81/a/b/c.json?x=1", "#f", "http://h:81/a/b/c.json?x=1"},
    {"http://h:81/a/b/c.json?x=1", "\\abs\\p", "http://h:81/abs/p"},
    {"http://h:81/a/b/c.json?x=1", "http:\\\\o\\p", "http://o/p"},
    {"http://h/", "x", "http://h/x"},
    {"http://u:p@h/x", "/y", "http://h/y"},  // the user part is not carried on
    {"http://[::1]:9/d/x", "y", "http://[::1]:9/d/y"},
    {"HTTP://h/x", "/y", "HTTP://h/y"},
};

class ResolveLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ResolveLocationTest, ResolvesAgainstTheUrlItAnswers) {
  const LocationCase& c = GetParam();
  const std::optional<core::Url> base = core::ParseUrl(c.base);
  ASSERT_TRUE(base);
  EXPECT_EQ(core::ResolveLocation(*base, c.location), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ResolveLocationTest, ::testing::ValuesIn(kLocationCases));

TEST(BuildGetRequestTest, ExactBytes) {
  const std::optional<core::Url> url = core::ParseUrl("http://user:pw@example.com:8080/u/i.json?v=1#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(core::BuildGetRequest(*url),
            "GET /u/i.json?v=1 HTTP/1.1\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\n"
            "Host: example.com:8080\r\n"
            "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
            "application/x-shockwave-flash, */*\r\n"
            "Accept-Encoding: identity\r\n"
            "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR "
            "1.1.4322)\r\n"
            "\r\n");
}

TEST(BuildGetRequestTest, RequestLineAndHost) {
  struct Case {
    const char* url;
    const char* request_line;
    const char* host;
  };
  const Case cases[] = {
      {"http://h", "GET / HTTP/1.1", "Host: h"},
      {"http://h:80/x", "GET /x HTTP/1.1", "Host: h"},
      {"http://h:080/x", "GET /x HTTP/1.1", "Host: h:080"},
      {"http://h:8080?q", "GET /?q HTTP/1.1", "Host: h:8080"},
      {"http:\\\\h\\a\\b", "GET /a/b HTTP/1.1", "Host: h"},
      {"http://[::1]:81/", "GET / HTTP/1.1", "Host: [::1]:81"},
      {"ftp://h:21/x", "GET /x HTTP/1.1", "Host: h:21"},
  };
  for (const Case& c : cases) {
    const std::optional<core::Url> url = core::ParseUrl(c.url);
    ASSERT_TRUE(url) << c.url;
    const std::string request = core::BuildGetRequest(*url);
    EXPECT_EQ(request.substr(0, request.find("\r\n")), c.request_line) << c.url;
    EXPECT_NE(request.find(std::string("\r\n") + c.host + "\r\n"), std::string::npos) << c.url;
  }
}

}  // namespace
