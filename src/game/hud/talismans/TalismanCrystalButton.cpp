/*
 * Turns a press on a crystal socket into either a removal question or a picker opened inside the
 * button's own art. onSelectCrystal chooses the path. The picker answers through two events:
 * onCrystalCentered previews a crystal, and onCrystalConfirmed moves it into the socket, closes
 * the picker and announces the end on the stage. A set m_CrystalSelector means that a picker is
 * open. The picture follows the loot variable, so code that changes the variable must also cause a
 * redraw.
 */
#include "game/hud/talismans/TalismanCrystalButton.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanCrystalDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/talismans/TalismanCrystalScrollCollection.h"
#include "game/hud/talismans/TalismanCrystalStorage.h"
#include "generated/io2/TalismanCrystalSaveData.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/geom/Point.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeStage.h"

#include <cmath>

namespace game::hud {

namespace {

constexpr const char* kCrystalButtonPicture = "LootImageMC";
constexpr const char* kCrystalPopupSymbol = "SelectTalismanCrystalCollectionMC";

// A missing container or child counts as height 0, so the layout sums below still work with
// partial art.
double crystalButtonChildHeight(rt::DisplayObjectContainer* container, const char* name) {
    const auto child = container ? container->getChildByName(name) : nullptr;
    return child ? child->height() : 0;
}

} // namespace

HudElement::ElementPtr talismanChildBySymbol(const HudElement& element, std::string_view symbol) {
    // Only direct children are searched, not their descendants.
    for (const auto& child : element.children()) {
        if (art::isSymbol(child->getDisplay().get(), symbol))
            return child;
    }
    return nullptr;
}

RT_DEFINE_CLASS(TalismanCrystalButton, "com.vexmoor.game.hud.talismans", ButtonElement,
                [](rt::ClassBuilder<TalismanCrystalButton>&) {})

TalismanCrystalButton::TalismanCrystalButton(DisplayPtr display, HudElement* parent)
    : ButtonElement(std::move(display), parent) {
    addClickFunction([this](rt::MouseEvent&) { onSelectCrystal(); });
    // A press also reaches what lies behind (the owner's outside-tap check).
    m_StopEventPropagation = false;
}

TalismanCrystalButton::~TalismanCrystalButton() = default;

void TalismanCrystalButton::select() {
    m_ButtonSelected = true;
}

void TalismanCrystalButton::deselect() {
    m_ButtonSelected = false;
}

// Redraws the picture child alone. A full updateDisplay() would pass through
// updateDisplayInternal, which sets the loot from the socket again and so would overwrite a
// preview.
void TalismanCrystalButton::redrawPicture() {
    if (const auto picture = talismanChildBySymbol(*this, kCrystalButtonPicture))
        picture->updateDisplay();
}

void TalismanCrystalButton::onSelectCrystal() {
    const auto socket = getValue(HudVariableManager::kValueCrystal).as<tracked::TalismanCrystalDataVO>();
    // A socket may hold a crystal object that is not valid; it counts as empty and leads to the
    // picker.
    if (socket && socket->m_CrystalData && socket->m_CrystalData->isValid()) {
        auto options = rt::Object::create();
        options->set("title", rt::Value(managers::LocalizationManager::msg("rermove_crystal_title")));
        options->set("info", rt::Value(managers::LocalizationManager::msg("remove_crystal")));
        options->set("crystal", rt::Value(socket->m_CrystalData));
        // The answer may come after the button is gone: it then changes nothing.
        std::weak_ptr<rt::Object> weak = weak_from_this();
        HudCreationManager::confirmationDialogSetTalismanCrystal(
            [weak](const std::vector<rt::Value>& arguments) {
                const auto self = std::dynamic_pointer_cast<TalismanCrystalButton>(weak.lock());
                if (self && !self->isCleanedUp())
                    self->confirmRemoveCrystal(arguments);
            },
            rt::Value(options));
        return;
    }
    // Without a socket record there is nothing to fill, and an open picker must not get a second
    // one beside it.
    if (!socket || m_CrystalSelector)
        return;
    const auto popup = art::ArtLibrary::create(kCrystalPopupSymbol);
    auto* popupContainer = dynamic_cast<rt::DisplayObjectContainer*>(popup.get());
    auto* ownContainer = getDisplayAsContainer();
    // Leaves before any state changes or event, so a start is announced only when there is a
    // pop-up to show.
    if (!popupContainer || !ownContainer)
        return;
    // Set before the start event, so its listeners already find crystalSelector() filled.
    m_CrystalSelector = popup;
    // The button is measured before the pop-up becomes its child, because the child would then
    // count in its width and height.
    const int32_t width = static_cast<int32_t>(m_Display->width());
    const int32_t height = static_cast<int32_t>(m_Display->height());

    auto data = rt::Object::create();
    data->set("button", rt::Value(shared_from_this()));
    HudEvent starting(kStartingCrystalSelection, rt::Value(data), false, false);
    if (Globals::nativeStage)
        Globals::nativeStage->dispatchEvent(starting);

    // Measured before the list is built.
    const double confirmHeight = crystalButtonChildHeight(popupContainer, "confirmButton");
    popup->setX(width + kPopupGap);
    // Centres the pop-up on the button, then lowers it by the confirm button's height less 10.
    // With a button 80 high, a pop-up of 300 and a confirm button of 40: 40 - 150 + 40 - 10 = -80,
    // so it starts 80 above the button's top.
    popup->setY(height * 0.5 - popup->height() * 0.5 + confirmHeight - 10);
    ownContainer->addChild(popup);

    // Kept above the stage's foot.
    const rt::Point global = ownContainer->localToGlobal(rt::Point(popup->x(), popup->y()));
    // Uses the heights of the background and the confirm button, not of the whole pop-up. With a
    // background of 260 and a confirm button of 40 that is 260 + 40 + 30 = 330. At scale 1 and a
    // global y of 400 the foot lies at 730; on a stage 640 high the pop-up moves up by 90, from
    // -80 to -170.
    const double needed = crystalButtonChildHeight(popupContainer, "bg") + confirmHeight + kPopupFootroom;
    // A NaN scale must be replaced: it would make bottom NaN, the comparison below would be false,
    // and the pop-up would never be moved up.
    const double scale = std::isnan(Globals::s_GlobalScale) ? 1.0 : Globals::s_GlobalScale;
    const double stageHeight = Globals::nativeStage ? Globals::nativeStage->stageHeight() : Globals::s_UIStageHeight;
    const double bottom = global.y + needed * scale;
    if (bottom > stageHeight)
        popup->setY(popup->y() + static_cast<int32_t>(stageHeight - bottom));
    // The graphic stays level with the button's top.
    if (const auto graphic = popupContainer->getChildByName("GFA"))
        graphic->setY(graphic->height() * 0.5 - popup->y());

    // Both listeners are in place before checkDisplay sets up the pop-up's elements, so a centre
    // event sent during that step is not missed.
    popup->addEventListener(TalismanCrystalScrollCollection::kSelectedCrystal,
                            rt::bind(this, &TalismanCrystalButton::onCrystalConfirmed), false, 2);
    popup->addEventListener(TalismanCrystalScrollCollection::kCenterSelectedCrystal,
                            rt::bind(this, &TalismanCrystalButton::onCrystalCentered), false, 2);
    HudManager::checkDisplay(popup, this, true);
    // onCrystalConfirmed and stopCrystalSelection enable the button again.
    disable();
}

void TalismanCrystalButton::onCrystalCentered(rt::Event& event) {
    const auto* hudEvent = dynamic_cast<HudEvent*>(&event);
    const auto crystal =
        hudEvent ? engine::Utils::getObjectVal(hudEvent->m_Data, "crystal", rt::Value::null()).as<tracked::CrystalDataVO>()
                 : nullptr;
    const auto loot = crystal ? managers::LootManager::getCrystalForCrystalData(*crystal) : nullptr;
    // Only the picture's variable changes; the socket's record stays untouched until a choice is
    // confirmed. A null crystal, or one without matching loot, clears the preview.
    addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot);
    redrawPicture();
}

// Serves confirm and cancel alike. A cancel brings a null crystal, skips the move and goes
// straight to closing the picker; a missing crystallizer does the same.
void TalismanCrystalButton::onCrystalConfirmed(rt::Event& event) {
    using BM = managers::BuildingManager;
    const auto* hudEvent = dynamic_cast<HudEvent*>(&event);
    const auto crystal =
        hudEvent ? engine::Utils::getObjectVal(hudEvent->m_Data, "crystal", rt::Value::null()).as<tracked::CrystalDataVO>()
                 : nullptr;
    const auto crystallizer = TalismanCrystalStorage::firstCrystallizer();
    if (crystallizer && crystal) {
        for (const auto& job : TalismanCrystalStorage::storedJobs(crystallizer)) {
            // The very object chosen: of two equal crystals only that one leaves storage.
            if (!job || job->getCrystalData() != crystal)
                continue;
            const auto socket = getValue(HudVariableManager::kValueCrystal).as<tracked::TalismanCrystalDataVO>();
            const auto& saved = socket ? socket->getSaveData() : nullptr;
            if (socket) {
                // The socket gets a crystal object of its own, built over its saved record when
                // there is one, instead of sharing the object that the storage job holds.
                auto moved = std::make_shared<tracked::CrystalDataVO>(saved ? saved->m_Crystal : nullptr);
                moved->copy(*crystal);
                socket->setCrystalData(moved);
                // The storage job is completed only after its crystal has been copied, so the
                // values are read while the job still holds them.
                BM::completeAppointment(crystallizer, BM::kAppointmentTypeCrystalStorage, job->getSlot());
            }
            break;
        }
    }
    // The picker closes before the end event, so listeners find crystalSelector() null.
    cleanupCrystalSelector();
    rt::Event ending(kEndingCrystalSelection);
    if (Globals::nativeStage)
        Globals::nativeStage->dispatchEvent(ending);
    enable();
    // Reads the socket again, so the picture shows what it really holds instead of the last
    // preview.
    updateDisplay();
}

void TalismanCrystalButton::confirmRemoveCrystal(const std::vector<rt::Value>& arguments) {
    // A missing answer counts as a no, and the socket keeps its crystal.
    if (arguments.empty() || arguments.front().toInt32() != dialog::ConfirmationDialog::kReturnTypeTrue)
        return;
    auto data = rt::Object::create();
    data->set("button", rt::Value(shared_from_this()));
    HudEvent removing(kRemoveCrystal, rt::Value(data), false, false);
    if (Globals::nativeStage)
        Globals::nativeStage->dispatchEvent(removing);
}

void TalismanCrystalButton::cleanupCrystalSelector() {
    if (!m_CrystalSelector)
        return;
    // The local keeps the art alive to the end of this method, while the emptied member makes a
    // nested call return at the check above.
    const DisplayPtr popup = std::move(m_CrystalSelector);
    m_CrystalSelector = nullptr;
    popup->removeEventListener(TalismanCrystalScrollCollection::kSelectedCrystal,
                               rt::bind(this, &TalismanCrystalButton::onCrystalConfirmed));
    popup->removeEventListener(TalismanCrystalScrollCollection::kCenterSelectedCrystal,
                               rt::bind(this, &TalismanCrystalButton::onCrystalCentered));
    // The pop-up is removed only if it is still this button's child; it may already have been
    // taken out.
    if (auto* container = getDisplayAsContainer(); container && popup->parent() == container)
        container->removeChild(popup);
    // The pop-up's element has to be cleaned up as well as its art: that drops its list listener
    // and lets a late answer to its question be ignored. The local pointer keeps the element valid
    // while it is erased from m_Children.
    if (const ElementPtr element = getChildElementByDisplay(popup.get())) {
        element->cleanup();
        std::erase(m_Children, element);
    }
}

void TalismanCrystalButton::stopCrystalSelection() {
    enable();
    cleanupCrystalSelector();
    updateDisplay();
}

void TalismanCrystalButton::resetButton() {
    if (m_SlotedCrystal)
        return;
    removeVariable(HudVariableManager::kValueLoot);
    redrawPicture();
}

void TalismanCrystalButton::updateDisplayInternal() {
    // slotedCrystal() is thus only as fresh as the last display update.
    m_SlotedCrystal = getValue(HudVariableManager::kValueCrystal).as<tracked::TalismanCrystalDataVO>();
    if (m_SlotedCrystal && m_SlotedCrystal->m_CrystalData) {
        // An empty crystal matches no loot: the picture goes.
        const auto loot = managers::LootManager::getCrystalForCrystalData(*m_SlotedCrystal->m_CrystalData);
        addVariable(loot ? rt::Value(loot) : rt::Value::null(), HudVariableManager::kValueLoot);
    }
    // The base update follows, so it works with the loot variable already set.
    ButtonElement::updateDisplayInternal();
}

void TalismanCrystalButton::cleanupInternal() {
    removeVariable(HudVariableManager::kValueLoot);
    // No listener may outlive the button: an open picker closes with it, without an end event.
    cleanupCrystalSelector();
    // Comes last, because closing the picker still needs the button's display and its child
    // elements.
    ButtonElement::cleanupInternal();
}

} // namespace game::hud
