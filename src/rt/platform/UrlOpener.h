#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class URLRequest;

// Opens web addresses in the system browser. Only absolute "http" and
// "https" addresses are opened, and the address is handed to the browser as
// a single argument, never through a shell, so no text from content or a
// server can become a command or an option.
//
// The installed opener is the one navigateToURL uses. Until one is
// installed: the desktop opener when a desktop is there to show a browser,
// else (headless runs, tests) a recording one that opens nothing.
class UrlOpener {
public:
    static UrlOpener& shared();
    // Installs an opener (null: back to the default choice) and returns the one it replaces.
    static std::shared_ptr<UrlOpener> install(std::shared_ptr<UrlOpener> opener);
    // An absolute http or https address without blanks or control characters.
    static bool isOpenable(std::string_view url);

    virtual ~UrlOpener();
    // `url` has passed isOpenable. False when it could not be handed on.
    virtual bool open(const std::string& url) = 0;
};

// xdg-open with the address as its one argument.
class DesktopUrlOpener final : public UrlOpener {
public:
    // Starts a program with an argument vector (no shell); false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    // Null: rt::spawnDetached.
    explicit DesktopUrlOpener(Launcher launcher = nullptr);
    bool open(const std::string& url) override;

private:
    Launcher m_Launcher;
};

// Keeps the addresses it was asked to open, in order, and logs each.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override;
    std::vector<std::string> m_Opened;
};

// The runtime's navigateToURL: opens the request's address with the
// installed opener; the window name is ignored (there is one browser).
// Throws rt::ArgumentError for an address that is not openable and
// rt::Error when the browser could not be started.
void navigateToURL(const URLRequest& request, std::string_view window = {});

} // namespace rt
