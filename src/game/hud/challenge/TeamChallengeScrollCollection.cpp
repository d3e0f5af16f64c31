/*
 * Builds one named slot per team place, lays the slots out in rows and binds each to a "pet"
 * variable under its own name. Filling or freeing a place only rebinds that variable; the slots
 * themselves are made once, in initVariablesInternal. A slot whose element is a dragable icon
 * reports its drops to onPetDrop, which compares the drop point with the grid's rectangle on the
 * stage. A drop outside goes to the parent picker, which calls removePetFromList to empty the
 * slot.
 */
#include "game/hud/challenge/TeamChallengeScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "game/hud/HudManager.h"
#include "engine/creatures/Pet.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/challenge/TeamChallengeSelectDialog.h"
#include "managers/alliance/AllianceManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"

#include <cmath>
#include <string>

namespace game::hud {

RT_DEFINE_CLASS(TeamChallengeScrollCollection, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<TeamChallengeScrollCollection>&) {})

namespace {

std::string teamSlotName(int32_t index) {
    return "pet" + std::to_string(index);
}

} // namespace

TeamChallengeScrollCollection::TeamChallengeScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

TeamChallengeScrollCollection::~TeamChallengeScrollCollection() = default;

rt::Point TeamChallengeScrollCollection::slotPosition(int32_t index, double slotWidth, double slotHeight) {
    // The remainder gives the column and the whole quotient the row. With slots of 60 by 80, index
    // 5 is column 1 of row 1 and lands at (70, 85).
    return rt::Point((index % kPetsPerLine) * (slotWidth + 10), (index / kPetsPerLine) * (slotHeight + 5));
}

void TeamChallengeScrollCollection::initVariablesInternal() {
    // Bounded by the challenge's rules (a handful of places).
    const int32_t size = managers::AllianceManager::getChallengePlayerTeamSize();
    for (int32_t i = 0; i < size; ++i) {
        const std::shared_ptr<rt::DisplayObject> slot = art::ArtLibrary::create(kSlotSymbol);
        if (!slot) {
            rt::Log::error("TeamChallengeScrollCollection", std::string(kSlotSymbol) + " is not in the art");
            // Every place uses the same symbol, so the remaining turns would fail alike.
            break;
        }
        const rt::Point at = slotPosition(i, slot->width(), slot->height());
        slot->setX(at.x);
        slot->setY(at.y);
        slot->setName(teamSlotName(i));
        setSelectionSpacing(slot->height() + 5);
        slot->setCacheAsBitmap(true);
        // The slot must have its name by now: addPetToList and removePetFromList rebind the
        // variable through the same name, "pet0" for index 0.
        addVariable(rt::Value::null(), "pet", slot->name());
        HudManager::checkDisplay(slot, this, true);
        // Relies on checkDisplay having appended this slot's element as the last child.
        if (const auto icon = m_Children.empty()
                                  ? nullptr
                                  : std::dynamic_pointer_cast<PetProfileIconDragable>(m_Children.back())) {
            // The icon holds this callback and the grid holds the icon; a strong pointer here
            // would keep both alive.
            std::weak_ptr<rt::Object> weak = shared_from_this();
            icon->addPetDropCallback([weak](const PetPtr& pet, double x, double y) {
                if (const auto self = std::static_pointer_cast<TeamChallengeScrollCollection>(weak.lock()))
                    self->onPetDrop(pet, x, y);
            });
        }
        addScrollableObject(slot);
    }
    ScrollCollection::initVariablesInternal();
}

void TeamChallengeScrollCollection::addPetToList(const PetPtr& pet, int32_t index) {
    addVariable(MonsterBinding::of(pet), "pet", teamSlotName(index));
}

void TeamChallengeScrollCollection::removePetFromList(int32_t index) {
    addVariable(rt::Value::null(), "pet", teamSlotName(index));
}

void TeamChallengeScrollCollection::onPetDrop(const PetPtr& pet, double stageX, double stageY) {
    // The display's x and y are in its parent's coordinates while the drop is a stage point, so
    // the corner is converted before the two are compared.
    rt::Point origin(m_Display->x(), m_Display->y());
    if (auto* parent = m_Display->parent())
        origin = parent->localToGlobal(origin);
    // A scale that is NaN or infinite would spoil the rectangle; 1 stands in for it.
    const double scale = std::isfinite(Globals::s_GlobalScale) ? Globals::s_GlobalScale : 1;
    if (engine::MathUtils::isPointInRectScalar(stageX, stageY, origin.x, origin.y, m_Display->width() * scale,
                                               m_Display->height() * scale))
        return;
    // Only the team picker takes a pet off the team.
    if (auto* picker = dynamic_cast<dialog::TeamChallengeSelectDialog*>(m_Parent))
        picker->removePetFromSelectedList(pet);
}

void TeamChallengeScrollCollection::cleanupInternal() {
    // The variables are keyed by slot name, so they go while the slots are still listed.
    for (const auto& slot : m_AllScrollObjects)
        removeVariable("pet", slot->name());
    removeAllScrollableObjects();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
