/*
 * Fills read-only panels about one tile: a habitat's stored lunar and time to full, a dust
 * collector's capacity and rate, the arena's medals per rarity, or just the tile itself. Each
 * dialog binds the tile and its icon before the base's own variable step and takes the same
 * variables away again on cleanup. The habitat alone stays live: it totals the production of its
 * pets while binding, listens to a one-second timer and rewrites its texts when the stored amount
 * changes. The others have no timer and keep only the tile.
 */
#include "game/hud/buildings/BuildingInfoDialogs.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Macro.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/TimeManager.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <array>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using TilePtr = std::shared_ptr<engine::Tile>;

// Names of child elements looked up in the art. Each lookup is null-checked, so a text the art
// lacks is skipped.
constexpr const char* kHabitatCapacity = "capacity";
constexpr const char* kHabitatMaxLunar = "maxLunarCount";
// The duration shows at most two units and never seconds.
constexpr int32_t kHabitatTimeUnits = 2;
constexpr uint32_t kHabitatTimeNoSeconds = 8;
// Each name serves twice: as the text element to fill and as the key of the rarity lookup.
constexpr std::array<const char*, 6> kArenaRarities = {"common", "uncommon", "rare", "elite", "epic", "legendary"};

// The upgrade index counts from 0. A missing tile or a tile without a building record also reads
// as 0, so callers need no check of their own.
int32_t buildingUpgrade(const TilePtr& tile) {
    const auto& record = tile ? tile->buildingData() : nullptr;
    return record ? record->upgrade() : 0;
}


// Slots are named from 1 while the index counts from 0, so index 0 gives "pet1". Binding and
// cleanup both build their names here and must go on doing so, or a pet would stay bound.
std::string petSlotName(size_t index) {
    return "pet" + std::to_string(index + 1);
}

} // namespace

RT_DEFINE_CLASS(HabitatInfoDialog, "com.vexmoor.game.hud.buildings", Dialog,
                [](rt::ClassBuilder<HabitatInfoDialog>& c) {
                    // The art reads these by string under "info", so a name changed here has to
                    // change in the art as well.
                    c.reader("totalLunarProduction", &HabitatInfoDialog::totalLunarProduction)
                        .reader("currentCapacity", &HabitatInfoDialog::currentCapacity)
                        .reader("maxCapacity", &HabitatInfoDialog::maxCapacity)
                        .reader("adjustedTileUpgrade", &HabitatInfoDialog::adjustedTileUpgrade);
                })
RT_DEFINE_CLASS(CDCInfoDialog, "com.vexmoor.game.hud.buildings", Dialog, [](rt::ClassBuilder<CDCInfoDialog>& c) {
    c.reader("dustCapacity", &CDCInfoDialog::dustCapacity).reader("dustProduction", &CDCInfoDialog::dustProduction);
})
RT_DEFINE_CLASS(ArenaInfoDialog, "com.vexmoor.game.hud.buildings", Dialog, [](rt::ClassBuilder<ArenaInfoDialog>&) {})
RT_DEFINE_CLASS(TileInfoDialog, "com.vexmoor.game.hud.buildings", Dialog, [](rt::ClassBuilder<TileInfoDialog>&) {})

// ---- habitat ----

HabitatInfoDialog::HabitatInfoDialog(std::shared_ptr<engine::Tile> tile)
    : Dialog(createArt("HabitatInfoDialogMC"), nullptr), m_ParentTile(std::move(tile)) {
    if (m_ParentTile) {
        // Both amounts are read up front because constructed() and timeToFullText() rely on them.
        // Without a tile both stay 0, which counts as full and gives a duration of 0.
        m_PreviousCapacity = BM::getBuildingHarvest(m_ParentTile, false, nullptr, false);
        m_MaxCapacity = BM::getBuildingHarvestMax(m_ParentTile, false);
    }
}

HabitatInfoDialog::~HabitatInfoDialog() {
    // Covers a dialog destroyed without a cleanup. After a cleanup it does nothing, since the
    // listener id has been reset.
    listenToTimer(false);
}

std::string HabitatInfoDialog::adjustedTileUpgrade() const {
    // Players see levels from 1: upgrade index 0 is shown as "1".
    return std::to_string(buildingUpgrade(m_ParentTile) + 1);
}

std::string HabitatInfoDialog::timeToFullText() const {
    // Without production, or full (or more than full), there is no time to show.
    double seconds = 0;
    // The first test also keeps the division below from dividing by zero. With 400 stored, a
    // maximum of 1000 and 1200 per hour, 600 / 1200 * 3600 gives 1800 seconds. The difference is
    // taken in 64 bits so that it cannot overflow.
    if (m_TotalProduction > 0 && m_MaxCapacity > m_PreviousCapacity)
        seconds = static_cast<double>(int64_t{m_MaxCapacity} - m_PreviousCapacity) / m_TotalProduction * 3600;
    auto values = rt::Array::create();
    values->push(rt::Value(managers::TimeManager::secsToString(seconds, kHabitatTimeUnits, kHabitatTimeNoSeconds)));
    return managers::LocalizationManager::msg("time_to_max_lunar", rt::Value(values));
}

void HabitatInfoDialog::constructed() {
    Dialog::constructed();
    if (const auto capacity = std::dynamic_pointer_cast<HudText>(getChildElementByName(kHabitatCapacity)))
        capacity->setText(std::to_string(m_PreviousCapacity) + "/" + std::to_string(m_MaxCapacity));
    // Registering needs weak_from_this(), which works only once a shared_ptr owns the dialog, so
    // it cannot be done in the constructor.
    listenToTimer(true);
}

void HabitatInfoDialog::listenToTimer(bool on) {
    const auto& timer = managers::TimeManager::secondTimer();
    // Makes repeated calls harmless: asking for the state already in force returns at once, so the
    // dialog never registers twice and never removes a listener it does not have.
    if (!timer || on == (m_TimerListener != rt::kNoListener))
        return;
    if (on) {
        // The timer gets a weak reference, so its listener does not keep the dialog alive. A tick
        // that arrives after destruction or cleanup is ignored by the test inside.
        const std::weak_ptr<rt::Object> weak = weak_from_this();
        m_TimerListener = timer->addEventListener(rt::Event::kTimer, [weak](rt::Event& event) {
            if (const auto self = std::static_pointer_cast<HabitatInfoDialog>(weak.lock()); self && !self->isCleanedUp())
                self->checkForUpdatedCapacity(event);
        });
    } else {
        // The id is reset after the removal because the guard above reads it to know whether the
        // dialog is listening.
        timer->removeEventListener(m_TimerListener);
        m_TimerListener = rt::kNoListener;
    }
}

void HabitatInfoDialog::initVariablesInternal() {
    addVariable(TileValue::iconPath(m_ParentTile), HudVariableManager::kValueFilename);
    addVariable(TileValue::wrap(m_ParentTile), HudVariableManager::kValueTile);
    addVariable(rt::Value(std::static_pointer_cast<rt::Object>(shared_from_this())), HudVariableManager::kValueInfo);
    const auto jobs = m_ParentTile ? BM::getAppointmentDatas(m_ParentTile, BM::kAppointmentTypeFarm,
                                                             BM::kAppointmentSlotScheduled, BM::kAppointmentSortNone,
                                                             true)
                                   : std::nullopt;
    // From here the loop turns each scheduled job into one pet slot and adds up the production. No
    // tile and no job list both end as an empty list, leaving no slots.
    const auto& player = Player::player();
    m_PetSlots = 0;
    for (const auto& job : jobs.value_or(BM::JobList{})) {
        // A job without a player or a matching pet yields null; it adds no production but still
        // takes a slot.
        const auto pet = player && job ? player->getPetByPetIndex(job->getPetIndex()) : nullptr;
        // Pets in cryo, breeding, incubation or fusion are shown but produce nothing here.
        if (pet && pet->canHarvest() == 0) {
            // Summed in 64 bits and capped, so large values stop at 2147483647 instead of wrapping
            // to a negative rate.
            const int64_t total =
                int64_t{m_TotalProduction} + pet->lunarProductionPerHour() + pet->lunarProductionBoostPerHour();
            m_TotalProduction = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
        }
        addVariable(MonsterBinding::of(pet), HudVariableManager::kValuePet, petSlotName(m_PetSlots++));
    }
    // Must follow the loop: timeToFullText() divides by the total gathered there.
    m_MaxLunar = std::dynamic_pointer_cast<HudText>(getChildElementByName(kHabitatMaxLunar));
    if (m_MaxLunar)
        m_MaxLunar->setText(timeToFullText());
    Dialog::initVariablesInternal();
}

void HabitatInfoDialog::checkForUpdatedCapacity(rt::Event&) {
    if (!m_ParentTile)
        return;
    // Only the stored amount is read again. The maximum and the production keep the values they
    // had when the dialog was set up.
    const int32_t stored = BM::getBuildingHarvest(m_ParentTile, false, nullptr, false);
    if (stored == m_PreviousCapacity)
        return;
    rt::Event changed{std::string(Dialog::kEventTypeChangeCurrentCapacity)};
    dispatchEvent(changed);
    // Updated before the texts are rebuilt, because timeToFullText() computes from this member.
    m_PreviousCapacity = stored;
    if (const auto capacity = std::dynamic_pointer_cast<HudText>(getChildElementByName(kHabitatCapacity)))
        capacity->setText(std::to_string(stored) + "/" + engine::Utils::numberWithCommas(m_MaxCapacity));
    if (m_MaxLunar) {
        // The duration is coarse, so many changes of the stored amount leave it the same; the text
        // is then not set again.
        const std::string shown = timeToFullText();
        if (shown != m_MaxLunar->getText())
            m_MaxLunar->setText(shown);
    }
}

void HabitatInfoDialog::cleanupInternal() {
    // The timer goes first, so no tick can refresh texts while the bindings are being taken down.
    listenToTimer(false);
    removeVariable(HudVariableManager::kValueFilename);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueTile);
    // Not in the list above, yet no pet outlives the dialog in the bindings.
    for (size_t index = 0; index < m_PetSlots; ++index)
        removeVariable(HudVariableManager::kValuePet, petSlotName(index));
    m_MaxLunar = nullptr;
    Dialog::cleanupInternal();
}

// ---- cosmic dust collector ----

CDCInfoDialog::CDCInfoDialog(std::shared_ptr<engine::Tile> tile)
    : Dialog(createArt("CDCInfoDialogMC"), nullptr), m_TileHold(std::move(tile)) {}

int32_t CDCInfoDialog::upgrade() const {
    return buildingUpgrade(m_TileHold);
}

std::string CDCInfoDialog::dustCapacity() const {
    // The upgrade index picks the entry, so a collector at upgrade 0 reads entry 0 of the
    // capacity.
    return engine::Utils::numberWithCommas(Macro::getVal("CosmicDustCollectorCap", upgrade(), 0));
}

std::string CDCInfoDialog::dustProduction() const {
    // Uses the same index as the capacity, but the plain number conversion rather than the one
    // that adds separators.
    return rt::num::toString(Macro::getVal("CosmicDustCollectorRate", upgrade(), 0));
}

void CDCInfoDialog::initVariablesInternal() {
    addVariable(TileValue::iconPath(m_TileHold), HudVariableManager::kValueFilename);
    addVariable(TileValue::wrap(m_TileHold), HudVariableManager::kValueTile);
    // Binding the dialog itself is what lets the art reach dustCapacity and dustProduction. It
    // needs a shared_ptr owner, so it cannot move into the constructor.
    addVariable(rt::Value(std::static_pointer_cast<rt::Object>(shared_from_this())), HudVariableManager::kValueInfo);
    Dialog::initVariablesInternal();
}

void CDCInfoDialog::cleanupInternal() {
    // The base cleans up first here, while the variables are still bound; the habitat dialog does
    // it the other way round.
    Dialog::cleanupInternal();
    removeVariable(HudVariableManager::kValueFilename);
    removeVariable(HudVariableManager::kValueTile);
    removeVariable(HudVariableManager::kValueInfo);
}

// ---- arena ----

ArenaInfoDialog::ArenaInfoDialog(std::shared_ptr<engine::Tile> tile)
    : Dialog(createArt("ArenaInfoDialogMC"), nullptr), m_TileHold(std::move(tile)) {}

void ArenaInfoDialog::initVariablesInternal() {
    addVariable(TileValue::iconPath(m_TileHold), HudVariableManager::kValueFilename);
    addVariable(TileValue::wrap(m_TileHold), HudVariableManager::kValueTile);
    // Before the tournaments have loaded there is no record, and a rarity the
    // content lacks has no medals: both show 0.
    const auto& record = MPTournamentManager::player();
    // The counts are written once as plain text, so medals won while the dialog is open do not
    // appear. A rarity without a text element is skipped and the rest are still filled.
    for (const char* name : kArenaRarities) {
        const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
        if (!text)
            continue;
        const auto rarity = managers::MonsterRarityManager::getRarityByNameCaseless(name);
        text->setText(std::to_string(record && rarity ? record->getMedalsForRarity(rarity->m_Id) : 0));
    }
    Dialog::initVariablesInternal();
}

void ArenaInfoDialog::cleanupInternal() {
    Dialog::cleanupInternal();
    removeVariable(HudVariableManager::kValueTile);
    removeVariable(HudVariableManager::kValueFilename);
}

// ---- any other tile ----

TileInfoDialog::TileInfoDialog(std::shared_ptr<engine::Tile> tile)
    : Dialog(createArt("TileInfoDialogMC"), nullptr), m_TileHold(std::move(tile)) {}

// Binds just the tile and its icon. Both are in place before the base's variable step runs, and
// cleanupInternal() must remove the same two names.
void TileInfoDialog::initVariablesInternal() {
    addVariable(TileValue::iconPath(m_TileHold), HudVariableManager::kValueFilename);
    addVariable(TileValue::wrap(m_TileHold), HudVariableManager::kValueTile);
    Dialog::initVariablesInternal();
}

void TileInfoDialog::cleanupInternal() {
    Dialog::cleanupInternal();
    removeVariable(HudVariableManager::kValueFilename);
    removeVariable(HudVariableManager::kValueTile);
}

} // namespace game::hud::dialog
