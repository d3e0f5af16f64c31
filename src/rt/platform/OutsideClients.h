#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {

// The outside services that the game only starts: an interstitial
// advertisement client, an analytics client and an install-attribution
// client. Each is an interface so that a platform can bring its own; the
// installed client (the Linux one until install is called) is what the game
// starts. The Linux clients reach no outside service: they record that they
// were started and do nothing else. None of them ever writes its keys to the
// log.

class AdvertisementClient {
public:
    // The installed client.
    static AdvertisementClient& shared();
    // Installs a client (null: back to the Linux one) and returns the one it replaces.
    static std::shared_ptr<AdvertisementClient> install(std::shared_ptr<AdvertisementClient> client);

    virtual ~AdvertisementClient();
    virtual void init(std::string_view appId, std::string_view appSignature) = 0;
};

class AnalyticsClient {
public:
    static AnalyticsClient& shared();
    static std::shared_ptr<AnalyticsClient> install(std::shared_ptr<AnalyticsClient> client);

    virtual ~AnalyticsClient();
    // The two optional arguments are null when absent.
    virtual void init(std::string_view secretKey, std::string_view gameKey, std::string_view build,
                      const std::string* optionalFirst, const std::string* optionalSecond) = 0;
};

class AttributionClient {
public:
    static constexpr std::string_view kEnvironmentProduction = "production";

    struct Settings {
        std::string appToken;
        std::string environment;
        // Null: the client's own default (no log level is set).
        const std::string* logLevel = nullptr;
        bool isEventBufferingEnabled = false;
    };

    static AttributionClient& shared();
    static std::shared_ptr<AttributionClient> install(std::shared_ptr<AttributionClient> client);

    virtual ~AttributionClient();
    virtual void init(const Settings& settings) = 0;
    // Reports one event, without parameters.
    virtual void trackEvent(std::string_view eventToken) = 0;
};

// ---- the Linux clients ----

class LinuxAdvertisementClient : public AdvertisementClient {
public:
    void init(std::string_view appId, std::string_view appSignature) override;
    bool isStarted() const { return m_IsStarted; }

private:
    bool m_IsStarted = false;
};

class LinuxAnalyticsClient : public AnalyticsClient {
public:
    void init(std::string_view secretKey, std::string_view gameKey, std::string_view build,
              const std::string* optionalFirst, const std::string* optionalSecond) override;
    bool isStarted() const { return m_IsStarted; }

private:
    bool m_IsStarted = false;
};

class LinuxAttributionClient : public AttributionClient {
public:
    void init(const Settings& settings) override;
    void trackEvent(std::string_view eventToken) override;
    bool isStarted() const { return m_IsStarted; }
    int trackedEvents() const { return m_TrackedEvents; }

private:
    bool m_IsStarted = false;
    int m_TrackedEvents = 0;
};

} // namespace rt
