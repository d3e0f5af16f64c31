/*
 * Builds a scrolling column of pet entries and lets a pet be pulled out of it, or out of a single
 * portrait, as a floating image. The entries are created in initVariablesInternal;
 * updateDisplayInternal then moves them in and out of the scroll area and closes the gaps, so a
 * filter change needs no new art. On a side drag, setDragTarget records the entry, startSideDrag
 * creates the floating image, and the fire methods hand the pet and the pointer to the owner's
 * callbacks. The team-challenge list replaces only the refresh, while the portrait reuses the
 * image helper without a list.
 */
#include "game/hud/common/PetListVerticalDragable.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/common/PetSelectorInfo.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/events/TutorialManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>

namespace game::hud {

namespace {

constexpr const char* kDragableEntrySymbol = "PetSelectorInfoMC";
constexpr const char* kDragableLightEntrySymbol = "PetSelectorInfoLightMC";

// Without a native stage this yields a default point, so the drag image and the callbacks still
// get a position.
rt::Point dragablePointer() {
    if (!Globals::nativeStage)
        return {};
    return {Globals::nativeStage->mouseX(), Globals::nativeStage->mouseY()};
}

} // namespace

RT_DEFINE_CLASS(PetListVerticalDragable, "com.vexmoor.game.hud.common", ScrollCollectionDragable,
                [](rt::ClassBuilder<PetListVerticalDragable>&) {})
RT_DEFINE_CLASS(TeamChallengeVerticalDragable, "com.vexmoor.game.hud.common", PetListVerticalDragable,
                [](rt::ClassBuilder<TeamChallengeVerticalDragable>&) {})
RT_DEFINE_CLASS(PetProfileIconDragable, "com.vexmoor.game.hud.common", HudDragable,
                [](rt::ClassBuilder<PetProfileIconDragable>&) {})

// ---- PetDragImage --------------------------------------------------------------------------

void PetDragImage::create(const engine::Pet& pet, HudElement* owner) {
    // One image at a time: a second create must not overwrite the pointers that remove needs to
    // take the first one down.
    if (m_Dragable)
        return;
    auto image = managers::MovieClipAssetManager::loadSimple(pet.getHudFilename(), nullptr, {rt::Value(0)});
    if (!image)
        return;
    // An unset global scale is NaN, which would spread into the image's scale, so it counts as 1.
    const double scale = std::isnan(Globals::s_GlobalScale) ? 1.0 : Globals::s_GlobalScale;
    image->setScaleX(scale * kDragImageScale);
    image->setScaleY(scale * kDragImageScale);
    const rt::Point pointer = dragablePointer();
    // Centres a 128-unit image on the pointer: with the pointer at (300, 200) the image goes to
    // (236, 136).
    image->setX(pointer.x - kDragImageSize / 2);
    image->setY(pointer.y - kDragImageSize / 2);
    if (Globals::nativeStage)
        Globals::nativeStage->addChild(image);
    m_Image = image;
    m_Dragable = HudElement::create<HudDragable>(image, owner);
    m_Dragable->startDragTransfer();
}

void PetDragImage::remove() {
    if (!m_Dragable)
        return;
    // Both pointers leave the members before the teardown starts, so exists() is already false
    // during it and a nested remove returns at the guard above. The locals keep the image and its
    // drag element alive until the last call here.
    const auto image = std::move(m_Image);
    const auto dragable = std::move(m_Dragable);
    m_Image = nullptr;
    m_Dragable = nullptr;
    // There is no parent when the image was created without a stage.
    if (auto* parent = image->parent())
        parent->removeChild(image.get());
    managers::MovieClipAssetManager::unload(image);
    dragable->cleanup();
}

// ---- PetListVerticalDragable ---------------------------------------------------------------

PetListVerticalDragable::PetListVerticalDragable(DisplayPtr display, HudElement* parent)
    : ScrollCollectionDragable(std::move(display), parent, kDragDirLeft) {}

PetListVerticalDragable::~PetListVerticalDragable() = default;

void PetListVerticalDragable::setFilters(uint32_t elementFilter, uint32_t rarityFilter) {
    m_ElementFilter = elementFilter;
    m_RarityFilter = rarityFilter;
}

// The map is keyed by raw address. That holds because m_AllHabitatPetSelectors owns the entries
// and both containers are filled and cleared together.
PetListVerticalDragable::PetPtr PetListVerticalDragable::petOf(const rt::DisplayObject* entry) const {
    const auto found = m_PetSelectorToPet.find(entry);
    return found == m_PetSelectorToPet.end() ? nullptr : found->second;
}

bool PetListVerticalDragable::isInScrollArea(const std::shared_ptr<rt::DisplayObject>& entry) const {
    return std::find(m_AllScrollObjects.begin(), m_AllScrollObjects.end(), entry) != m_AllScrollObjects.end();
}

// Creates an entry for party members too, although they stay out of the scroll area, so that a
// later refresh can show them without building anything. The filters play no part here; they take
// effect in updateDisplayInternal.
void PetListVerticalDragable::initVariablesInternal() {
    m_AllHabitatPetSelectors.clear();
    m_PetSelectorToPet.clear();
    // Refreshes compare against this stored party id and do not read the variable again.
    m_WhichParty = getValue(HudVariableManager::kValuePetPartyId).toInt32();
    if (const auto pets = PetListVerticalCenterSelect::petsOf(getValue(HudVariableManager::kValuePetList))) {
        // While this flag is set, the setFinalObjects and showVisibleChildren overrides return at
        // once, which keeps them from working on a half-built column.
        m_MovingEntries = true;
        m_AllHabitatPetSelectors.reserve(pets->size());
        int32_t placed = 0;
        for (const PetPtr& pet : *pets) {
            const std::shared_ptr<rt::DisplayObject> entry = art::ArtLibrary::create(kDragableEntrySymbol);
            if (!entry) {
                Debug::error("PetListVerticalDragable " + getRootName() + ": no art symbol " + kDragableEntrySymbol);
                // The symbol is the same for every pet, so the remaining ones are not tried;
                // entries made before this point stay in use.
                break;
            }
            // Published under the entry's instance name, which is also the key cleanupInternal
            // uses to withdraw it. It is in place before checkDisplay handles the entry.
            addVariable(MonsterBinding::of(pet), HudVariableManager::kValuePet, entry->name());
            m_AllHabitatPetSelectors.push_back(entry);
            m_PetSelectorToPet[entry.get()] = pet;
            HudManager::checkDisplay(entry, this, true);
            if (!pet->inParty(m_WhichParty)) {
                entry->setX(0);
                // The counter advances only for entries that are placed, so party members leave no
                // gap: if the first of three pets is in the party, the other two sit at 0 and 140.
                entry->setY(placed++ * kEntrySpacing);
                addScrollableObject(entry);
            }
        }
        // The flag must be off before the next two calls, or they would do nothing.
        m_MovingEntries = false;
        setFinalObjects();
        showVisibleChildren();
    }
    ScrollCollectionDragable::initVariablesInternal();
}

void PetListVerticalDragable::removeTutorialTarget() {
    HudServices::get().removeTutorialTarget(managers::TutorialManager::kTargetSpaceshipPet, m_TutorialTarget);
    m_TutorialTarget = nullptr;
}

// Lays out the shown entries again from the current scroll position, keeping list order, and picks
// the tutorial target afresh. The old target is dropped first because the loop only chooses one
// while m_TutorialTarget is null.
void PetListVerticalDragable::updateDisplayInternal() {
    ++m_RefreshCount;
    removeTutorialTarget();
    // The position can be NaN; without the fallback to 0, every y computed below would be NaN as
    // well.
    const double scrolled = std::isnan(m_ScrollObjectRelativePosition) ? 0 : m_ScrollObjectRelativePosition;
    // The y of the first shown entry. With a scroll of -280 and an initial y of 20, top is -300
    // and the third shown entry lands at -300 + 2 * 140 = -20.
    const double top = scrolled - m_InitialObjectPosition.y;
    const auto elements = dialog::FilterPetListDialog::getElementIdsFromFlag(m_ElementFilter);
    const auto rarities = dialog::FilterPetListDialog::getRarityStringsFromFlag(m_RarityFilter);
    const auto& player = Player::player();
    const int32_t used = player ? player->getCurrentSpaceShipSize(0) : 0;
    const int32_t total = player ? player->getTotalSpaceShipSize(-1) : 0;
    int32_t shown = 0;
    std::shared_ptr<rt::DisplayObject> last;
    m_MovingEntries = true;
    for (const auto& entry : m_AllHabitatPetSelectors) {
        const PetPtr pet = petOf(entry.get());
        // A filter without a value lets every pet pass on that side, whereas one holding an empty
        // list would reject them all. A pet has to pass both filters and be outside the party.
        const bool hidden =
            !pet || pet->inParty(m_WhichParty) ||
            (elements && std::find(elements->begin(), elements->end(), pet->getElementId()) == elements->end()) ||
            (rarities && std::find(rarities->begin(), rarities->end(), pet->getRarityName()) == rarities->end());
        if (hidden) {
            if (isInScrollArea(entry))
                removeScrollableObject(entry);
            continue;
        }
        // The membership test keeps an entry that stays visible from being added a second time.
        if (!isInScrollArea(entry))
            addScrollableObject(entry);
        entry->setY(top + shown * kEntrySpacing);
        ++shown;
        // Stays null when nothing is shown, which skips the scroll back below. With two shown
        // entries the column is 280 long, so a scroll of -300 triggers it and one of -280 does
        // not.
        last = entry;
        const int32_t slots = pet->tag() ? pet->tag()->spaceShipSlots() : 0;
        // The first shown pet whose slots still fit becomes the target: with 6 of 10 used, a pet
        // of 4 qualifies and one of 5 does not. The sum is done in 64 bits so that it cannot
        // overflow.
        if (!m_TutorialTarget && player && static_cast<int64_t>(used) + slots <= total) {
            m_TutorialTarget = entry;
            HudServices::get().addTutorialTarget(managers::TutorialManager::kTargetSpaceshipPet, entry);
        }
    }
    m_MovingEntries = false;
    setFinalObjects();
    // Scrolled past the new end: back to the last shown entry.
    if (last && shown * kEntrySpacing < -scrolled)
        scrollToObject(last);
    showVisibleChildren();
    ScrollCollectionDragable::updateDisplayInternal();
}

void PetListVerticalDragable::setFinalObjects() {
    if (!m_MovingEntries)
        ScrollCollectionDragable::setFinalObjects();
}

void PetListVerticalDragable::showVisibleChildren() {
    if (!m_MovingEntries)
        ScrollCollectionDragable::showVisibleChildren();
}

// The touched object is usually a part inside an entry, so the search climbs the parents to the
// nearest entry symbol. A null target, or one outside any entry, clears the side drag target.
void PetListVerticalDragable::setDragTarget(const rt::DisplayObject* target) {
    const rt::DisplayObject* found = nullptr;
    for (const rt::DisplayObject* at = target; at; at = at->parent()) {
        if (art::isSymbol(at, kDragableEntrySymbol)) {
            found = at;
            break;
        }
    }
    m_SideDragTarget = found;
}

// Reads the pet from the entry element's own variable, not from m_PetSelectorToPet. Null means no
// target, no element for it or no pet, and the drag and drop callbacks are then skipped.
PetListVerticalDragable::PetPtr PetListVerticalDragable::sideDragPet() const {
    if (!m_SideDragTarget)
        return nullptr;
    const auto entry = getChildElementByDisplay(m_SideDragTarget);
    return entry ? MonsterBinding::pet(entry->getValue(HudVariableManager::kValuePet)) : nullptr;
}

void PetListVerticalDragable::startSideDrag() {
    ScrollCollectionDragable::startSideDrag();
    if (const PetPtr pet = sideDragPet(); pet && !m_DraggedPet.exists())
        m_DraggedPet.create(*pet, this);
}

void PetListVerticalDragable::stopSideDrag() {
    m_DraggedPet.remove();
    ScrollCollectionDragable::stopSideDrag();
}

void PetListVerticalDragable::handleDragging() {
    ScrollCollectionDragable::handleDragging();
    // The owner follows a pulled-out pet step by step (the scroll's own steps report in the base).
    if (m_SideDragStarted && m_MouseDown)
        fireDragCallback();
}

void PetListVerticalDragable::fireDragCallback() {
    if (!m_SideDragTarget || !m_PetDragCallback)
        return;
    if (const PetPtr pet = sideDragPet()) {
        const rt::Point pointer = dragablePointer();
        // A copy: the owner may clean this list up from inside its callback.
        const PetPointCallback callback = m_PetDragCallback;
        callback(pet, pointer.x, pointer.y);
    }
}

void PetListVerticalDragable::fireDropCallback() {
    if (!m_PetDropCallback)
        return;
    if (const PetPtr pet = sideDragPet()) {
        const rt::Point pointer = dragablePointer();
        // A copy: the owner may clean this list up from inside its callback.
        const PetPointCallback callback = m_PetDropCallback;
        callback(pet, pointer.x, pointer.y);
    }
}

void PetListVerticalDragable::onClick(rt::Event& event) {
    const auto* target = dynamic_cast<const rt::DisplayObject*>(event.target());
    // A tap that stopped a flick only stopped it; the release of a pulled-out pet is its drop.
    if (!target || m_FlickInterrupted || m_SideDragStarted)
        return;
    // The target itself must be the entry; unlike setDragTarget, this does not climb the parents.
    if (!art::isSymbol(target, kDragableEntrySymbol) && !art::isSymbol(target, kDragableLightEntrySymbol))
        return;
    if (auto entry = std::dynamic_pointer_cast<PetSelectorInfo>(getChildElementByDisplay(target)))
        entry->showPetInfo();
}

// The variables go first because their names come from the entries, which are released just below.
// The base cleans up last.
void PetListVerticalDragable::cleanupInternal() {
    for (const auto& entry : m_AllHabitatPetSelectors)
        removeVariable(HudVariableManager::kValuePet, entry->name());
    m_DraggedPet.remove();
    m_AllHabitatPetSelectors.clear();
    m_PetSelectorToPet.clear();
    removeTutorialTarget();
    // Clearing these destroys the stored callables, possibly while one is running, which is why
    // the fire methods call a local copy.
    m_PetDragCallback = nullptr;
    m_PetDropCallback = nullptr;
    ScrollCollectionDragable::cleanupInternal();
}

// ---- TeamChallengeVerticalDragable ---------------------------------------------------------

TeamChallengeVerticalDragable::TeamChallengeVerticalDragable(DisplayPtr display, HudElement* parent)
    : PetListVerticalDragable(std::move(display), parent) {}

// Does not call the parent's refresh, so party membership and the stored filters have no effect
// here, no tutorial target is chosen and the list is not scrolled back. Party members that the
// build left out of the scroll area are added by this pass.
void TeamChallengeVerticalDragable::updateDisplayInternal() {
    ++m_RefreshCount;
    const auto hidden = PetListVerticalCenterSelect::petsOf(getValue(HudVariableManager::kValuePetStatus));
    const double scrolled = std::isnan(m_ScrollObjectRelativePosition) ? 0 : m_ScrollObjectRelativePosition;
    const double top = scrolled - m_InitialObjectPosition.y;
    int32_t shown = 0;
    m_MovingEntries = true;
    for (const auto& entry : m_AllHabitatPetSelectors) {
        const PetPtr pet = petOf(entry.get());
        // Pets are matched by object identity, not by id. When "petStatus" holds no list, nothing
        // is hidden.
        if (hidden && std::find(hidden->begin(), hidden->end(), pet) != hidden->end()) {
            if (isInScrollArea(entry))
                removeScrollableObject(entry);
            continue;
        }
        if (!isInScrollArea(entry))
            addScrollableObject(entry);
        entry->setY(top + shown++ * kEntrySpacing);
    }
    m_MovingEntries = false;
    setFinalObjects();
    showVisibleChildren();
}

// ---- PetProfileIconDragable ----------------------------------------------------------------

PetProfileIconDragable::PetProfileIconDragable(DisplayPtr display, HudElement* parent)
    : HudDragable(std::move(display), parent) {}

PetProfileIconDragable::~PetProfileIconDragable() = default;

void PetProfileIconDragable::constructedAfterBase() {
    HudDragable::constructedAfterBase();
    // The portrait stays in its slot; only the floating image moves.
    m_DragObject = nullptr;
}

// Looked up at each call, so a callback reports the pet the portrait shows at that moment, and
// none is fired while it shows no pet.
PetProfileIconDragable::PetPtr PetProfileIconDragable::shownPet() const {
    return MonsterBinding::pet(getValue(HudVariableManager::kValuePet));
}

void PetProfileIconDragable::startDrag() {
    HudDragable::startDrag();
    if (const PetPtr pet = shownPet(); pet && !m_DraggedPet.exists())
        m_DraggedPet.create(*pet, this);
}

// The floating image is this class's own, and the base was left without a drag object, so it has
// to be removed here.
void PetProfileIconDragable::removeDragObject() {
    m_DraggedPet.remove();
    HudDragable::removeDragObject();
}

void PetProfileIconDragable::fireDragCallback() {
    if (!m_PetDragCallback)
        return;
    if (const PetPtr pet = shownPet()) {
        const rt::Point pointer = dragablePointer();
        // A copy: the owner may clean this list up from inside its callback.
        const PetPointCallback callback = m_PetDragCallback;
        callback(pet, pointer.x, pointer.y);
    }
}

void PetProfileIconDragable::fireDropCallback() {
    if (!m_PetDropCallback)
        return;
    if (const PetPtr pet = shownPet()) {
        const rt::Point pointer = dragablePointer();
        // A copy: the owner may clean this list up from inside its callback.
        const PetPointCallback callback = m_PetDropCallback;
        callback(pet, pointer.x, pointer.y);
    }
}

// The image is removed here as well, so a cleanup in the middle of a drag does not leave it on the
// stage.
void PetProfileIconDragable::cleanupInternal() {
    m_DraggedPet.remove();
    m_PetDragCallback = nullptr;
    m_PetDropCallback = nullptr;
    HudDragable::cleanupInternal();
}

} // namespace game::hud
