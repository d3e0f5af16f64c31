/*
 * Checks a requested web address and passes it to one process-wide opener, which either starts
 * xdg-open or only records the address. navigateToURL is the gate: it tests the address with
 * isOpenable and only then calls open, so the openers themselves check nothing. The opener is
 * chosen at the first shared() call that finds none installed, and then stays until install
 * replaces it.
 */
#include "rt/platform/UrlOpener.h"

#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/net/URLRequest.h"
#include "rt/platform/SocialShareExtension.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <utility>

namespace rt {

namespace {

constexpr std::string_view kUrlOpenerLog = "UrlOpener";

bool urlOpenerHasDesktop() {
    // Headless runs ask SDL for its offscreen driver; tests run with it too.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr) {
        const std::string_view name(driver);
        if (name == "offscreen" || name == "dummy")
            return false;
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::shared_ptr<UrlOpener> urlOpenerDefault() {
    if (urlOpenerHasDesktop())
        return std::make_shared<DesktopUrlOpener>();
    return std::make_shared<RecordingUrlOpener>();
}

// A function-local static is made on first use, so the slot is ready even for a caller that runs
// during static initialization.
std::shared_ptr<UrlOpener>& installedUrlOpener() {
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

bool urlOpenerStartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t index = 0; index < prefix.size(); ++index) {
        char c = text[index];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[index])
            return false;
    }
    return true;
}

} // namespace

UrlOpener& UrlOpener::shared() {
    auto& opener = installedUrlOpener();
    if (!opener)
        opener = urlOpenerDefault();
    return *opener;
}

// With a null opener the slot is left empty, so the next shared() looks at the environment again.
// A reference taken from shared() before stays valid only while somebody holds the returned
// pointer.
std::shared_ptr<UrlOpener> UrlOpener::install(std::shared_ptr<UrlOpener> opener) {
    std::shared_ptr<UrlOpener> previous = std::move(installedUrlOpener());
    installedUrlOpener() = std::move(opener);
    return previous;
}

bool UrlOpener::isOpenable(std::string_view url) {
    std::string_view rest;
    if (urlOpenerStartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (urlOpenerStartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/')
        return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and
    // be refused as blanks.
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

UrlOpener::~UrlOpener() = default;

DesktopUrlOpener::DesktopUrlOpener(Launcher launcher)
    : m_Launcher(launcher ? std::move(launcher) : Launcher(&spawnDetached)) {}

bool DesktopUrlOpener::open(const std::string& url) {
    return m_Launcher({"xdg-open", url});
}

bool RecordingUrlOpener::open(const std::string& url) {
    Log::info(kUrlOpenerLog, "navigateToURL " + url + " (recorded, not opened)");
    m_Opened.push_back(url);
    return true;
}

void navigateToURL(const URLRequest& request, std::string_view) {
    const std::string& url = request.url();
    if (!UrlOpener::isOpenable(url))
        throw ArgumentError("navigateToURL: only http and https addresses are opened: " + url);
    if (!UrlOpener::shared().open(url))
        throw Error("navigateToURL: the browser could not be started for " + url);
}

} // namespace rt
