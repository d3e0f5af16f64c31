/*
 * Runs a parsed list of actions on a player through EventManager and prints what each one does.
 * Effects are found in two ways: a wrapper around the game's action services prints calls as they
 * pass through, and snapshots of tile states and building upgrades, taken before and after each
 * action, are compared. The run replaces shared state (the services, the playfield and a reward
 * handler), so the action loop leads to the same restore step whether it finishes or throws.
 */
#include "playerload/PlayerLoadActions.h"

#include "contentc/ContentError.h"
#include "contentc/SourceNotation.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "game/player/Player.h"
#include "game/session/GameActionBindings.h"
#include "managers/events/EventManager.h"
#include "managers/events/GameActionServices.h"
#include "managers/events/vo/GameActionVO.h"
#include "managers/loot/LootManager.h"
#include "rt/lang/Array.h"

#include <map>
#include <ostream>
#include <sstream>
#include <utility>

namespace playerload {

namespace {

using managers::GameActionServices;

// The game's bindings, with the player's active level loaded and level
// loads printed instead of run.
class PlayerLoadActionServices final : public GameActionServices {
public:
    PlayerLoadActionServices(std::shared_ptr<GameActionServices> inner, int32_t level, std::ostream& output)
        : m_Inner(std::move(inner)), m_Level(level), m_Output(output) {}

    // The change is forwarded first, and the value is then read back from the current player, so
    // the line shows the resulting value and not the amount. Without a current player nothing is
    // printed, though the call was still forwarded.
    void adjustGameVar(std::string_view name, int32_t amount, std::string_view source) override {
        m_Inner->adjustGameVar(name, amount, source);
        if (const auto& player = game::Player::player())
            m_Output << "set " << name << " " << player->getGameVar(name) << "\n";
    }
    int32_t homeLevelID() override { return m_Inner->homeLevelID(); }
    // An empty kind is passed on unchanged after the "refused" line, so the caller still sees the
    // refusal.
    std::optional<FieldKind> patchFieldKind(std::string_view name) override {
        const auto kind = m_Inner->patchFieldKind(name);
        if (!kind)
            m_Output << "refused " << name << "\n";
        return kind;
    }
    std::string patchFieldValue(std::string_view name) override { return m_Inner->patchFieldValue(name); }
    // Prints the value read back after the write, not the text passed in, so the line shows what
    // the field now holds.
    void setPatchField(std::string_view name, FieldKind kind, std::string_view value) override {
        m_Inner->setPatchField(name, kind, value);
        m_Output << "set " << name << " " << m_Inner->patchFieldValue(name) << "\n";
    }
    // Fixed at construction. As loadLevel only prints, a level load in one action does not change
    // the current level that later actions see.
    int32_t getCurLevel() override { return m_Level; }
    void loadLevel(int32_t levelId) override { m_Output << "level " << levelId << "\n"; }

    const std::shared_ptr<GameActionServices>& inner() const { return m_Inner; }

private:
    std::shared_ptr<GameActionServices> m_Inner;
    int32_t m_Level;
    std::ostream& m_Output;
};

using PlayerLoadStates = std::map<int32_t, int32_t>;

// Copies the values out by luid, because a later comparison needs the old state even when a tile
// object is changed in place.
PlayerLoadStates playerLoadTileStates(const game::Player& player) {
    PlayerLoadStates states;
    for (const auto& tile : player.buildTable) {
        if (tile)
            states[tile->luid()] = tile->state;
    }
    return states;
}

PlayerLoadStates playerLoadUpgrades(const game::Player& player) {
    PlayerLoadStates upgrades;
    for (const auto& record : player.buildingTable) {
        if (record)
            upgrades[record->luid()] = record->upgrade();
    }
    return upgrades;
}

// One line per entry that is new or changed.
void playerLoadPrintChanges(std::string_view word, const PlayerLoadStates& before,
                            const PlayerLoadStates& after, std::ostream& output) {
    for (const auto& [luid, value] : after) {
        // Walks the new map only, so an entry that has gone prints nothing. With {7:1, 8:2} before
        // and {7:3, 9:0} after, lines appear for 7 and 9 but not for 8.
        const auto found = before.find(luid);
        if (found == before.end() || found->second != value)
            output << word << " " << luid << " " << value << "\n";
    }
}

} // namespace

void playerLoadActions(game::Player& player, const std::string& fileName, std::ostream& output) {
    const rt::Value actions =
        contentc::SourceNotation::toValue(contentc::SourceNotation::parseFile(fileName, fileName), fileName);
    // Checked before shared state is touched, so this throw needs no restore.
    const auto list = actions.as<rt::Array>();
    if (!list)
        throw contentc::ContentError(fileName + ": not an array of actions");

    // The bindings must be in place first: install(nullptr) then hands them over to become the
    // wrapper's inner services.
    game::installGameActionBindings();
    auto services = std::make_shared<PlayerLoadActionServices>(GameActionServices::install(nullptr),
                                                               player.activePlanetID, output);
    GameActionServices::install(services);
    engine::Playfield::reset();
    auto playfield = engine::Playfield::create();
    for (const auto& tile : player.buildTable) {
        if (tile)
            playfield->addTile(tile);
    }
    // Offered, not claimed: the rewards wait unclaimed.
    const int32_t handler = managers::LootManager::registerUnclaimedRewardHandler(
        0xFFFFFFFF, [&output](const game::vo::UnclaimedRewardVO& offer) {
            const auto& reward = *offer.m_RewardTag;
            output << "loot " << reward.m_Type << ":" << reward.getId() << ":" << reward.getValue() << "\n";
            return false;
        });
    // Order matters: the tiles are removed while the playfield still exists, and only then are the
    // local reference and the shared playfield dropped. The inner services go back in last.
    const auto restore = [&] {
        managers::LootManager::unregisterUnclaimedRewardHandler(handler);
        for (const auto& tile : player.buildTable) {
            if (tile)
                playfield->removeTile(tile);
        }
        playfield.reset();
        engine::Playfield::reset();
        GameActionServices::install(services->inner());
    };
    try {
        for (size_t i = 0; i < list->items().size(); ++i) {
            const rt::Value& item = list->items()[i];
            // An item that does not convert still gets its "action" line, so the printed index
            // matches the position in the file; it is then skipped.
            const auto action = managers::vo::GameActionVO::fromValue(item);
            output << "action " << i << " " << (action ? action->type : std::string("(not an action)"))
                   << "\n";
            if (!action)
                continue;
            // Taken afresh for each action, so a change is reported under the action that made it
            // and not again under the next.
            const PlayerLoadStates states = playerLoadTileStates(player);
            const PlayerLoadStates upgrades = playerLoadUpgrades(player);
            // Lines from the service wrapper and the reward handler are written during this call,
            // so they come before the "state" and "upgrade" lines of the same action.
            managers::EventManager::doGameAction(*action, "patch");
            playerLoadPrintChanges("state", states, playerLoadTileStates(player), output);
            playerLoadPrintChanges("upgrade", upgrades, playerLoadUpgrades(player), output);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace playerload
