// The game variables: one road to change them (adjustGameVar, with its
// statistics, sound and event), and the currencies and counters behind them.

#include "game/player/Player.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Macro.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/tiles/Tile.h"
#include "engine/util/Utils.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerChallengeSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PlayerStatsSaveData.h"
#include "managers/session/StatsManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

constexpr std::string_view kPlayerVarsLog = "Player";

// The variable a cost type pays with; empty for the types no variable holds.
std::string_view playerVarsNameOfCostType(uint32_t costType) {
    using engine::vo::CostVO;
    // A cost type missing here yields an empty name, which adjustGameVarByCostType and
    // getGameVarByCostType turn into -1.
    switch (costType) {
    case CostVO::kCostTypeCurrency:
        return Player::GAME_VAR_CURRENCY;
    case CostVO::kCostTypeCurrency2:
        return Player::GAME_VAR_CURRENCY2;
    case CostVO::kCostTypeNectar:
        return Player::GAME_VAR_NECTAR;
    case CostVO::kCostTypeFuel:
        return Player::GAME_VAR_FUEL;
    case CostVO::kCostTypeChallengeToken:
        return Player::GAME_VAR_TOKEN;
    case CostVO::kCostTypeDust:
        return Player::kGameVarDust;
    default:
        return {};
    }
}

// One statistics event's parameters, in the order the event declares them.
class PlayerVarsStatParams {
public:
    PlayerVarsStatParams() : m_Params(rt::Object::create()) {}
    // Returns the builder itself so calls can be chained. Parameters are set in call order, so a
    // new one has to go where the event declares it.
    PlayerVarsStatParams& set(std::string_view key, rt::Value value) {
        m_Params->set(std::string(key), std::move(value));
        return *this;
    }
    // A details key, or its default when the details lack it.
    PlayerVarsStatParams& detail(const rt::Value& details, std::string_view key, int32_t fallback = -1) {
        return set(key, engine::Utils::getObjectVal(details, key, rt::Value(fallback)));
    }
    const rt::ObjectPtr& object() const { return m_Params; }

private:
    rt::ObjectPtr m_Params;
};

int32_t playerVarsCurrentLevelId() {
    return engine::WorldDefsNeighbours::current().getCurLevel();
}

} // namespace

// ---- effects ------------------------------------------------------------------------------

void Player::initGameVarEffects() {
    // These values are looked up here and kept in static members, so this has to run before
    // doGameVarChangeEffects can pick the right sound.
    s_BigLunarEffectValue = rt::num::toInt32(Macro::getVal(Macro::kBigLunarEffectValue, 0, 0));
    s_BigLunarSoundId = managers::SoundManager::getSoundId("lunar_big");
    s_SmallLunarSoundId = managers::SoundManager::getSoundId("lunar_small");
    s_Currency2SoundId = managers::SoundManager::getSoundId("stargem_small");
}

// Plays a sound for a gain. Currency picks between two sounds by size, and an amount equal to
// s_BigLunarEffectValue still takes the small one; star gems and tokens share a third. Other
// variables are silent.
void Player::doGameVarChangeEffects(std::string_view name, int32_t amount) {
    if (name == GAME_VAR_CURRENCY) {
        if (amount > s_BigLunarEffectValue)
            managers::SoundManager::playById(s_BigLunarSoundId, 0, rt::Value::null());
        else if (amount > 0)
            managers::SoundManager::playById(s_SmallLunarSoundId, 0, rt::Value::null());
    } else if (name == GAME_VAR_CURRENCY2 || name == GAME_VAR_TOKEN) {
        if (amount > 0)
            managers::SoundManager::playById(s_Currency2SoundId, 0, rt::Value::null());
    }
}

// ---- the one road for a change ----------------------------------------------------------

int32_t Player::adjustGameVar(std::string_view name, int32_t amount, std::string_view source,
                              const rt::Value& details) {
    // A change without a source is refused before anything is touched, and -1 is returned.
    if (source.empty()) {
        rt::Log::error(kPlayerVarsLog, "Player.adjustGameVar(): We MUST have a valid source for the game var "
                                       "change so our stat events remain integral.");
        return -1;
    }
    // Statistics, star-gem totals, sound and the game variable event belong to the main player.
    // For other Player objects this method does no more than write the new value through
    // setGameVar.
    const bool mainPlayer = isMainPlayer();
    if (mainPlayer) {
        // Has to come before setGameVar: the statistic reports the balance as it was before the
        // change. A gain of 30 on 100 coins is sent with a balance of 100.
        recordGameVarStat(name, amount, source, details);
        if (name == GAME_VAR_CURRENCY2) {
            // The source decides whether a gain counts as bought, CRM or earned, and it is matched
            // on the exact text, so a misspelt source lands in the earned total. An amount of 0
            // touches no total.
            if (amount >= 1) {
                if (source == "store purchase")
                    incTotalCurrency2Bought(amount);
                else if (source == "CRM")
                    incTotalCurrency2Crm(amount);
                else
                    incTotalCurrency2Earned(amount);
            } else if (amount < 0) {
                // The spent total holds positive figures, so a change of -5 is added as 5.
                incTotalCurrency2Spent(-amount);
                // The same spend is tallied until the star-gem tutorial is complete, so that
                // returnTutorialStargems can pay it back.
                addTutorialStargems(-amount);
            }
        }
        doGameVarChangeEffects(name, amount);
    }
    // The sum as the original int arithmetic gives it: wrapped, never undefined.
    const int32_t current = getGameVar(name, false);
    // A double holds the sum of any two int32_t values exactly, so nothing is lost before toInt32
    // brings it back to 32 bits.
    const int32_t sum = rt::num::toInt32(static_cast<double>(current) + amount);
    // The setter may floor or cap the value, while the method still returns the plain sum. With 90
    // coins, a cap of 100 and an amount of 30, 100 is stored and 120 is returned.
    setGameVar(name, sum);
    if (mainPlayer) {
        // Sent after the write, so a listener that reads the variable gets the new value.
        // changeCount is the amount asked for, and the setter may already have sent an event of
        // its own.
        auto data = rt::Object::create();
        data->set("varName", rt::Value(std::string(name)));
        data->set("changeCount", rt::Value(amount));
        CustomEvent event{std::string(EVENT_GAME_VAR_CHANGE), rt::Value(data)};
        dispatchEvent(event);
    }
    return sum;
}

// Picks one statistics event from the variable and the sign of the change. The amount is sent as a
// positive size because the event name already says gain or spend.
void Player::recordGameVarStat(std::string_view name, int32_t amount, std::string_view source,
                               const rt::Value& details) const {
    // Without this test a change of 0 would not count as a gain and would be sent as a spend of 0.
    if (amount == 0)
        return;
    const bool gain = amount >= 1;
    const rt::Value sourceValue(std::string{source});
    // Converted to double before fabs, so the smallest int32_t has a positive counterpart too.
    const rt::Value size(std::fabs(static_cast<double>(amount)));
    const rt::Value balance(getGameVar(name, false));
    const rt::Value planet(playerVarsCurrentLevelId());
    PlayerVarsStatParams params;
    std::string_view event;
    if (name == GAME_VAR_XP) {
        if (!gain)
            return;
        event = "xp_player_gain";
        params.set("xp_source", sourceValue).set("xp_gain_amount", size).set("xp_sbal", balance);
        params.set("planet_ID", planet).set("feature_id", rt::Value(-1));
    } else if (name == GAME_VAR_CURRENCY && gain) {
        event = "coin_gain";
        params.set("coin_source", sourceValue).set("coin_gain_amount", size).set("coin_sbal", balance);
        params.set("planet_ID", planet).set("at_friends_map", rt::Value(0)).set("feature_id", rt::Value(-1));
    } else if (name == GAME_VAR_CURRENCY) {
        event = "coin_spend";
        params.set("coin_spend_source", sourceValue).set("coin_spend_amount", size).set("coin_sbal", balance);
        // These four come from the caller's details and are sent as -1 when a key is absent. The
        // gain events have no such fields.
        params.detail(details, "item_id").detail(details, "item_quantity");
        params.detail(details, "loot_id").detail(details, "loot_quantity");
        params.set("planet_ID", planet).set("in_battle", rt::Value(0)).set("feature_id", rt::Value(-1));
    } else if (name == GAME_VAR_CURRENCY2 && gain) {
        event = "cash_gain";
        params.set("cash_source", sourceValue).set("cash_gain_amount", size).set("cash_sbal", balance);
        params.set("planet_ID", planet).set("feature_id", rt::Value(-1));
    } else if (name == GAME_VAR_CURRENCY2) {
        event = "cash_spend";
        params.set("cash_spend_source", sourceValue).set("cash_spend_amount", size);
        // Unlike the other spend events this one carries no current balance; both balance fields
        // are fixed at 0.
        params.set("cash_pur_sbal", rt::Value(0)).set("cash_promo_sbal", rt::Value(0));
        params.detail(details, "item_id").detail(details, "item_quantity");
        params.detail(details, "loot_id").detail(details, "loot_quantity");
        // The fallback is 0 here, so a spend without this key is reported as 0 and not as -1.
        params.detail(details, "sale_pct", 0);
        params.set("planet_ID", planet).set("in_battle", rt::Value(0)).set("feature_id", rt::Value(-1));
    } else if (name == GAME_VAR_FUEL && gain) {
        event = "fuel_gain";
        params.set("fuel_source", sourceValue).set("fuel_gain_amount", size).set("fuel_sbal", balance);
        params.set("planet_ID", planet).set("at_friends_map", rt::Value(0)).set("feature_id", rt::Value(-1));
    } else if (name == GAME_VAR_FUEL) {
        event = "fuel_spend";
        params.set("fuel_spend_source", sourceValue).set("fuel_spend_amount", size).set("fuel_sbal", balance);
        params.detail(details, "item_id").detail(details, "item_quantity");
        params.detail(details, "loot_id").detail(details, "loot_quantity");
        params.set("planet_ID", planet).set("feature_id", rt::Value(-1));
    } else if (name == GAME_VAR_TOKEN && !gain) {
        // Token and dust spends are sent without a planet or feature id, in contrast to the
        // branches above.
        event = "token_spend";
        params.set("token_spend_source", sourceValue)
            .set("token_spend_amount", size)
            .set("token_sbal", balance);
        params.detail(details, "item_id").detail(details, "item_quantity");
        params.detail(details, "loot_id").detail(details, "loot_quantity");
    } else if (name == kGameVarDust && !gain) {
        event = "dust_spend";
        params.set("dust_spend_source", sourceValue).set("dust_spend_amount", size).set("dust_sbal", balance);
        params.detail(details, "recipe_id").detail(details, "recipe_quality");
    } else {
        // Reached by food, nectar, battle points, unknown names, and gains of tokens or dust: no
        // statistic is sent.
        return;
    }
    managers::StatsManager::event(event, params.object());
}

// Returns -1 without changing anything when the cost type has no variable behind it; an empty
// source gives the same.
int32_t Player::adjustGameVarByCostType(uint32_t costType, int32_t amount, std::string_view source,
                                        const rt::Value& details) {
    const std::string_view name = playerVarsNameOfCostType(costType);
    return name.empty() ? -1 : adjustGameVar(name, amount, source, details);
}

int32_t Player::adjustCurrencyByType(std::string_view name, int32_t amount, std::string_view source) {
    return adjustGameVar(name, amount, source, rt::Value::null());
}

// An unknown name is ignored, and the last parameter is not used. Flooring, caps and the
// variables' own events are left to the setters. A new variable has to be added both here and in
// getGameVar, or adjustGameVar cannot read and write it.
void Player::setGameVar(std::string_view name, int32_t value, const rt::Value&) {
    if (name == GAME_VAR_CURRENCY)
        setCurrency(value);
    else if (name == GAME_VAR_CURRENCY2)
        setCurrency2(value);
    else if (name == GAME_VAR_TOKEN)
        setChallengeTokens(value);
    else if (name == GAME_VAR_BATTLE_POINTS)
        setBattlePoints(value);
    else if (name == GAME_VAR_FOOD)
        setFood(value);
    else if (name == GAME_VAR_NECTAR)
        setNectar(value);
    else if (name == GAME_VAR_XP)
        setXp(value);
    else if (name == GAME_VAR_FUEL)
        setFuel(value);
    else if (name == kGameVarDust)
        setDust(value);
}

// Returns -1 for an unknown name so that it does not look like a balance of 0; the bool is
// ignored.
int32_t Player::getGameVar(std::string_view name, bool) const {
    if (name == GAME_VAR_CURRENCY)
        return currency();
    if (name == GAME_VAR_CURRENCY2)
        return getCurrency2();
    if (name == GAME_VAR_TOKEN)
        return getChallengeTokens();
    if (name == GAME_VAR_BATTLE_POINTS)
        return battlePoints();
    if (name == GAME_VAR_FOOD)
        return food();
    if (name == GAME_VAR_NECTAR)
        return nectar();
    if (name == GAME_VAR_XP)
        return getXp();
    if (name == GAME_VAR_FUEL)
        return getFuelInt();
    if (name == kGameVarDust)
        return getDust();
    return -1;
}

int32_t Player::getGameVarByCostType(uint32_t costType) const {
    const std::string_view name = playerVarsNameOfCostType(costType);
    return name.empty() ? -1 : getGameVar(name, false);
}

int32_t Player::getCurrencyByType(std::string_view name) const {
    return getGameVar(name, false);
}

int32_t Player::getCurrencyByCostType(uint32_t costType) const {
    return getGameVarByCostType(costType);
}

// An unknown name reads as -1 and so is not enough even for an amount of 0.
bool Player::hasEnoughGameVar(std::string_view name, int32_t amount) const {
    return getCurrencyByType(name) >= amount;
}

bool Player::hasEnoughCurrency(std::string_view name, int32_t amount) const {
    return hasEnoughGameVar(name, amount);
}

// Dust and tokens have no entry and give nullopt, as an unknown name does, so the caller must
// check the result.
std::optional<std::string> Player::getGameVarName(std::string_view name) const {
    std::string_view tag;
    if (name == GAME_VAR_CURRENCY)
        tag = "Coins";
    else if (name == GAME_VAR_CURRENCY2)
        tag = "GAME_VAR_CURRENCY2";
    else if (name == GAME_VAR_FOOD)
        tag = "Food";
    else if (name == GAME_VAR_NECTAR)
        tag = "Nectar";
    else if (name == GAME_VAR_XP)
        tag = "XP";
    else if (name == GAME_VAR_FUEL)
        tag = "Fuel";
    else if (name == GAME_VAR_BATTLE_POINTS)
        tag = "Battle Points";
    else
        return std::nullopt;
    // The tag is the key handed to the localization lookup, so it must match the key there and not
    // the wording a player sees.
    return managers::LocalizationManager::msg(tag);
}

void Player::registerTileInteraction(const std::shared_ptr<engine::Tile>& tile, std::string_view) {
    if (!tile)
        return;
    // The tile is no runtime object, so the event names it by its luid only.
    CustomEvent event{std::string(EVENT_TILE_INTERACTION), rt::Value(tile->luid())};
    dispatchEvent(event);
}

void Player::setHighestSectorVisited(int32_t value) {
    highestSectorUnlocked = value;
}

void Player::setCurrentDungeonID(int32_t value) {
    curDungeonID = value;
}

// ---- currencies ---------------------------------------------------------------------------

int32_t Player::currency() const {
    return m_PlayerSaveData ? rt::num::toInt32(m_PlayerSaveData->getCurrency()) : 0;
}

// Keeps the value between 0 and the cap, where a cap of 0 or less means no limit: with a cap of
// 100, 130 is stored as 100, and with a cap of 0 it stays 130.
void Player::setCurrency(int32_t value) {
    int32_t stored = std::max(value, 0);
    const int32_t cap = getMaxCurrency();
    if (cap > 0)
        stored = std::min(stored, cap);
    if (m_PlayerSaveData)
        m_PlayerSaveData->setCurrency(stored);
    // No event goes out until m_PlayerDataLoaded is set, so earlier writes stay silent. The event
    // carries the stored value and not the one passed in.
    if (m_PlayerDataLoaded) {
        CustomEvent event{std::string(EVENT_CURRENCY_CHANGE), rt::Value(stored)};
        dispatchEvent(event);
    }
}

int32_t Player::getCurrency2() const {
    return m_PlayerSaveData ? rt::num::toInt32(m_PlayerSaveData->getCurrency2()) : 0;
}

// Star gems have a floor of 0 but no cap, unlike currency and dust.
void Player::setCurrency2(int32_t value) {
    const int32_t stored = std::max(value, 0);
    if (m_PlayerSaveData)
        m_PlayerSaveData->setCurrency2(stored);
    if (m_PlayerDataLoaded) {
        CustomEvent event{std::string(EVENT_CURRENCY2_CHANGE), rt::Value(stored)};
        dispatchEvent(event);
    }
}

int32_t Player::getDust() const {
    return m_PlayerSaveData ? rt::num::toInt32(m_PlayerSaveData->getDust()) : 0;
}

// Announced even when nothing changed, as the forge's display relies on it.
void Player::setDust(int32_t value) {
    int32_t dust = std::max(value, 0);
    const int32_t cap = getMaxDust();
    if (cap > 0)
        dust = std::min(dust, cap);
    // The write is skipped for an unchanged value. The event below does not wait for
    // m_PlayerDataLoaded, as those of the two currencies do.
    if (m_PlayerSaveData && dust != getDust())
        m_PlayerSaveData->setDust(dust);
    CustomEvent event{std::string(kEventDustChange), rt::Value(dust)};
    dispatchEvent(event);
}

int32_t Player::nectar() const {
    return m_Nectar;
}

// Nectar lives in a member, so a write here does not touch m_PlayerSaveData. The event is sent
// whether or not the player data is loaded.
void Player::setNectar(int32_t value) {
    m_Nectar = std::max(value, 0);
    CustomEvent event{std::string(EVENT_NECTAR_CHANGE), rt::Value(m_Nectar)};
    dispatchEvent(event);
}

int32_t Player::food() const {
    return m_Food;
}

// Food has no event of its own: listeners get a plain change event without a value and have to
// read food().
void Player::setFood(int32_t value) {
    m_Food = std::max(value, 0);
    gpu2d::events::Event event("change");
    dispatchEvent(event);
}

int32_t Player::skillPoints() const {
    return m_SkillPoints;
}

// setGameVar knows no name for skill points, so they are changed through this setter and not
// through adjustGameVar.
void Player::setSkillPoints(int32_t value) {
    m_SkillPoints = std::max(value, 0);
    if (m_PlayerDataLoaded) {
        CustomEvent event{std::string(EVENT_SKILL_POINTS_CHANGE), rt::Value(m_SkillPoints)};
        dispatchEvent(event);
    }
}

int32_t Player::battlePoints() const {
    return m_BattlePoints;
}

void Player::setBattlePoints(int32_t value) {
    m_BattlePoints = std::max(value, 0);
    if (m_PlayerDataLoaded) {
        CustomEvent event{std::string(EVENT_BATTLE_POINTS_CHANGE), rt::Value(m_BattlePoints)};
        dispatchEvent(event);
    }
}

int32_t Player::livePvpWins() const {
    return m_LivePvpWins;
}

void Player::setLivePvpWins(int32_t value) {
    m_LivePvpWins = std::max(value, 0);
}

// A missing challenge record reads as 0 tokens, and setChallengeTokens then drops the write.
int32_t Player::getChallengeTokens() const {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ChallengeSaveData)
        return 0;
    return rt::num::toInt32(m_PlayerSaveData->m_ChallengeSaveData->getChallengeTokens());
}

void Player::setChallengeTokens(int32_t value) {
    if (!m_PlayerSaveData || !m_PlayerSaveData->m_ChallengeSaveData)
        return;
    m_PlayerSaveData->m_ChallengeSaveData->setChallengeTokens(value);
    // Announced on each write of 0, also when the count was 0 before. It goes to the main player,
    // whichever Player object was changed.
    if (value == 0) {
        if (const PlayerPtr& main = player()) {
            CustomEvent event{std::string(kEventOutOfTokens), rt::Value(-1)};
            main->dispatchEvent(event);
        }
    }
}

// The cap is looked up by ship upgrade at each call, so setCurrency applies the one valid at that
// moment.
int32_t Player::getMaxCurrency() const {
    return rt::num::toInt32(Macro::getVal(Macro::GAME_VAR_CAP_CURRENCY, getShipUpgrade(), 0));
}

// Uses the forge's own capacity once there is one; until then the capacity of the first forge
// stands in.
int32_t Player::getMaxDust() const {
    if (const std::shared_ptr<engine::Tile> forge = getCosmicForge())
        return forge->getCapacity(-1);
    return PlayerServices::get().firstCosmicForgeCapacity();
}

// Asks the main player and not this object, as hasMaxDust does; without a main player the answer
// is false.
bool Player::hasMaxCurrency() const {
    const PlayerPtr& main = player();
    return main && main->getCurrencyByType(GAME_VAR_CURRENCY) >= main->getMaxCurrency();
}

bool Player::hasMaxDust() const {
    const PlayerPtr& main = player();
    return main && main->getCurrencyByType(kGameVarDust) >= main->getMaxDust();
}

// ---- star-gem totals ----------------------------------------------------------------------

void Player::setTotalCurrency2Earned(int32_t value) {
    // Without a statistics record the earned, CRM and spent totals are not kept, and the call
    // passes in silence.
    if (m_PlayerSaveData && m_PlayerSaveData->m_PlayerStatsSaveData)
        m_PlayerSaveData->m_PlayerStatsSaveData->setTotalCurrency2Earned(value);
}

void Player::incTotalCurrency2Earned(int32_t value) {
    if (m_PlayerSaveData && m_PlayerSaveData->m_PlayerStatsSaveData) {
        auto& stats = *m_PlayerSaveData->m_PlayerStatsSaveData;
        // Added as doubles and brought back with toInt32, the same arithmetic as in adjustGameVar;
        // addToCounter with its limit and log is not used for these totals.
        stats.setTotalCurrency2Earned(
            rt::num::toInt32(static_cast<double>(stats.getTotalCurrency2Earned()) + value));
    }
}

void Player::incTotalCurrency2Crm(int32_t value) {
    if (m_PlayerSaveData && m_PlayerSaveData->m_PlayerStatsSaveData) {
        auto& stats = *m_PlayerSaveData->m_PlayerStatsSaveData;
        stats.setTotalCurrency2Crm(
            rt::num::toInt32(static_cast<double>(stats.getTotalCurrency2Crm()) + value));
    }
}

void Player::setTotalCurrency2Spent(int32_t value) {
    if (m_PlayerSaveData && m_PlayerSaveData->m_PlayerStatsSaveData)
        m_PlayerSaveData->m_PlayerStatsSaveData->setTotalCurrency2Spent(value);
}

void Player::incTotalCurrency2Spent(int32_t value) {
    if (m_PlayerSaveData && m_PlayerSaveData->m_PlayerStatsSaveData) {
        auto& stats = *m_PlayerSaveData->m_PlayerStatsSaveData;
        stats.setTotalCurrency2Spent(
            rt::num::toInt32(static_cast<double>(stats.getTotalCurrency2Spent()) + value));
    }
}

// The statistics record keeps no bought total (its layout is the server's),
// so the total counts this session's purchases only.
int32_t Player::getTotalCurrency2Bought() const {
    return m_TotalCurrency2Bought;
}

void Player::incTotalCurrency2Bought(int32_t value) {
    m_TotalCurrency2Bought = rt::num::toInt32(static_cast<double>(m_TotalCurrency2Bought) + value);
}

// Tallies what is spent until the tutorial with this id is complete; later spends are no longer
// added, and the tally stays until returnTutorialStargems clears it.
void Player::addTutorialStargems(int32_t count) {
    constexpr int32_t kPlayerVarsStargemTutorialId = 64;
    if (!m_PlayerSaveData || PlayerServices::get().tutorialComplete(kPlayerVarsStargemTutorialId))
        return;
    m_PlayerSaveData->setTutorialStargems(
        rt::num::toInt32(static_cast<double>(m_PlayerSaveData->getTutorialStargems()) + count));
}

// ---- medals -------------------------------------------------------------------------------

// Announced also when the value did not change (a loss at 0 medals).
void Player::adjustMedals(int32_t change) {
    if (m_PlayerSaveData) {
        // Worked out in double so that a large change cannot overflow, then floored at 0: 10
        // medals and a change of -25 leave 0.
        const double medals = static_cast<double>(m_PlayerSaveData->getMedals()) + change;
        m_PlayerSaveData->setMedals(rt::num::toIntClamped(std::max(medals, 0.0)));
    }
    // Carries -1 and not the change, so listeners have to read the medals themselves.
    CustomEvent event{std::string(kEventMedalChange), rt::Value(-1)};
    dispatchEvent(event);
}

// Stored as given, with no floor and no event, in contrast to adjustMedals.
void Player::setPvpMedalRisk(int32_t value) {
    if (m_PlayerSaveData)
        m_PlayerSaveData->setPvpMedalRisk(value);
}

} // namespace game
