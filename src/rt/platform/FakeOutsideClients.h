#pragma once

#include "rt/platform/OutsideClients.h"
#include "rt/platform/RemoteNotifier.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

// Test doubles of the outside clients and the remote notifier. The three
// clients write each call, with its arguments, into one shared journal so
// that a test sees their order.
struct OutsideClientJournal {
    std::vector<std::string> calls;
};

class RecordingAdvertisementClient : public AdvertisementClient {
public:
    explicit RecordingAdvertisementClient(std::shared_ptr<OutsideClientJournal> journal)
        : m_Journal(std::move(journal)) {}
    void init(std::string_view appId, std::string_view appSignature) override;

private:
    std::shared_ptr<OutsideClientJournal> m_Journal;
};

class RecordingAnalyticsClient : public AnalyticsClient {
public:
    explicit RecordingAnalyticsClient(std::shared_ptr<OutsideClientJournal> journal)
        : m_Journal(std::move(journal)) {}
    void init(std::string_view secretKey, std::string_view gameKey, std::string_view build,
              const std::string* optionalFirst, const std::string* optionalSecond) override;

private:
    std::shared_ptr<OutsideClientJournal> m_Journal;
};

class RecordingAttributionClient : public AttributionClient {
public:
    explicit RecordingAttributionClient(std::shared_ptr<OutsideClientJournal> journal)
        : m_Journal(std::move(journal)) {}
    void init(const Settings& settings) override;
    void trackEvent(std::string_view eventToken) override;

private:
    std::shared_ptr<OutsideClientJournal> m_Journal;
};

// Records subscriptions; a test delivers events with deliverToken and friends.
class FakeRemoteNotifier : public RemoteNotifier {
public:
    void subscribe(const RemoteNotifierSubscribeOptions& options) override {
        subscriptions.push_back(options);
    }

    void deliverToken(std::string_view tokenId) const;
    void deliverNotification(std::string_view payload) const;
    void deliverStatus(std::string_view code, std::string_view level) const;

    std::vector<RemoteNotifierSubscribeOptions> subscriptions;
};

// Installs a factory that hands out FakeRemoteNotifiers and keeps them.
struct FakeRemoteNotifierFactory {
    std::vector<std::shared_ptr<FakeRemoteNotifier>> made;

    static std::shared_ptr<FakeRemoteNotifierFactory> install();
};

} // namespace rt
