/*
 * Keeps one process-wide client for each of three outside services and lets it be replaced. The
 * public shared and install methods are thin wrappers over two templates that work on the same
 * slot. The Linux clients, used by default, log their start and set a flag.
 */
#include "rt/platform/OutsideClients.h"

#include "rt/app/Log.h"

namespace rt {

namespace {

constexpr std::string_view kOutsideClientsLog = "OutsideClients";

// Each pair of types has its own static slot, filled on first use. A client's shared and install
// must name the same pair, or they would work on different slots.
template <typename Interface, typename Linux> std::shared_ptr<Interface>& installed() {
    static std::shared_ptr<Interface> client = std::make_shared<Linux>();
    return client;
}

template <typename Interface, typename Linux>
std::shared_ptr<Interface> replace(std::shared_ptr<Interface> client) {
    // The move empties the slot, and the next statement fills it again, so shared never
    // dereferences null afterwards. The caller now owns the old client; references from shared
    // stay valid only while someone holds it.
    std::shared_ptr<Interface> previous = std::move(installed<Interface, Linux>());
    installed<Interface, Linux>() = client ? std::move(client) : std::make_shared<Linux>();
    return previous;
}

} // namespace

AdvertisementClient::~AdvertisementClient() = default;
AnalyticsClient::~AnalyticsClient() = default;
AttributionClient::~AttributionClient() = default;

AdvertisementClient& AdvertisementClient::shared() {
    return *installed<AdvertisementClient, LinuxAdvertisementClient>();
}

std::shared_ptr<AdvertisementClient>
AdvertisementClient::install(std::shared_ptr<AdvertisementClient> client) {
    return replace<AdvertisementClient, LinuxAdvertisementClient>(std::move(client));
}

AnalyticsClient& AnalyticsClient::shared() {
    return *installed<AnalyticsClient, LinuxAnalyticsClient>();
}

std::shared_ptr<AnalyticsClient> AnalyticsClient::install(std::shared_ptr<AnalyticsClient> client) {
    return replace<AnalyticsClient, LinuxAnalyticsClient>(std::move(client));
}

AttributionClient& AttributionClient::shared() {
    return *installed<AttributionClient, LinuxAttributionClient>();
}

std::shared_ptr<AttributionClient> AttributionClient::install(std::shared_ptr<AttributionClient> client) {
    return replace<AttributionClient, LinuxAttributionClient>(std::move(client));
}

// The Linux clients have no service to talk to; one line says they started.

void LinuxAdvertisementClient::init(std::string_view, std::string_view) {
    m_IsStarted = true;
    Log::info(kOutsideClientsLog, "advertisement client started (no advertisement service on this platform)");
}

// Only the build is named, since it alone goes to the log; the keys are ignored.
void LinuxAnalyticsClient::init(std::string_view, std::string_view, std::string_view build,
                                const std::string*, const std::string*) {
    m_IsStarted = true;
    Log::info(kOutsideClientsLog, "analytics client started for build " + std::string(build) +
                               " (no analytics service on this platform)");
}

void LinuxAttributionClient::init(const Settings& settings) {
    m_IsStarted = true;
    Log::info(kOutsideClientsLog, "attribution client started in the " + settings.environment +
                               " environment (no attribution service on this platform)");
}

// Events before init are not counted.
void LinuxAttributionClient::trackEvent(std::string_view) {
    if (m_IsStarted)
        ++m_TrackedEvents;
}

} // namespace rt
