/*
 * Keeps a running beast and its save record in step. A change goes through the base class's rule
 * first where there is one, the settled value is then copied into the record if the pet has one,
 * and listeners are told through the pet's own dispatcher or through its owner. Training points
 * drive the progression: they turn into levels up to the evolution stage's top, wait there, and
 * are spent again once the pet evolves. The record constructor has to restore things in a fixed
 * order, because the setters it uses also write to the record. The remaining code answers whether
 * an action is allowed, computes value and production, and compares pets for sorting.
 */
#include "engine/creatures/Pet.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/PetServerServices.h"
#include "engine/creatures/TalismanPlayer.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/DDLArray.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/MathUtils.h"
#include "generated/io2/MonsterStatsSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kPetLog = "Pet";
// A saved name of "?" stands for no name.
constexpr std::string_view kPetUnnamed = "?";
// Used both as the source of the xp that train adds and as the reason for the evolution payment.
constexpr std::string_view kPetTrainingSource = "pet training";

// Value multipliers by rarity id; ids past the table count 1.
constexpr std::array<double, 7> kPetValueRarityMultipliers = {1, 1.1, 1.25, 3, 7, 25, 25};

int32_t petLocalPlayerId() {
    return rt::num::toInt32(game::Globals::playerID);
}

// The base is built with its art held back: the stage read from the record
// chooses the art, which then loads once.
rt::Value petHeldBackOptions(const rt::Value& options) {
    // A new object is filled so that the caller's options stay untouched; the record constructor
    // still has to read the caller's own flag from them.
    auto held = rt::Object::create();
    if (options.isObject()) {
        if (const auto source = options.as<rt::Object>())
            for (const auto& [name, value] : source->dynamicMembers())
                held->set(name, value);
    }
    held->set("waitForAnims", rt::Value(true));
    return rt::Value(held);
}

// A separate function because the tag is needed in the initializer list, before the constructor's
// body can run.
std::shared_ptr<MonsterTag> petRecordTag(const io2::PetSaveData& record) {
    return managers::MonsterManager::getTagById(record.getTagId());
}

int32_t petRarityOrder(const Pet& pet) {
    return managers::MonsterRarityManager::getRarityOrder(rt::Value(pet.getRarityName()));
}

// Rarer first: 1 when pet0's rarity comes earlier in the order, -1 later, 0 the same.
int32_t petRarityDescending(const Pet& pet0, const Pet& pet1) {
    // The result follows the sort convention in which a negative value puts pet0 first. With
    // orders 2 and 5 it is 1, so pet0 goes after pet1.
    const int32_t order0 = petRarityOrder(pet0);
    const int32_t order1 = petRarityOrder(pet1);
    return order0 < order1 ? 1 : order0 > order1 ? -1 : 0;
}

} // namespace

// Without a record m_SaveData stays null, so the setters change only the running pet. The owner id
// is stored as given.
Pet::Pet(std::shared_ptr<MonsterTag> tag, int32_t level, const rt::Value& options, int32_t ownerId)
    : Monster(std::move(tag), level, options), m_OwnerId(ownerId) {}

// The record is read for the base before it is moved into m_SaveData; this holds because bases are
// initialized before members. While the base is being built, virtual calls do not reach the
// overrides in Pet.
Pet::Pet(std::shared_ptr<io2::PetSaveData> record, int32_t ownerId, const rt::Value& options)
    : Monster(petRecordTag(*record), record->getLevel(), petHeldBackOptions(options)),
      m_SaveData(std::move(record)) {
    // Read from the caller's options, since the copy handed to the base has the flag set to true
    // in every case.
    const bool waitForAnims = options.isObject() && options.get("waitForAnims").toBoolean();
    // The base set the level through the pet's rule, which stores it.
    m_SaveData->setLevel(m_Level);
    // A stage past the species' last is not kept.
    setEvolutionStage(std::clamp(m_SaveData->getEvolutionStage(), 0, std::max(0, getMaxEvolutionStage())));
    const auto& skillOptions = m_SaveData->m_EvolutionSkillOptions;
    // Clamped at 0 because a negative length cast to size_t would ask for an enormous reservation.
    if (skillOptions)
        m_EvolutionSkillOptions.reserve(static_cast<size_t>(std::max(skillOptions->length(), 0)));
    for (int32_t index = 0; skillOptions && index < skillOptions->length(); ++index) {
        // Taken out as a value of its own because the setter below writes to the same slot of the
        // record's array. It writes back what the base settled on and never lengthens the array,
        // so the loop's bound holds.
        const rt::Value option = skillOptions->getAt(index);
        if (!option.isNullish())
            setEvolutionSkillOption(index, option.toString());
    }
    // Assigned directly and not through setTrainingXp, which would call updateLevel and could
    // raise the level, and announce it, in the middle of loading.
    m_TrainingXp = m_SaveData->getTrainingXp();
    m_InBreeding = m_SaveData->getInBreeding();
    m_InCryo = m_SaveData->getInCryo();
    m_InFusion = m_SaveData->getInFusion();
    m_InIncubation = m_SaveData->getInIncubation();
    // Restored through the beast's rules: nothing is written back.
    Monster::incCrystalEnhancement(m_SaveData->getCrystalEnhancement());
    if (const auto& crystals = m_SaveData->m_StatIncFromCrystals) {
        Monster::incStatFromCrystal(0, crystals->getAttack());
        Monster::incStatFromCrystal(1, crystals->getDefense());
    }
    Monster::setEchelon(m_SaveData->getEchelon());
    // The stat numbers are those writeStatIncrement uses: 0 attack, 1 defense, 3 max health.
    if (const auto& fusion = m_SaveData->m_StatIncFromFusion) {
        Monster::incStatFromFusion(0, fusion->getAttack());
        Monster::incStatFromFusion(1, fusion->getDefense());
        Monster::incStatFromFusion(3, fusion->getMaxHealth());
    }

    // From here on m_OwnerId holds a real player id in place of the -1 marker, which the
    // comparison with the local player's id below depends on.
    m_OwnerId = ownerId == kLocalPlayerOwner ? petLocalPlayerId() : ownerId;
    // The local player's pets are numbered by the player: a new record gets
    // the next number, and the player's highest number never falls below a
    // loaded pet's. Another player's pet keeps what its record holds.
    managers::CreaturePlayer* localPlayer = managers::CreaturePlayer::current();
    if (localPlayer && m_OwnerId == petLocalPlayerId()) {
        if (m_SaveData->getIndex() == kNoIndex)
            m_SaveData->setIndex(localPlayer->newPetIndex());
        localPlayer->updateMaxPetIndex(m_SaveData->getIndex());
    }
    // Copied only after the block above, which may just have given the record its number.
    m_PetIndex = m_SaveData->getIndex();
    setSkinId(m_SaveData->getSkinId());
    updateSkills();
    // Releases the art that petHeldBackOptions held back. A caller that asked for waiting itself
    // gets the pet with its art still held and has to finish the wait later.
    if (!waitForAnims)
        finishWaitingForAnims();
}

Pet::~Pet() = default;

// ---- owner and record ----

managers::CreaturePlayer* Pet::getOwner() const {
    // The pointer is borrowed and does not keep the player alive, so use it at once and do not
    // store it. The fallback below means that events and lookups for a pet whose owner is not
    // loaded go to the local player.
    if (auto owner = managers::CreaturePlayer::getInstance(m_OwnerId))
        return owner.get();
    return managers::CreaturePlayer::current();
}

void Pet::deleteFromOwner() {
    if (managers::CreaturePlayer* owner = getOwner())
        owner->deletePetAtIndex(m_PetIndex);
}

gpu2d::events::EventDispatcher& Pet::events() const {
    if (!m_Events)
        m_Events = std::make_shared<gpu2d::events::EventDispatcher>();
    return *m_Events;
}

void Pet::dispatchPetEvent(std::string_view type) const {
    // No dispatcher yet: nobody listens.
    if (!m_Events)
        return;
    game::CustomEvent event{std::string(type), rt::Value(-1)};
    m_Events->dispatchEvent(event);
}

void Pet::dispatchOwnerEvent(std::string_view type) const {
    // Goes to whatever getOwner finds, so the local player gets the event when the pet's owner is
    // not loaded.
    if (managers::CreaturePlayer* owner = getOwner())
        owner->dispatchPetEvent(type, m_PetIndex);
}

// ---- experience and levels ----

int32_t Pet::trainingXp() const {
    // At the top level the stored points are ignored and a full level is reported, which keeps
    // evolutionGateClosed open there.
    return m_Level == MAX_LEVEL ? kTrainingXpPerLevel : m_TrainingXp;
}

// The points are stored before updateLevel runs, because that reads them back and may call this
// setter again with the rest.
void Pet::setTrainingXp(int32_t xp) {
    m_TrainingXp = xp;
    if (m_SaveData)
        m_SaveData->setTrainingXp(xp);
    updateLevel();
}

// With 10 points and room in the stage, the first pass raises the level and stores 6, the second
// raises it again and stores 2, and there it stops. At the stage's top the points stay stored
// until an evolution. When a pass reaches the top level, trainingXp reads 4 whatever was left, so
// 0 is stored.
void Pet::updateLevel() {
    // Each level-up sets the rest through the setter, which comes back here
    // until fewer than 4 points remain or the stage's top is reached.
    if (m_Level < getMaxLevelForEvolutionStage() && trainingXp() > kTrainingXpPerLevel - 1) {
        // Runs before the points are reduced, so a listener of the level events still sees the old
        // points; addXP's "petXpChanged" comes once they have settled.
        incLevel();
        setTrainingXp(trainingXp() - kTrainingXpPerLevel);
    }
}

void Pet::setXP(int32_t xp, std::string_view source) {
    const int32_t old = trainingXp();
    setTrainingXp(xp);
    auto params = rt::Object::create();
    params->set("xp_source", rt::Value(std::string(source)));
    params->set("monster_ID", rt::Value(m_Tag->id));
    // Filled in after setTrainingXp, so this is the level reached once the new points were turned
    // into levels.
    params->set("monster_level", rt::Value(m_Level));
    params->set("xp_monster_gain_amount", rt::Value(std::abs(trainingXp() - old)));
    params->set("xp_monster_sbal", rt::Value(std::abs(old)));
    params->set("planet_ID", rt::Value(PlayfieldServices::get().getCurLevel()));
    params->set("feature_id", rt::Value(-1));
    PetServerServices::get().statsEvent("xp_monster_gain", params);
}

void Pet::addXP(int32_t amount, std::string_view source) {
    setXP(trainingXp() + amount, source);
    dispatchPetEvent(PET_XP_CHANGED);
    dispatchOwnerEvent(kEventPetXpUp);
}

void Pet::setLevel(int32_t level) {
    // The record gets m_Level and not the argument, so it holds the level the base settled on.
    Monster::setLevel(level);
    if (m_SaveData)
        m_SaveData->setLevel(m_Level);
}

void Pet::incLevel() {
    // Remembered because the base may leave the level as it is, and only a comparison shows
    // whether it rose.
    const int32_t before = m_Level;
    Monster::incLevel();
    // At the stage's top nothing rose: the pet is neither counted again nor
    // announced as levelled up.
    if (m_Level != before) {
        // Inside the check for a real rise, so a pet already at the top is not counted again. The
        // count goes to the local player, while the level-up event goes to the pet's owner.
        if (m_Level == MAX_LEVEL) {
            if (managers::CreaturePlayer* local = managers::CreaturePlayer::current())
                local->addToTotalPetsReachedMaxLevel(petRarityOrder(*this));
        }
        dispatchOwnerEvent(EVENT_PET_LEVEL_UP);
    }
    // These five are sent even when the level stayed the same, so listeners must not take them as
    // proof of a rise.
    dispatchPetEvent(PET_ATTACK_CHANGED);
    dispatchPetEvent(PET_DEFENSE_CHANGED);
    dispatchPetEvent(PET_SPEED_CHANGED);
    dispatchPetEvent(PET_MAX_HEALTH_CHANGED);
    dispatchPetEvent(PET_LEVEL_CHANGED);
}

double Pet::xpPercentage() const {
    const int32_t current = calcXpForLevel(m_Level);
    return static_cast<double>(trainingXp() - current) / (calcXpForLevel(m_Level + 1) - current);
}

// ---- training and evolution ----

int32_t Pet::canTrain() const {
    // Cryo, breeding, incubation and fusion come first, as for harvesting.
    if (const int32_t status = canHarvest(); status != kPetStatusOk)
        return status;
    // Tested before mustEvolve, so a pet at level 25 gets the max level answer whatever its stage.
    if (m_Level > 24)
        return kPetStatusMaxLevel;
    if (mustEvolve())
        return kPetStatusMustEvolve;
    return kPetStatusOk;
}

void Pet::train() {
    // Nothing is checked or charged here. Four points are exactly one level, so points already
    // gathered carry over: a pet with 2 points ends one level higher, again with 2, if its stage
    // has room.
    addXP(kTrainingXpPerLevel, kPetTrainingSource);
}

int32_t Pet::calcLevelingCost() const {
    return m_Tag->monsterLevelCost(m_Level);
}

std::vector<std::shared_ptr<vo::CostVO>> Pet::getTrainingCosts() const {
    return {std::make_shared<vo::CostVO>(vo::CostVO::kCostTypeCurrency, calcTrainingCost(), -1)};
}

// Priced by the stage the pet is leaving. doEvolution therefore pays before the base moves the
// stage on; afterwards the same call would read the next stage's price.
int32_t Pet::calcEvolutionCost() const {
    return m_Tag->monsterEvoCost(m_EvolutionStage);
}

// For a stage that ends at level 10, a pet at 10 with 3 points finds the gate closed and with 4
// finds it open. Below the stage's last level this returns false and the base rule alone decides.
bool Pet::evolutionGateClosed() const {
    // The stage's last level has not been trained through yet.
    return m_Level == getMaxLevelForEvolutionStage() && trainingXp() < kTrainingXpPerLevel;
}

bool Pet::canEvolveWithoutRunes() const {
    return !evolutionGateClosed() && Monster::canEvolve();
}

bool Pet::mustEvolve() const {
    return !evolutionGateClosed() && Monster::mustEvolve();
}

bool Pet::canEvolve() const {
    if (evolutionGateClosed() || !Monster::canEvolve())
        return false;
    managers::CreaturePlayer* owner = getOwner();
    // Without any player there is nobody to pay, so the answer is no.
    if (!owner || owner->currency() < m_Tag->monsterEvoCost(m_EvolutionStage))
        return false;
    // Counted by id because an item may be listed more than once. A list of 5, 5, 7 needs two of
    // item 5 and one of item 7; testing entry by entry would be content with a single 5.
    std::map<int32_t, int32_t> needed;
    if (const auto evolution = getEvolution(-1); evolution && evolution->m_RequiredLootIds)
        for (int32_t id : evolution->m_RequiredLootIds->items())
            ++needed[id];
    // An empty map passes, so a stage that needs no items depends on the tests above alone.
    return std::all_of(needed.begin(), needed.end(),
                       [owner](const auto& item) { return owner->getEvoItemCount(item.first) >= item.second; });
}

void Pet::doEvolution() {
    if (!canEvolve())
        return;
    managers::CreaturePlayer* owner = getOwner();
    // Fetched before the base evolves, so the items taken are the ones canEvolve has just checked.
    const auto evolution = getEvolution(-1);
    if (managers::CreaturePlayer* local = managers::CreaturePlayer::current())
        local->payPetCost(m_Tag->monsterEvoCost(m_EvolutionStage), kPetTrainingSource);
    // Takes one item for each entry, so an id listed twice is taken twice, as canEvolve counted
    // it. The owner cannot be null here, since canEvolve refuses without one.
    if (evolution && evolution->m_RequiredLootIds)
        for (int32_t id : evolution->m_RequiredLootIds->items())
            owner->decEvoItemCount(id, 1);
    Monster::doEvolution();
    // Spends the points that waited at the old stage's top. A pet held at level 10 with 4 points
    // becomes level 11 with 0 if the new stage reaches further.
    updateLevel();
    // The main player marks its tutorial step and reloads the pet's cached art.
    if (owner && owner == managers::CreaturePlayer::current())
        owner->onPetEvolved(m_PetIndex);
}

void Pet::setEvolutionStage(int32_t stage) {
    Monster::setEvolutionStage(stage);
    if (m_SaveData)
        m_SaveData->setEvolutionStage(m_EvolutionStage);
    dispatchPetEvent(PET_EVOLUTION_CHANGED);
    // A pet without a saved name is shown under its stage's name, so a new stage can change what
    // petName returns.
    dispatchPetEvent(PET_NAME_CHANGED);
}

void Pet::setEvolutionSkillOption(int32_t stage, std::string_view option) {
    // Compared with the value after the base call, so an option the base did not take up raises no
    // event.
    const std::string before = getEvolutionSkillOption(stage);
    Monster::setEvolutionSkillOption(stage, option);
    const std::string after = getEvolutionSkillOption(stage);
    // This shares the record's own array, so setAt changes the record directly. It is null for an
    // unsaved pet.
    const auto& saved = m_SaveData ? m_SaveData->m_EvolutionSkillOptions : nullptr;
    // Only a slot that exists is written; the array is not lengthened for a higher stage.
    if (saved && stage >= 0 && stage < saved->length())
        saved->setAt(stage, rt::Value(after));
    if (after != before)
        dispatchPetEvent(PET_SKILLS_CHANGED);
}

// ---- echelon, crystals, fusion ----

void Pet::setEchelon(int32_t echelon) {
    Monster::setEchelon(echelon);
    if (m_SaveData)
        m_SaveData->setEchelon(getEchelon());
    dispatchPetEvent(PET_ECHELON_CHANGED);
}

void Pet::incCrystalEnhancement(int32_t points) {
    Monster::incCrystalEnhancement(points);
    // The running total is stored, not the points just added, so the constructor can restore it
    // with a single increment from a fresh beast.
    if (m_SaveData)
        m_SaveData->setCrystalEnhancement(getCrystalEnhancement());
}

void Pet::resetCrystalEnhancement() {
    Monster::resetCrystalEnhancement();
    if (m_SaveData)
        m_SaveData->setCrystalEnhancement(getCrystalEnhancement());
}

// Has to run after the base increment, because it reads the new total back from the beast and
// overwrites the saved one.
void Pet::writeStatIncrement(bool fusion, int32_t stat) {
    if (!m_SaveData)
        return;
    const auto& stats = fusion ? m_SaveData->m_StatIncFromFusion : m_SaveData->m_StatIncFromCrystals;
    // A record without this block saves nothing, and the increment lives in the running pet only.
    if (!stats)
        return;
    const int32_t total = fusion ? getStatFromFusion(stat) : getStatFromCrystals(stat);
    // Speed is not saved.
    if (stat == 0)
        stats->setAttack(total);
    else if (stat == 1)
        stats->setDefense(total);
    else if (stat == 3)
        stats->setMaxHealth(total);
}

void Pet::incStatFromCrystal(int32_t stat, int32_t amount) {
    Monster::incStatFromCrystal(stat, amount);
    writeStatIncrement(false, stat);
}

void Pet::incStatFromFusion(int32_t stat, int32_t amount) {
    Monster::incStatFromFusion(stat, amount);
    writeStatIncrement(true, stat);
}

bool Pet::canFuseAsBase() const {
    return !m_InBreeding && !m_InIncubation && !m_InCryo && Monster::canFuseAsBase();
}

// Unlike the test for a base, this one does not look at cryo, so a frozen pet is not refused here
// as a feeder, though the beast's own rule may still refuse it.
bool Pet::canFuseAsFeederTo(const Monster* base) const {
    return !m_InBreeding && !m_InIncubation && Monster::canFuseAsFeederTo(base);
}

// ---- talisman ----

Monster::TalismanPtr Pet::getEquipedTalisman() const {
    if (m_EquipedTalisman == -1)
        return nullptr;
    // Looked up by index on each call; the pet keeps the number only and does not own the
    // talisman.
    managers::CreaturePlayer* owner = getOwner();
    return owner ? owner->getTalismanByIndex(m_EquipedTalisman) : nullptr;
}

bool Pet::canEquipTalisman() const {
    return m_EquipedTalisman == -1;
}

void Pet::equipTalisman(const TalismanPtr& talisman) {
    if (!talisman)
        return;
    // The old talisman has to go before the index below is replaced, since getEquipedTalisman
    // finds it through that index.
    if (const TalismanPtr worn = getEquipedTalisman())
        managers::TalismanPlayer::current().deleteTalismanDataByData(worn);
    m_EquipedTalisman = talisman->getIndex();
    if (m_SaveData)
        m_SaveData->setEquipedTalisman(m_EquipedTalisman);
    // The link is kept on both sides: the pet stores the talisman's index and the talisman stores
    // the pet's.
    talisman->setEquipPet(m_PetIndex);
    updateSkills();
}

void Pet::removeTalisman() {
    if (m_EquipedTalisman == -1)
        return;
    // Deleted while the index still points to it; once that is -1 the lookup finds nothing.
    if (const TalismanPtr worn = getEquipedTalisman())
        managers::TalismanPlayer::current().deleteTalismanDataByData(worn);
    m_EquipedTalisman = -1;
    if (m_SaveData)
        m_SaveData->setEquipedTalisman(-1);
    // The destroyed talisman's skill goes with it.
    updateSkills();
}

void Pet::setSkinId(int32_t skinId) {
    if (m_SaveData)
        m_SaveData->setSkinId(skinId);
    Monster::setSkinId(skinId);
}

// ---- name ----

std::string Pet::petName() const {
    const std::string saved = m_SaveData ? m_SaveData->getName() : std::string();
    if (!saved.empty() && saved != kPetUnnamed)
        return saved;
    // An unnamed pet goes by its evolution stage's name, then its kind's.
    if (const auto stage = getEvolution(-1); stage && !stage->m_Name.empty())
        return stage->m_Name;
    return m_Tag->name;
}

void Pet::setPetName(std::string_view name) {
    // The reply may come after the pet is gone: its dispatcher tells.
    events();
    // Taken after events() has made the dispatcher. From an empty m_Events the weak pointer would
    // count as expired at once and the reply would be dropped.
    std::weak_ptr<gpu2d::events::EventDispatcher> alive = m_Events;
    PetServerServices::get().queueTransaction("getFilteredName",
                                              [this, alive](const rt::ArrayPtr& reply) {
                                                  // The lock serves as a test only: the lambda holds a
                                                  // plain this, which must not be touched once the
                                                  // pet's dispatcher has gone.
                                                  if (alive.lock())
                                                      onSetPetNameComplete(reply);
                                              },
                                              {rt::Value(std::string(name))});
    PetServerServices::get().flushTransactions();
}

void Pet::onSetPetNameComplete(const rt::ArrayPtr& reply) {
    // A reply without its result object is a refusal.
    const rt::Value result = reply && reply->length() > 1 ? reply->items()[1] : rt::Value::null();
    // The name stored is the one in the reply, which may differ from what was asked for. If
    // cleanup has dropped the record by then, the name is not kept.
    if (result.isObject() && result.get("success").toBoolean()) {
        if (m_SaveData)
            m_SaveData->setName(result.get("name").toString());
    } else {
        const std::string error = managers::LocalizationManager::msg("name_edit_error");
        if (managers::CreaturePlayer* owner = getOwner())
            owner->errorDialog(error, false);
        else
            rt::Log::info(kPetLog, "errorDialog " + error + ": no player");
        rt::Log::debug(kPetLog, "Invalid pet name.");
    }
    // Sent after a refusal too, so a listener showing the requested name can go back to petName.
    dispatchPetEvent(PET_NAME_CHANGED);
}

std::string Pet::petNameAndLevel() const {
    return petName() + " [" + getRarityName() + "]";
}

rt::ObjectPtr Pet::describe() const {
    rt::ObjectPtr description = Monster::describe();
    description->set("name", rt::Value(petName()));
    return description;
}

void Pet::traceDebugInfo() const {
    rt::Log::info(kPetLog, "PET INFO:");
    rt::Log::info(kPetLog, "  name: " + m_Tag->name);
    rt::Log::info(kPetLog, "  id: " + std::to_string(m_Tag->id));
    rt::Log::info(kPetLog, "  level: " + std::to_string(m_Level));
    rt::Log::info(kPetLog, "  maxHealth: " + rt::Value(maxHealth()).toString());
    rt::Log::info(kPetLog, "  pet value: " + std::to_string(calcPetValue()));
}

// ---- home-world jobs ----

void Pet::writeSavedFlag(void (io2::PetSaveData::*setter)(bool), bool value) {
    // The setter is a pointer to one of the record's bool setters, which lets the four job flags
    // share this one null check.
    if (m_SaveData)
        ((*m_SaveData).*setter)(value);
}

// Setting the same value again leaves the record alone. This and the three setters below send no
// pet event, so a view has to ask for the state itself.
void Pet::setInBreeding(bool value) {
    if (value == m_InBreeding)
        return;
    m_InBreeding = value;
    writeSavedFlag(&io2::PetSaveData::setInBreeding, value);
}

void Pet::setInCryo(bool value) {
    if (value == m_InCryo)
        return;
    m_InCryo = value;
    writeSavedFlag(&io2::PetSaveData::setInCryo, value);
}

void Pet::setInFusion(bool value) {
    if (value == m_InFusion)
        return;
    m_InFusion = value;
    writeSavedFlag(&io2::PetSaveData::setInFusion, value);
}

void Pet::setInIncubation(bool value) {
    if (value == m_InIncubation)
        return;
    m_InIncubation = value;
    writeSavedFlag(&io2::PetSaveData::setInIncubation, value);
}

// ---- guards ----

int32_t Pet::canSell() const {
    // Breeding is tested before fusion, so it gives the answer when both are set. Cryo and
    // incubation do not stop a sale or, through the two functions below, a move or a freeze.
    if (m_InBreeding)
        return kPetStatusInBreeding;
    return m_InFusion ? kPetStatusInFusion : kPetStatusOk;
}

int32_t Pet::canMove() const {
    return canSell();
}

int32_t Pet::canFreeze() const {
    return canSell();
}

// The guards build on each other: this one adds cryo to canCrystallize, and canBreed and canTrain
// start from this one. A new reason added to canCrystallize therefore also blocks harvesting,
// breeding, training and crystal fusing.
int32_t Pet::canHarvest() const {
    return m_InCryo ? kPetStatusInCryo : canCrystallize();
}

int32_t Pet::canCrystallize() const {
    if (m_InBreeding)
        return kPetStatusInBreeding;
    if (m_InIncubation)
        return kPetStatusInIncubation;
    return m_InFusion ? kPetStatusInFusion : kPetStatusOk;
}

int32_t Pet::canFuseCrystal() const {
    // Starts from canCrystallize and not from canHarvest, so cryo does not keep a pet from taking
    // crystals.
    if (const int32_t status = canCrystallize(); status != kPetStatusOk)
        return status;
    return getCrystalEnhancement() == getCrystalEnhancementMax() ? kPetStatusMaxCrystals : kPetStatusOk;
}

int32_t Pet::canBreed() const {
    if (const int32_t status = canHarvest(); status != kPetStatusOk)
        return status;
    return m_Tag->canBreed() ? kPetStatusOk : kPetStatusCantBreed;
}

// ---- parties ----

bool Pet::inParty(int32_t partyId) const {
    // Asks for the exact owner and not getOwner, whose fallback could match this pet's index
    // against the local player's parties. Pet indexes count within one owner, so that would find a
    // different pet.
    const auto owner = managers::CreaturePlayer::getInstance(m_OwnerId);
    return owner && owner->petInParty(m_PetIndex, partyId);
}

void Pet::removeFromParty(int32_t partyId) {
    if (!inParty(partyId))
        return;
    if (const auto owner = managers::CreaturePlayer::getInstance(m_OwnerId))
        owner->removeFromParty(m_PetIndex, partyId);
}

// ---- value and production ----

int32_t Pet::calcSellValue() const {
    return m_Tag->calcSellValue();
}

int32_t Pet::calcPetValue() const {
    // The id picks the table entry, so id 3 multiplies by 3. A negative id or one past the end
    // counts 1 and never reads outside the table.
    const int32_t rarityId = m_Tag->getRarityId();
    const double rarityMultiplier =
        rarityId >= 0 && static_cast<size_t>(rarityId) < kPetValueRarityMultipliers.size()
            ? kPetValueRarityMultipliers[static_cast<size_t>(rarityId)]
            : 1.0;
    // The quarter below turns this sum into an average. With stats adding up to 400, level 1,
    // rarity id 2 and a "petValueMultiplier" of 1, the scaled part is 400 * 0.25 * 1 * 1 * 1.25 =
    // 125.
    const double sum = getStat(0, true) + getStat(1, true) + getStat(2, true) + getStat(3, true);
    const double value = sum * 0.25 * std::pow(m_Level, 0.3) * game::Macro::getVal("petValueMultiplier", 0, 0) *
                         rarityMultiplier;
    // The minimum of 1 holds for the scaled part only; the level and base amounts come on top. The
    // 125 above gives 125 + 25 = 150 with a "petValueBase" of 0.
    return rt::num::toInt32(MathUtils::maxf(value, 1.0) + m_Level * 25 + game::Macro::getVal("petValueBase", 0, 0));
}

int32_t Pet::lunarProductionPerHour() const {
    const int32_t base = m_Tag->calcLunarProductionPerHourForLevel(m_Level);
    if (m_Level < MAX_LEVEL)
        return base;
    // The first value multiplies the production and the second is added as a whole number. A base
    // of 100 with 1.5 and 20 gives 170.
    const double bonus0 = game::Macro::getVal("beastMaxLevelBonus", 0, 0);
    const double bonus2 = game::Macro::getVal("beastMaxLevelBonus", 0, 2);
    return rt::num::toInt32(rt::num::toInt32(bonus2) + base * bonus0);
}

int32_t Pet::lunarProductionPerMinute() const {
    return rt::num::toInt32(lunarProductionPerHour() / 60.0);
}

double Pet::lunarProductionPerSecond() const {
    // Kept as a fraction because small rates would vanish in a whole number: 90 an hour is 0.025 a
    // second.
    return lunarProductionPerHour() / 3600.0;
}

int32_t Pet::lunarProductionBoostPerHour() const {
    // An empty answer means no boost and gives 0. A multiplier of 0.5 on 200 an hour gives 100,
    // which is the extra amount and not the new total.
    const std::optional<double> multiplier = PetQuantumServices::get().passiveBoostMultiplier(*this);
    return multiplier ? rt::num::toInt32(lunarProductionPerHour() * *multiplier) : 0;
}

namespace {
std::shared_ptr<PetQuantumServices>& petQuantumServicesSlot() {
    // Built on first use, so it does not depend on the order in which other files' statics are set
    // up. The slot is never empty, because install replaces null with a new default, and get can
    // dereference it without a test.
    static std::shared_ptr<PetQuantumServices> slot = std::make_shared<PetQuantumServices>();
    return slot;
}
} // namespace

PetQuantumServices::~PetQuantumServices() = default;

std::optional<double> PetQuantumServices::passiveBoostMultiplier(const Pet&) {
    return std::nullopt;
}

// Ask for it again at each use: a reference kept across install may point to services that have
// been released.
PetQuantumServices& PetQuantumServices::get() {
    return *petQuantumServicesSlot();
}

void PetQuantumServices::install(std::shared_ptr<PetQuantumServices> services) {
    petQuantumServicesSlot() = services ? std::move(services) : std::make_shared<PetQuantumServices>();
}

void Pet::cleanup() {
    // Dropped before the base cleans up, so a setter called from there can no longer change the
    // saved pet.
    m_SaveData = nullptr;
    Monster::cleanup();
}

// ---- sort functions ----

int32_t Pet::sortPetsByTagId(const Pet& pet0, const Pet& pet1) {
    // Higher ids go first: ids 7 and 3 give -1. The result has three values, so std::sort needs it
    // wrapped as a test for less than 0.
    if (pet0.id() < pet1.id())
        return 1;
    return pet0.id() > pet1.id() ? -1 : 0;
}

int32_t Pet::sortPetsByDps(const Pet& pet0, const Pet& pet1) {
    // Each figure is computed once and used for both comparisons. The higher one goes first, and
    // equal ones fall back to the tag id, which keeps the order the same from one sort to the next
    // for pets of different species.
    const double dps0 = pet0.dps();
    const double dps1 = pet1.dps();
    if (dps0 < dps1)
        return 1;
    if (dps0 != dps1)
        return -1;
    return sortPetsByTagId(pet0, pet1);
}

int32_t Pet::petSortByRarity(const Pet& pet0, const Pet& pet1) {
    const int32_t byRarity = petRarityDescending(pet0, pet1);
    return byRarity != 0 ? byRarity : sortPetsByTagId(pet0, pet1);
}

int32_t Pet::petSortByRarityThenDps(const Pet& pet0, const Pet& pet1) {
    // The dps counts only between pets of equal rarity order, and sortPetsByDps then settles its
    // own ties by tag id.
    const int32_t byRarity = petRarityDescending(pet0, pet1);
    return byRarity != 0 ? byRarity : sortPetsByDps(pet0, pet1);
}

} // namespace engine
