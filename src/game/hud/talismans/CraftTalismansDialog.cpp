/*
 * Runs the crafting screen around one recipe, the one centred in the list, which is looked up
 * afresh whenever it is needed. A new centre resets the slots and binds an empty list of chosen
 * talismans; closing a slot's picker rebuilds that list from the slots. The bound list is the
 * state shared by the label check, the craft click and the confirmation, so it has to be bound
 * before checkValidCraft runs. Listeners and click functions set up in initVariablesInternal are
 * undone in cleanupInternal.
 */
#include "game/hud/talismans/CraftTalismansDialog.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/records/TalismanDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/talismans/RecipeScrollCollection.h"
#include "game/hud/talismans/SelectTalismanCollection.h"
#include "game/hud/talismans/TalismanPickerBackdrop.h"
#include "game/hud/talismans/TalismanSelectButton.h"
#include "game/player/Player.h"
#include "gpu2d/events/Event.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;

constexpr const char* kRecipeList = "selectorLeft";
constexpr const char* kRecipeImage = "talisman";
constexpr const char* kCraftButton = "craftButton";
constexpr const char* kCraftLabel = "txt";
constexpr const char* kMaterialsBg = "materialsBg";
constexpr const char* kFilterSymbol = "FilterTalismanReverseMC";
constexpr const char* kInfoSymbol = "InfoDialogButtonMC";
// The part after "info$" is the name of a reader registered with the class below, so a renamed
// reader has to be renamed here too.
constexpr std::array<const char*, 4> kInfoTexts = {"info$getRecipeSkillName", "info$getRecipeSkillDescription",
                                                   "info$recipeDustCost", "info$timeToCraft"};

// The pointers are borrowed from the recipe's own cost list, so they may be used only while the
// recipe and that list are alive. Entries that are no CostVO are left out; a recipe without a list
// gives an empty result.
std::vector<engine::vo::CostVO*> forgeCosts(const engine::TalismanRecipeTag& recipe) {
    std::vector<engine::vo::CostVO*> costs;
    if (!recipe.m_Costs)
        return costs;
    for (const rt::Value& item : recipe.m_Costs->items()) {
        if (auto* cost = item.as<engine::vo::CostVO>().get())
            costs.push_back(cost);
    }
    return costs;
}

// Takes either a typed vector or a plain array; null or another type gives an empty result. A
// caller that has to tell "nothing bound" from "nothing chosen" must therefore test the value for
// null first. Items that are no talisman are dropped and the later ones move up.
std::vector<std::shared_ptr<tracked::TalismanDataVO>> forgeTalismans(const rt::Value& list) {
    std::vector<std::shared_ptr<tracked::TalismanDataVO>> talismans;
    std::vector<rt::Value> items;
    if (const auto vector = list.as<rt::VectorObject>())
        items = vector->items();
    else if (const auto array = list.as<rt::Array>())
        items = array->items();
    for (const rt::Value& item : items) {
        if (auto talisman = item.as<tracked::TalismanDataVO>())
            talismans.push_back(std::move(talisman));
    }
    return talismans;
}

// The integer part of a dust value, held inside the int range.
int32_t forgeDust(double value) {
    // NaN and minus infinity become 0, plus infinity the largest int.
    if (!std::isfinite(value))
        return value > 0 ? std::numeric_limits<int32_t>::max() : 0;
    const double whole = std::trunc(value);
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. 12.9 gives 12, and 3000000000 gives 2147483647.
    return static_cast<int32_t>(std::clamp(whole, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

} // namespace

RT_DEFINE_CLASS(CraftTalismansDialog, "com.vexmoor.game.hud.talismans", Dialog,
                [](rt::ClassBuilder<CraftTalismansDialog>& c) {
                    // These names are what the "info$..." texts look up on the dialog, which binds
                    // itself as "info" during set-up.
                    c.reader("getRecipeName", &CraftTalismansDialog::getRecipeName)
                        .reader("getRecipeSkillName", &CraftTalismansDialog::getRecipeSkillName)
                        .reader("getRecipeSkillDescription", &CraftTalismansDialog::getRecipeSkillDescription)
                        .reader("recipeDustCost", &CraftTalismansDialog::recipeDustCost)
                        .reader("timeToCraft", &CraftTalismansDialog::timeToCraft);
                })

CraftTalismansDialog::CraftTalismansDialog()
    : Dialog(createArt("TalismanDialogMC"), nullptr),
      m_EmptyTalismans(rt::VectorObject::create(tracked::TalismanDataVO::kAlias)) {}

CraftTalismansDialog::~CraftTalismansDialog() = default;

std::string CraftTalismansDialog::slotName(int index) {
    return "requirement" + std::to_string(index);
}

// ---- the texts ------------------------------------------------------------------------------

CraftTalismansDialog::RecipePtr CraftTalismansDialog::centredRecipe() const {
    // Null when the art has no recipe list or nothing usable is centred. The texts, the slots and
    // the craft all start from this call, so each of them has to handle null.
    return m_RecipeCollection ? talismanPickerCentre(*m_RecipeCollection).as<engine::TalismanRecipeTag>() : nullptr;
}

std::string CraftTalismansDialog::getRecipeName() const {
    const auto recipe = centredRecipe();
    return recipe ? recipe->recipeName() : "";
}

std::string CraftTalismansDialog::getRecipeSkillName() const {
    const auto recipe = centredRecipe();
    // Two lookups can fail here, the recipe and its skill; either one leads to an empty text.
    const auto skill = recipe ? managers::MonsterManager::getSkill(recipe->m_SkillId) : nullptr;
    return skill ? skill->name() : "";
}

std::string CraftTalismansDialog::getRecipeSkillDescription() const {
    const auto recipe = centredRecipe();
    const auto skill = recipe ? managers::MonsterManager::getSkill(recipe->m_SkillId) : nullptr;
    return skill ? skill->description() : "";
}

std::string CraftTalismansDialog::recipeDustCost() const {
    const auto recipe = centredRecipe();
    if (!recipe)
        return "";
    // A recipe without costs is free.
    const auto costs = forgeCosts(*recipe);
    // Shows the value of the first usable cost entry without looking at its type or rarity.
    return engine::Utils::numberWithCommas(costs.empty() ? 0 : costs.front()->value());
}

std::string CraftTalismansDialog::timeToCraft() const {
    const auto recipe = centredRecipe();
    // A recipe with no construction time shows an empty text rather than a zero duration.
    if (!recipe || !recipe->m_ConstructionTime)
        return "";
    return managers::TimeManager::secsToString(recipe->getConstructionTimeInSeconds(), 2, 0);
}

// ---- set-up ---------------------------------------------------------------------------------

void CraftTalismansDialog::initVariablesInternal() {
    // The result is optional: without a value the list is bound as null, while a player who owns
    // no recipes gets an empty vector.
    m_AllRecipes = managers::TalismanManager::getOwnedRecipes();
    rt::Value recipes = rt::Value::null();
    if (m_AllRecipes) {
        auto list = rt::VectorObject::create(engine::TalismanRecipeTag::kAlias);
        for (const auto& recipe : *m_AllRecipes)
            list->push(rt::Value(recipe));
        recipes = rt::Value(list);
    }
    addVariable(recipes, HudVariableManager::kValueCenterSelectList, kRecipeList);

    m_RecipeCollection = std::dynamic_pointer_cast<RecipeScrollCollection>(getChildElementByName(kRecipeList));
    if (m_RecipeCollection) {
        m_RecipeCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
        m_RecipeCollection->setCenterPointPercentage(0.23);
    }
    // A slot the art lacks, or one of another type, stays null in the array, which is why the
    // loops over m_Requirements test each entry.
    for (int index = 0; index < kSlots; ++index)
        m_Requirements[index] = std::dynamic_pointer_cast<TalismanSelectButton>(getChildElementByName(slotName(index)));

    m_CraftButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kCraftButton));
    if (m_CraftButton) {
        m_CraftButton->surpressMouseEffect(true);
        // The click functions capture the bare this, so cleanupInternal has to remove them before
        // the dialog goes away.
        m_CraftButton->addClickFunction([this](rt::MouseEvent& event) { onCraftClick(event); });
    }
    m_FilterTalismanButton = findButton(kFilterSymbol);
    if (m_FilterTalismanButton)
        m_FilterTalismanButton->addClickFunction([this](rt::MouseEvent& event) { filterTalismans(event); });

    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);

    // The picker events are heard on the stage instead of on each slot, so one pair of handlers
    // serves all the slots, and onSelectTalismanStart learns from the event's data which button
    // was meant.
    if (Globals::nativeStage) {
        Globals::nativeStage->addEventListener(TalismanSelectButton::kStartingSelection,
                                               rt::bind(this, &CraftTalismansDialog::onSelectTalismanStart));
        Globals::nativeStage->addEventListener(TalismanSelectButton::kEndingSelection,
                                               rt::bind(this, &CraftTalismansDialog::onSelectTalismanEnd));
    }
    if (m_RecipeCollection)
        m_RecipeCollection->addEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                             rt::bind(this, &CraftTalismansDialog::updateRecipeInfo));
    // Tells cleanupInternal that the stage and recipe list listeners may be attached. It is set
    // even if one of those objects was missing, so the cleanup tests them again.
    m_Listening = true;

    // Binds the first talisman list, so that later checks find a list, possibly empty, instead of
    // null.
    updateSelectedTalismanList();

    m_InfoButton = findButton(kInfoSymbol);
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { onInfoClick(event); });

    if (const auto& player = Player::player())
        player->addEventListener(Player::kEventDustChange, rt::bind(this, &CraftTalismansDialog::updateDustValues));
    Dialog::initVariablesInternal();
}

// ---- the centred recipe ---------------------------------------------------------------------

void CraftTalismansDialog::refreshInfoTexts() {
    // Asks each info text to draw itself again, since their values change with the centred recipe
    // while the binding of "info" stays the same.
    for (const char* name : kInfoTexts) {
        if (const auto text = getChildElementByName(name))
            text->updateDisplay();
    }
}

// The result is either no value or a list with at least one entry, never an empty list. Costs with
// rarities 0, 2 and 3 give {2, 3}; a single cost with rarity 0 gives no value.
std::optional<std::vector<int32_t>> CraftTalismansDialog::requirementsOf(const RecipePtr& recipe) {
    if (!recipe)
        return std::nullopt;
    std::optional<std::vector<int32_t>> requirements;
    for (const auto* cost : forgeCosts(*recipe)) {
        if (cost->m_TalismanRarity > 0) {
            if (!requirements)
                requirements.emplace();
            requirements->push_back(cost->m_TalismanRarity);
        }
    }
    return requirements;
}

// Compares by position, not as a set: for {2, 3}, chosen rarities {2, 3} match, {3, 2} do not, and
// a lone {2} fails on the size. Without requirements any choice matches. A null talisman, or one
// whose recipe is not found, counts as a mismatch.
bool CraftTalismansDialog::choiceMatches(const std::optional<std::vector<int32_t>>& requirements,
                                         const std::vector<TalismanPtr>& chosen) {
    if (!requirements)
        return true;
    if (requirements->size() != chosen.size())
        return false;
    for (size_t index = 0; index < chosen.size(); ++index) {
        const auto recipe = chosen[index] ? chosen[index]->getRecipe() : nullptr;
        if (!recipe || recipe->m_Rarity != (*requirements)[index])
            return false;
    }
    return true;
}

// Runs when a new recipe is centred, and directly from updateListFromFilter when none is left; the
// event itself is not read. All slots are hidden first, and the needed ones are shown again after
// their rarity is bound and their old choice is cleared.
void CraftTalismansDialog::updateRecipeInfo(rt::Event&) {
    refreshInfoTexts();
    for (const auto& slot : m_Requirements) {
        if (slot)
            slot->getDisplay()->setVisible(false);
    }
    const auto recipe = centredRecipe();
    if (recipe)
        addVariable(rt::Value(recipe->m_Rarity), HudVariableManager::kValueTalismanRarity, kRecipeImage);
    else
        removeVariable(HudVariableManager::kValueTalismanRarity, kRecipeImage);
    // Counts all the material costs, even those beyond the slots, but binds a rarity only for the
    // first four. With five such costs it ends at 5, and the min below brings that back to the 4
    // slots there are.
    int shown = 0;
    if (recipe) {
        for (const auto* cost : forgeCosts(*recipe)) {
            if (cost->m_TalismanRarity <= 0)
                continue;
            if (shown < kSlots)
                addVariable(rt::Value(cost->m_TalismanRarity), HudVariableManager::kValueTalismanRarity,
                            slotName(shown));
            ++shown;
        }
    }
    // Every slot forgets its choice, the hidden ones too: a talisman the player
    // no longer sees must not stay chosen and be spent by the craft.
    for (int index = 0; index < kSlots; ++index) {
        const auto& slot = m_Requirements[index];
        if (!slot)
            continue;
        // The choice is cleared before the slot is shown and redrawn, so the redraw does not start
        // from the previous recipe's talisman.
        slot->clearChoice();
        if (index < std::min(shown, kSlots)) {
            slot->getDisplay()->setVisible(true);
            slot->updateDisplay();
        }
    }
    // One empty vector is reused for every recipe change, so nothing may be pushed into it;
    // updateSelectedTalismanList creates a new one for that reason. The binding has to precede
    // checkValidCraft, which reads the list back.
    addVariable(rt::Value(m_EmptyTalismans), HudVariableManager::kValueTalismanList);
    checkMaterialsBg();
    checkValidCraft();
    if (const auto image = getChildElementByName(kRecipeImage))
        image->updateDisplay();
}

// Art without this background is left alone. The taller height is used as soon as one cost asks
// for a talisman, the lower one for a recipe that needs none and when no recipe is centred.
void CraftTalismansDialog::checkMaterialsBg() {
    auto* container = getDisplayAsContainer();
    const auto background = container ? container->getChildByName(kMaterialsBg) : nullptr;
    if (!background)
        return;
    const auto requirements = requirementsOf(centredRecipe());
    background->setHeight(requirements ? kMaterialsBgFull : kMaterialsBgEmpty);
}

std::vector<CraftTalismansDialog::TalismanPtr> CraftTalismansDialog::chosenTalismans() const {
    return forgeTalismans(getValue(HudVariableManager::kValueTalismanList));
}

// Only a null list disables the button. In other cases just the label's format changes and the
// click still arrives, so onCraftClick tests the match again and can tell the player about a wrong
// choice.
void CraftTalismansDialog::checkValidCraft() {
    const rt::Value list = getValue(HudVariableManager::kValueTalismanList);
    if (!m_CraftButton)
        return;
    if (list.isNullish()) {
        m_CraftButton->disable();
        return;
    }
    const auto recipe = centredRecipe();
    int32_t dust = 0;
    if (recipe) {
        for (const auto* cost : forgeCosts(*recipe)) {
            // Material entries are passed over by their rarity. If several entries qualify, the
            // last one sets the amount.
            if (cost->m_TalismanRarity < 1 && cost->m_Type == engine::vo::CostVO::kCostTypeDust)
                dust = forgeDust(cost->value());
        }
    }
    const bool matches = choiceMatches(requirementsOf(recipe), forgeTalismans(list));
    const auto& player = Player::player();
    // A cost of 0 is never short, even without a player; any other cost is short when there is no
    // player. With a cost of 500, 499 dust is too little and 500 is enough.
    const bool shortOfDust = dust != 0 && (!player || player->getDust() < dust);
    m_CraftLabelValid = matches && !shortOfDust;
    if (auto label = std::dynamic_pointer_cast<HudText>(m_CraftButton->getChildElementByName(kCraftLabel))) {
        label->setValidFormat(m_CraftLabelValid);
        label->updateDisplay();
    }
}

// The dust balance affects the label's format, so the check is repeated whenever the player's dust
// changes.
void CraftTalismansDialog::updateDustValues(gpu2d::events::Event&) {
    checkValidCraft();
    if (const auto text = getChildElementByName("info$recipeDustCost"))
        text->updateDisplay();
}

// ---- the slots' pickers ---------------------------------------------------------------------

void CraftTalismansDialog::onSelectTalismanStart(rt::Event& event) {
    // The recipe list stays disabled until onSelectTalismanEnd enables it again.
    if (m_RecipeCollection)
        m_RecipeCollection->disable();
    const auto* hudEvent = dynamic_cast<HudEvent*>(&event);
    const auto button = hudEvent ? engine::Utils::getObjectVal(hudEvent->m_Data, "button", rt::Value::null())
                                       .as<TalismanSelectButton>()
                                 : nullptr;
    // Without a button in the event's data there is no picker to frame, and the current target is
    // left as it was.
    if (!button)
        return;
    // A set target also marks a picker as open: onAndroidBackButton looks at it to decide what the
    // key closes.
    m_TargetButton = button;
    // The end handler goes along with the backdrop, so a press on the dimmed area ends the
    // selection through the same path as a confirmed choice.
    showTalismanPickerBackdrop(*this, m_ButtonBackdrop, *button->getDisplay(),
                               rt::bind(this, &CraftTalismansDialog::onSelectTalismanEnd));
}

// Reached from the stage's ending event, from a press on the backdrop and from the back key. The
// event's type is what tells them apart, so a new caller must choose its type with care.
void CraftTalismansDialog::onSelectTalismanEnd(rt::Event& event) {
    if (m_RecipeCollection) {
        m_RecipeCollection->enable();
        m_RecipeCollection->updateSelectedElement();
    }
    hideTalismanPickerBackdrop(*this, m_ButtonBackdrop, rt::bind(this, &CraftTalismansDialog::onSelectTalismanEnd));
    if (m_TargetButton) {
        m_TargetButton->stopTalismanSelection();
        // A tap outside gives up the choice; a confirmed choice and the back key keep it.
        if (event.type() == rt::MouseEvent::kMouseDown)
            m_TargetButton->resetButton();
    }
    // The order matters from here: the slot has settled its choice above, the list is then rebuilt
    // from the slots, and only after that is the new list checked.
    m_TargetButton = nullptr;
    updateSelectedTalismanList();
    checkValidCraft();
}

// Builds a new vector each time. Empty slots add nothing, so the list closes up: with slots 0 and
// 2 filled it holds two talismans, and a recipe asking for three then fails on the size.
void CraftTalismansDialog::updateSelectedTalismanList() {
    auto chosen = rt::VectorObject::create(tracked::TalismanDataVO::kAlias);
    for (const auto& slot : m_Requirements) {
        if (!slot)
            continue;
        if (auto talisman = slot->getValue(HudVariableManager::kValueCenterSelectItem).as<tracked::TalismanDataVO>())
            chosen->push(rt::Value(talisman));
    }
    addVariable(rt::Value(chosen), HudVariableManager::kValueTalismanList);
}

// With a picker open the key closes only the picker; otherwise the base dialog handles it.
void CraftTalismansDialog::onAndroidBackButton() {
    if (!m_TargetButton) {
        Dialog::onAndroidBackButton();
        return;
    }
    // A mouse-up event stands in for the key, because only a mouse-down makes onSelectTalismanEnd
    // reset the slot.
    rt::MouseEvent event(rt::MouseEvent::kMouseUp, true);
    onSelectTalismanEnd(event);
}

// ---- crafting -------------------------------------------------------------------------------

void CraftTalismansDialog::onCraftClick(rt::MouseEvent&) {
    // Reads the same bound list that checkValidCraft judged. A null list or a wrong choice brings
    // up the failure message, while a missing recipe ends the click silently.
    const rt::Value list = getValue(HudVariableManager::kValueTalismanList);
    const auto fail = [] {
        HudCreationManager::infoDialog(LocalizationManager::msg("talisman_craft_fail_title"),
                                       LocalizationManager::msg("talisman_craft_fail_info"));
    };
    if (list.isNullish()) {
        fail();
        return;
    }
    const auto recipe = centredRecipe();
    if (!recipe)
        return;
    if (!choiceMatches(requirementsOf(recipe), forgeTalismans(list))) {
        fail();
        return;
    }
    // The first id in the rarity order counts as the common one and picks its own title. An empty
    // order is tested first, since front() on an empty container is undefined, and leads to the
    // general title.
    const auto order = managers::MonsterRarityManager::getAllIdsInOrder();
    const bool common = !order.empty() && recipe->m_Rarity == order.front();
    auto options = rt::Object::create();
    options->set("title", LocalizationManager::msg(common ? "talisman_craft_common_title" : "talisman_craft_confirm_title"));
    options->set("info", LocalizationManager::msg("talisman_craft_confirm_info"));
    options->set("talismans", list);
    options->set("fromDialog", rt::Value(shared_from_this()));
    options->set("recipe", rt::Value(recipe));
    options->set("sound", m_CraftButton ? m_CraftButton->getButtonSoundId() : -1);
    // The callback captures nothing and works only from its arguments: talismans, recipe, dialog
    // and answer, in that order. It therefore does not depend on a bare pointer to this dialog
    // when the answer comes.
    HudCreationManager::confirmationDialogSetTalisman(
        [](const std::vector<rt::Value>& arguments) {
            // A position beyond the arguments reads as null instead of running past the vector.
            const auto at = [&arguments](size_t position) {
                return position < arguments.size() ? arguments[position] : rt::Value::null();
            };
            // EconomyDialog is a second base beside Dialog, so the element is first taken as a
            // HudElement and then cast across; the result is null if the element does not
            // implement it.
            BM::craftRecipeConfirmation(forgeTalismans(at(0)), at(1).as<engine::TalismanRecipeTag>(),
                                        std::dynamic_pointer_cast<managers::EconomyDialog>(at(2).as<HudElement>()),
                                        at(3).toInt32());
        },
        rt::Value(options));
}

// ---- the filter and the tutorial ------------------------------------------------------------

void CraftTalismansDialog::filterTalismans(rt::MouseEvent&) {
    // The filter dialog's callback may come after this dialog is gone. The weak pointer neither
    // keeps it alive nor dangles: once it has expired, the answer is dropped.
    const std::weak_ptr<HudElement> weak = std::static_pointer_cast<HudElement>(shared_from_this());
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elements, uint32_t rarity) {
            if (const auto self = std::dynamic_pointer_cast<CraftTalismansDialog>(weak.lock()))
                self->updateListFromFilter(elements, rarity);
        },
        0, m_RarityFilter, false);
}

// The element filter is ignored, as recipes are filtered by rarity alone. The rarity is remembered
// even without a recipe list, and is passed in when the filter dialog is next opened.
void CraftTalismansDialog::updateListFromFilter(uint32_t, uint32_t rarity) {
    m_RarityFilter = rarity;
    if (!m_RecipeCollection)
        return;
    m_RecipeCollection->setFilters(rarity);
    m_RecipeCollection->resetList();
    // A filter that leaves no recipe centres none and says so to nobody: the texts and slots follow here.
    if (!centredRecipe()) {
        // The event is made up only to satisfy the handler's signature and is not dispatched, so
        // no other listener hears it.
        rt::Event none(ScrollCollectionCenterSelect::kEventNewCenterSelected);
        updateRecipeInfo(none);
    }
}

void CraftTalismansDialog::onInfoClick(rt::MouseEvent&) {
    HudCreationManager::tutorialDialog(HudServices::get().getTutorialDialog(kForgeTutorial));
}

// ---- the end --------------------------------------------------------------------------------

void CraftTalismansDialog::close() {
    Dialog::close();
}

// Undoes the set-up. Each listener is removed with the same event, object and method it was added
// with, so a change to a registration has to be repeated here.
void CraftTalismansDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectList, kRecipeList);
    removeVariable(HudVariableManager::kValueInfo);
    removeVariable(HudVariableManager::kValueTalismanRarity, kRecipeImage);
    if (const auto& player = Player::player())
        player->removeEventListener(Player::kEventDustChange, rt::bind(this, &CraftTalismansDialog::updateDustValues));
    for (int index = 0; index < kSlots; ++index)
        removeVariable(HudVariableManager::kValueTalismanRarity, slotName(index));
    // The flag keeps a second cleanup, or one without a set-up before it, from removing these
    // listeners again.
    if (m_Listening) {
        if (m_RecipeCollection)
            m_RecipeCollection->removeEventListener(ScrollCollectionCenterSelect::kEventNewCenterSelected,
                                                    rt::bind(this, &CraftTalismansDialog::updateRecipeInfo));
        if (Globals::nativeStage) {
            Globals::nativeStage->removeEventListener(TalismanSelectButton::kStartingSelection,
                                                      rt::bind(this, &CraftTalismansDialog::onSelectTalismanStart));
            Globals::nativeStage->removeEventListener(TalismanSelectButton::kEndingSelection,
                                                      rt::bind(this, &CraftTalismansDialog::onSelectTalismanEnd));
        }
        m_Listening = false;
    }
    // The dialog can end while a picker is still open, in which case onSelectTalismanEnd has not
    // run and the backdrop may still refer to this dialog.
    if (m_ButtonBackdrop)
        m_ButtonBackdrop->removeEventListener(rt::MouseEvent::kMouseDown,
                                              rt::bind(this, &CraftTalismansDialog::onSelectTalismanEnd));
    removeVariable(HudVariableManager::kValueTalismanList);
    // Each button may be null if the art lacked it, and only a click function that is still set is
    // removed.
    for (const auto& button : {m_CraftButton, m_FilterTalismanButton, m_InfoButton}) {
        if (button && button->getClickFunction())
            button->removeClickFunction();
    }
    m_TargetButton = nullptr;
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
