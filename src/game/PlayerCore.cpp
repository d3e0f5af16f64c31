/*
 * Keeps the registry of player objects, sets up new ones from their options and records their
 * event listeners. The current player and the list of instances sit in one static record but
 * change separately: create adds to the list without making the player current, and setPlayer
 * makes it current without adding it. Lookups by id search the list only. Listener calls update
 * the player's own records first and then go on to EventDispatcher.
 */
#include "game/Player.h"

#include "engine/IsoVec.h"
#include "engine/Pet.h"
#include "engine/Utils.h"
#include "game/Globals.h"
#include "game/Settings.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/SaveDataManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerCoreLog = "Player";

struct PlayerStatics {
    Player::PlayerPtr player;
    std::vector<Player::PlayerPtr> allInstances;
    bool inited = false;
};

PlayerStatics& playerStatics() {
    // Created on first use, so it is ready even when called during static initialization
    // elsewhere.
    static PlayerStatics s_Statics;
    return s_Statics;
}

bool playerCoreOption(const rt::Value& options, std::string_view key, bool fallback) {
    return engine::Utils::getObjectVal(options, key, rt::Value(fallback)).asBoolean();
}

} // namespace

Player::Player() : planetPos(std::make_shared<engine::IsoVec>(0, 0, 0)) {
    for (auto& party : m_PartyPetIds)
        party.fill(-1);
    // Settings may not exist yet; the member then keeps its default.
    if (const auto& settings = Settings::settings())
        maxPetsInParty = settings->initialMaxPetsInParty;
}

Player::~Player() = default;

const Player::PlayerPtr& Player::player() {
    return playerStatics().player;
}

void Player::setPlayer(PlayerPtr player) {
    playerStatics().player = std::move(player);
}

const std::vector<Player::PlayerPtr>& Player::allInstances() {
    return playerStatics().allInstances;
}

Player::PlayerPtr Player::create(const rt::Value& options) {
    auto player = std::make_shared<Player>();
    player->m_IsMainPlayerOption = playerCoreOption(options, "mainPlayer", false);
    player->m_IsLevelEditor = playerCoreOption(options, "levelEditor", false);
    player->m_IsLeaderboardPlayer = playerCoreOption(options, "leaderboardPlayer", false);
    player->m_LoadBlobData = playerCoreOption(options, "loadBlobData", true);
    // The main player's id comes from Globals and a playerID option is ignored; other players use
    // the option, or 0 without one.
    player->playerID = player->m_IsMainPlayerOption
                           ? Globals::playerID
                           : engine::Utils::getObjectVal(options, "playerID", rt::Value(0)).toNumber();
    addInstance(player);
    // A level editor player is registered but gets no save data object.
    if (player->m_IsLevelEditor)
        return player;
    std::string name = rt::Value(player->playerID).toString();
    player->m_PlayerSaveData = io2::PlayerSaveData::create(name, nullptr);
    // Save data stays writable only for the main player, and only when not spoofing.
    if (!player->m_IsMainPlayerOption || Globals::isSpoofing())
        player->m_PlayerSaveData->setReadWrite(false);
    return player;
}

bool Player::inited() {
    const PlayerStatics& statics = playerStatics();
    return statics.inited && statics.player && statics.player->m_PlayerDataLoaded;
}

int32_t Player::getPlayerIndex(double id) {
    const PlayerStatics& statics = playerStatics();
    // An id of -1 means the current player. With listed ids 5 and 9 and 9 current, -1 gives index
    // 1. Without a current player, -1 is searched for literally.
    if (id == -1 && statics.player)
        id = statics.player->playerID;
    for (std::size_t i = 0; i < statics.allInstances.size(); ++i) {
        if (statics.allInstances[i]->playerID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

Player::PlayerPtr Player::getInstance(double id) {
    int32_t index = getPlayerIndex(id);
    return index < 0 ? nullptr : playerStatics().allInstances[static_cast<std::size_t>(index)];
}

void Player::addInstance(const PlayerPtr& player) {
    auto& all = playerStatics().allInstances;
    // Compares objects, not ids: two players with the same id are both kept, and getPlayerIndex
    // finds the first.
    if (std::find(all.begin(), all.end(), player) == all.end())
        all.push_back(player);
}

void Player::reset() {
    PlayerStatics& statics = playerStatics();
    // Drops only the registry's references; a player held elsewhere lives on.
    statics.player.reset();
    statics.allInstances.clear();
    statics.inited = false;
}

bool Player::isMainPlayer() const {
    return playerStatics().player.get() == this;
}

// A listener is recorded once, as the dispatcher holds it once: a second
// record would survive the first removal and be revived by a migration.
Player::EventListener Player::addEventListener(std::string_view type, EventListener listener) {
    auto entry = m_EventListeners.find(type);
    if (entry == m_EventListeners.end())
        entry = m_EventListeners.emplace(std::string(type), std::vector<EventListenerRecordVO>()).first;
    auto& records = entry->second;
    bool recorded = std::any_of(records.begin(), records.end(), [&](const EventListenerRecordVO& record) {
        return record.m_Functor == listener;
    });
    if (!recorded)
        records.emplace_back(std::string(type), listener);
    // Moved only here, after the comparison and the record have used it.
    return EventDispatcher::addEventListener(type, std::move(listener));
}

void Player::removeEventListener(std::string_view type, const EventListener& listener) {
    auto entry = m_EventListeners.find(type);
    if (entry != m_EventListeners.end()) {
        auto& records = entry->second;
        auto found = std::find_if(records.begin(), records.end(), [&](const EventListenerRecordVO& record) {
            return record.m_Functor == listener;
        });
        if (found != records.end())
            records.erase(found);
        // The whole entry goes with its last record; `records` refers into it and must not be used
        // afterwards.
        if (records.empty())
            m_EventListeners.erase(entry);
    }
    EventDispatcher::removeEventListener(type, listener);
}

double Player::getOpponentDamageReductionByType(int32_t) const {
    return 1.0;
}

} // namespace game
