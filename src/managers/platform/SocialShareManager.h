#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {
struct SocialShareEvent;
}

namespace managers::ios {

// Brings the social-sharing extension up, hands its Facebook events to the
// Facebook manager and opens the platform's e-mail composer (on Linux the
// desktop's mail client).
class SocialShareManager {
public:
    using Handler = std::function<void(const rt::SocialShareEvent& event)>;

    static constexpr std::string_view kSettingSupportEmail = "supportEmail";

    SocialShareManager() = delete;

    // First among the platform managers' hooks.
    static void onGameLoadComplete();
    static void setupFacebookEvents(const Handler& handler);
    static void showEmailComposer(std::string_view subject, std::string_view recipient,
                                  std::string_view body);

    // A message to player support: the support mailbox (a setting), the
    // subject, and the message followed by the lines that identify the build
    // and the player.
    static void showSupportEmail(std::string_view subject, std::string_view message);
    static std::string supportEmailBody(std::string_view message);

    // Back to the state at process start (tests).
    static void reset() { m_CanAccessSocialShare = false; }

    static inline bool m_CanAccessSocialShare = false;
};

} // namespace managers::ios
