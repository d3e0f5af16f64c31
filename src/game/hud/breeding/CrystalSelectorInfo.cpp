/*
 * Shows one stored crystal as a clickable list entry and carries out its sale. It works from two
 * bound values, the crystal and the tile, read afresh at each step instead of being kept in
 * fields. Initialisation publishes the loot that belongs to the crystal, the display update hides
 * or names the entry, and a click opens a sale dialog whose answer comes back through a weak
 * reference. A confirmed sale finds the storage job, pays, completes that job and only then asks
 * the enclosing list to rebuild.
 */
#include "game/hud/breeding/CrystalSelectorInfo.h"

#include "art/SymbolInstance.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/breeding/CrystalListVerticalCenterSelect.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/ClassRegistry.h"

#include <algorithm>

namespace game::hud {

namespace {

constexpr const char* kCrystalSelectorSymbol = "CrystalSelectorInfoMC";

// The entry's art starts on its "deselected" background, when it has that frame.
ButtonElement::DisplayPtr crystalSelectorDeselected(ButtonElement::DisplayPtr display) {
    // Runs inside the constructor's initialiser list, so the art is already on its frame when
    // ButtonElement receives it. Art of another symbol passes through unchanged.
    if (!art::isSymbol(display.get(), kCrystalSelectorSymbol))
        return display;
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display.get());
    auto* clip = container
                     ? dynamic_cast<rt::MovieClip*>(container->getChildByName("selectionBackground").get())
                     : nullptr;
    if (!clip)
        return display;
    // The label is looked up first, so a background without that frame stays on the frame it has.
    const auto labels = clip->currentLabels();
    if (std::any_of(labels.begin(), labels.end(),
                    [](const rt::FrameLabel& each) { return each.name == "deselected"; }))
        clip->gotoAndStop("deselected");
    return display;
}

} // namespace

RT_DEFINE_CLASS(CrystalSelectorInfo, "com.vexmoor.game.hud.breeding", ButtonElement,
                [](rt::ClassBuilder<CrystalSelectorInfo>&) {})

CrystalSelectorInfo::CrystalSelectorInfo(DisplayPtr display, HudElement* parent)
    : ButtonElement(crystalSelectorDeselected(std::move(display)), parent) {
    setScaleWithClick(false);
    addClickFunction([this](rt::MouseEvent& event) { onCrystalClick(event); });
}

CrystalSelectorInfo::~CrystalSelectorInfo() = default;

// The loot goes in before the base class initialises, so it is there for whatever the base sets
// up. Without a crystal or a matching loot a null is published, so the variable exists either way.
void CrystalSelectorInfo::initVariablesInternal() {
    const auto crystal = getValue(HudVariableManager::kValueCrystal).as<tracked::CrystalDataVO>();
    const auto loot = crystal ? managers::LootManager::getCrystalForCrystalData(*crystal) : nullptr;
    addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot);
    ButtonElement::initVariablesInternal();
}

// An entry without a crystal is hidden and keeps its old name text; the next update with a crystal
// shows it again and rewrites the name.
void CrystalSelectorInfo::updateDisplayInternal() {
    const auto crystal = getValue(HudVariableManager::kValueCrystal).as<tracked::CrystalDataVO>();
    if (!crystal) {
        m_Display->setVisible(false);
        return;
    }
    m_Display->setVisible(true);
    if (const auto name = std::dynamic_pointer_cast<HudText>(getChildElementByName("crystalName"))) {
        const auto loot = managers::LootManager::getCrystalForCrystalData(*crystal);
        name->setText(loot ? loot->localizedName() : std::string());
    }
}

void CrystalSelectorInfo::onCrystalClick(rt::MouseEvent&) {
    const auto crystal = getValue(HudVariableManager::kValueCrystal).as<tracked::CrystalDataVO>();
    // Held weakly: the list may be rebuilt before the player answers.
    const std::weak_ptr<rt::Object> weak = weak_from_this();
    HudCreationManager::sellCrystalDialog(crystal, [weak](const std::vector<rt::Value>& arguments) {
        const auto alive = std::static_pointer_cast<CrystalSelectorInfo>(weak.lock());
        // An empty answer becomes 0, which onConfirmSellCrystal treats as a refusal.
        if (alive && !alive->isCleanedUp())
            alive->onConfirmSellCrystal(arguments.empty() ? 0 : arguments.front().toInt32());
    });
}

void CrystalSelectorInfo::onConfirmSellCrystal(int32_t result) {
    using BM = managers::BuildingManager;
    if (result != 1)
        return;
    // Nobody to pay: the crystal stays stored.
    const auto& player = Player::player();
    if (!player)
        return;
    const auto crystal = getValue(HudVariableManager::kValueCrystal).as<tracked::CrystalDataVO>();
    const auto tile = TileValue::unwrap(getValue(HudVariableManager::kValueTile));
    // Without a tile there are no jobs, so the sale ends at the log line below with nothing paid.
    const auto jobs =
        tile ? BM::getAppointmentDatas(tile, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotFinished,
                                       BM::kAppointmentSortNone, true)
             : std::nullopt;
    BM::JobPtr sold;
    if (crystal && jobs) {
        // The very object shown: of two equal crystals only this one is sold.
        for (const auto& job : *jobs) {
            if (job && job->getCrystalData() == crystal) {
                sold = job;
                break;
            }
        }
    }
    if (!sold) {
        Debug::log("trying to sell crystal data that isn't part of the crystallizer", 0);
        return;
    }
    // The rebuild below cleans this entry up.
    const auto self = shared_from_this();
    // The sell value is read while the job still holds the crystal. The list comes last, so that
    // its rebuild reads a storage without the sold job; an entry outside such a list skips that
    // step.
    player->adjustGameVar("currency", crystal->getSellValue(), "sell crystal", rt::Value::null());
    BM::completeAppointment(tile, BM::kAppointmentTypeCrystalStorage, sold->getSlot());
    if (auto list = std::dynamic_pointer_cast<CrystalListVerticalCenterSelect>(parentScrollCollection()))
        list->soldCrystal();
}

void CrystalSelectorInfo::cleanupInternal() {
    removeVariable(HudVariableManager::kValueLoot);
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
