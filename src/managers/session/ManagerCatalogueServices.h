#pragma once

#include "engine/defs/CatalogueServices.h"

namespace managers {

// The catalogues' start-up answered by the managers: steps go to the
// InitManager, records through the ABTestManager, alias rows to
// RegisterClassAliases, planets from the CampaignManager.
class ManagerCatalogueServices : public engine::CatalogueServices {
public:
    void registerStep(std::string_view name, std::function<void()> init, std::function<bool()> inited,
                      std::vector<std::string> dependencies) override;
    bool finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>& hash,
                     const rt::Value& list, const FindFunc& find) override;
    void registerClassAliases(std::string_view catalogueName) override;
    std::shared_ptr<engine::CampaignPlanetTag> getCampaignPlanetTagById(int32_t id) override;
};

} // namespace managers
