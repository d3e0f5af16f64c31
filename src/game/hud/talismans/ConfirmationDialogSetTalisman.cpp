/*
 * Asks for confirmation before talismans are used with a recipe and hands the answer back together
 * with what it was opened with. The constructor reads the talismans, the recipe and the calling
 * dialog from the options; initVariablesInternal then binds the talismans to numbered children of
 * the art. The closing callback gets the original values, not the unpacked list.
 */
#include "game/hud/talismans/ConfirmationDialogSetTalisman.h"

#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(ConfirmationDialogSetTalisman, "com.vexmoor.game.hud.talismans", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogSetTalisman>& c) {
                    // Makes the cost readable by name at run time, in addition to direct calls.
                    c.reader("talismanDustCost", &ConfirmationDialogSetTalisman::talismanDustCost);
                })

ConfirmationDialogSetTalisman::ConfirmationDialogSetTalisman(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogUseTalismanMC"), nullptr, std::move(callback), options) {
    takeTexts(options);
    // Kept in its original form for the callback; the typed list built below serves the display.
    m_TalismansValue = engine::Utils::getObjectVal(options, "talismans", rt::Value::null());
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_RecipeHold = engine::Utils::getObjectVal(options, "recipe", rt::Value::null());
    std::vector<rt::Value> items;
    if (const auto vector = m_TalismansValue.as<rt::VectorObject>())
        items = vector->items();
    else if (const auto array = m_TalismansValue.as<rt::Array>())
        items = array->items();
    // An entry of another type stays in the list as null, so the positions still match the
    // numbered children.
    for (const rt::Value& item : items)
        m_TargetTalismans.push_back(item.as<tracked::TalismanDataVO>());
}

std::string ConfirmationDialogSetTalisman::talismanChild(size_t index) {
    return "talisman" + std::to_string(index);
}

// Shows the first cost alone: a recipe costing 50 and then 20 gives "50". Without a recipe, costs
// or a readable first entry the text is empty.
std::string ConfirmationDialogSetTalisman::talismanDustCost() const {
    const auto recipe = m_RecipeHold.as<engine::TalismanRecipeTag>();
    if (!recipe || !recipe->m_Costs || recipe->m_Costs->items().empty())
        return "";
    const auto first = recipe->m_Costs->items().front().as<engine::vo::CostVO>();
    return first ? rt::num::toString(first->value()) : "";
}

void ConfirmationDialogSetTalisman::initVariablesInternal() {
    // With two talismans this binds talisman0 and talisman1. An empty slot is bound to null rather
    // than skipped.
    for (size_t index = 0; index < m_TargetTalismans.size(); ++index) {
        const auto& talisman = m_TargetTalismans[index];
        addVariable(talisman ? rt::Value(talisman) : rt::Value::null(), HudVariableManager::kValueTalisman,
                    talismanChild(index));
    }
    ConfirmationDialog::initVariablesInternal();
}

// Answers at most once per callback set. The receiver relies on the argument order: talismans,
// recipe, calling dialog, result.
void ConfirmationDialogSetTalisman::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // Taken out first: a callback that closes this dialog again reaches nothing.
    Callback callback = std::move(m_CallbackFunction);
    // Moving from the member does not promise to leave it empty, and the check at the top depends
    // on that, so it is cleared explicitly.
    m_CallbackFunction = nullptr;
    callback({m_TalismansValue, m_RecipeHold, m_CallBackDialog, rt::Value(m_ReturnValue)});
}

// Builds the same names as initVariablesInternal, so m_TargetTalismans must keep its length
// between the two.
void ConfirmationDialogSetTalisman::cleanupInternal() {
    for (size_t index = 0; index < m_TargetTalismans.size(); ++index)
        removeVariable(HudVariableManager::kValueTalisman, talismanChild(index));
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
