/*
 * Checks which addresses UrlOpener accepts and what it does with them. IsAllowed is tested alone
 * with a table; Open is tested through a replaceable launcher, which records the program and the
 * address in place of starting a browser. The launcher is shared by the whole process, so the
 * fixture takes its own away after each test. The last test installs none and goes through the
 * real launcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/UrlOpener.h"

namespace {

struct UrlCase {
    std::string url;
    bool allowed;
};

TEST(UrlValidation, AcceptsOnlyPlainWebAddresses) {
    // The string with a zero byte is built with its length, 20, because a plain literal would end
    // at that byte and test a shorter address. In the last case the prefix adds 20 characters to
    // MaxLength others, so the whole is over the limit.
    const UrlCase cases[] = {UrlCase{"https://play.google.com/store/apps/details?id=com.example.game", true},
                      UrlCase{"http://example.com", true}, UrlCase{"HTTPS://Example.com/Path#frag", true},
                      UrlCase{"https://user@example.com:8080/x", true}, UrlCase{"https://[::1]:443/", true},
                      UrlCase{"https://example.com/a%20b", true},
                      UrlCase{"", false}, UrlCase{"example.com", false}, UrlCase{"ftp://example.com", false},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"market://details?id=x", false}, UrlCase{"https://", false},
                      UrlCase{"https:///path", false}, UrlCase{"https://:80/", false},
                      UrlCase{"https://-n.example.com", false},
                      UrlCase{"https://example.com/a b", false}, UrlCase{"https://example.com/\n--flag", false},
                      UrlCase{"https://example.com/\t", false}, UrlCase{std::string("https://exa\0mple.com", 20), false},
                      UrlCase{"https://example.com/\x7f", false}, UrlCase{"https://ex\xc3\xa4mple.com", false},
                      UrlCase{" https://example.com", false}, UrlCase{"https://example.com/$(reboot)", true},
                      UrlCase{"https://example.com/" + std::string(UrlOpener::MaxLength, 'a'), false}};
    for (const auto& c : cases) EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
}

class UrlOpenerTest : public ::testing::Test {
protected:
    // The recording lambda holds a pointer to this fixture, so it must be gone before the fixture
    // is destroyed.
    void TearDown() override { UrlOpener::SetLauncher(nullptr); }
    std::vector<std::pair<std::string, std::string>> launched;
    // Installs a launcher that notes each call and answers with result, so a test can play both a
    // successful and a failed start.
    void Record(bool result) {
        UrlOpener::SetLauncher([this, result](const std::string& program, const std::string& url) {
            launched.emplace_back(program, url);
            return result;
        });
    }
};

TEST_F(UrlOpenerTest, HandsTheWholeUrlToXdgOpenAsOneArgument) {
    Record(true);
    // Shell metacharacters stay inside the single argument: there is no shell.
    std::string url = "https://example.com/a;b&c=$(id)|`x`";
    EXPECT_TRUE(UrlOpener::Open(url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].first, "xdg-open");
    EXPECT_EQ(launched[0].second, url);
}

TEST_F(UrlOpenerTest, RefusedUrlIsNeverLaunchedAndIsLogged) {
    Record(true);
    // Lines logged by earlier tests could otherwise satisfy the Contains check below.
    Log::ClearLines();
    EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(Log::Contains("Refused to open"));
}

TEST_F(UrlOpenerTest, LauncherFailureReportsFalse) {
    Record(false);
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    // One entry shows that the launcher was reached and that its failure was not tried again.
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(UrlOpenerTest, MissingProgramIsNotLaunchable) {
    // The real launcher with a PATH where xdg-open cannot be found.
    const char* old = std::getenv("PATH");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("PATH", "/nonexistent-dir", 1);
    bool opened = UrlOpener::Open("https://example.com");
    // Put back before the check, since later tests in this process share the environment.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
}

}  // namespace
