/*
 * Holds one player's entry in a tournament pool and answers questions that need the pool as well.
 * The entry stores only a pool id, set when TournamentPool::addPlayer() takes it in, and pool()
 * resolves that id on each call through a lookup function shared by all entries. Medals, place and
 * unseen replays go through this step and fall back to a fixed value when no pool is found. Medal
 * counts sit in an array by rarity index, so the pool's rarity selects which count applies.
 */
#include "game/tournament/TournamentPlayer.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/tournament/TournamentPool.h"
#include "managers/assets/UIManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

namespace game {

namespace {

// One lookup for the whole process, created on first use. Until setPoolLookup() fills it, it is an
// empty function, which pool() tests before calling.
TournamentPlayer::PoolLookup& tournamentPlayerPoolLookup() {
    static TournamentPlayer::PoolLookup s_Lookup;
    return s_Lookup;
}

int32_t tournamentPlayerIntOr(const rt::Value& value, int32_t fallback) {
    return value.toBoolean() ? value.toInt32() : fallback;
}

std::string tournamentPlayerText(const rt::Value& value) {
    return value.isUndefined() ? std::string() : value.toString();
}

} // namespace

// m_TournamentMedals is not declared here, which is why equals() compares it separately. m_PoolId
// is declared, so otherwise identical entries of two different pools are unequal.
RT_DEFINE_CLASS(TournamentPlayer, "com.vexmoor.game.tournament", rt::Object, [](auto& c) {
    c.field("m_PlayerId", &TournamentPlayer::m_PlayerId);
    c.field("m_PlayerName", &TournamentPlayer::m_PlayerName);
    c.field("m_PlayerLevel", &TournamentPlayer::m_PlayerLevel);
    c.field("m_PlayerTitle", &TournamentPlayer::m_PlayerTitle);
    c.field("m_AllianceId", &TournamentPlayer::m_AllianceId);
    c.field("m_AllianceName", &TournamentPlayer::m_AllianceName);
    c.field("m_IconId", &TournamentPlayer::m_IconId);
    c.field("m_IconEvoId", &TournamentPlayer::m_IconEvoId);
    c.field("m_IconSkinId", &TournamentPlayer::m_IconSkinId);
    c.field("m_Tokens", &TournamentPlayer::m_Tokens);
    c.field("m_Attacks", &TournamentPlayer::m_Attacks);
    c.field("m_Wins", &TournamentPlayer::m_Wins);
    c.field("m_Losses", &TournamentPlayer::m_Losses);
    c.field("m_Collected", &TournamentPlayer::m_Collected);
    c.field("m_PoolId", &TournamentPlayer::m_PoolId);
    // What the pool rows and the reward notice show of an entry.
    c.reader("getName", &TournamentPlayer::getName)
        .reader("getLevel", &TournamentPlayer::getLevel)
        .reader("getTokens", &TournamentPlayer::getTokens)
        .reader("getAttacks", &TournamentPlayer::getAttacks)
        .reader("getWins", &TournamentPlayer::getWins)
        .reader("getLosses", &TournamentPlayer::getLosses)
        .reader("getMedals", &TournamentPlayer::getMedals)
        // The pre-battle dialog's name of the player's own entry.
        .reader("getPlayerName", &TournamentPlayer::getName);
})

void TournamentPlayer::setPoolLookup(PoolLookup lookup) {
    tournamentPlayerPoolLookup() = std::move(lookup);
}

// The medal array is created in the initializer list because parseMedals() dereferences it in the
// body.
TournamentPlayer::TournamentPlayer(const rt::Value& reply) : m_TournamentMedals(rt::Array::create()) {
    m_PlayerId = reply.get("player_id").toInt32();
    m_PlayerName = tournamentPlayerText(reply.get("username"));
    m_PlayerLevel = reply.get("level").toInt32();
    m_PlayerTitle = tournamentPlayerIntOr(reply.get("playerTitle"), -1);
    // An alliance id of numeric 0 is stored as -1 too, so getIconFilename() needs only its test
    // for a negative id.
    m_AllianceId = tournamentPlayerIntOr(reply.get("alliance_id"), -1);
    m_AllianceName = tournamentPlayerText(reply.get("alliance_name"));
    m_IconId = tournamentPlayerIntOr(reply.get("icon_id"), -1);
    m_IconEvoId = tournamentPlayerIntOr(reply.get("icon_evo_id"), -1);
    m_IconSkinId = tournamentPlayerIntOr(reply.get("iconSkinId"), -1);
    parseMedals(reply);
    m_Tokens = tournamentPlayerIntOr(reply.get("token"), 0);
    m_Attacks = tournamentPlayerIntOr(reply.get("attacks"), 0);
    m_Wins = tournamentPlayerIntOr(reply.get("wins"), 0);
    m_Losses = tournamentPlayerIntOr(reply.get("losses"), 0);
    const rt::Value collected = reply.get("collected");
    // A missing value counts as collected; otherwise the text is parsed, so "0" gives false and
    // "1" gives true.
    m_Collected = collected.isNullish() || rt::num::toInt32(rt::num::parseInt(collected.toString())) != 0;
}

TournamentPlayer::~TournamentPlayer() = default;

// Serves both the constructor and TournamentPool::updatePlayer(), which passes the result on to
// its caller.
bool TournamentPlayer::parseMedals(const rt::Value& reply) {
    bool changed = false;
    for (size_t key = 0; key < kRarityMedals.size(); ++key) {
        // Shifted by one to match the rarity index: "rareMedals" is key 2 and lands at index 3,
        // where getMedalsForRarity() reads it for a rarity of index 3.
        const uint32_t index = static_cast<uint32_t>(key + 1);
        // Converted before the comparison, so the array receives integers whatever type the reply
        // used.
        const rt::Value count(reply.get(kRarityMedals[key]).toInt32());
        if (!m_TournamentMedals->at(index).looseEquals(count)) {
            m_TournamentMedals->setAt(index, count);
            changed = true;
        }
    }
    return changed;
}

int32_t TournamentPlayer::getMedalsForRarity(int32_t rarityId) const {
    // An event whose rarity is unknown has no medals (and no eligible pets).
    if (!managers::MonsterRarityManager::getRarity(rt::Value(rarityId)))
        return 0;
    // The array is addressed by the rarity's index, not its id, so the id must be translated
    // first. The negative check has to precede the unsigned cast below, which would turn -1 into
    // 4294967295.
    const int32_t index = managers::MonsterRarityManager::getRarityIndex(rt::Value(rarityId));
    if (index < 0)
        return 0;
    return m_TournamentMedals->at(static_cast<uint32_t>(index)).toInt32();
}

int32_t TournamentPlayer::getMedalsForEvent(const TournamentEvent& event) const {
    return getMedalsForRarity(event.m_RarityId);
}

// Id 0 means the entry was not put in a pool, and the lookup is then not called. The result is not
// cached, so callers fetch it once and keep the shared_ptr while they use it.
std::shared_ptr<TournamentPool> TournamentPlayer::pool() const {
    const PoolLookup& lookup = tournamentPlayerPoolLookup();
    return m_PoolId != 0 && lookup ? lookup(m_PoolId) : nullptr;
}

int32_t TournamentPlayer::getMedals() const {
    const auto found = pool();
    return found ? getMedalsForEvent(*found) : 0;
}

// Three kinds of answer: -1 when no pool is found, 0 when the pool does not hold this very object,
// otherwise the place from 1. The call may sort the pool's player list.
int32_t TournamentPlayer::getPlace() const {
    const auto found = pool();
    return found ? found->getPlace(*this) : -1;
}

int32_t TournamentPlayer::getUnseenReplaysCount() const {
    const auto found = pool();
    return found ? found->m_UnseenReplaysCount : 0;
}

std::string TournamentPlayer::getIconFilename() const {
    // Tested before the mascot, so an entry without an alliance gets the no-alliance image even
    // when it has an icon id.
    if (m_AllianceId < 0)
        return managers::UIManager::getImageFilename("no alliance icon", 0).value_or(std::string());
    // The stored skin is an id, which the mascot's tag converts to the index the portrait call
    // takes.
    if (const auto mascot = managers::MonsterManager::getTagByID(m_IconId))
        return mascot->getHudFilenamePortrait(m_IconEvoId, mascot->getSkinIndex(m_IconSkinId));
    return managers::UIManager::getImageFilename("No mascot but alliance", 0).value_or(std::string());
}

bool TournamentPlayer::equals(const TournamentPlayer& other) const {
    return TournamentEvent::primitivesEqual(*this, other) &&
           engine::Utils::arraysAreEqual(m_TournamentMedals, other.m_TournamentMedals);
}

} // namespace game
