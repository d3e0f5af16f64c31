/*
 * Rolls dynamic battle rewards through LootManager, for a campaign battle or for pvp, and prints
 * the chances, a tally by kind and, on request, each drop. The options are read and the battle is
 * chosen first. A wrapper then takes the place of the player's loot services, so that building
 * types named on the command line count as usable while the chances are computed and the rolls are
 * made. The previous services are put back whether the rolls finish or throw.
 */
#include "playerload/PlayerLoadDrops.h"
#include "playerload/PlayerLoadRoll.h"

#include "contentc/ContentError.h"

#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/Macro.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/LootServices.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

namespace playerload {

namespace {

using managers::LootManager;

// Options that carry a value, matched by prefix. The list has to agree with the branches in
// playerLoadDrops: an option added only here is recognised and then refused there as a bad option.
constexpr std::string_view kPlayerLoadDropsOptions[] = {"--times=", "--bonus=", "--buildings="};

// The loaded player's loot services, with the named building types usable.
class PlayerLoadDropServices final : public managers::LootServices {
public:
    PlayerLoadDropServices(std::shared_ptr<managers::LootServices> inner, std::set<std::string> buildings)
        : m_Inner(std::move(inner)), m_Buildings(std::move(buildings)) {}

    // This and the other plain forwards keep the rolls tied to the loaded player's real level,
    // currency, fuel and dust.
    bool hasPlayer() override { return m_Inner->hasPlayer(); }
    int32_t level() override { return m_Inner->level(); }
    int32_t getMaxCurrency() override { return m_Inner->getMaxCurrency(); }
    int32_t currency() override { return m_Inner->currency(); }
    double getMaxFuel() override { return m_Inner->getMaxFuel(); }
    int32_t getFuelInt() override { return m_Inner->getFuelInt(); }
    int32_t getMaxDust() override { return m_Inner->getMaxDust(); }
    int32_t getDust() override { return m_Inner->getDust(); }
    int32_t soleMonsterId() override { return m_Inner->soleMonsterId(); }
    std::shared_ptr<engine::Pet> newPetById(int32_t monsterId, int32_t level,
                                            std::string_view source) override {
        return m_Inner->newPetById(monsterId, level, source);
    }
    // The named types only add to what the player has: a type that is not named still gets the
    // player's own answer, so an empty set changes nothing.
    bool hasUsableBuilding(std::string_view type) override {
        return m_Buildings.count(std::string(type)) > 0 || m_Inner->hasUsableBuilding(type);
    }

    const std::shared_ptr<managers::LootServices>& inner() const { return m_Inner; }

private:
    std::shared_ptr<managers::LootServices> m_Inner;
    std::set<std::string> m_Buildings;
};

// The session's rule: no drop when the fixed rewards hold an egg or a loot
// item, nor before the start planet.
bool playerLoadDropsGetsDrop(const engine::CampaignBattleTag& battle) {
    // A single egg or loot item among the fixed rewards is enough to rule out a drop; null entries
    // are passed over.
    for (const auto& reward :
         engine::TagListFields::records<engine::RewardTag>(battle.m_Rewards, "m_Rewards", "playerload")) {
        if (reward && (reward->m_Type == engine::RewardTag::kRewardTypeEgg ||
                       reward->m_Type == engine::RewardTag::kRewardTypeLoot))
            return false;
    }
    const auto planet = managers::CampaignManager::getPlanetFromBattle(battle.id);
    const int32_t start = rt::num::toInt32(game::Macro::getVal("battleDynamicLootStartPlanetIndex", 0, 0));
    // One is added to the planet's order before comparing: with a start of 3, order 2 qualifies (3
    // >= 3) and order 1 does not. The sum is widened to 64 bits so that it cannot overflow. A
    // battle without a planet gets no drop.
    return planet && int64_t{planet->m_PlanetOrder} + 1 >= start;
}

// "first" picks the first battle, in the order of tags(), that passes the drop rule. A battle
// given by number is not tested against that rule, so it can be rolled even where the rule would
// give no drop.
std::shared_ptr<engine::CampaignBattleTag> playerLoadDropsBattle(const std::string& which) {
    if (which == "first") {
        for (const auto& battle : managers::CampaignManager::tags()) {
            if (battle && playerLoadDropsGetsDrop(*battle))
                return battle;
        }
        throw contentc::ContentError("drops: no campaign battle gets a drop");
    }
    // Digits only, and at most nine of them: the largest value, 999999999, fits in an int, so
    // std::stoi below can neither overflow nor meet a sign or a space.
    if (which.empty() || which.size() > 9 || which.find_first_not_of("0123456789") != std::string::npos)
        throw contentc::ContentError("drops: bad battle " + which);
    const auto battle = managers::CampaignManager::getBattleTagById(std::stoi(which));
    if (!battle)
        throw contentc::ContentError("drops: no campaign battle " + which);
    return battle;
}

// Default stream formatting keeps six significant digits, so 0.1234567 prints as 0.123457.
std::string playerLoadDropsNumber(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Eggs, crystals and talismans keep their id in a record of their own, and other types use
// getId(). A record that is missing, or for eggs and crystals of another class, prints -1 instead
// of failing.
void playerLoadDropsPrint(int32_t kind, const engine::RewardTag& drop, std::ostream& output) {
    output << "drop " << LootManager::dynamicDropTypeName(kind) << " ";
    if (drop.m_Type == engine::RewardTag::kRewardTypeEgg) {
        const auto spawn = std::dynamic_pointer_cast<managers::vo::SpawnInfoVO>(drop.m_SpawnInfoVO);
        output << (spawn ? spawn->m_MonsterId : -1);
    } else if (drop.m_Type == engine::RewardTag::kRewardTypeCrystal) {
        const auto crystal = std::dynamic_pointer_cast<game::tracked::CrystalDataVO>(drop.m_CrystalData);
        output << (crystal ? crystal->getElementId() : -1);
        if (crystal)
            output << " atk " << crystal->getAttack() << " def " << crystal->getDefense();
    } else if (drop.m_Type == engine::RewardTag::kRewardTypeTalisman) {
        output << (drop.m_TalismanData ? drop.m_TalismanData->m_RecipeId : -1);
    } else {
        output << drop.getId();
    }
    // A level of zero or less counts as no level and is left out of the line.
    if (drop.getMonsterLevel() > 0)
        output << " level " << drop.getMonsterLevel();
    output << "\n";
}

} // namespace

// Looks only at the start of the argument, not at its value: "--times=abc" is recognised here and
// left for playerLoadDrops to judge.
bool playerLoadDropsOption(std::string_view argument) {
    if (argument == "--list")
        return true;
    for (std::string_view option : kPlayerLoadDropsOptions) {
        if (argument.rfind(option, 0) == 0)
            return true;
    }
    return false;
}

void playerLoadDrops(game::Player& player, const std::vector<std::string>& command, std::ostream& output) {
    long long times = 1;
    double bonus = 0;
    bool list = false;
    std::set<std::string> buildings;
    // Starts at 2 because command[1] names the battle or "pvp". When an option is repeated, the
    // last --times or --bonus wins, while the names of several --buildings are collected together.
    for (size_t i = 2; i < command.size(); ++i) {
        const std::string& argument = command[i];
        if (argument == "--list") {
            list = true;
        } else if (argument.rfind("--times=", 0) == 0) {
            times = playerLoadTimes(argument, "drops");
        } else if (argument.rfind("--bonus=", 0) == 0) {
            // The 8 is the length of "--bonus=". The whole text must be used up, so "0.5x" is
            // refused, and the finite test is needed because NaN would pass both range
            // comparisons. Accepted values run from -1 to 1 inclusive.
            const std::string text = argument.substr(8);
            char* end = nullptr;
            bonus = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(bonus) || bonus < -1 ||
                bonus > 1)
                throw contentc::ContentError("drops: bad option " + argument);
        } else if (argument.rfind("--buildings=", 0) == 0) {
            // The 12 is the length of "--buildings=". Empty names are dropped, so "a,,b" yields a
            // and b.
            std::istringstream names(argument.substr(12));
            for (std::string name; std::getline(names, name, ',');) {
                if (!name.empty())
                    buildings.insert(name);
            }
        } else {
            throw contentc::ContentError("drops: bad option " + argument);
        }
    }
    const bool pvp = command.at(1) == "pvp";
    // Null in pvp mode, so later code must test pvp or battle before dereferencing it.
    const auto battle = pvp ? nullptr : playerLoadDropsBattle(command.at(1));
    // The loaded player's own pets stand in as the opponents, and only the pvp rolls use them.
    LootManager::MonsterList opponents;
    for (const auto& pet : player.pets())
        opponents.push_back(pet);

    // install(nullptr) hands over the current services, and the wrapper keeps them, which is also
    // how restore finds them again.
    auto services =
        std::make_shared<PlayerLoadDropServices>(managers::LootServices::install(nullptr), buildings);
    managers::LootServices::install(services);
    const auto restore = [&services] { managers::LootServices::install(services->inner()); };
    try {
        // Without a battle, the recipe and talisman chances are printed as 0 and LootManager is
        // not asked for them.
        output << "chances egg " << playerLoadDropsNumber(LootManager::getEggDropChance()) << " crystal "
               << playerLoadDropsNumber(LootManager::getCrystalDropChance(battle.get())) << " recipe "
               << playerLoadDropsNumber(battle ? LootManager::getRecipeDropChance() : 0) << " talisman "
               << playerLoadDropsNumber(battle ? LootManager::getTalismanDropChance() : 0) << " rune "
               << playerLoadDropsNumber(LootManager::getRuneDropType(battle.get(), bonus)) << "\n";
        // Indexed by drop kind, with the talisman kind as the highest index.
        long long kinds[LootManager::kDynamicDropTypeTalisman + 1] = {};
        long long made = 0;
        // Drop lines are collected here, so that the tally and the "made" line come out ahead of
        // them.
        std::ostringstream drops;
        for (long long i = 0; i < times; ++i) {
            // Preset on each pass, so a roll that leaves the kind unset is counted as "none" and
            // not under the previous roll's kind.
            int32_t kind = LootManager::kDynamicDropTypeNone;
            const auto drop =
                pvp ? LootManager::createDynamicBattleRewardTagFromMonsters(nullptr, opponents, bonus, &kind)
                    : LootManager::createDynamicBattleRewardTag(
                          battle.get(), LootManager::getBattleSpawns(*battle), bonus, &kind);
            // The range test protects the array. Counting comes before the null check, so rolls
            // without a drop are tallied too: if 3 of 10 rolls give none, the kinds can still add
            // up to 10 while "made" is 7.
            if (kind >= 0 && kind <= LootManager::kDynamicDropTypeTalisman)
                ++kinds[kind];
            if (!drop)
                continue;
            ++made;
            if (list)
                playerLoadDropsPrint(kind, *drop, drops);
        }
        for (int32_t kind : {LootManager::kDynamicDropTypeEgg, LootManager::kDynamicDropTypeCrystal,
                             LootManager::kDynamicDropTypeRecipe, LootManager::kDynamicDropTypeTalisman,
                             LootManager::kDynamicDropTypeRune, LootManager::kDynamicDropTypeNone})
            output << "kind " << LootManager::dynamicDropTypeName(kind) << " " << kinds[kind] << "\n";
        output << "made " << made << "\n" << drops.str();
    } catch (...) {
        // Puts the services back before the error leaves, so the caller does not go on with the
        // added buildings.
        restore();
        throw;
    }
    restore();
}

} // namespace playerload
