/*
 * Builds a scrolling grid of pet icons from the bound pet list and hands a tapped icon's pet to
 * the mascot browser that holds the grid. Each cell is created from art, placed, given its pet as
 * a variable under its own name, and wrapped as a HUD element whose click function leads back
 * here. Clean-up removes those per-cell variables again.
 */
#include "game/hud/alliance/MascotListVerticalSelect.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/creatures/Pet.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/alliance/MascotSelector.h"
#include "game/hud/alliance/BrowseMascotsDialog.h"
#include "game/session/Debug.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <vector>

namespace game::hud {

RT_DEFINE_CLASS(MascotListVerticalSelect, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<MascotListVerticalSelect>&) {})

MascotListVerticalSelect::MascotListVerticalSelect(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

MascotListVerticalSelect::~MascotListVerticalSelect() = default;

// The cells are built before the base set-up runs, so it finds the grid already filled.
void MascotListVerticalSelect::initVariablesInternal() {
    buildGrid();
    ScrollCollection::initVariablesInternal();
}

void MascotListVerticalSelect::buildGrid() {
    // The list may be bound as a typed vector or as a plain array; both yield the same item
    // vector. Other values are logged and leave the grid empty.
    const rt::Value bound = getValue(HudVariableManager::kValuePetList);
    const std::vector<rt::Value>* items = nullptr;
    if (const auto vector = bound.as<rt::VectorObject>())
        items = &vector->items();
    else if (const auto array = bound.as<rt::Array>())
        items = &array->items();
    if (!items) {
        Debug::error("MascotListVerticalSelect " + getRootName() + ": no petList bound; the picker stays empty");
        return;
    }
    // A copy: binding the cells may run code that rebinds the list.
    const std::vector<rt::Value> pets = *items;
    int32_t index = 0;
    for (const rt::Value& pet : pets) {
        const auto cell = art::ArtLibrary::create(kMascotCellSymbol);
        if (!cell) {
            Debug::error("MascotListVerticalSelect " + getRootName() + ": no art symbol " + kMascotCellSymbol);
            return;
        }
        const double width = cell->width();
        const double height = cell->height();
        cell->setX(static_cast<double>(index % kMascotsPerLine) * (width + kMascotColumnGap));
        cell->setY(std::floor(static_cast<double>(index / kMascotsPerLine)) * (height + kMascotLineGap));
        setSelectionSpacing(height + kMascotLineGap);
        cell->setCacheAsBitmap(true);
        // Bound before the wrap is made, so the new icon can read its pet from the start.
        addVariable(pet, HudVariableManager::kValuePet, cell->name());
        HudManager::checkDisplay(cell, this, false);
        // The wrap is the newest child; its pick replaces the icon's pet card.
        if (!m_Children.empty() && m_Children.back()->getDisplay() == cell) {
            if (auto* button = dynamic_cast<ButtonElement*>(m_Children.back().get()))
                button->addClickFunction([this](rt::MouseEvent& event) { onThisMascotSelected(event); });
        }
        addScrollableObject(cell);
        ++index;
    }
}

void MascotListVerticalSelect::onThisMascotSelected(rt::MouseEvent& event) {
    auto* buttonEvent = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto button = buttonEvent ? buttonEvent->targetButtonAs<HudElement>() : nullptr;
    // The pet comes from the tapped button's own variable. It is null when the event carries no
    // button, and the browser is then still called with null.
    const auto pet = button ? MonsterBinding::pet(button->getValue(HudVariableManager::kValuePet)) : nullptr;
    auto* browser = dynamic_cast<dialog::BrowseMascotsDialog*>(m_Parent);
    if (!browser) {
        Debug::error("MascotListVerticalSelect " + getRootName() +
                     ": the picker lies in no mascot browser; nothing is picked");
        return;
    }
    browser->closeAfterSelection(pet);
}

void MascotListVerticalSelect::cleanupInternal() {
    // Uses the same name and key pair that buildGrid bound each pet under.
    for (const auto& item : m_AllScrollObjects)
        removeVariable(HudVariableManager::kValuePet, item->name());
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
