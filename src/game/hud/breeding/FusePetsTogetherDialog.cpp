/*
 * Lets the player pick a base pet on the left and a feeder on the right, shows what fusing them
 * would give, and books the fusion after confirmation. The feeder list depends on the base, so a
 * new base refills it before the feeder is read; checkNewSelections keeps m_LeftPet and m_RightPet
 * in step with the centred entries after each scroll stop or filter change. A click on fuse passes
 * a row of checks, then one or two questions, then a short animation of the feeder's portrait, and
 * only the end of that animation books the job. Callbacks given to other dialogs hold weak
 * references, since this dialog may be gone when they answer.
 */
#include "game/hud/breeding/FusePetsTogetherDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/session/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/Event.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

using BM = managers::BuildingManager;
using managers::LocalizationManager;

constexpr const char* kFusionBaseList = "selectorLeft";
constexpr const char* kFusionFeederList = "selectorRight";
constexpr const char* kFusionStatusOverrider = "petStatusOverrider";

void fusionInfo(const char* title, const char* text) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

// Null entries go first because the comparison dereferences both pets. The sort is stable, so pets
// that compare equal keep the order they were found in.
void fusionSort(FusePetsTogetherDialog::PetList& pets) {
    std::erase(pets, nullptr);
    std::stable_sort(pets.begin(), pets.end(),
                     [](const auto& a, const auto& b) { return engine::Pet::sortPetsByDps(*a, *b) < 0; });
}

rt::Value fusionListValue(const FusePetsTogetherDialog::PetList& pets) {
    auto list = rt::VectorObject::create();
    for (const auto& pet : pets)
        list->push(MonsterBinding::of(pet));
    return rt::Value(list);
}

// The whole part of a fusion description's number; 0 for anything else.
int64_t fusionWhole(const rt::Value& value) {
    const double number = value.toNumber();
    // Infinite and NaN values give 0. The rest is rounded down, so 12.7 gives 12, and clamped
    // before the cast, because converting a double outside the range of int64_t is undefined.
    return std::isfinite(number) ? static_cast<int64_t>(std::clamp(std::floor(number), -1.0e15, 1.0e15)) : 0;
}

} // namespace

RT_DEFINE_CLASS(FusePetsTogetherDialog, "com.vexmoor.game.hud.breeding", Dialog,
                [](rt::ClassBuilder<FusePetsTogetherDialog>&) {})

FusePetsTogetherDialog::FusePetsTogetherDialog(TilePtr fusion)
    : Dialog(createArt("FusePetsTogetherDialogMC"), nullptr), m_ParentFusionCore(std::move(fusion)) {}

FusePetsTogetherDialog::~FusePetsTogetherDialog() = default;

// Without a base there are no feeders to look for, so the result is an empty list, as it is when
// the search returns nothing.
FusePetsTogetherDialog::PetList FusePetsTogetherDialog::sortedFeeders(const PetPtr& base) const {
    auto feeders = base ? TargetTileHud::findFuseFeederPetsFromPet(m_ParentFusionCore, base) : std::nullopt;
    PetList sorted = feeders.value_or(PetList{});
    fusionSort(sorted);
    return sorted;
}

void FusePetsTogetherDialog::bindPortrait(const std::shared_ptr<HudElement>& portrait, const PetPtr& pet) {
    if (!portrait)
        return;
    // Both portraits use the same key; the display's name as scope keeps the base and the feeder
    // apart. The value has to be set before updateDisplay so that the portrait redraws with the
    // new pet.
    addVariable(MonsterBinding::of(pet), HudVariableManager::kValuePet, portrait->getDisplay()->name());
    portrait->updateDisplay();
}

void FusePetsTogetherDialog::initVariablesInternal() {
    m_BasePetCollection = std::dynamic_pointer_cast<PetListVerticalCenterLight>(getChildElementByName(kFusionBaseList));
    m_FeederPetCollection =
        std::dynamic_pointer_cast<PetListVerticalCenterLight>(getChildElementByName(kFusionFeederList));
    // No status override: the lists' icons show each pet's own state.
    for (const auto& list : {m_FeederPetCollection, m_BasePetCollection})
        if (list)
            addVariable(rt::Value(0), kFusionStatusOverrider, list->getDisplay()->name());
    if (m_BasePetCollection) {
        // The two lists mirror each other: the left one bulges right around a centre at 0.25, the
        // right one bulges left around 0.75.
        m_BasePetCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeRightLinear);
        m_BasePetCollection->setCenterPointPercentage(0.25);
    }
    if (m_FeederPetCollection) {
        m_FeederPetCollection->setProtrutionType(ScrollCollectionCenterSelect::kProtrudeLeftLinear);
        m_FeederPetCollection->setCenterPointPercentage(0.75);
    }
    m_BasePetPortrait = getChildElementByName("basePet");
    m_FeederPetPortrait = getChildElementByName("feederPet");
    m_FuseTimer = std::dynamic_pointer_cast<HudText>(getChildElementByName("timeToFuse"));

    PetList bases = TargetTileHud::findFuseBasePets(m_ParentFusionCore).value_or(PetList{});
    fusionSort(bases);
    // The selection starts with the first pet of the sorted list, before any scrolling has
    // reported a centre. An empty list leaves it null, and sortedFeeders then yields no feeders
    // either.
    m_LeftPet = bases.empty() ? nullptr : bases.front();
    addVariable(fusionListValue(bases), HudVariableManager::kValuePetList, kFusionBaseList);
    const PetList feeders = sortedFeeders(m_LeftPet);
    m_RightPet = feeders.empty() ? nullptr : feeders.front();
    addVariable(fusionListValue(feeders), HudVariableManager::kValuePetList, kFusionFeederList);
    bindPortrait(m_BasePetPortrait, m_LeftPet);
    bindPortrait(m_FeederPetPortrait, m_RightPet);

    // shared_from_this needs an owning shared_ptr, which does not exist yet while the constructor
    // runs, so this cannot move there. cleanupInternal removes the variable again.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    // Comes after both pets are chosen, since it returns without writing a text while either is
    // null.
    updatePetShownStats();
    m_FilterButtonLeft = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("filterButtonLeft"));
    if (m_FilterButtonLeft)
        m_FilterButtonLeft->addClickFunction([this](rt::MouseEvent&) { onFilterClickLeft(); });
    Dialog::initVariablesInternal();
}

// The flag records that the scroll listener was added, so cleanupInternal removes it only then.
void FusePetsTogetherDialog::constructed() {
    Dialog::constructed();
    addEventListener(ScrollCollection::kEventFinishScroll, rt::bind(this, &FusePetsTogetherDialog::onFinishScroll));
    m_ScrollHeard = true;
    initButtons();
}

void FusePetsTogetherDialog::initButtons() {
    m_FuseTogetherButton = findButton("FusePetsTogetherDialogButtonMC");
    if (m_FuseTogetherButton) {
        // The press sound is the fuse handler's own.
        m_FuseTogetherButton->surpressMouseEffect(true);
        // The handler captures a bare this, so cleanupInternal has to take it off the button
        // before the dialog goes.
        m_FuseTogetherButton->addClickFunction([this](rt::MouseEvent&) { onFuseClick(); });
    }
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent&) { onInfoClick(); });
}

void FusePetsTogetherDialog::onFinishScroll(rt::Event&) {
    checkNewSelections();
}

// Takes over what the lists have centred, base first, because a new base changes which feeders
// exist. Pets are compared by pointer, and portraits are rebound only on a change, while the
// numbers are refreshed on each call.
void FusePetsTogetherDialog::checkNewSelections() {
    if (isCleanedUp())
        return;
    if (m_BasePetCollection) {
        const auto base = MonsterBinding::pet(m_BasePetCollection->getValue(HudVariableManager::kValuePet));
        // A change while the list still flicks is taken at its next stop.
        if (base != m_LeftPet && !m_BasePetCollection->m_IsInFlickingState) {
            // The new feeders must be bound before updatePetList rebuilds the right list, and that
            // must happen before the feeder is read below. m_LeftPet is set only inside this
            // branch, so a change skipped while flicking still counts as a change at the next
            // call.
            addVariable(fusionListValue(sortedFeeders(base)), HudVariableManager::kValuePetList, kFusionFeederList);
            if (m_FeederPetCollection)
                m_FeederPetCollection->updatePetList();
            m_LeftPet = base;
            bindPortrait(m_BasePetPortrait, m_LeftPet);
        }
    }
    if (m_FeederPetCollection) {
        const auto feeder = MonsterBinding::pet(m_FeederPetCollection->getValue(HudVariableManager::kValuePet));
        if (feeder != m_RightPet) {
            m_RightPet = feeder;
            bindPortrait(m_FeederPetPortrait, m_RightPet);
        }
    }
    updatePetShownStats();
}

// With one pet missing, the numbers already on screen stay as they are.
void FusePetsTogetherDialog::updatePetShownStats() {
    if (!m_LeftPet || !m_RightPet)
        return;
    const auto text = [this](const char* name, int64_t value) {
        if (const auto field = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
            field->setText(std::to_string(value));
    };
    text("baseAtk", m_LeftPet->attacki());
    text("baseDef", m_LeftPet->defensei());
    text("baseHlth", m_LeftPet->maxHealthi());
    // The description and both of its parts may be missing; the increases then read 0 and the
    // timer is given 0 seconds.
    const auto fusion = engine::Monster::describeFusion(*m_LeftPet, *m_RightPet);
    const auto boost = fusion ? fusion->get("totalBoost").as<rt::Object>() : nullptr;
    const auto costs = fusion ? fusion->get("costs").as<rt::Object>() : nullptr;
    text("atkIncrease", boost ? fusionWhole(boost->get("attack")) : 0);
    text("defIncrease", boost ? fusionWhole(boost->get("defense")) : 0);
    text("hlthIncrease", boost ? fusionWhole(boost->get("maxHealth")) : 0);
    if (m_FuseTimer)
        m_FuseTimer->setText(
            managers::TimeManager::secsToString(costs ? costs->get("seconds").toNumber() : 0, -1, 0));
}

void FusePetsTogetherDialog::enableLists(bool enabled) {
    for (const auto& list : {m_BasePetCollection, m_FeederPetCollection}) {
        if (!list)
            continue;
        if (enabled)
            list->enable();
        else
            list->disable();
    }
}

void FusePetsTogetherDialog::onFilterClickLeft() {
    // The lists stay disabled until updateListFromFilterLeft runs with the filter's answer and
    // enables them again.
    enableLists(false);
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::filterPetListDialog(
        [weak](uint32_t elementFilter, uint32_t rarityFilter) {
            const auto alive = std::static_pointer_cast<FusePetsTogetherDialog>(weak.lock());
            if (alive && !alive->isCleanedUp())
                alive->updateListFromFilterLeft(elementFilter, rarityFilter);
        },
        m_ElementFilterLeft, m_RarityFilterLeft, true);
}

// The chosen filters are kept so that the filter dialog opens with them next time. They go to the
// list before its reset, and the selection check comes last to pick up the pet centred after
// filtering, along with its feeders.
void FusePetsTogetherDialog::updateListFromFilterLeft(uint32_t elementFilter, uint32_t rarityFilter) {
    m_ElementFilterLeft = elementFilter;
    m_RarityFilterLeft = rarityFilter;
    enableLists(true);
    if (m_BasePetCollection) {
        m_BasePetCollection->setFilters(m_ElementFilterLeft, m_RarityFilterLeft);
        m_BasePetCollection->resetPetList();
    }
    checkNewSelections();
}

void FusePetsTogetherDialog::onInfoClick() {
    HudCreationManager::tutorialDialog(managers::TutorialManager::getTutorialDialog(kTutorialFusion));
}

// Checks run in a fixed order and the first that fails ends the click: feeder in a tournament,
// feeder that may not be removed, a missing pet, base and feeder being the same pet, then the
// low-level feeder hint. The first two test m_RightPet for null themselves because they run before
// the check for missing pets.
void FusePetsTogetherDialog::onFuseClick() {
    managers::SoundManager::playById(managers::UIManager::getDefaultButtonSound(), 0, rt::Value::null());
    if (m_RightPet && MPTournamentManager::getPetIsInMPTournament(*m_RightPet)) {
        fusionInfo("infodialog_8_title", "tournament_pet_error");
        return;
    }
    const auto& player = Player::player();
    // Having no player counts as a refusal, just like a pet that may not be given up.
    if (m_RightPet && (!player || !player->canRemovePet(*m_RightPet))) {
        fusionInfo("fusion_not_enough_pets_title", "fusion_not_enough_pets_text");
        return;
    }
    if (!m_LeftPet || !m_RightPet)
        return;
    if (m_LeftPet == m_RightPet) {
        fusionInfo("infodialog_5_title", "infodialog_41_info");
        return;
    }
    // The hint stands in for the question once: it is marked as viewed and the click ends there,
    // so a further click gets past this test.
    if (!managers::TutorialManager::isTutorialDialogViewed(kTutorialLowFeeder) &&
        m_RightPet->level() <= kLowFeederLevel) {
        managers::TutorialManager::showTutorialDialog(kTutorialLowFeeder);
        managers::TutorialManager::setTutorialDialogViewed(kTutorialLowFeeder);
        return;
    }
    // A base at its maximum crystal enhancement is asked about directly. Below that, a warning
    // comes first and doubleCheckPlayer asks the real question after a yes.
    if (m_LeftPet->getCrystalEnhancement() == m_LeftPet->getCrystalEnhancementMax())
        askFusion("infodialog_24_title", nullptr, true, false);
    else
        askFusion("tutorial_dialog_496_title", "tutorial_dialog_496_desc", false, true);
}

// Serves both questions. A null text selects the standard wording, which differs when the feeder
// defends a challenge planet, and warning decides whether the answer leads to doubleCheckPlayer or
// straight to startTheFusionDance.
void FusePetsTogetherDialog::askFusion(const char* title, const char* text, bool sound, bool warning) {
    const bool defending = m_RightPet && managers::AllianceManager::getPetIsDefendingChallengePlanet(*m_RightPet);
    auto options = rt::Object::create();
    options->set("title", rt::Value(LocalizationManager::msg(title)));
    options->set("info", rt::Value(LocalizationManager::msg(
                             text ? text : (defending ? "infodialog_69_info" : "infodialog_40_info"))));
    options->set("base", MonsterBinding::of(m_LeftPet));
    options->set("feeder", MonsterBinding::of(m_RightPet));
    options->set("fromDialog", rt::Value(shared_from_this()));
    options->set("tile", TileValue::wrap(m_ParentFusionCore));
    // The value is -1 when the fuse button was not found.
    if (sound)
        options->set("sound", rt::Value(m_FuseTogetherButton ? m_FuseTogetherButton->getButtonSoundId() : -1));
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::confirmationDialogFusePets(
        [weak, warning](const std::vector<rt::Value>& arguments) {
            const auto alive = std::static_pointer_cast<FusePetsTogetherDialog>(weak.lock());
            if (!alive || alive->isCleanedUp())
                return;
            // No arguments count as answer 0, and since both handlers act only on 1, that is a no.
            const int32_t answer = arguments.empty() ? 0 : arguments.front().toInt32();
            if (warning)
                alive->doubleCheckPlayer(answer);
            else
                alive->startTheFusionDance(answer);
        },
        rt::Value(options));
}

void FusePetsTogetherDialog::doubleCheckPlayer(int32_t answer) {
    if (answer == 1)
        askFusion("infodialog_24_title", nullptr, true, false);
}

// Nothing is booked here; this only starts the animation. Clicks on fuse, info, close and the left
// filter are taken away and the lists disabled, so the pair stays as confirmed while the portrait
// moves. The m_Dancing test stops a second yes from starting over.
void FusePetsTogetherDialog::startTheFusionDance(int32_t answer) {
    if (answer != 1 || m_Dancing || isClosed())
        return;
    enableLists(false);
    for (const auto* button : {&m_FuseTogetherButton, &m_InfoButton, &m_CloseButton, &m_FilterButtonLeft})
        if (*button)
            (*button)->removeClickFunction();
    // The counter has to be 0 before listening starts, because theFusionDance derives both its
    // pause and its speed from it.
    m_FusionDanceSteps = 0;
    listenToDance(true);
}

// Calling it twice with the same value does nothing, so cleanupInternal may switch it off without
// knowing whether the animation runs. Removal depends on rt::bind giving a listener equal to the
// one that was added.
void FusePetsTogetherDialog::listenToDance(bool on) {
    if (on == m_Dancing)
        return;
    const auto listener = rt::bind(this, &FusePetsTogetherDialog::theFusionDance);
    if (on)
        m_Display->addEventListener(rt::Event::kEnterFrame, listener);
    else
        m_Display->removeEventListener(rt::Event::kEnterFrame, listener);
    m_Dancing = on;
}

void FusePetsTogetherDialog::theFusionDance(rt::Event&) {
    const auto display = m_FeederPetPortrait ? m_FeederPetPortrait->getDisplay() : nullptr;
    if (!display) {
        listenToDance(false);
        return;
    }
    // Steps 0 to 5 leave the portrait still for six frames. Step 6 moves it up by the full
    // kFusionDanceSpeed, since friction to the power 0 is 1, and step 7 by the speed times the
    // friction once. The lower bound of 1 keeps the portrait moving, so it does reach the distance
    // tested below.
    if (m_FusionDanceSteps > 5) {
        const double step = std::clamp(kFusionDanceSpeed * std::pow(kFusionDanceFriction, m_FusionDanceSteps - 6),
                                       1.0, kFusionDanceSpeed);
        display->setY(display->y() - step);
    }
    ++m_FusionDanceSteps;
    if (display->y() > kFusionDanceDistance)
        return;
    // Listening ends before the booking, so no later frame can book the same pair again.
    listenToDance(false);
    // Booking may close this dialog and let go of the last reference to it.
    const auto self = shared_from_this();
    // The 1 stands for the yes already given. The cast goes through HudElement because the economy
    // interface is a separate base of the dialog and is reached by a dynamic cast.
    BM::fuseTwoPetsConfirmation(1, m_LeftPet, m_RightPet,
                                std::dynamic_pointer_cast<managers::EconomyDialog>(
                                    std::static_pointer_cast<HudElement>(self)),
                                m_ParentFusionCore);
    // A refused booking showed its reason: nothing was booked, the player goes back to the building.
    if (!isClosed())
        close();
}

void FusePetsTogetherDialog::onAndroidBackButton() {
    // Back is ignored during the animation, so it cannot close the dialog between the yes and the
    // booking.
    if (m_Dancing)
        return;
    Dialog::onAndroidBackButton();
}

// Undoes what initVariablesInternal, constructed and initButtons set up. Portraits and lists are
// released only after their variables are removed, since the display names used as scopes are read
// from them, and the base cleanup runs last.
void FusePetsTogetherDialog::cleanupInternal() {
    listenToDance(false);
    if (m_ScrollHeard)
        removeEventListener(ScrollCollection::kEventFinishScroll,
                            rt::bind(this, &FusePetsTogetherDialog::onFinishScroll));
    m_ScrollHeard = false;
    removeVariable(HudVariableManager::kValuePetList, kFusionBaseList);
    removeVariable(HudVariableManager::kValuePetList, kFusionFeederList);
    removeVariable(HudVariableManager::kValueInfo);
    for (const auto& portrait : {m_BasePetPortrait, m_FeederPetPortrait})
        if (portrait)
            removeVariable(HudVariableManager::kValuePet, portrait->getDisplay()->name());
    // These are the overrides set to 0 at the start, removed under the same list names.
    for (const auto& list : {m_FeederPetCollection, m_BasePetCollection})
        if (list)
            removeVariable(kFusionStatusOverrider, list->getDisplay()->name());
    if (m_FuseTogetherButton)
        m_FuseTogetherButton->removeClickFunction();
    if (m_InfoButton)
        m_InfoButton->removeClickFunction();
    if (m_FilterButtonLeft)
        m_FilterButtonLeft->removeClickFunction();
    m_BasePetPortrait.reset();
    m_FeederPetPortrait.reset();
    m_BasePetCollection.reset();
    m_FeederPetCollection.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
