/*
 * Connects the store to the running game in both directions: the store's questions about fuel,
 * purchase records, dialogs and the HUD are answered from the game, and the event services and the
 * economy get their store answers from StoreManager. installStoreBindings puts the adapters and
 * callbacks in place, while the GameEconomyServices methods at the end are plain forwards. The
 * purchase adapter keeps no state and looks up the main player or the game on each call, so it can
 * be installed before a player exists. The event services are wrapped rather than replaced, which
 * makes the order of installation matter.
 */
#include "game/session/StoreBindings.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/app/ProjectInfo.h"
#include "engine/defs/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/events/EventServices.h"
#include "managers/events/TutorialManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/lang/Array.h"
#include "rt/platform/AppStoreExtension.h"

#include <string>

#include <memory>
#include <utility>

namespace game {

namespace {

// The store's and the tutorials' answers; every other question goes to the services it replaced.
class StoreEventServices final : public managers::EventServices {
public:
    // Takes shared ownership of the services in force until now. The pointer may be null when none
    // were installed; next() covers that case.
    explicit StoreEventServices(std::shared_ptr<managers::EventServices> next) : m_Next(std::move(next)) {}

    bool getVipPromotionUnderway() override { return managers::StoreManager::getVipPromotionUnderway(); }
    // The store's dispatcher wins when there is one; until then listeners get the dispatcher of
    // the wrapped services, so a caller that asks early and one that asks late may hold different
    // dispatchers.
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
    // Creates a plain EventServices on first use when nothing was wrapped, so a forwarded question
    // gets the base class's answer instead of a null dereference. Forwarding methods must go
    // through here and not read m_Next directly.
    managers::EventServices& next() {
        if (!m_Next)
            m_Next = std::make_shared<managers::EventServices>();
        return *m_Next;
    }

    std::shared_ptr<managers::EventServices> m_Next;
};

// The buying side's questions, answered by the main player, the dialogs and the main HUD.
class GameStorePurchaseServices final : public managers::StorePurchaseServices {
public:
    // Without a main player the balance reads as 0, and the setters below drop their value:
    // nothing is kept for a player who is created later.
    double getFuel() override {
        const auto& player = Player::player();
        return player ? player->getFuel() : 0;
    }
    void setFuel(double value) override {
        if (const auto& player = Player::player())
            player->setFuel(value);
    }
    std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t storeItemId) override {
        const auto& player = Player::player();
        return player ? player->getPromotionSaveData(storeItemId) : nullptr;
    }
    void setRegularStartSts(uint32_t sts) override {
        if (const auto& player = Player::player())
            player->setRegularStartSts(sts);
    }
    void setRegularNextSts(uint32_t sts) override {
        if (const auto& player = Player::player())
            player->setRegularNextSts(sts);
    }
    void setLastPromotionPurchased(int32_t level) override {
        if (const auto& player = Player::player())
            player->setLastPromotionPurchased(level);
    }
    void setLastPromotionPurchasedSts(uint32_t sts) override {
        if (const auto& player = Player::player())
            player->setLastPromotionPurchasedSts(sts);
    }
    void recordStorePurchase(double usdBought, uint32_t lastTransactionSts) override {
        if (const auto& player = Player::player())
            player->recordStorePurchase(usdBought, lastTransactionSts);
    }
    // The counterpart of recordStorePurchase: the total is read back from the player, and is 0
    // when there is none.
    double usdBought() override {
        const auto& player = Player::player();
        return player ? player->getUsdBought() : 0;
    }
    void insufficientFundsStargemsDialog(const std::string& text) override {
        hud::HudCreationManager::insufficientFundsStargemsDialog(text);
    }
    void storePurchaseFailedDialog() override {
        hud::HudCreationManager::infoDialog(managers::LocalizationManager::msg("store_purchase_failed_title"),
                                            managers::LocalizationManager::msg("store_purchase_failed_info"));
    }
    void storeItemLimitDialog(int32_t limit) override {
        // The limit travels as a one-element array of message parameters, so a limit of 5 reaches
        // the localized text as the list [5].
        const rt::Value parameters(rt::Array::of({rt::Value(limit)}));
        hud::HudCreationManager::infoDialog(
            managers::LocalizationManager::msg("store_item_limit_title"),
            managers::LocalizationManager::msg("store_item_limit_info", parameters));
    }
    void storePurchaseBusyDialog() override {
        hud::HudCreationManager::infoDialog(managers::LocalizationManager::msg("store_purchase_busy_title"),
                                            managers::LocalizationManager::msg("store_purchase_busy_info"));
    }
    void refreshMainHud() override {
        const auto& game = Game::getInstance();
        // A missing game and a HUD that is not a MainHud both end as a null pointer here, so a
        // purchase that finishes while no main HUD is up leaves the display alone.
        auto hud = game ? std::dynamic_pointer_cast<hud::MainHud>(game->m_MainHud) : nullptr;
        if (!hud)
            return;
        hud->checkPromos();
        hud->updateDisplay();
    }
};

} // namespace

// Each call makes a new object, which is harmless because the class has no fields: every instance
// reads and writes the same main player.
std::shared_ptr<managers::StorePurchaseServices> gameStorePurchaseServices() {
    return std::make_shared<GameStorePurchaseServices>();
}

void installStoreBindings() {
    managers::StoreManager::s_OpenVipPromotionDialog = [] { hud::HudCreationManager::promotionDialogVIP(); };
    managers::StorePurchaseServices::install(gameStorePurchaseServices());
    // An expansion flag's purchase pays the item and grants it through the player's rewards.
    hud::ExpansionFlag::s_BuyExpansion = [](int32_t storeItemId) {
        // The flag passes only an item id, so the item is looked up at the moment of purchase. An
        // unknown id returns false and buys nothing; true means that the purchase was handed to
        // buyExpansion, whose outcome is not reported here.
        const auto item = managers::StoreManager::getItemById(storeItemId);
        if (!item)
            return false;
        managers::StoreManager::buyExpansion(item);
        return true;
    };
    // The stand-in store reaches the game server of the session.
    rt::LinuxAppStoreExtension::setSessionSource([] {
        // Evaluated whenever the source is called, not at installation, so a session id or key
        // that is set later is still picked up. Capturing the values outside the lambda would
        // freeze them at start-up.
        return rt::LinuxAppStoreExtension::Session{Globals::TRANSACTIONS_URL, Globals::phpSessID,
                                                   Globals::getSessionKey(),
                                                   std::to_string(ProjectInfo::PROJECT_HASH())};
    });
    // Installed once: a second start-up keeps the services it wrapped.
    auto previous = managers::EventServices::install(nullptr);
    // If the services taken out are already this wrapper, the same object goes back. Wrapping it
    // again would add a layer on each start-up: after three starts a forwarded question would pass
    // through three wrappers before reaching the original services.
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

// Gives the value of the first cost only. An egg with costs of 50 and 3, in that order, yields 50.
// No matching egg and an egg without costs both give nullopt, which keeps an unknown price apart
// from a price of 0.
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
