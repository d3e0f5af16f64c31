/*
 * Keeps the installed share extension, delivers its events to listeners and provides the Linux
 * one. On Linux the Facebook calls answer with a failure event, queued through the application and
 * delivered by dispatch. The mail composer instead builds a mailto URL and passes it to a
 * launcher, by default a detached child process running xdg-open; it sends no event.
 */
#include "rt/platform/SocialShareExtension.h"

#include "rt/app/Application.h"
#include "rt/app/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Passed on to the child, so that the started program gets the same session settings and PATH.
extern char** environ;

namespace rt {

namespace {

constexpr std::string_view kSocialShareLogChannel = "SocialShareExtension";

std::shared_ptr<SocialShareExtension>& installedSocialShareExtension() {
    static std::shared_ptr<SocialShareExtension> extension = std::make_shared<LinuxSocialShareExtension>();
    return extension;
}

bool isMailtoUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Takes an unsigned byte, because a negative char would index outside the digits. 0x26 gives
// "%26"; a multi-byte UTF-8 character becomes one group for each byte.
void appendMailtoPercentEncoded(std::string& out, unsigned char c) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    out += '%';
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 15];
}

// Everything but the unreserved characters (and '@' in the address) is
// encoded, so no text can add a recipient or a header field.
std::string encodeMailtoPart(std::string_view text, bool isAddress) {
    std::string out;
    out.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        const auto c = static_cast<unsigned char>(text[index]);
        // In the subject and body, "a b" followed by a lone line feed gives "a%20b%0D%0A". In an
        // address a line break gets no such treatment and is encoded byte by byte.
        if (!isAddress && (c == '\r' || c == '\n')) {
            // Mail wants CRLF line breaks; a CRLF pair counts once.
            if (c == '\r' && index + 1 < text.size() && text[index + 1] == '\n')
                ++index;
            out += "%0D%0A";
        } else if (isMailtoUnreserved(c) || (isAddress && c == '@')) {
            out += static_cast<char>(c);
        } else {
            appendMailtoPercentEncoded(out, c);
        }
    }
    return out;
}

// The process ids that still have to be waited for. The list has no lock, so programs must be
// started from one thread.
std::vector<pid_t>& spawnedChildren() {
    static std::vector<pid_t> children;
    return children;
}

void reapEndedChildren() {
    auto& children = spawnedChildren();
    // WNOHANG gives 0 while the child still runs, and only then does it stay listed. An ended
    // child is collected here, and one that can no longer be waited for is dropped too.
    std::erase_if(children, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

} // namespace

// ---- the installed extension ----

SocialShareExtension::~SocialShareExtension() = default;

SocialShareExtension& SocialShareExtension::shared() {
    return *installedSocialShareExtension();
}

std::shared_ptr<SocialShareExtension>
SocialShareExtension::install(std::shared_ptr<SocialShareExtension> extension) {
    // The slot is empty only until the next statement; the caller receives the old extension and
    // with it the ownership.
    std::shared_ptr<SocialShareExtension> previous = std::move(installedSocialShareExtension());
    installedSocialShareExtension() =
        extension ? std::move(extension) : std::make_shared<LinuxSocialShareExtension>();
    return previous;
}

std::string SocialShareExtension::mailtoUrl(std::string_view recipient, std::string_view subject,
                                            std::string_view body) {
    return "mailto:" + encodeMailtoPart(recipient, true) + "?subject=" + encodeMailtoPart(subject, false) +
           "&body=" + encodeMailtoPart(body, false);
}

void SocialShareExtension::addEventListener(std::string_view type, Handler handler) {
    m_Listeners.emplace_back(std::string(type), std::move(handler));
}

void SocialShareExtension::dispatch(const SocialShareEvent& event) {
    const bool isDialogAnswer = event.type == SocialShareEvent::kDialogCanceled ||
                                event.type == SocialShareEvent::kDialogFailed ||
                                event.type == SocialShareEvent::kDialogFinished;
    // Snapshots: a handler may add listeners (a new share inside an answer).
    const auto listeners = m_Listeners;
    // Dialog listeners serve one answer: the swap takes them out before any handler runs, so one
    // added by a handler waits for the next answer. Login and request events leave them in place.
    std::vector<Handler> dialogListeners;
    if (isDialogAnswer)
        dialogListeners.swap(m_DialogListeners);
    for (const auto& [type, handler] : listeners) {
        if (type == event.type && handler)
            handler(event);
    }
    for (const Handler& handler : dialogListeners) {
        if (handler)
            handler(event);
    }
}

// ---- Linux ----

LinuxSocialShareExtension::LinuxSocialShareExtension(Launcher launcher)
    : m_Launcher(launcher ? std::move(launcher) : Launcher(&spawnDetached)) {}

void LinuxSocialShareExtension::authenticateWithFacebook(std::string_view) {
    SocialShareEvent event;
    // Not a dialog answer, so waiting dialog listeners are kept.
    event.type = std::string(SocialShareEvent::kLoginFailed);
    event.errorMessage = std::string(kUnavailableMessage);
    answerLater(std::move(event));
}

void LinuxSocialShareExtension::requestMyFacebookProfile() {
    SocialShareEvent event;
    event.type = std::string(SocialShareEvent::kRequestFailed);
    event.graphPath = "me";
    event.errorMessage = std::string(kUnavailableMessage);
    answerLater(std::move(event));
}

void LinuxSocialShareExtension::requestFacebookFriends() {
    SocialShareEvent event;
    event.type = std::string(SocialShareEvent::kRequestFailed);
    event.graphPath = "me/friends";
    event.errorMessage = std::string(kUnavailableMessage);
    answerLater(std::move(event));
}

void LinuxSocialShareExtension::showFacebookShareDialog(const FacebookShare&) {
    SocialShareEvent event;
    // Counts as a dialog answer, so dispatch also calls the dialog listeners and forgets them.
    event.type = std::string(SocialShareEvent::kDialogFailed);
    event.dialogType = "share";
    event.errorMessage = std::string(kUnavailableMessage);
    answerLater(std::move(event));
}

void LinuxSocialShareExtension::showEmailComposer(std::string_view subject, std::string_view recipient,
                                                  std::string_view body, bool) {
    // The desktop's own choice of mail client; nothing is sent without the user.
    if (!m_Launcher({"xdg-open", mailtoUrl(recipient, subject, body)}))
        Log::warning(kSocialShareLogChannel, "could not open the desktop mail client (xdg-open)");
}

void LinuxSocialShareExtension::answerLater(SocialShareEvent event) {
    // On the next frame, as a real service would answer: the caller has
    // finished its own bookkeeping by then.
    Application::instance().callLater(0, [weak = weak_from_this(), event = std::move(event)] {
        // The weak pointer drops the answer if the extension is gone by then; otherwise self keeps
        // it alive while handlers run, even if one installs another. This needs an extension owned
        // by a shared_ptr.
        if (auto self = std::static_pointer_cast<LinuxSocialShareExtension>(weak.lock()))
            self->dispatch(event);
    });
}

// ---- starting programs ----

bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty())
        return false;
    // Ended children are collected at each new start, so at most those since the last start
    // linger.
    reapEndedChildren();
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    // The pointers refer to the strings in argv, which outlive the call; posix_spawnp takes
    // non-const pointers but does not change the text. The list must end with a null.
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_t child = 0;
    // Looks the program up in PATH and runs it without a shell, so the arguments need no quoting.
    // The error is the return value, not errno.
    const int error = posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
    if (error != 0) {
        Log::warning(kSocialShareLogChannel, "could not start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    spawnedChildren().push_back(child);
    // True means that the program was started, not that it succeeded.
    return true;
}

} // namespace rt
