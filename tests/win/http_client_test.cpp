// The HTTP client against loopback servers: request bytes, redirects, framing, bounds, time-outs.
#include "win/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/http_reply.h"
#include "tests/support/loopback_server.h"

namespace {

using qvtest::HttpReply;
using qvtest::LoopbackServer;
using qvtest::Script;

// Short waits for the tests whose time-outs do not matter; one test below waits
// the real read time-out.
const win::HttpTimeouts kQuick{2000, 1000, 300};

const char kFixedHeaders[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, */*\r\n"
    "Accept-Encoding: identity\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR "
    "1.1.4322)\r\n"
    "\r\n";

// The whole request that the client must send for this target and Host.
std::string ExpectedRequest(const std::string& target, const std::string& host) {
  return "GET " + target + " HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nHost: " +
         host + "\r\n" + kFixedHeaders;
}

class HttpGetTest : public ::testing::Test {
 protected:
  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }
  std::string Port() const { return std::to_string(server_.Port()); }

  LoopbackServer server_;
};

TEST_F(HttpGetTest, SendsExactlyTheRequestBytes) {
  struct Case {
    std::string url;
    std::string target;
  };
  const Case cases[] = {
      {server_.Url("/u/info.json"), "/u/info.json"},
      {server_.Url("/q?a=1&b=%20#frag"), "/q?a=1&b=%20"},
      {"http:\\\\127.0.0.1:" + Port() + "\\dir\\f.json", "/dir/f.json"},
      {"HTTP://user:pw@127.0.0.1:" + Port(), "/"},
      {"ftp://127.0.0.1:" + Port() + "/x", "/x"},  // another scheme with a port: plain HTTP
  };
  server_.Expect(Script::Reply(HttpReply(200, "{}")), static_cast<int>(std::size(cases)));
  for (const Case& c : cases) EXPECT_EQ(win::HttpGet(c.url, kQuick), "{}") << c.url;

  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), std::size(cases));
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i], ExpectedRequest(cases[i].target, Host())) << cases[i].url;
  }
}

struct RedirectCase {
  const char* name;
  const char* first_path;
  std::string first_reply;  // "@" stands for this server's "127.0.0.1:port"
  const char* second_target;
};

const RedirectCase kRedirectCases[] = {
    {"MovedPermanently", "/a", HttpReply(301, "", "Location: /next\r\n"), "/next"},
    {"Found", "/a", HttpReply(302, "gone", "Location: http://@/b?x=1\r\n"), "/b?x=1"},
    {"SeeOther", "/a", HttpReply(303, "", "Location: /c\r\n"), "/c"},
    {"Temporary", "/a", HttpReply(307, "", "Location: /d\r\n"), "/d"},
    {"RelativePath", "/dir/a.json", HttpReply(301, "", "Location: next.json\r\n"), "/dir/next.json"},
    {"RelativeUp", "/dir/sub/a", HttpReply(301, "", "Location: ../up\r\n"), "/dir/up"},
    {"QueryOnly", "/dir/a.json?v=1", HttpReply(301, "", "Location: ?v=2\r\n"), "/dir/a.json?v=2"},
    {"SchemeRelative", "/a", HttpReply(301, "", "Location: //@/sr\r\n"), "/sr"},
    {"Backslashes", "/a", HttpReply(301, "", "Location: \\back\\slash\r\n"), "/back/slash"},
    {"OkWithLocation", "/a", HttpReply(200, "{\"dropped\":1}", "Location: /real\r\n"), "/real"},
    {"NoContentWithLocation", "/a", "HTTP/1.1 204 No Content\r\nLocation: /e\r\n\r\n", "/e"},
    {"ChunkedRedirectBody", "/a",
     "HTTP/1.1 302 Found\r\nLocation: /f\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
     "/f"},
};

class HttpGetRedirectTest : public HttpGetTest,
                            public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(HttpGetRedirectTest, FollowsWithANewGet) {
  const RedirectCase& c = GetParam();
  std::string first = c.first_reply;
  for (size_t at; (at = first.find('@')) != std::string::npos;) first.replace(at, 1, Host());
  server_.Expect(Script::Reply(first));
  server_.Expect(Script::Reply(HttpReply(200, "{\"final\":true}")));

  EXPECT_EQ(win::HttpGet(server_.Url(c.first_path), kQuick), "{\"final\":true}");
  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], ExpectedRequest(c.second_target, Host()));
}

INSTANTIATE_TEST_SUITE_P(Table, HttpGetRedirectTest, ::testing::ValuesIn(kRedirectCases),
                         [](const ::testing::TestParamInfo<RedirectCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HttpGetTest, RedirectToAnotherHostNamesItInHost) {
  LoopbackServer other;
  const std::string other_host = "localhost:" + std::to_string(other.Port());
  server_.Expect(Script::Reply(HttpReply(301, "", "Location: http://" + other_host + "/x\r\n")));
  other.Expect(Script::Reply(HttpReply(200, "{}")));

  EXPECT_EQ(win::HttpGet(server_.Url("/a"), kQuick), "{}");
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0], ExpectedRequest("/x", other_host));
}

TEST_F(HttpGetTest, FollowsFourteenRedirectsButNotFifteen) {
  for (int redirects : {14, 15}) {
    SCOPED_TRACE(redirects);
    LoopbackServer server;
    server.Expect(Script::Reply(HttpReply(302, "", "Location: /again\r\n")), redirects);
    server.Expect(Script::Reply(HttpReply(200, "{\"after\":1}")));

    const std::optional<std::string> body = win::HttpGet(server.Url("/start"), kQuick);
    if (redirects == 14) {
      EXPECT_EQ(body, "{\"after\":1}");
      EXPECT_EQ(server.ConnectionCount(), 15u);
    } else {
      // The fifteenth redirect ends the fetch with an empty body, no request follows.
      EXPECT_EQ(body, "");
      EXPECT_EQ(server.ConnectionCount(), 15u);
    }
  }
}

TEST_F(HttpGetTest, SendsNoCookieAfterSetCookie) {
  server_.Expect(Script::Reply(
      HttpReply(302, "", "Set-Cookie: session=abc; Path=/\r\nLocation: /second\r\n")));
  server_.Expect(Script::Reply(HttpReply(200, "{}", "Set-Cookie: other=1\r\n")));

  EXPECT_EQ(win::HttpGet(server_.Url("/first"), kQuick), "{}");
  const std::vector<std::string> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], ExpectedRequest("/second", Host()));
}

struct FinalReplyCase {
  const char* name;
  Script script;
  std::optional<std::string> body;  // nullopt: the fetch fails
};

const FinalReplyCase kFinalReplyCases[] = {
    {"Ok", Script::Reply(HttpReply(200, "{\"a\":1}")), "{\"a\":1}"},
    {"Created", Script::Reply(HttpReply(201, "{}")), "{}"},
    {"OtherSuccess", Script::Reply(HttpReply(299, "{}")), "{}"},
    {"EmptyOk", Script::Reply(HttpReply(200, "")), ""},
    {"NoContent", Script::Reply(HttpReply(204, "")), std::nullopt},
    {"NotFoundWithJson", Script::Reply(HttpReply(404, "{\"Version\":\"9\"}")), std::nullopt},
    {"ServerError", Script::Reply(HttpReply(500, "{}")), std::nullopt},
    {"NotModified", Script::Reply("HTTP/1.1 304 Not Modified\r\n\r\n"), std::nullopt},
    {"Unauthorized", Script::Reply(HttpReply(401, "{}", "WWW-Authenticate: Basic\r\n")),
     std::nullopt},
    {"OtherInterim", Script::Reply("HTTP/1.1 101 Switching Protocols\r\n\r\n"), std::nullopt},
    {"MultipleChoicesWithoutLocation", Script::Reply(HttpReply(300, "{}")), std::nullopt},
    {"ContinueThenOk",
     Script::Reply("HTTP/1.1 100 Continue\r\n\r\n" + HttpReply(200, "{\"c\":1}")), "{\"c\":1}"},
    {"ContinueInItsOwnPacket",
     Script().Send("HTTP/1.1 100 Continue\r\n\r\n").Pause(50).Send(HttpReply(200, "{}")), "{}"},
    {"Chunked",
     Script()
         .Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n")
         .Pause(50)
         .Send("3\r\n:1}\r\n0\r\n\r\n"),
     "{\"a\":1}"},
    {"ShortBodyAtClose",
     Script::Reply("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, 'x')),
     std::string(50, 'x')},
    {"BodyToClose", Script().Send("HTTP/1.1 200 OK\r\n\r\n{\"to\":").Pause(50).Send("\"close\"}"),
     "{\"to\":\"close\"}"},
    {"ClosedBeforeStatus", Script(), std::nullopt},
    {"UnreadableStatus", Script::Reply("HTTP/1.1 OK\r\n\r\n{}"), std::nullopt},
    {"ClosedInHeaders", Script::Reply("HTTP/1.1 200 OK\r\nContent-Le"), std::nullopt},
    {"ChunkedCutByClose",
     Script::Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n{\"a\""), std::nullopt},
    // Each wait for data is bounded, not the whole reply.
    {"SlowButSteady",
     Script()
         .Send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n")
         .Pause(600)
         .Send("{")
         .Pause(600)
         .Send("\"\"")
         .Pause(600)
         .Send("}"),
     "{\"\"}"},
    {"StallInBody", Script().Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{\"a\"").Hold(),
     std::nullopt},
    {"StallInHead", Script().Send("HTTP/1.1 200 OK\r\n").Hold(), std::nullopt},
};

class HttpGetFinalReplyTest : public HttpGetTest,
                              public ::testing::WithParamInterface<FinalReplyCase> {};

TEST_P(HttpGetFinalReplyTest, DecidesTheOutcome) {
  const FinalReplyCase& c = GetParam();
  server_.Expect(c.script);
  const std::optional<std::string> body = win::HttpGet(server_.Url("/info"), kQuick);
  EXPECT_EQ(body, c.body);
  EXPECT_EQ(server_.ConnectionCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, HttpGetFinalReplyTest, ::testing::ValuesIn(kFinalReplyCases),
                         [](const ::testing::TestParamInfo<FinalReplyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HttpGetTest, KeptBodyAboveTheCapFails) {
  const size_t cap = core::HttpReplyReader::kMaxBody;
  struct Case {
    const char* name;
    std::string reply;
    bool taken;
  };
  const Case cases[] = {
      {"AtTheCap", HttpReply(200, std::string(cap, 'x')), true},
      {"AboveTheCap", HttpReply(200, std::string(cap + 1, 'x')), false},
      {"AboveTheCapToClose", "HTTP/1.1 200 OK\r\n\r\n" + std::string(cap + 1, 'x'), false},
  };
  for (const Case& c : cases) {
    server_.Expect(Script::Reply(c.reply));
    const std::optional<std::string> body = win::HttpGet(server_.Url("/big"), kQuick);
    EXPECT_EQ(body.has_value(), c.taken) << c.name;
    if (body) {
      EXPECT_EQ(body->size(), cap) << c.name;
    }
  }
}

TEST_F(HttpGetTest, FailsWithoutConnecting) {
  server_.Expect(Script::Reply(HttpReply(200, "{}")), 4);
  const std::string urls[] = {
      "https://127.0.0.1:" + Port() + "/info",
      "HTTPS://127.0.0.1:" + Port() + "/info",
      "gopher://127.0.0.1/info",  // another scheme without a port
      "127.0.0.1:" + Port() + "/info",
      "http://127.0.0.1:" + Port() + "/x\r\nCookie: a=b",
  };
  for (const std::string& url : urls) EXPECT_EQ(win::HttpGet(url, kQuick), std::nullopt) << url;
  EXPECT_FALSE(server_.WaitForConnections(1, 200));
}

TEST_F(HttpGetTest, RedirectToHttpsFailsWithoutConnecting) {
  const std::string to_https = "Location: https://127.0.0.1:" + Port() + "/secure\r\n";
  server_.Expect(Script::Reply(HttpReply(301, "", to_https)));
  server_.Expect(Script::Reply(HttpReply(200, "{}")));
  EXPECT_EQ(win::HttpGet(server_.Url("/a"), kQuick), std::nullopt);
  EXPECT_FALSE(server_.WaitForConnections(2, 200)) << "no request after a redirect to https";
}

TEST_F(HttpGetTest, DropsAStalledRedirectBodyAfterItsOwnTimeOut) {
  // The redirect declares more body than it sends and then keeps still: the
  // client gives up on the body alone and follows the Location.
  server_.Expect(
      Script().Send("HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 10\r\n\r\n12345").Hold());
  server_.Expect(Script::Reply(HttpReply(200, "{}")));
  const win::HttpTimeouts timeouts{2000, 60000, 300};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(win::HttpGet(server_.Url("/a"), timeouts), "{}");
  // Far above the 300 ms it takes, far below the 60 s that the wrong limit costs.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A server that never stops sending must not keep the fetch reading: each
// server here would send 256 MiB, far more than any bound of the client.
TEST_F(HttpGetTest, EndlessRepliesEndAfterABoundedAmountOfData) {
  const std::string piece(64 * 1024, 'x');
  const size_t kPieces = 4096;
  std::string interim_heads;
  while (interim_heads.size() < piece.size()) interim_heads += "HTTP/1.1 100 Continue\r\n\r\n";
  std::string chunk = "10000\r\n" + piece + "\r\n";
  struct Case {
    const char* name;
    Script endless;
    std::optional<std::string> body;  // the fetch's outcome
  };
  const Case cases[] = {
      // A dropped body is cut off at the cap of a kept one and the Location is followed.
      {"RedirectBodyToClose",
       Script().Send("HTTP/1.1 302 Found\r\nLocation: /next\r\n\r\n").SendRepeated(piece, kPieces), "{}"},
      {"ChunkedRedirectBody",
       Script()
           .Send("HTTP/1.1 302 Found\r\nLocation: /next\r\nTransfer-Encoding: chunked\r\n\r\n")
           .SendRepeated(chunk, kPieces),
       "{}"},
      {"RedirectDeclaringAHugeBody",
       Script()
           .Send("HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 4294967296\r\n\r\n")
           .SendRepeated(piece, kPieces),
       "{}"},
      // Interim heads count toward the limit of the head.
      {"InterimHeads", Script().SendRepeated(interim_heads, kPieces), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server;
    server.Expect(c.endless);
    server.Expect(Script::Reply(HttpReply(200, "{}")));
    EXPECT_EQ(win::HttpGet(server.Url("/a"), kQuick), c.body);
    const std::vector<uint64_t> sent = server.SentBytes();
    ASSERT_FALSE(sent.empty());
    // The client's bounds and the sockets' buffers, with room to spare.
    EXPECT_LT(sent[0], uint64_t{64} << 20);
  }
}

TEST_F(HttpGetTest, RefusedConnectionFails) {
  unsigned short closed_port;
  {
    LoopbackServer gone;
    closed_port = gone.Port();
  }
  EXPECT_EQ(win::HttpGet("http://127.0.0.1:" + std::to_string(closed_port) + "/", kQuick),
            std::nullopt);
}

TEST_F(HttpGetTest, SilentServerFailsAfterTheRealReadTimeOut) {
  server_.Expect(Script::Silent());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(win::HttpGet(server_.Url("/info")), std::nullopt);
  const auto waited = std::chrono::steady_clock::now() - start;
  // Only a lower bound: the client must not give up before its 5000 ms.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 4900);
  EXPECT_EQ(server_.ConnectionCount(), 1u);
}

}  // namespace
