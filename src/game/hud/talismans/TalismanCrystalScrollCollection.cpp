/*
 * Fills the crystal picker's scrolling list and decides which crystals may appear in it.
 * Initialisation takes the first crystallizer's finished jobs from TalismanCrystalStorage, sorts
 * their crystals, binds them as the centre-select list and reads the element lock from the bound
 * socket, all before the base class initialises. canShowElement then judges an item against that
 * lock, and TalismanCrystalSelector is the class given to the base for the entries. Cleanup goes
 * by the entries' display names, so it runs ahead of the base cleanup.
 */
#include "game/hud/talismans/TalismanCrystalScrollCollection.h"

#include "engine/creatures/ElementManager.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/talismans/TalismanCrystalSelector.h"
#include "game/hud/talismans/TalismanCrystalStorage.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Vector.h"

#include <algorithm>

namespace game::hud {

RT_DEFINE_CLASS(TalismanCrystalScrollCollection, "com.vexmoor.game.hud.talismans", ScrollCollectionCenterSelect,
                [](rt::ClassBuilder<TalismanCrystalScrollCollection>&) {})

TalismanCrystalScrollCollection::TalismanCrystalScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollectionCenterSelect(std::move(display), parent, kDirectionY, false, "TalismanCrystalSelectorMC",
                                   &tracked::CrystalDataVO::staticClassInfo(),
                                   &TalismanCrystalSelector::staticClassInfo()) {}

TalismanCrystalScrollCollection::~TalismanCrystalScrollCollection() = default;

void TalismanCrystalScrollCollection::initVariablesInternal() {
    setProtrutionType(kProtrudeLeftLinear);
    setProtructionAmount(30);
    m_NoCrystalsMessage = std::dynamic_pointer_cast<HudText>(getChildElementByName("noCrystalsMessage"));
    if (const auto crystallizer = TalismanCrystalStorage::firstCrystallizer()) {
        std::vector<std::shared_ptr<tracked::CrystalDataVO>> crystals;
        for (const auto& job : TalismanCrystalStorage::storedJobs(crystallizer)) {
            // Jobs without a crystal are dropped here, which lets the sort below dereference both
            // of its arguments unchecked.
            if (job && job->getCrystalData())
                crystals.push_back(job->getCrystalData());
        }
        // Equal powers keep the storage's order.
        std::stable_sort(crystals.begin(), crystals.end(), [](const auto& a, const auto& b) {
            // The comparison gives a signed number; "< 0" turns it into the strict "a goes before
            // b" that stable_sort requires. With "<= 0", equal crystals would each claim to
            // precede the other, which breaks the sort's contract.
            return dialog::CrystalizePetDialog::sortCrystalsByPower(*a, *b) < 0;
        });
        auto list = rt::VectorObject::create(tracked::CrystalDataVO::kAlias);
        for (const auto& crystal : crystals)
            list->push(rt::Value(crystal));
        addVariable(rt::Value(list), HudVariableManager::kValueCenterSelectList);
        const auto socket = getValue(HudVariableManager::kValueCrystal).as<tracked::TalismanCrystalDataVO>();
        // A socket's lock of 0 means unlocked and is turned into kAnyElement. With a lock of 3,
        // only crystals of element 3 and wild cards pass canShowElement; with 0 or no socket, the
        // lock is -1 and every crystal passes.
        m_ElementLock = kAnyElement;
        if (socket && socket->m_ElementLock != 0)
            m_ElementLock = socket->m_ElementLock;
    }
    ScrollCollectionCenterSelect::initVariablesInternal();
    // Asked only after the base initialisation, and of the entries rather than the stored
    // crystals: if crystals exist but none fits the socket, the message stays.
    if (m_NoCrystalsMessage && !selectableObjects().empty())
        m_NoCrystalsMessage->getDisplay()->setVisible(false);
}

void TalismanCrystalScrollCollection::initCompletedInternal() {
    createClickRectangle();
    ScrollCollectionCenterSelect::initCompletedInternal();
}

bool TalismanCrystalScrollCollection::canShowElement(const rt::Value& item) {
    const auto crystal = item.as<tracked::CrystalDataVO>();
    if (!crystal)
        return false;
    if (m_ElementLock == kAnyElement || crystal->m_ElementId == m_ElementLock)
        return true;
    // Every socket takes a wild-card crystal.
    return crystal->m_ElementId == managers::ElementManager::kWildCardElementId;
}

void TalismanCrystalScrollCollection::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCenterSelectList);
    // The crystal and loot variables are removed under the display name of each entry, so this
    // loop needs the entries to be still there.
    for (const auto& entry : selectableObjects()) {
        const std::string& name = entry->getDisplay()->name();
        removeVariable(HudVariableManager::kValueCrystal, name);
        removeVariable(HudVariableManager::kValueLoot, name);
    }
    m_NoCrystalsMessage.reset();
    ScrollCollectionCenterSelect::cleanupInternal();
}

} // namespace game::hud
