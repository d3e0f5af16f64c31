/*
 * Logs sharing requests as text lines and keeps the state a test sets or inspects. Requests send
 * no events, so the test follows them with deliver() or deliverGraph(), which dispatch to the
 * registered listeners.
 */
#include "rt/platform/FakeSocialShareExtension.h"

#include <algorithm>

namespace rt {

void FakeSocialShareExtension::initFacebook(std::string_view appId, std::string_view urlSchemeSuffix,
                                            bool isFrictionlessRequests) {
    // The quotes keep an empty suffix visible: app id "42" with no suffix gives "initFacebook 42
    // '' true" when frictionless requests are on.
    calls.push_back("initFacebook " + std::string(appId) + " '" + std::string(urlSchemeSuffix) + "' " +
                    (isFrictionlessRequests ? "true" : "false"));
}

// Leaves `authenticated` unchanged; a test that wants a signed-in user sets the field itself.
void FakeSocialShareExtension::authenticateWithFacebook(std::string_view permissions) {
    calls.push_back("authenticateWithFacebook " + std::string(permissions));
}

void FakeSocialShareExtension::logoutFacebook() {
    calls.emplace_back("logoutFacebook");
    authenticated = false;
}

void FakeSocialShareExtension::showFacebookShareDialog(const FacebookShare& share) {
    // The log line carries just the link; the complete share is kept in `shares`.
    calls.push_back("showFacebookShareDialog " + share.link);
    shares.push_back(share);
}

void FakeSocialShareExtension::showEmailComposer(std::string_view subject, std::string_view recipient,
                                                 std::string_view body, bool isHtml) {
    // mailtoUrl takes the recipient first, unlike this method, which takes the subject first.
    calls.push_back("showEmailComposer " + mailtoUrl(recipient, subject, body) + (isHtml ? " html" : ""));
}

void FakeSocialShareExtension::deliverGraph(std::string_view graphPath,
                                            std::vector<SocialShareEvent::Friend> records) {
    SocialShareEvent event;
    event.type = std::string(SocialShareEvent::kRawResponse);
    event.graphPath = std::string(graphPath);
    event.friends = std::move(records);
    dispatch(event);
}

void FakeSocialShareExtension::deliver(std::string_view type) {
    SocialShareEvent event;
    event.type = std::string(type);
    dispatch(event);
}

// Matches the full line, so a call logged with arguments is counted only when they are given too.
int FakeSocialShareExtension::count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

} // namespace rt
