/*
 * Offers the starter kinds as a row of icons and creates a pet of the chosen kind on confirm. The
 * constructor measures and removes the art's placeholder icons, loads the kinds and picks one at
 * random; initButtons later builds a real icon for each kind from those measurements. An icon
 * click reaches selectNewStartingPet, which moves the selection and refreshes the display.
 * m_StoredAnswer is the shared state: the toggles follow it, the "info" readers derive their text
 * and pictures from it, and the confirm creates it.
 */
#include "game/hud/pets/SelectFirstPetDialog.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/creatures/vo/MonsterEvoVO.h"
#include "engine/events/ButtonMouseEvent.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/hud/pets/SelectFirstPetButton.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/StatsManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kSelectFirstPetLog = "SelectFirstPetDialog";
constexpr const char* kIconSymbol = "SelectFirstPetIconMC";

// Recognises icons by their art symbol, so the same test finds the placeholders in the constructor
// and the created icons in cleanup.
bool selectFirstPetIsIcon(const rt::DisplayObject& display) {
    return display.qualifiedClassName() == kIconSymbol;
}

// The starter kinds the catalogue knows, in their order; a missing one is left out (logged).
std::vector<SelectFirstPetDialog::TagPtr> selectFirstPetKinds() {
    std::vector<SelectFirstPetDialog::TagPtr> kinds;
    for (int32_t id : engine::MonsterTag::STARTER_PET_IDS) {
        // Skipping unknown ids keeps null out of the list, so later code can use each entry
        // without a test.
        if (auto tag = managers::MonsterManager::getTagByID(id))
            kinds.push_back(std::move(tag));
        else
            rt::Log::error(kSelectFirstPetLog, "starter kind " + std::to_string(id) + " is not in the catalogue; it is left out");
    }
    return kinds;
}

} // namespace

RT_DEFINE_CLASS(SelectFirstPetDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<SelectFirstPetDialog>& c) {
                    c.reader("selectedPet", &SelectFirstPetDialog::selectedPet)
                        .reader("selectedPetEvoOne", &SelectFirstPetDialog::selectedPetEvoOne)
                        .reader("selectedPetEvoTwo", &SelectFirstPetDialog::selectedPetEvoTwo)
                        .reader("selectedPetName", &SelectFirstPetDialog::selectedPetName)
                        .reader("selectedPetNameEvoOne", &SelectFirstPetDialog::selectedPetNameEvoOne)
                        .reader("selectedPetDescription", &SelectFirstPetDialog::selectedPetDescription);
                })

const std::vector<double>& SelectFirstPetDialog::s_DarkenMatrix() {
    // Four rows of five numbers give red, green, blue and alpha; only the alpha row has a factor.
    // A pixel of 200, 100, 50 with alpha 255 becomes 0, 0, 0 with alpha 255.
    static const std::vector<double> matrix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    return matrix;
}

const std::shared_ptr<rt::ColorMatrixFilter>& SelectFirstPetDialog::s_DarkenFilter() {
    // Built on the first call and then shared by every caller, so a change to this object would
    // reach each picture that uses it.
    static const auto filter = std::make_shared<rt::ColorMatrixFilter>(s_DarkenMatrix());
    return filter;
}

const std::vector<double>& SelectFirstPetDialog::s_DesaturateMatrixTwo() {
    // The fifth number in a row is added to the channel: 200 becomes 90, and a channel of 110 or
    // less ends at or below zero.
    static const std::vector<double> matrix{1, 0, 0, 0, -110, 0, 1, 0, 0, -110, 0, 0, 1, 0, -110, 0, 0, 0, 1, 0};
    return matrix;
}

const std::shared_ptr<rt::ColorMatrixFilter>& SelectFirstPetDialog::s_DesaturateFilterTwo() {
    static const auto filter = std::make_shared<rt::ColorMatrixFilter>(s_DesaturateMatrixTwo());
    return filter;
}

// NaN marks a measurement as not taken. It has to be tested with isnan, because NaN compares
// unequal even to itself.
SelectFirstPetDialog::SelectFirstPetDialog()
    : Dialog(createArt("SelectFirstPetDialogMC"), nullptr), m_OffsetX(rt::num::kNaN), m_OffsetY(rt::num::kNaN),
      m_SpacingX(rt::num::kNaN) {
    // The placeholders leave before the art is walked into elements.
    initPositions();
    m_Kinds = selectFirstPetKinds();
    // With six kinds the index runs from 0 to 5. An empty list is skipped, as its upper bound
    // would be -1, and m_StoredAnswer then stays null, which the readers and the confirm handle.
    if (!m_Kinds.empty())
        m_StoredAnswer = m_Kinds[static_cast<size_t>(
            engine::MathUtils::randInRangeInt(0, static_cast<int32_t>(m_Kinds.size()) - 1))];
}

SelectFirstPetDialog::~SelectFirstPetDialog() = default;

void SelectFirstPetDialog::initPositions() {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    // The index advances only past children that stay. Removing a child moves the next one into
    // the same index, so stepping on would miss it.
    for (int32_t index = 0; index < container->numChildren();) {
        const auto child = container->getChildAt(index);
        if (!child || !selectFirstPetIsIcon(*child)) {
            ++index;
            continue;
        }
        // The first placeholder gives the start of the row.
        if (std::isnan(m_OffsetX) || m_OffsetX == 0) {
            m_OffsetX = child->x();
            m_OffsetY = child->y();
        } else {
            // The gap is what remains between two icons after the width: a first icon at 40 and a
            // second at 160 with width 100 give 160 - 40 - 100 = 20.
            m_SpacingX = child->x() - m_OffsetX - child->width();
        }
        container->removeChildAt(index);
    }
}

void SelectFirstPetDialog::setDialogFlags() {
    m_DialogFlag = kDialogFlagHaveBlackBackground | kDialogFlagTheLoneliestDialog;
}

void SelectFirstPetDialog::createBackdrop() {
    // Only the confirm leads out: the backdrop closes nothing.
    m_HasBackdropClose = false;
    Dialog::createBackdrop();
}

// An element the art does not have is passed over, so the art may leave out either evolution
// picture.
void SelectFirstPetDialog::setFiltersOf(const char* name, const std::shared_ptr<rt::ColorMatrixFilter>& filter) {
    if (const auto element = getChildElementByName(name))
        element->getDisplay()->setFilters({filter});
}

void SelectFirstPetDialog::initVariablesInternal() {
    // Binds the dialog as "info", which lets the art read the selected kind through the readers
    // registered above. The icons and filters are also set up before the base's step runs.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    initButtons();
    setFiltersOf("info$selectedPetEvoOne", s_DesaturateFilterTwo());
    setFiltersOf("info$selectedPetEvoTwo", s_DarkenFilter());
    Dialog::initVariablesInternal();
}

void SelectFirstPetDialog::initButtons() {
    m_SelectThisPetButton = findButton("ConfirmButtonMC");
    if (m_SelectThisPetButton)
        m_SelectThisPetButton->addClickFunction([this](rt::MouseEvent& event) { onSelectClick(event); });
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    // Without placeholders the row starts at the art's corner.
    const double offsetX = std::isnan(m_OffsetX) ? 0 : m_OffsetX;
    const double offsetY = std::isnan(m_OffsetY) ? 0 : m_OffsetY;
    // A single placeholder gives a position but no gap, so the icons then stand edge to edge.
    const double spacingX = std::isnan(m_SpacingX) ? 0 : m_SpacingX;
    int32_t placed = 0;
    for (const auto& tag : m_Kinds) {
        std::shared_ptr<rt::DisplayObject> icon = art::ArtLibrary::create(kIconSymbol);
        if (!icon) {
            rt::Log::error(kSelectFirstPetLog, "the art has no SelectFirstPetIconMC; no icons");
            return;
        }
        // With an offset of 40, a gap of 20 and a width of 100, the icons land at 40, 160 and 280.
        icon->setX(offsetX + placed * (spacingX + icon->width()));
        icon->setY(offsetY);
        ++placed;
        // The kind is registered under the icon's name before checkDisplay builds the element for
        // it. selectNewStartingPet reads it back from the button, and cleanupInternal removes it
        // by the same name.
        addVariable(rt::Value(std::static_pointer_cast<rt::Object>(tag)), HudVariableManager::kValueMonsterTag,
                    icon->name());
        container->addChild(icon);
        HudManager::checkDisplay(icon, this, true);
        // The new element is expected as the last child and is accepted only if it shows this very
        // icon and is a toggle. Otherwise the icon gets no listener, and the loop goes on.
        auto button = m_Children.empty() || m_Children.back()->getDisplay() != icon
                          ? nullptr
                          : std::dynamic_pointer_cast<ToggleOnOffButton>(m_Children.back());
        if (!button)
            continue;
        // Comparing pointers is enough, because m_StoredAnswer was copied from this same list.
        if (tag == m_StoredAnswer) {
            m_SelectedPetButton = button;
            button->toggleTo(true);
        } else {
            button->toggleTo(false);
        }
        button->addEventListener(SelectFirstPetButton::kEventOnSelectThisStartPet,
                                 rt::bind(this, &SelectFirstPetDialog::selectNewStartingPet));
    }
}

void SelectFirstPetDialog::selectNewStartingPet(rt::Event& event) {
    auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    // An event of another type, or one without a toggle button as its target, leaves the selection
    // as it was.
    const auto button = click ? click->targetButtonAs<ToggleOnOffButton>() : nullptr;
    if (!button)
        return;
    const auto tag = button->getValue(HudVariableManager::kValueMonsterTag).as<engine::MonsterTag>();
    if (!tag)
        return;
    m_StoredAnswer = tag;
    // The old button goes off before the new one goes on. In the other order, a click on the
    // already selected icon would leave it switched off.
    if (m_SelectedPetButton)
        m_SelectedPetButton->toggleTo(false);
    m_SelectedPetButton = button;
    m_SelectedPetButton->toggleTo(true);
    // Runs last, so that the "info" readers already see the new kind.
    updateDisplay();
}

void SelectFirstPetDialog::onSelectClick(rt::MouseEvent&) {
    const auto& player = Player::player();
    // Without a player or a kind the dialog stays open and nothing is created.
    if (!player || !m_StoredAnswer) {
        rt::Log::error(kSelectFirstPetLog, "no player or no starter kind to make");
        return;
    }
    // Copied here because the id is needed both for the new pet and, after close, for the
    // statistics event.
    const int32_t id = m_StoredAnswer->id;
    const auto pet = player->newPetById(id, engine::MonsterTag::kStartPetLevel, rt::Value::null(), "",
                                        rt::Value::null());
    managers::BuildingManager::findHomesForWaywardPets();
    // The party slot refers to the pet by its index, so it can be filled only once the pet exists.
    if (pet)
        player->setPartySlot(kConfirmPartySlot, pet->getIndex(), kStarterParty);
    close();
    managers::TutorialManager::setTutorialDialogViewed(managers::TutorialManager::kDialogIntro);
    auto params = rt::Object::create();
    params->set("monsterId", rt::Value(id));
    managers::StatsManager::event("starterBeastPicked", params);
}

// withBackKeyEvent supplies the mouse event that onSelectClick takes, so button and back action
// run the same code.
void SelectFirstPetDialog::onAndroidBackButton() {
    // The back action confirms the current kind.
    withBackKeyEvent([this](rt::MouseEvent& event) { onSelectClick(event); });
}

// ---- the readers of "info" ----

std::string SelectFirstPetDialog::selectedPet() const {
    // The first argument is the stage: 0 here, 1 and 2 in the next two readers. Without a kind,
    // each of them returns an empty string.
    return m_StoredAnswer ? m_StoredAnswer->getHudFilenameFullBody(0, 0) : std::string();
}
std::string SelectFirstPetDialog::selectedPetEvoOne() const {
    return m_StoredAnswer ? m_StoredAnswer->getHudFilenameFullBody(1, 0) : std::string();
}
std::string SelectFirstPetDialog::selectedPetEvoTwo() const {
    return m_StoredAnswer ? m_StoredAnswer->getHudFilenameFullBody(2, 0) : std::string();
}
std::string SelectFirstPetDialog::selectedPetName() const {
    return m_StoredAnswer ? managers::LocalizationManager::msg(m_StoredAnswer->name) : std::string();
}
std::string SelectFirstPetDialog::selectedPetNameEvoOne() const {
    // Entry 1 is the first evolution, so the list needs at least two entries; a shorter or absent
    // list gives an empty name.
    if (!m_StoredAnswer || !m_StoredAnswer->m_Evos || m_StoredAnswer->m_Evos->length() < 2)
        return {};
    const auto evolution = m_StoredAnswer->m_Evos->items()[1].as<engine::vo::MonsterEvoVO>();
    return evolution ? managers::LocalizationManager::msg(evolution->m_Name) : std::string();
}
std::string SelectFirstPetDialog::selectedPetDescription() const {
    return m_StoredAnswer ? m_StoredAnswer->description : std::string();
}

// ---- clean-up ----

void SelectFirstPetDialog::cleanupInternal() {
    if (m_SelectThisPetButton)
        m_SelectThisPetButton->removeClickFunction();
    // Walks backwards, from index 2 to 0 for three children, so erasing an entry moves only those
    // already visited.
    for (size_t index = m_Children.size(); index-- > 0;) {
        // A copy of the shared pointer, not a reference: it keeps the element alive after the
        // erase below, while its listener, variable and display are taken away.
        const auto child = m_Children[index];
        if (!child || !selectFirstPetIsIcon(*child->getDisplay()))
            continue;
        m_Children.erase(m_Children.begin() + static_cast<std::ptrdiff_t>(index));
        // Has to name the same event, object and method as the call in initButtons to match that
        // listener.
        child->removeEventListener(SelectFirstPetButton::kEventOnSelectThisStartPet,
                                   rt::bind(this, &SelectFirstPetDialog::selectNewStartingPet));
        removeVariable(HudVariableManager::kValueMonsterTag, child->getDisplay()->name());
        if (auto* parent = child->getDisplay()->parent())
            parent->removeChild(child->getDisplay().get());
        child->cleanup();
    }
    m_SelectedPetButton = nullptr;
    removeVariable(HudVariableManager::kValueInfo);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
