/*
 * Turns a bound object's species id and level into a portrait name, a power figure and a level
 * text. Each display update reads the object again, looks up the species tag and hands it with the
 * level to evolutionAt and powerAt, which keep no state. The tag and portrait name go out as
 * variables, which cleanup removes; the figures go into two text children found once at init. An
 * empty power string is the signal that hides the level as well.
 */
#include "game/hud/social/InboxPetIcon.h"

#include "engine/creatures/CombatManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/session/Debug.h"
#include "rt/lang/Error.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::hud {

namespace {

constexpr const char* kInboxPowerText = "power";
constexpr const char* kInboxLevelText = "level";
constexpr int32_t kStatAttack = 0;
constexpr int32_t kStatDefense = 1;
constexpr int32_t kStatSpeed = 2;

// A stat cut to a whole number; 0 for one that is no number.
double inboxWholeStat(double stat) {
    // Cuts toward zero: 12.9 gives 12 and -3.7 gives -3, while NaN and infinity give 0.
    return std::isfinite(stat) ? std::trunc(stat) : 0;
}

} // namespace

RT_DEFINE_CLASS(InboxPetIcon, "com.vexmoor.game.hud.common", HudElement, [](rt::ClassBuilder<InboxPetIcon>&) {})

InboxPetIcon::InboxPetIcon(DisplayPtr display, HudElement* parent) : HudElement(std::move(display), parent) {}

InboxPetIcon::~InboxPetIcon() = default;

void InboxPetIcon::initVariablesInternal() {
    HudElement::initVariablesInternal();
    // Either text may be missing from the art; the pointer is then null and the update skips it.
    m_PowerText = std::dynamic_pointer_cast<HudText>(getChildElementByName(kInboxPowerText));
    m_LevelText = std::dynamic_pointer_cast<HudText>(getChildElementByName(kInboxLevelText));
}

int32_t InboxPetIcon::evolutionAt(const engine::MonsterTag& tag, int32_t level) {
    // A level past the last stage's maximum shows the last stage.
    const int32_t stages = tag.m_Evos ? static_cast<int32_t>(tag.m_Evos->length()) : 0;
    // With 3 stages an index of 3 is cut to 2. Without stages the upper bound is max(-1, 0) = 0,
    // which keeps the clamp range valid and gives 0.
    return std::clamp(tag.getEvoIndexAtLevel(level), 0, std::max(stages - 1, 0));
}

// Attack, speed and defense follow the level and are cut to whole numbers first; health depends on
// the rarity alone. The tag must have a rarity, which the caller checks.
int32_t InboxPetIcon::powerAt(const engine::MonsterTag& tag, int32_t level) {
    const double attack = inboxWholeStat(tag.getStatFromLevel(kStatAttack, level));
    const double speed = inboxWholeStat(tag.getStatFromLevel(kStatSpeed, level));
    const double defense = inboxWholeStat(tag.getStatFromLevel(kStatDefense, level));
    const double health =
        managers::CombatManager::calculateHealth(managers::MonsterRarityManager::getRarityOrder(rt::Value(tag.rarity())));
    return managers::CombatManager::userFriendlyPower(attack, speed, defense, health);
}

void InboxPetIcon::updateDisplayInternal() {
    const rt::Value object = getValue(HudVariableManager::kValueObject);
    HudElement::updateDisplayInternal();
    const int32_t tagId = engine::Utils::getObjectVal(object, "tagId", rt::Value(kNoTag)).toInt32();
    const int32_t level = engine::Utils::getObjectVal(object, "level", rt::Value(kDefaultLevel)).toInt32();
    const auto tag = managers::MonsterManager::getTagByID(tagId);
    // Added even when the species is unknown, as null, so a tag from an earlier object does not
    // stay bound.
    addVariable(tag ? rt::Value(tag) : rt::Value::null(), HudVariableManager::kValueMonsterTag);
    std::string portrait;
    std::string power;
    if (tag) {
        // A definition the content left incomplete shows no figures, with one line.
        try {
            // Checked before powerAt, which uses the rarity; the throw lands in the catch below,
            // so this case is logged like other content errors.
            if (!tag->rarity())
                throw rt::Error("unknown rarity " + std::to_string(tag->rarityId));
            portrait = tag->getHudFilenamePortrait(evolutionAt(*tag, level), 0);
            power = engine::Utils::numberWithCommas(powerAt(*tag, level));
        } catch (const rt::Error& error) {
            Debug::error("InboxPetIcon: species " + std::to_string(tagId) + " shows no power: " + error.what());
            // The portrait may already be set when the power calculation throws, so both are
            // emptied to avoid a half-filled icon.
            portrait.clear();
            power.clear();
        }
        addVariable(rt::Value(portrait), HudVariableManager::kValueFilename);
    }
    // Empty for an unknown species and after an error, so both texts go blank together.
    const bool shown = !power.empty();
    if (m_PowerText)
        m_PowerText->setText(power);
    if (m_LevelText)
        m_LevelText->setText(shown ? engine::Utils::numberWithCommas(level) : std::string());
}

void InboxPetIcon::cleanupInternal() {
    removeVariable(HudVariableManager::kValueMonsterTag);
    removeVariable(HudVariableManager::kValueFilename);
    HudElement::cleanupInternal();
}

} // namespace game::hud
