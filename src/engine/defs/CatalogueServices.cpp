/*
 * Keeps the one installed set of services and supplies the default answers. get() hands out
 * whatever is installed at that moment, and install() swaps it and returns the old set, so a test
 * can put it back afterwards. The slot starts with a default object and a null install restores
 * one, so callers of get() need no null check.
 */
#include "engine/defs/CatalogueServices.h"

#include "rt/app/Log.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Value.h"

#include <utility>

namespace engine {

namespace {

constexpr std::string_view kCatalogueServicesLog = "CatalogueServices";

// The static inside the function is built at first use, so code that runs during static
// initialisation can already ask for services. Returning a reference to the pointer lets install()
// replace it.
std::shared_ptr<CatalogueServices>& installedCatalogueServices() {
    static std::shared_ptr<CatalogueServices> s_Services = std::make_shared<CatalogueServices>();
    return s_Services;
}

} // namespace

CatalogueServices& CatalogueServices::get() {
    return *installedCatalogueServices();
}

std::shared_ptr<CatalogueServices> CatalogueServices::install(std::shared_ptr<CatalogueServices> services) {
    // Moving out leaves the slot null until the next statement fills it, so nothing that calls
    // get() may be put between the two.
    std::shared_ptr<CatalogueServices> previous = std::move(installedCatalogueServices());
    installedCatalogueServices() = services ? std::move(services) : std::make_shared<CatalogueServices>();
    // If the caller drops this pointer and nobody else holds it, the old services are destroyed
    // and references taken earlier from get() dangle.
    return previous;
}

CatalogueServices::~CatalogueServices() = default;

void CatalogueServices::logUnanswered(std::string_view what) {
    rt::Log::info(kCatalogueServicesLog, what);
}

// Both callbacks are dropped unrun, so under the default services a catalogue fills only if its
// init() is called directly.
void CatalogueServices::registerStep(std::string_view name, std::function<void()>, std::function<bool()>,
                                     std::vector<std::string>) {
    logUnanswered("registerStep " + std::string(name));
}

// Without the A/B tests every record is an ordinary one.
bool CatalogueServices::finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>&,
                                    const rt::Value&, const FindFunc&) {
    logUnanswered("finalizeTag " + rt::getQualifiedClassName(rt::Value(tag)));
    return tag != nullptr;
}

void CatalogueServices::registerClassAliases(std::string_view catalogueName) {
    logUnanswered("registerClassAliases " + std::string(catalogueName));
}

std::shared_ptr<CampaignPlanetTag> CatalogueServices::getCampaignPlanetTagById(int32_t id) {
    logUnanswered("getCampaignPlanetTagById " + std::to_string(id));
    return nullptr;
}

} // namespace engine
