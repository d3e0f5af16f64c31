// Lunar jacking: how much of a defender's lunar (stored and held by its
// habitats) an attacker may take in a raid.
#include "game/player/Player.h"

#include "engine/defs/Macro.h"
#include "engine/tiles/Tile.h"
#include "game/player/PlayerServices.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/TimeManager.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A player away longer than two days yields the idle share.
constexpr double kPlayerCompetitionJackIdleSeconds = 172800;
// Below this a raid takes nothing.
constexpr int32_t kPlayerCompetitionJackMinimum = 3;
// Levels up to this one leave the cap at its constant.
constexpr int32_t kPlayerCompetitionJackCapFreeLevels = 5;
constexpr uint32_t kPlayerCompetitionJackFarmAppointment = 3;
constexpr int32_t kPlayerCompetitionJackAnySlot = -5;

} // namespace

int32_t Player::getHabitatLunarMax() const {
    PlayerServices& services = PlayerServices::get();
    double total = 0;
    for (const auto& tile : buildTable) {
        if (!tile || !tile->buildingData())
            continue;
        if (!services.getAppointmentDatas(tile, kPlayerCompetitionJackFarmAppointment,
                                          kPlayerCompetitionJackAnySlot, 0, true))
            continue;
        total += services.getBuildingHarvestMax(tile);
    }
    return rt::num::toIntClamped(total);
}

int32_t Player::getHabitatLunar() const {
    PlayerServices& services = PlayerServices::get();
    double total = 0;
    for (const auto& tile : buildTable)
        total += services.getBuildingHarvest(tile);
    return rt::num::toIntClamped(total);
}

int32_t Player::getHabitatLunarJackAmount(double offset) const {
    const double share = Macro::getVal(Macro::kLunarJackSources, 0, 0) +
                         Macro::getVal(Macro::kLunarJackSources, 0, 1) * offset;
    return rt::num::toIntClamped(share * getHabitatLunar());
}

int32_t Player::getStorageLunarJackAmount(double offset) const {
    const double share = Macro::getVal(Macro::kLunarJackSources, 1, 0) +
                         Macro::getVal(Macro::kLunarJackSources, 1, 1) * offset;
    return rt::num::toIntClamped(std::floor(share * currency()));
}

double Player::idlePercentage() const {
    const double lastPlayTime = m_PlayerSaveData ? m_PlayerSaveData->getLastPlayTime() : 0;
    if (managers::TimeManager::timeSinceSTS(lastPlayTime) > kPlayerCompetitionJackIdleSeconds)
        return Macro::getVal(Macro::kLunarJackIdlePercent);
    return 1.0;
}

int32_t Player::getLunarJackAmount(const Player& target) const {
    // A defender without pets has no power to compare (0 / 0): no offset then.
    double offset = jackOffset(*this, target);
    if (!(offset == offset))
        offset = 0;
    const int32_t raw = rt::num::toIntClamped((static_cast<double>(target.getStorageLunarJackAmount(offset)) +
                                               target.getHabitatLunarJackAmount(offset)) *
                                              target.idlePercentage());
    const int32_t lowerLevel = std::min(getLevel(), target.getLevel());
    const double levels = std::max(lowerLevel - kPlayerCompetitionJackCapFreeLevels, 0);
    const int32_t cap =
        rt::num::toIntClamped(Macro::getVal(Macro::kLunarJackCap, 0, 2) +
                              Macro::getVal(Macro::kLunarJackCap, 0, 0) *
                                  std::pow(levels, Macro::getVal(Macro::kLunarJackCap, 0, 1)));
    const int32_t result = std::min(raw, cap);
    return result < kPlayerCompetitionJackMinimum ? 0 : result;
}

} // namespace game
