#include "game/session/StoreBindings.h"

#include "engine/defs/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/events/EventServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"

#include <memory>
#include <utility>

namespace game {

namespace {

// The store's and the tutorials' answers; every other question goes to the services it replaced.
class StoreEventServices final : public managers::EventServices {
public:
    explicit StoreEventServices(std::shared_ptr<managers::EventServices> next) : m_Next(std::move(next)) {}

    bool getVipPromotionUnderway() override { return managers::StoreManager::getVipPromotionUnderway(); }
    std::shared_ptr<gpu2d::events::EventDispatcher> storeDispatcher() override {
        auto dispatcher = managers::StoreManager::gpu2dEventDispatcher();
        return dispatcher ? dispatcher : next().storeDispatcher();
    }
    bool tutorialComplete(int32_t tutorialId) override {
        return managers::TutorialManager::tutorialComplete(tutorialId);
    }
    bool isCompleteOrCollected(int32_t skillPointId) override {
        return next().isCompleteOrCollected(skillPointId);
    }
    bool isCollected(int32_t skillPointId) override { return next().isCollected(skillPointId); }
    int32_t hasBeenSeen(int32_t skillPointId) override { return next().hasBeenSeen(skillPointId); }
    bool isInAlliance() override { return managers::AllianceManager::isInAlliance(); }

private:
    managers::EventServices& next() {
        if (!m_Next)
            m_Next = std::make_shared<managers::EventServices>();
        return *m_Next;
    }

    std::shared_ptr<managers::EventServices> m_Next;
};

} // namespace

void installStoreBindings() {
    managers::StoreManager::s_OpenVipPromotionDialog = [] { hud::HudCreationManager::promotionDialogVIP(); };
    // Installed once: a second start-up keeps the services it wrapped.
    auto previous = managers::EventServices::install(nullptr);
    if (dynamic_cast<StoreEventServices*>(previous.get()))
        managers::EventServices::install(std::move(previous));
    else
        managers::EventServices::install(std::make_shared<StoreEventServices>(std::move(previous)));
}

} // namespace game

// ---- the economy's store section --------------------------------------------------------------

namespace game {

bool GameEconomyServices::hasCosts(const CostList& costs) {
    return managers::StoreManager::hasCosts(costs);
}

void GameEconomyServices::payCosts(const CostList& costs, std::string_view source) {
    managers::StoreManager::payCosts(costs, source);
}

GameEconomyServices::CostPtr GameEconomyServices::timeToCost(int32_t seconds) {
    return managers::StoreManager::timeToCost(seconds);
}

int32_t GameEconomyServices::getCostByType(const CostList& costs, uint32_t type) {
    return managers::StoreManager::getCostByType(costs, type);
}

std::optional<double> GameEconomyServices::storeEggPrice(int32_t rarityId, int32_t elementId) {
    const auto egg = managers::StoreManager::getStoreEggFromRarityAndElement(rarityId, elementId);
    if (!egg)
        return std::nullopt;
    const auto costs = egg->getCosts();
    if (costs.empty())
        return std::nullopt;
    return costs.front()->value();
}

void GameEconomyServices::resetEggsOfRarity(int32_t rarityId) {
    managers::StoreManager::resetEggsOfRarity(rarityId);
}

} // namespace game
