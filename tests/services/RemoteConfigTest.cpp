#include "ServiceTestSupport.h"

#include <chrono>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "services/analytics/HttpGet.h"
#include "services/analytics/LocalRemoteConfig.h"

namespace {
// A one-shot HTTP server on 127.0.0.1: answers each of up to `connections` requests with
// `response` (or holds the connection silently when `silent`), and stops by itself after
// `lifetime` seconds at the latest.
class LoopbackServer {
public:
    LoopbackServer(std::string response, int connections = 1, bool silent = false, double lifetime = 5)
        : response_(std::move(response)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, connections, silent, lifetime] { Serve(connections, silent, lifetime); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path = "/remote_config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string LastRequest() {
        std::lock_guard<std::mutex> lock(mutex_);
        return request_;
    }

private:
    void Serve(int connections, bool silent, double lifetime) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(lifetime * 1000));
        for (int served = 0; served < connections && !stop_ && std::chrono::steady_clock::now() < end;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++served;
            std::string req;
            char buf[4096];
            while (req.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 20) <= 0) continue;
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                request_ = req;
            }
            if (silent) {
                while (!stop_ && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                ::send(c, response_.data(), response_.size(), MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }

    std::string response_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};

std::string Ok(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

class RemoteConfigTest : public ServiceTest {
protected:
    std::unique_ptr<LocalRemoteConfig> Make(const std::string& source) {
        ServiceSettings::RemoteConfig s;
        s.source = source;
        s.latencySeconds = 0.3;
        s.timeoutSeconds = timeout;
        s.minFetchIntervalSeconds = minInterval;
        return std::make_unique<LocalRemoteConfig>(s, dir.Path());
    }
    // Fetches and pumps until the answer comes (real time passes for http fetches).
    std::optional<FetchOutcome> FetchAndWait(RemoteConfigService& rc, double cacheExpiry = 0) {
        std::optional<FetchOutcome> out;
        rc.Fetch(cacheExpiry, [&](FetchOutcome o) { out = o; });
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!out && std::chrono::steady_clock::now() < end) {
            Advance(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return out;
    }
    static std::string Text(const RemoteConfigService& rc, const std::string& key) {
        auto v = rc.GetValue(key);
        return v ? v->AsString() : "<absent>";
    }

    TempDir dir;
    double timeout = 3;
    double minInterval = 0;
};

TEST_F(RemoteConfigTest, FileFetchIsPendingUntilDeliveredThenActivates) {
    dir.Write("remote_config.json", R"({"interAdDelay": 45, "bannerAdEnabled": true, "rateUsLevel": "3",
                                        "Device_Settings": {"platform": "Android", "androidSettings": []}})");
    auto rc = Make("remote_config.json");
    std::optional<FetchOutcome> out;
    rc->Fetch(0, [&](FetchOutcome o) { out = o; });
    Advance(0.2);
    EXPECT_FALSE(out);
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Pending);
    Advance(0.15);
    ASSERT_EQ(out, FetchOutcome::Completed);
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(rc->AllValues().empty());  // fetched, not active yet

    std::optional<bool> activated;
    rc->Activate([&](bool a) { activated = a; });
    // Active at once, so a reader right after starting the activation sees the new values.
    auto all = rc->AllValues();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].first, "interAdDelay");  // the document's order
    EXPECT_EQ(all[0].second.AsDouble(), 45.0);
    EXPECT_EQ(rc->GetValue("bannerAdEnabled")->AsBool(), true);
    EXPECT_EQ(Text(*rc, "rateUsLevel"), "3");
    EXPECT_EQ(Text(*rc, "Device_Settings"), R"({"platform":"Android","androidSettings":[]})");
    PumpOnce();
    EXPECT_EQ(activated, true);
    rc->Activate([&](bool a) { activated = a; });
    PumpOnce();
    EXPECT_EQ(activated, false);  // nothing new
}

struct BadDocument {
    const char* name;
    std::string text;  // empty name: no file at all
    const char* logged;
};

class RemoteConfigBadDocumentTest : public RemoteConfigTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(RemoteConfigBadDocumentTest, FailsWithTheReasonLoggedAndNoValues) {
    if (*GetParam().name) dir.Write(GetParam().name, GetParam().text);
    auto rc = Make(*GetParam().name ? GetParam().name : "absent.json");
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Faulted);
    EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Error);
    rc->Activate(nullptr);
    EXPECT_TRUE(rc->AllValues().empty());
    EXPECT_TRUE(LogHas(GetParam().logged)) << AllLog();
    EXPECT_TRUE(LogHas("the defaults hold"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigBadDocumentTest,
    ::testing::Values(BadDocument{"", "", "not found"},
                      BadDocument{"broken.json", R"({"interAdDelay": 45,)", "not valid JSON"},
                      BadDocument{"array.json", "[1, 2, 3]", "not an object"},
                      BadDocument{"empty.json", "", "not valid JSON"},
                      BadDocument{"deep.json", "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}",
                                  "nested deeper than"},
                      BadDocument{"huge.json", "{\"a\": \"" + std::string(RemoteConfigFile::MaxDocumentBytes, 'x') + "\"}",
                                  "larger than"}));

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheActiveValues) {
    dir.Write("rc.json", R"({"interAdDelay": 30})");
    auto rc = Make("rc.json");
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Completed);
    rc->Activate(nullptr);
    dir.Write("rc.json", "{oops");
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Faulted);
    rc->Activate(nullptr);
    EXPECT_EQ(Text(*rc, "interAdDelay"), "30");
}

TEST_F(RemoteConfigTest, OversizeTooDeepAndNullValuesAreLeftOutOthersApply) {
    std::string big(RemoteConfigFile::MaxValueBytes + 1, 'x');
    std::string deep = std::string(RemoteConfigFile::MaxValueDepth + 1, '[') + std::string(RemoteConfigFile::MaxValueDepth + 1, ']');
    std::string deepOk = std::string(RemoteConfigFile::MaxValueDepth, '[') + std::string(RemoteConfigFile::MaxValueDepth, ']');
    dir.Write("rc.json", "{\"big\": \"" + big + "\", \"deep\": " + deep + ", \"deepOk\": " + deepOk +
                             ", \"nothing\": null, \"" + std::string(300, 'k') + "\": 1, \"kept\": 7}");
    auto rc = Make("rc.json");
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Completed);
    rc->Activate(nullptr);
    EXPECT_EQ(Text(*rc, "big"), "<absent>");
    EXPECT_EQ(Text(*rc, "deep"), "<absent>");
    EXPECT_EQ(Text(*rc, "nothing"), "<absent>");
    EXPECT_NE(Text(*rc, "deepOk"), "<absent>");
    EXPECT_EQ(Text(*rc, "kept"), "7");
    EXPECT_EQ(rc->AllValues().size(), 2u);
    EXPECT_TRUE(LogHas("\"big\" is larger than"));
    EXPECT_TRUE(LogHas("\"deep\" is nested deeper than"));
    EXPECT_TRUE(LogHas("\"nothing\" is null"));
    EXPECT_FALSE(LogHas(big));
}

TEST_F(RemoteConfigTest, OverlappingFetchesReportPendingUntilTheLastOneEnds) {
    dir.Write("rc.json", R"({"a": 1})");
    auto rc = Make("rc.json");
    std::vector<LastFetchStatus> seen;
    rc->Fetch(0, [&](FetchOutcome) { seen.push_back(rc->Info().lastFetchStatus); });
    Advance(0.1);
    rc->Fetch(0, [&](FetchOutcome) { seen.push_back(rc->Info().lastFetchStatus); });
    Advance(1);
    EXPECT_EQ(seen, (std::vector<LastFetchStatus>{LastFetchStatus::Pending, LastFetchStatus::Success}));
}

TEST_F(RemoteConfigTest, FetchSoonerThanTheMinimumIntervalIsThrottled) {
    minInterval = 60;
    dir.Write("rc.json", R"({"a": 1})");
    auto rc = Make("rc.json");
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Completed);
    Advance(10);
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Faulted);
    auto info = rc->Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_GT(info.throttledEndTime, std::chrono::system_clock::now() + std::chrono::seconds(40));
    Advance(60);
    EXPECT_EQ(FetchAndWait(*rc), FetchOutcome::Completed);
}

TEST_F(RemoteConfigTest, CacheExpiryAnswersFromTheLastFetchWithoutReading) {
    dir.Write("rc.json", R"({"a": 1})");
    auto rc = Make("rc.json");
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Completed);
    dir.Write("rc.json", R"({"a": 2})");
    ASSERT_EQ(FetchAndWait(*rc, 3600), FetchOutcome::Completed);
    rc->Activate(nullptr);
    EXPECT_EQ(Text(*rc, "a"), "1");
    ASSERT_EQ(FetchAndWait(*rc, 0), FetchOutcome::Completed);
    rc->Activate(nullptr);
    EXPECT_EQ(Text(*rc, "a"), "2");
}

struct ValueCase {
    const char* text;
    std::optional<double> number;
    std::optional<bool> flag;
};
class RemoteValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RemoteValueTest, ReadsAsNumberAndBoolOnlyWhenTheTextIsOne) {
    RemoteValue v(GetParam().text);
    EXPECT_EQ(v.AsString(), GetParam().text);
    EXPECT_EQ(v.AsDouble(), GetParam().number) << GetParam().text;
    EXPECT_EQ(v.AsBool(), GetParam().flag) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteValueTest,
                         ::testing::Values(ValueCase{"12.9", 12.9, std::nullopt}, ValueCase{"-3.7", -3.7, std::nullopt},
                                           ValueCase{" 45 ", 45.0, std::nullopt}, ValueCase{"1", 1.0, true},
                                           ValueCase{"0", 0.0, false}, ValueCase{"TRUE", std::nullopt, true},
                                           ValueCase{"off", std::nullopt, false}, ValueCase{"", std::nullopt, false},
                                           ValueCase{"12abc", std::nullopt, std::nullopt},
                                           ValueCase{"nan", std::nullopt, std::nullopt},
                                           ValueCase{"inf", std::nullopt, std::nullopt},
                                           ValueCase{"0x10", std::nullopt, std::nullopt},
                                           ValueCase{"1e999", std::nullopt, std::nullopt},
                                           ValueCase{"{\"a\":1}", std::nullopt, std::nullopt}));

TEST_F(RemoteConfigTest, HttpFetchFromALoopbackServer) {
    LoopbackServer server(Ok(R"({"interAdDelay": 60, "openAdEnabled": false})"));
    auto rc = Make(server.Url("/rc.json?token=abc"));
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Completed) << AllLog();
    rc->Activate(nullptr);
    EXPECT_EQ(Text(*rc, "interAdDelay"), "60");
    EXPECT_EQ(rc->GetValue("openAdEnabled")->AsBool(), false);
    EXPECT_EQ(server.LastRequest().rfind("GET /rc.json?token=abc HTTP/1.0\r\n", 0), 0u) << server.LastRequest();
}

TEST_F(RemoteConfigTest, HttpChunkedBodyIsDecoded) {
    LoopbackServer server("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n{\"a\": \r\n3\r\n42}\r\n0\r\n\r\n");
    auto rc = Make(server.Url());
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Completed) << AllLog();
    rc->Activate(nullptr);
    EXPECT_EQ(Text(*rc, "a"), "42");
}

struct HttpFailure {
    std::string response;
    bool silent;
    const char* logged;
};
class RemoteConfigHttpFailureTest : public RemoteConfigTest, public ::testing::WithParamInterface<HttpFailure> {};

TEST_P(RemoteConfigHttpFailureTest, FailsWithTheReasonLoggedWithoutTheQuery) {
    timeout = 0.5;
    LoopbackServer server(GetParam().response, 1, GetParam().silent, 3);
    auto rc = Make(server.Url("/rc.json?secret=hunter2"));
    ASSERT_EQ(FetchAndWait(*rc), FetchOutcome::Faulted);
    EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(LogHas(GetParam().logged)) << AllLog();
    EXPECT_FALSE(LogHas("hunter2"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigHttpFailureTest,
    ::testing::Values(HttpFailure{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, "HTTP status 404"},
                      HttpFailure{"", true, "timed out"},
                      HttpFailure{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{}", false, "cut short"},
                      HttpFailure{"garbage", false, "not an HTTP response"},
                      HttpFailure{Ok("{\"a\": "), false, "not valid JSON"}));

TEST_F(RemoteConfigTest, UnsupportedOrBadUrlsFailAtOnce) {
    for (const char* url : {"https://example.com/rc.json", "http://", "http://host:99999/x", "http://user@host/x"}) {
        Log::ClearLines();
        auto rc = Make(url);
        EXPECT_EQ(FetchAndWait(*rc), FetchOutcome::Faulted) << url;
        EXPECT_TRUE(LogHas("the defaults hold")) << url;
    }
    EXPECT_EQ(Make("https://x/y")->Source(), "https://x/y");
}

// A password in the address never reaches the log, whatever the address looks like.
TEST_F(RemoteConfigTest, AddressesAreLoggedWithoutTheirUserInformation) {
    for (const char* url : {"http://admin:hunter2@host/rc.json", "HTTP://admin:hunter2@host:8080/rc.json?x=1",
                            "https://admin:hunter2@host/rc.json", "http://admin:hunter2@host",
                            "http://admin:hunter2@[::1]:80/x", "http://we@ird:hunter2@host/x"}) {
        Log::ClearLines();
        auto rc = Make(url);
        EXPECT_EQ(FetchAndWait(*rc), FetchOutcome::Faulted) << url;
        EXPECT_TRUE(LogHas("the defaults hold")) << AllLog();
        EXPECT_FALSE(LogHas("hunter2")) << AllLog();
    }
    EXPECT_EQ(HttpGet::Label("http://a:b@h:1/p?q#f"), "http://h:1/p");
    EXPECT_EQ(HttpGet::Label("http://h/p@x"), "http://h/p@x") << "an @ in the path is no user";
}

TEST_F(RemoteConfigTest, WithoutADataFolderARelativeFileIsNeverRead) {
    ServiceSettings::RemoteConfig s;  // "remote_config.json"
    LocalRemoteConfig rc(s, "");
    EXPECT_EQ(rc.Source(), "");
    EXPECT_EQ(FetchAndWait(rc), FetchOutcome::Faulted);
    EXPECT_TRUE(LogHas("no source is set"));
}

TEST_F(RemoteConfigTest, NothingListeningFailsQuickly) {
    int port;
    {
        LoopbackServer probe(Ok("{}"), 0, false, 0);
        port = std::stoi(probe.Url().substr(std::string("http://127.0.0.1:").size()));
    }
    auto rc = Make("http://127.0.0.1:" + std::to_string(port) + "/rc.json");
    EXPECT_EQ(FetchAndWait(*rc), FetchOutcome::Faulted);
    EXPECT_TRUE(LogHas("cannot connect"));
}

TEST_F(RemoteConfigTest, DestroyingDuringAnHttpFetchStopsTheWorker) {
    LoopbackServer server("", 1, true, 3);
    timeout = 3;
    int answered = 0;
    {
        auto rc = Make(server.Url());
        rc->Fetch(0, [&](FetchOutcome) { ++answered; });
        Advance(0.1);
    }  // joins the worker, which sees the cancel within a poll slice
    Advance(1);
    EXPECT_EQ(answered, 0);
}
}  // namespace
