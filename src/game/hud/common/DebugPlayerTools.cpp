#include "game/hud/common/DebugPlayerTools.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/HudManager.h"
#include "managers/platform/PlatformManager.h"
#include "managers/platform/PlayerSelectScreen.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::hud {

RT_DEFINE_CLASS(DebugPlayerRecord, "com.vexmoor.game.hud.common", rt::Object,
                [](rt::ClassBuilder<DebugPlayerRecord>& c) {
                    c.reader("playerId", &DebugPlayerRecord::playerId)
                        .reader("playerName", &DebugPlayerRecord::playerName)
                        .reader("uuid", &DebugPlayerRecord::uuid)
                        .reader("debugIndicator", &DebugPlayerRecord::debugIndicator);
                })
RT_DEFINE_CLASS(DebugPlayerVerticalContainer, "com.vexmoor.game.hud.common", ScrollCollection,
                [](rt::ClassBuilder<DebugPlayerVerticalContainer>&) {})
RT_DEFINE_CLASS(DebugPlayerSelectorInfoLight, "com.vexmoor.game.hud.common", ButtonElement,
                [](rt::ClassBuilder<DebugPlayerSelectorInfoLight>&) {})

// ---- the list ----

DebugPlayerVerticalContainer::DebugPlayerVerticalContainer(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

void DebugPlayerVerticalContainer::initVariablesInternal() {
    m_OldUuidIndex = 0;
    m_OldUuidLength = 0;
    buildRows();
    ScrollCollection::initVariablesInternal();
}

void DebugPlayerVerticalContainer::buildRows() {
    const auto& uuids = managers::PlatformManager::s_Uuids;
    // Only the entries added since the last build; the list may change under a row's tap.
    const std::size_t count = uuids.size();
    int32_t shown = std::max(m_OldUuidIndex, 0);
    for (std::size_t index = static_cast<std::size_t>(std::max(m_OldUuidLength, 0)); index < count; ++index) {
        const managers::vo::UuidPlayerIdPair pair = uuids[index];
        if (pair.m_Environment != Globals::s_Environment)
            continue;
        std::shared_ptr<rt::DisplayObject> row = art::ArtLibrary::create(kRowSymbol);
        if (!row)
            continue;
        row->setX(0);
        row->setY(shown * (row->height() + kRowGap));
        const std::string name = kRowNamePrefix + std::to_string(index);
        row->setName(name);
        addVariable(rt::Value(std::make_shared<DebugPlayerRecord>(pair)), kRowVariable, name);
        HudManager::checkDisplay(row, this, true);
        addScrollableObject(row);
        ++shown;
    }
    m_OldUuidIndex = shown;
    m_OldUuidLength = static_cast<int32_t>(count);
}

void DebugPlayerVerticalContainer::updatePlayerButtons() {
    buildRows();
    updateDisplayInternal();
}

void DebugPlayerVerticalContainer::removeRows() {
    for (const auto& item : std::vector<std::shared_ptr<rt::DisplayObject>>(scrollObjects())) {
        removeVariable(kRowVariable, item->name());
        removeScrollableObject(item);
    }
}

void DebugPlayerVerticalContainer::resetList() {
    removeRows();
    for (const auto& child : std::vector<ElementPtr>(m_Children)) {
        if (std::dynamic_pointer_cast<DebugPlayerSelectorInfoLight>(child))
            removeChild(child);
    }
    m_OldUuidIndex = 0;
    m_OldUuidLength = 0;
}

void DebugPlayerVerticalContainer::removeChild(const std::shared_ptr<HudElement>& row) {
    if (!row)
        return;
    const auto& display = row->getDisplay();
    removeVariable(kRowVariable, display->name());
    removeScrollableObject(display);
    row->cleanup();
    m_Children.erase(std::remove(m_Children.begin(), m_Children.end(), row), m_Children.end());
    m_ScrollObjectRelativePosition = 0;
    setFinalObjects();
    showVisibleChildren();
}

void DebugPlayerVerticalContainer::enable() {
    for (const auto& child : m_Children) {
        if (auto* button = dynamic_cast<ButtonElement*>(child.get()))
            button->enable();
    }
    ScrollCollection::enable();
}

void DebugPlayerVerticalContainer::disable() {
    for (const auto& child : m_Children) {
        if (auto* button = dynamic_cast<ButtonElement*>(child.get()))
            button->disable();
    }
    ScrollCollection::disable();
}

void DebugPlayerVerticalContainer::cleanupInternal() {
    removeRows();
    ScrollCollection::cleanupInternal();
}

// ---- a row ----

DebugPlayerSelectorInfoLight::DebugPlayerSelectorInfoLight(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {}

void DebugPlayerSelectorInfoLight::constructed() {
    ButtonElement::constructed();
    if (auto* clip = dynamic_cast<rt::MovieClip*>(m_Display.get()))
        clip->stop();
    for (const auto& child : m_Children) {
        if (child->getDisplay() && child->getDisplay()->qualifiedClassName() == kDeleteSymbol) {
            m_DeleteButton = std::dynamic_pointer_cast<ButtonElement>(child);
            break;
        }
    }
    if (m_DeleteButton)
        m_DeleteButton->addClickFunction([this](rt::MouseEvent& event) { deleteElement(event); });
    addClickFunction([this](rt::MouseEvent& event) { onPlayerSelectClick(event); });
}

std::shared_ptr<DebugPlayerRecord> DebugPlayerSelectorInfoLight::record() const {
    const rt::Value value = getValue(DebugPlayerVerticalContainer::kRowVariable);
    return value.isObject() ? std::dynamic_pointer_cast<DebugPlayerRecord>(value.asObject()) : nullptr;
}

uint32_t DebugPlayerSelectorInfoLight::selectFlags(const managers::vo::UuidPlayerIdPair& pair) {
    using managers::PlayerSelectScreen;
    uint32_t flags = PlayerSelectScreen::kSelectPlayerFlagsNone;
    if (pair.m_Debug)
        flags += PlayerSelectScreen::kSelectPlayerFlagsDebug;
    if (pair.m_TraceEnabled)
        flags += PlayerSelectScreen::kSelectPlayerFlagsTrace;
    if (pair.m_IsSpoofing)
        flags += PlayerSelectScreen::kSelectPlayerFlagsSpoofing;
    return flags;
}

void DebugPlayerSelectorInfoLight::onPlayerSelectClick(rt::MouseEvent&) {
    const auto found = record();
    if (!found)
        return;
    const auto& pair = found->pair();
    // An id past 32 bits wraps as the int conversion does; a plain cast of it is undefined.
    managers::PlayerSelectScreen::selectPlayer(rt::num::toInt32(pair.m_PlayerId), pair.m_Uuid, pair.m_PlayerName,
                                               pair.m_PlatformIdHashCrc, pair.m_PlatformIdHashMd5,
                                               selectFlags(pair), pair.m_ABTestId, pair.m_ABTestGroupId);
}

void DebugPlayerSelectorInfoLight::deleteElement(rt::MouseEvent& event) {
    if (const auto found = record())
        managers::PlatformManager::deleteUuid(found->pair().m_Uuid);
    disable();
    event.stopPropagation();
}

void DebugPlayerSelectorInfoLight::cleanupInternal() {
    removeClickFunction();
    if (m_DeleteButton)
        m_DeleteButton->removeClickFunction();
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
