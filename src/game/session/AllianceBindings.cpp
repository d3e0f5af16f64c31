/*
 * Connects the managers layer to the main player and the game's dialogs through one installed
 * implementation of managers::AllianceServices. Player queries fetch Player::player() anew on each
 * call, so a replaced main player is picked up and a missing one yields a neutral answer instead
 * of a failure. Dialog, loading, mode and debug calls go straight on to the hud, Game and Debug
 * classes. installAllianceBindings has to run before the managers layer can reach any of this.
 */
#include "game/session/AllianceBindings.h"

#include "engine/events/CustomEvent.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "managers/alliance/AllianceServices.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/ui/DialogManager.h"

#include <memory>
#include <string>

namespace game {

namespace {

// Holds no fields, so installing a new instance loses nothing; the state it reports lives in the
// player and the dialog manager.
class PlayerAllianceServices final : public managers::AllianceServices {
public:
    bool playerDataLoaded() override {
        const auto& player = Player::player();
        // False covers two cases: no main player, and one whose data has not loaded yet.
        return player && player->m_PlayerDataLoaded;
    }
    int32_t medals() override {
        const auto& player = Player::player();
        // Zero is also the answer for a loaded player without medals; playerDataLoaded tells the
        // two apart.
        return player ? player->getMedals() : 0;
    }
    int32_t level() override {
        const auto& player = Player::player();
        return player ? player->getLevel() : 0;
    }
    int32_t lastAllianceId() override {
        const auto& player = Player::player();
        // A missing player is reported as -1 here and for the rank, unlike the 0 used for medals
        // and level.
        return player ? player->getLastAllianceId() : -1;
    }
    int32_t lastAllianceRank() override {
        const auto& player = Player::player();
        return player ? player->getLastAllianceRank() : -1;
    }
    void setLastAlliance(int32_t allianceId, int32_t allianceRank) override {
        // Id and rank are written as a pair; with no player both are dropped silently.
        if (const auto& player = Player::player()) {
            player->setLastAllianceId(allianceId);
            player->setLastAllianceRank(allianceRank);
        }
    }
    bool hasBuildingAtUpgrade(std::string_view type, int32_t upgrade) override {
        const auto& player = Player::player();
        return player && player->hasBuildingAtUpgrade(type, upgrade);
    }
    bool firstBuildingUpgraded(std::string_view type) override {
        const auto& player = Player::player();
        const auto tiles = player ? player->getBuildingTiles(type) : std::nullopt;
        // No player, no list, an empty list and a null first tile all count as not upgraded. The
        // emptiness test must precede front(), which needs at least one element.
        if (!tiles || tiles->empty() || !tiles->front())
            return false;
        const auto record = managers::BuildingManager::buildingDataOf(tiles->front());
        // Only the first tile decides: with tiles at upgrades 0 and 2, in that order, the answer
        // is false. A tile without a record also gives false.
        return record && record->upgrade() != 0;
    }
    void dispatchPlayerEvent(std::string_view type) override {
        if (const auto& player = Player::player()) {
            // The event is a local object, so a listener must not keep a reference to it after
            // dispatchEvent returns.
            CustomEvent event{std::string(type), rt::Value(-1)};
            player->dispatchEvent(event);
        }
    }
    void allianceInfoDialog(std::string_view title, std::string_view text) override {
        hud::HudCreationManager::allianceInfoDialog(std::string(title), std::string(text));
    }
    void challengeInfoDialog(std::string_view title, std::string_view text) override {
        hud::HudCreationManager::challengeInfoDialog(std::string(title), std::string(text));
    }
    void challengeMapInfoDialog(std::string_view title, std::string_view text) override {
        hud::HudCreationManager::challengeMapInfoDialog(std::string(title), std::string(text));
    }
    bool inChallengeMapMode() override { return Game::gameMode() == Game::GAME_MODE_CHALLENGE_MAP; }
    void allianceDialog(int32_t allianceId) override { hud::HudCreationManager::allianceDialog(allianceId); }
    bool isAllianceDialogOpen() override {
        return managers::DialogManager::getDialogByType<hud::dialog::AllianceDialog>() != nullptr;
    }
    void closeAllianceDialog() override {
        // With no such dialog open this does nothing, so callers need not ask isAllianceDialogOpen
        // first.
        if (auto* dialog = managers::DialogManager::getDialogByType<hud::dialog::AllianceDialog>())
            dialog->close();
    }
    void startLoading(std::string_view key) override { hud::HudManager::startLoading(key, false); }
    void doneLoading(std::string_view key) override { hud::HudManager::doneLoading(key); }
    bool isDebugRuntime() override { return Debug::isDebugRuntime(); }
};

} // namespace

void installAllianceBindings() {
    managers::AllianceServices::install(std::make_shared<PlayerAllianceServices>());
}

} // namespace game
