/*
 * Checks which addresses rt::navigateToURL lets through and what the installed UrlOpener receives.
 * The navigation tests install their own opener, navigate, and then put back the one that install
 * returned, because the installed opener is shared state that outlives a test. The desktop opener
 * gets a callback in place of a real program start, so no browser opens.
 */
#include "rt/lang/Error.h"
#include "rt/net/URLRequest.h"
#include "rt/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(UrlOpenerTest, OnlyAbsoluteWebAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const Case& test : {Case{"https://example.com/review?id=1", true}, Case{"HTTP://example.com", true},
                             Case{"http://", false}, Case{"https:///etc/passwd", false},
                             Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                             Case{"faq/index.html", false}, Case{"--help", false},
                             Case{"https://example.com/a b", false}, Case{"https://example.com/\nx", false},
                             Case{"", false}}) {
        EXPECT_EQ(rt::UrlOpener::isOpenable(test.url), test.openable) << test.url;
    }
}

TEST(UrlOpenerTest, TheDesktopOpenerHandsTheAddressAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    auto desktop = std::make_shared<rt::DesktopUrlOpener>([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    auto previous = rt::UrlOpener::install(desktop);
    rt::navigateToURL(rt::URLRequest("https://example.com/x?a=1&b=$(reboot);ls&c=`id`"));
    // The refusal comes before the launcher is called, which is why launched still holds a single
    // entry below.
    EXPECT_THROW(rt::navigateToURL(rt::URLRequest("mailto:someone@example.com")), rt::ArgumentError);
    rt::UrlOpener::install(previous);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.com/x?a=1&b=$(reboot);ls&c=`id`"}));
}

TEST(UrlOpenerTest, AFailedStartIsAnError) {
    // The callback's false means that the program did not start; navigateToURL has to turn it into
    // an exception.
    auto previous = rt::UrlOpener::install(
        std::make_shared<rt::DesktopUrlOpener>([](const std::vector<std::string>&) { return false; }));
    EXPECT_THROW(rt::navigateToURL(rt::URLRequest("https://example.com")), rt::Error);
    rt::UrlOpener::install(previous);
}

TEST(UrlOpenerTest, TheRecordingOpenerKeepsTheAddresses) {
    auto recording = std::make_shared<rt::RecordingUrlOpener>();
    auto previous = rt::UrlOpener::install(recording);
    rt::navigateToURL(rt::URLRequest("https://example.com/1"), "_blank");
    rt::navigateToURL(rt::URLRequest("http://example.com/2"));
    rt::UrlOpener::install(previous);
    // Only the address is recorded; the window name "_blank" leaves no trace.
    EXPECT_EQ(recording->m_Opened, (std::vector<std::string>{"https://example.com/1", "http://example.com/2"}));
}

} // namespace
