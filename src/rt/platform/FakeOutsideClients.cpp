/*
 * Turns calls to the outside clients into text lines and lets a test play the remote notifier. The
 * recording clients append to the journal they were given, so sharing one journal gives a single
 * order across them. Notifier events go the other way, from the deliver methods to the listeners
 * held by the base class.
 */
#include "rt/platform/FakeOutsideClients.h"

namespace rt {

namespace {

// Makes an absent optional argument visible in the journal line, where an empty text would leave
// only a gap.
std::string textOrNull(const std::string* text) {
    return text ? *text : "null";
}

} // namespace

void RecordingAdvertisementClient::init(std::string_view appId, std::string_view appSignature) {
    m_Journal->calls.push_back("ads init " + std::string(appId) + " " + std::string(appSignature));
}

void RecordingAnalyticsClient::init(std::string_view secretKey, std::string_view gameKey,
                                    std::string_view build, const std::string* optionalFirst,
                                    const std::string* optionalSecond) {
    m_Journal->calls.push_back("analytics init " + std::string(secretKey) + " " + std::string(gameKey) + " " +
                               std::string(build) + " " + textOrNull(optionalFirst) + " " +
                               textOrNull(optionalSecond));
}

// With token "tok", environment "env", no log level and buffering off, the line is "attribution
// init tok env null unbuffered".
void RecordingAttributionClient::init(const Settings& settings) {
    m_Journal->calls.push_back("attribution init " + settings.appToken + " " + settings.environment + " " +
                               textOrNull(settings.logLevel) + " " +
                               (settings.isEventBufferingEnabled ? "buffered" : "unbuffered"));
}

void RecordingAttributionClient::trackEvent(std::string_view eventToken) {
    m_Journal->calls.push_back("attribution track " + std::string(eventToken));
}

// A listener that was not set is skipped, so a test may deliver an event nobody listens for.
void FakeRemoteNotifier::deliverToken(std::string_view tokenId) const {
    if (listeners().onToken)
        listeners().onToken(tokenId);
}

void FakeRemoteNotifier::deliverNotification(std::string_view payload) const {
    if (listeners().onNotification)
        listeners().onNotification(payload);
}

void FakeRemoteNotifier::deliverStatus(std::string_view code, std::string_view level) const {
    if (listeners().onStatus)
        listeners().onStatus(code, level);
}

// The caller must keep the returned pointer for as long as it wants notifiers recorded in `made`,
// since nothing else owns the factory.
std::shared_ptr<FakeRemoteNotifierFactory> FakeRemoteNotifierFactory::install() {
    auto factory = std::make_shared<FakeRemoteNotifierFactory>();
    // The factory holds the fakes; the notifier factory holds the factory
    // only weakly, so a test's factory ends with the test.
    RemoteNotifier::install([weak = std::weak_ptr<FakeRemoteNotifierFactory>(factory)] {
        // The notifier is made even when the factory is gone; it then works as usual but is not
        // recorded.
        auto notifier = std::make_shared<FakeRemoteNotifier>();
        if (auto owner = weak.lock())
            owner->made.push_back(notifier);
        return std::static_pointer_cast<RemoteNotifier>(notifier);
    });
    return factory;
}

} // namespace rt
