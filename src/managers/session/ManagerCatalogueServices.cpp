/*
 * Forwards the calls that the engine's catalogues make through the CatalogueServices interface to
 * static manager functions; the class holds no state and hands each result back unchanged.
 */
#include "managers/session/ManagerCatalogueServices.h"

#include "managers/combat/CampaignManager.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/InitManager.h"
#include "managers/session/RegisterClassAliases.h"

#include <utility>

namespace managers {

void ManagerCatalogueServices::registerStep(std::string_view name, std::function<void()> init,
                                            std::function<bool()> inited,
                                            std::vector<std::string> dependencies) {
    // The functions and the dependency list are moved on, not copied. The rt::Error that
    // InitManager throws once start-up has completed passes straight to the caller.
    InitManager::registerStep(name, std::move(init), std::move(inited), std::move(dependencies));
}

bool ManagerCatalogueServices::finalizeTag(const rt::ObjectPtr& tag,
                                           const std::shared_ptr<rt::Dictionary>& hash, const rt::Value& list,
                                           const FindFunc& find) {
    return ABTestManager::finalizeTag(tag, hash, list, find);
}

void ManagerCatalogueServices::registerClassAliases(std::string_view catalogueName) {
    // A name that no alias row carries registers nothing and reports nothing.
    RegisterClassAliases::registerRowsOf(catalogueName);
}

std::shared_ptr<engine::CampaignPlanetTag> ManagerCatalogueServices::getCampaignPlanetTagById(int32_t id) {
    return CampaignManager::getCampaignPlanetTagById(id);
}

} // namespace managers
