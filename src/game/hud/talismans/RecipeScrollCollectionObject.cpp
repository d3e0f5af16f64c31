/*
 * Presents one recipe of the list and answers for its name, rarity and skill. Initialisation takes
 * the recipe from the entry's bound item and binds the entry itself as the info variable, through
 * which the registered readers are reached. The getters look the texts up at each call and keep no
 * copies. Selection changes only the disabled flag and the background's frame.
 */
#include "game/hud/talismans/RecipeScrollCollectionObject.h"

#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "game/hud/HudVariableManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(RecipeScrollCollectionObject, "com.vexmoor.game.hud.talismans", HudElement,
                [](rt::ClassBuilder<RecipeScrollCollectionObject>& c) {
                    // Bindings such as "info$getTalismanName" use these strings, so they must stay
                    // the same even if the C++ methods are renamed.
                    c.reader("getTalismanSkill", &RecipeScrollCollectionObject::getTalismanSkill);
                    c.reader("getTalismanRarity", &RecipeScrollCollectionObject::getTalismanRarity);
                    c.reader("getTalismanName", &RecipeScrollCollectionObject::getTalismanName);
                })

RecipeScrollCollectionObject::RecipeScrollCollectionObject(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

RecipeScrollCollectionObject::~RecipeScrollCollectionObject() = default;

void RecipeScrollCollectionObject::disable() {
    m_Disabled = true;
}

void RecipeScrollCollectionObject::enable() {
    m_Disabled = false;
}

// The flag follows the selection: the chosen entry is enabled and deselected() disables it again.
// A new entry counts as enabled until its first deselected().
void RecipeScrollCollectionObject::selected() {
    enable();
    showSelectionBackground("selected");
}

void RecipeScrollCollectionObject::deselected() {
    disable();
    showSelectionBackground("deselected");
}

void RecipeScrollCollectionObject::showSelectionBackground(const char* label) {
    auto* container = getDisplayAsContainer();
    auto* clip = container ? dynamic_cast<rt::MovieClip*>(container->getChildByName("selectionBackground").get())
                           : nullptr;
    // Null covers three cases: no container, no such child, or a child that is not a MovieClip.
    if (!clip)
        return;
    // A clip without the wanted label stays on its current frame.
    const auto labels = clip->currentLabels();
    if (std::any_of(labels.begin(), labels.end(), [&](const rt::FrameLabel& each) { return each.name == label; }))
        clip->gotoAndStop(label);
}

std::string RecipeScrollCollectionObject::getTalismanSkill() const {
    if (!m_TargetRecipe)
        return {};
    const auto skill = managers::MonsterManager::getSkill(m_TargetRecipe->m_SkillId);
    return skill ? skill->name() : std::string();
}

std::string RecipeScrollCollectionObject::getTalismanRarity() const {
    if (!m_TargetRecipe)
        return {};
    const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(m_TargetRecipe->m_Rarity));
    return rarity ? rarity->m_Name : std::string();
}

std::string RecipeScrollCollectionObject::getTalismanName() const {
    return m_TargetRecipe ? m_TargetRecipe->recipeName() : std::string();
}

void RecipeScrollCollectionObject::cleanupInternal() {
    removeVariable(HudVariableManager::kValueInfo);
    HudElement::cleanupInternal();
}

void RecipeScrollCollectionObject::initVariablesInternal() {
    m_TargetRecipe = getValue(HudVariableManager::kValueCenterSelectItem).as<engine::TalismanRecipeTag>();
    // shared_from_this() needs an owning shared_ptr, so this cannot move into the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    auto* container = getDisplayAsContainer();
    const auto marker = container ? container->getChildByName("newObject") : nullptr;
    // An unseen recipe leaves the marker as the art has it; a missing recipe or another status
    // hides it. The recipe is reported as seen even when the art has no marker, because only the
    // other branch looks at it.
    if (m_TargetRecipe && m_TargetRecipe->m_ProgressStatus == managers::TalismanManager::kStatusOwnedButNotSeen) {
        managers::TalismanManager::setSeenRecipe(m_TargetRecipe->id);
    } else if (marker) {
        marker->setVisible(false);
    }
    // Runs last, so the base finds the info variable and the marker already settled.
    HudElement::initVariablesInternal();
}

} // namespace game::hud
