#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One answer of the social-sharing extension. The type names are the
// extension's own; the fields are filled as the type needs them.
struct SocialShareEvent {
    static constexpr std::string_view kDialogCanceled = "facebookDialogCanceled";
    static constexpr std::string_view kDialogFailed = "facebookDialogFailed";
    static constexpr std::string_view kDialogFinished = "facebookDialogFinished";
    static constexpr std::string_view kLoggedIn = "facebookLoggedIn";
    static constexpr std::string_view kLoggedOut = "facebookLoggedOut";
    static constexpr std::string_view kLoginCanceled = "facebookLoginCanceled";
    static constexpr std::string_view kLoginFailed = "facebookLoginFailed";
    static constexpr std::string_view kRequestFailed = "facebookRequestFailed";
    static constexpr std::string_view kRawResponse = "facebookRawResponse";

    struct Friend {
        std::string id;
        std::string name;
    };

    std::string type;
    std::string dialogType;
    std::string jsonData;
    // Graph answers: the path that was asked ("me", "me/friends").
    std::string graphPath;
    std::string errorMessage;
    bool shouldNotifyFacebookUser = false;
    std::string facebookUserErrorMessage;
    // The profile answer: one record, the user; the friends answer: the friends.
    std::vector<Friend> friends;
};

// What a Facebook share dialog shows.
struct FacebookShare {
    std::string title;
    std::string caption;
    std::string description;
    std::string link;
    std::string pictureUrl;
};

// The platform's social-sharing extension: Facebook log-in, graph requests
// and the share dialog, and the e-mail composer. The installed extension
// (the Linux one until install is called) is the one the game uses; answers
// arrive as events on the main thread.
//
// On Linux there is no Facebook: the extension is supported for e-mail only,
// which opens the desktop's mail client with a mailto: address. Its Facebook
// calls answer with a failure event on the next frame, so a flow waiting for
// an answer always gets one.
class SocialShareExtension : public std::enable_shared_from_this<SocialShareExtension> {
public:
    using Handler = std::function<void(const SocialShareEvent& event)>;

    static SocialShareExtension& shared();
    // Installs an extension (null: back to the Linux one) and returns the one it replaces.
    static std::shared_ptr<SocialShareExtension> install(std::shared_ptr<SocialShareExtension> extension);

    // "mailto:" + the percent-encoded address, with "subject" and "body"
    // (line breaks as CRLF) as percent-encoded header fields.
    static std::string mailtoUrl(std::string_view recipient, std::string_view subject, std::string_view body);

    virtual ~SocialShareExtension();

    virtual bool isSupported() const = 0;
    // Makes the extension's single instance.
    virtual void create() = 0;

    // ---- Facebook ----
    virtual bool isFacebookSupported() = 0;
    virtual void initFacebook(std::string_view appId, std::string_view urlSchemeSuffix,
                              bool isFrictionlessRequests) = 0;
    virtual bool isFacebookAuthenticated() = 0;
    // Permissions comma-separated; the answer is a log-in event.
    virtual void authenticateWithFacebook(std::string_view permissions) = 0;
    virtual bool isFacebookPermissionGranted(std::string_view permission) = 0;
    virtual void logoutFacebook() = 0;
    // The answers are raw responses for "me" and "me/friends".
    virtual void requestMyFacebookProfile() = 0;
    virtual void requestFacebookFriends() = 0;
    // The answer is a dialog event, to the event listeners and to the
    // dialog listener registered after this call.
    virtual void showFacebookShareDialog(const FacebookShare& share) = 0;

    // ---- e-mail ----
    virtual void showEmailComposer(std::string_view subject, std::string_view recipient,
                                   std::string_view body, bool isHtml) = 0;

    // Handlers run in the order they were added.
    void addEventListener(std::string_view type, Handler handler);
    size_t listenerCount() const { return m_Listeners.size(); }
    // The listener of the share dialog just opened: it hears that dialog's
    // one answer and is then dropped.
    void addDialogListener(Handler handler) { m_DialogListeners.push_back(std::move(handler)); }
    size_t dialogListenerCount() const { return m_DialogListeners.size(); }

protected:
    void dispatch(const SocialShareEvent& event);

private:
    std::vector<std::pair<std::string, Handler>> m_Listeners;
    std::vector<Handler> m_DialogListeners;
};

class LinuxSocialShareExtension : public SocialShareExtension {
public:
    // Starts a program with an argument vector (no shell); false when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static constexpr std::string_view kUnavailableMessage = "Facebook is not available on this platform";

    // Null: the desktop launcher (xdg-open, spawned directly).
    explicit LinuxSocialShareExtension(Launcher launcher = nullptr);

    bool isSupported() const override { return true; }
    void create() override {}
    bool isFacebookSupported() override { return false; }
    void initFacebook(std::string_view, std::string_view, bool) override {}
    bool isFacebookAuthenticated() override { return false; }
    void authenticateWithFacebook(std::string_view permissions) override;
    bool isFacebookPermissionGranted(std::string_view) override { return false; }
    void logoutFacebook() override {}
    void requestMyFacebookProfile() override;
    void requestFacebookFriends() override;
    void showFacebookShareDialog(const FacebookShare& share) override;
    void showEmailComposer(std::string_view subject, std::string_view recipient, std::string_view body,
                           bool isHtml) override;

private:
    void answerLater(SocialShareEvent event);

    Launcher m_Launcher;
};

// Starts argv[0] (looked up in PATH) with the arguments, without a shell,
// and does not wait for it; children that ended are reaped on later calls.
// False when the program could not be started.
bool spawnDetached(const std::vector<std::string>& argv);

} // namespace rt
