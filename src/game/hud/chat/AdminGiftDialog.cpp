/*
 * Runs a form that sends one gift to the player given at construction. The dialog keeps the
 * selected option, element and rarity by name, plus the element and rarity ids used for lookups; a
 * click greys the old choice, lights the new one and rebinds the rune and crystal previews. On
 * confirm the fields are checked, giftCode packs the choice into a type and a value, and a
 * transaction is queued. Until its reply arrives m_GiftPending blocks another send; success closes
 * the form and a refusal opens it for another try.
 */
#include "game/hud/chat/AdminGiftDialog.h"

#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/CrystalDataVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/loot/LootManager.h"
#include "managers/session/RequestId.h"
#include "managers/session/TransactionManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/FocusEvent.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Array.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(AdminGiftDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<AdminGiftDialog>&) {})

namespace {

constexpr const char* kAdminGiftLog = "AdminGiftDialog";

// Greying appends the filter to those the display already has, while lifting it clears the whole
// filter list, not just this one.
void adminGiftGrey(rt::DisplayObject& display, bool grey) {
    if (!grey) {
        display.setFilters({});
        return;
    }
    auto filters = display.filters();
    filters.push_back(AdminGiftDialog::s_NotSelectedFilter());
    display.setFilters(filters);
}

// The digits of a field as a whole number; 0 for none (or past the int range).
int32_t adminGiftNumber(const std::string& text) {
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most 2147483647 before the next multiplication
        // and cannot overflow 64 bits. "12a" gives 12, "3000000000" gives 0.
        if (value > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(value);
}

// The catalogues' lookups throw on content they cannot read: the form then
// shows no preview (one error line) instead of failing.
template <typename Lookup> auto adminGiftLookup(const std::string& what, Lookup lookup) -> decltype(lookup()) {
    // The result type is that of the lookup itself, so the fallback is its empty value: a null
    // pointer or an empty list. Callers must therefore test what they get.
    try {
        return lookup();
    } catch (const std::exception& error) {
        rt::Log::error(kAdminGiftLog, "AdminGiftDialog: no " + what + ": " + error.what());
        return {};
    }
}

auto adminGiftElement(std::string_view name) {
    // The lambda runs before this call returns, so capturing the view without copying its text is
    // enough.
    return adminGiftLookup("element " + std::string(name),
                           [name] { return managers::ElementManager::getElement(rt::Value(std::string(name))); });
}

auto adminGiftRarity(std::string_view name) {
    return adminGiftLookup("rarity " + std::string(name),
                           [name] { return managers::MonsterRarityManager::getRarityByNameCaseless(name); });
}

// The element's place in the catalogue as the content lists it (from 0); 0 when unknown.
int32_t adminGiftElementIndex(int32_t elementId) {
    int32_t index = 0;
    for (const auto& element : managers::ElementManager::tags()) {
        if (element && element->m_Id == elementId)
            return index;
        // Null entries are counted too, so the index is the position in the full list: with ids 4,
        // null, 7, id 7 gives 2.
        ++index;
    }
    return 0;
}

// Pads a single digit for the crystal code: 5 becomes "05", 12 stays "12".
std::string adminGiftTwoDigits(int32_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

// The red, green and blue rows carry the same three weights, so each colour channel gets the same
// value and the picture turns grey; the last row leaves alpha as it is. The filter is built on the
// first call and shared by all users.
const std::shared_ptr<rt::ColorMatrixFilter>& AdminGiftDialog::s_NotSelectedFilter() {
    constexpr double s = kSaturationComponent;
    static const std::shared_ptr<rt::ColorMatrixFilter> filter = rt::ColorMatrixFilter::create(
        std::vector<double>{s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 1, 0});
    return filter;
}

AdminGiftDialog::AdminGiftDialog(int32_t playerId, OnClose onClose)
    : Dialog(createArt("AdminGiftDialogMC"), nullptr), m_PlayerId(playerId), m_OnClose(std::move(onClose)) {}

AdminGiftDialog::AdminGiftDialog(DisplayPtr art, int32_t playerId, OnClose onClose)
    : Dialog(std::move(art), nullptr), m_PlayerId(playerId), m_OnClose(std::move(onClose)) {}

AdminGiftDialog::~AdminGiftDialog() = default;

std::shared_ptr<HudText> AdminGiftDialog::inputField(std::string_view name) {
    // A missing or differently typed field is logged and returned as null, which is why the rest
    // of the dialog tests its fields before use.
    auto field = std::dynamic_pointer_cast<HudText>(getChildElementByName(name));
    if (!field) {
        rt::Log::error(kAdminGiftLog, "AdminGiftDialog: the art has no input field " + std::string(name));
        return nullptr;
    }
    // Cleanup has to remove this listener with the same event and method.
    field->getDisplay()->addEventListener(rt::FocusEvent::kFocusOut, rt::bind(this, &AdminGiftDialog::resetText));
    return field;
}

std::shared_ptr<HudElement> AdminGiftDialog::option(std::string_view name) const {
    return getChildElementByName(name);
}

std::shared_ptr<rt::DisplayObject> AdminGiftDialog::elementIcon(std::string_view name) const {
    // Element icons are plain display objects looked up in the art itself, unlike the options and
    // rarity buttons, which are child HUD elements.
    auto* container = getDisplayAsContainer();
    return container ? container->getChildByName(name) : nullptr;
}

std::shared_ptr<ButtonElement> AdminGiftDialog::rarityButton(std::string_view name) const {
    return std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(name));
}

void AdminGiftDialog::initVariablesInternal() {
    m_Amount = inputField("amount");
    if (m_Amount) {
        m_Amount->setAllowableCharacterSet(HudText::kCharacterSetNumeric);
        m_Amount->setMaxLength(kAmountMaxLength);
    }
    m_Reason = inputField("reason");
    // Sets the starting rarity id from the catalogue. initRarity only records the starting name,
    // and selectRarity ignores a click on the name already selected, so the id would otherwise
    // stay unset until another rarity is picked.
    if (const auto first =
            adminGiftLookup("first rarity", [] { return managers::MonsterRarityManager::getRarityByOrder(0); }))
        m_Rarity = first->m_Id;
    m_Atk = inputField("atk");
    m_Def = inputField("def");
    for (const auto& field : {m_Atk, m_Def}) {
        if (!field)
            continue;
        field->setAllowableCharacterSet(HudText::kCharacterSetNumeric);
        // Confirm compares against this start text, so a crystal is refused while either field
        // still counts as untouched.
        field->setStartText("0");
    }
    m_AmountBg = elementIcon("amountBg");
    if (!m_AmountBg)
        rt::Log::error(kAdminGiftLog, "AdminGiftDialog: the art has no amountBg");
    initGiftOptions();
    initElements();
    initRarity();
    m_ConfirmButton = findButton("OkButtonMC");
    if (m_ConfirmButton)
        m_ConfirmButton->addClickFunction([this](rt::MouseEvent&) { onConfirmClick(); });
    Dialog::initVariablesInternal();
}

void AdminGiftDialog::initGiftOptions() {
    for (const std::string_view name : s_Options) {
        const auto element = option(name);
        if (!element)
            continue;
        const auto& display = element->getDisplay();
        // An owned copy of the name for the click handler to keep.
        const std::string chosen(name);
        // Display and listener are stored as a pair because cleanupInternal needs both to detach
        // the handler.
        m_ClickListeners.emplace_back(display,
                                      display->addEventListener("click", [this, chosen](rt::Event&) { selectOption(chosen); }));
        // Each option starts grey; "lunar" is lit again just below and becomes the initial choice.
        adminGiftGrey(*display, true);
        if (name == "lunar") {
            adminGiftGrey(*display, false);
            m_SelectedOptionName = chosen;
        } else if (name == "rune") {
            // The first rune listed serves as the preview until an element or rarity is picked; an
            // empty list binds null.
            const auto runes =
                adminGiftLookup("evolution runes", [] { return managers::LootManager::getAllEvoRunesItems(); });
            addVariable(runes.empty() ? rt::Value::null() : rt::Value(runes.front()), "loot", "rune");
        } else if (name == "crystal") {
            game::tracked::CrystalDataVO crystal(nullptr);
            const auto ids = managers::ElementManager::getAllIds(false);
            // Likewise the first element id gives the initial crystal preview.
            if (!ids.empty())
                crystal.setElementId(ids.front());
            const auto loot = adminGiftLookup(
                "crystal preview", [&crystal] { return managers::LootManager::getCrystalForCrystalData(crystal); });
            addVariable(loot ? rt::Value(loot) : rt::Value::null(), "loot", "crystal");
        }
    }
}

void AdminGiftDialog::initElements() {
    for (const std::string_view name : s_Elements) {
        const auto icon = elementIcon(name);
        if (!icon) {
            rt::Log::error(kAdminGiftLog, "AdminGiftDialog: the art has no element icon " + std::string(name));
            continue;
        }
        // The form opens on "lunar", which takes an amount and no element, so the icons stay
        // hidden until selectOption shows them.
        icon->setVisible(false);
        // The first element is preselected: it stays ungreyed, and its id is stored so that a rune
        // or crystal can be confirmed without clicking an icon.
        if (name == s_Elements.front()) {
            m_SelectedElementName = std::string(name);
            if (const auto element = adminGiftElement(name))
                m_Element = element->m_Id;
        } else {
            adminGiftGrey(*icon, true);
        }
        const std::string chosen(name);
        m_ClickListeners.emplace_back(icon,
                                      icon->addEventListener("click", [this, chosen](rt::Event&) { selectElement(chosen); }));
    }
}

void AdminGiftDialog::initRarity() {
    for (const std::string_view name : s_Rarity) {
        const auto button = rarityButton(name);
        if (!button) {
            rt::Log::error(kAdminGiftLog, "AdminGiftDialog: the art has no rarity button " + std::string(name));
            continue;
        }
        const std::string chosen(name);
        button->addClickFunction([this, chosen](rt::MouseEvent&) { selectRarity(chosen); });
        button->getDisplay()->setVisible(false);
        // The button states read inverted: the chosen rarity is the one that is deselected, and
        // the others are put in the selected state. selectRarity follows the same convention.
        if (name == s_Rarity.front()) {
            m_SelectedRarityName = chosen;
            button->deselect();
        } else {
            button->select();
        }
        if (const auto text = std::dynamic_pointer_cast<HudText>(button->getChildElementByName("rarity"))) {
            // Shows the catalogue's name for the rarity, or the button's own name when the lookup
            // finds nothing.
            const auto rarity = adminGiftRarity(name);
            text->setText(rarity ? rarity->m_Name : std::string(name));
        }
    }
}

void AdminGiftDialog::selectOption(std::string_view name) {
    // Clicking the current option again is a no-op, so it is not greyed.
    if (name == m_SelectedOptionName)
        return;
    if (const auto old = option(m_SelectedOptionName))
        adminGiftGrey(*old->getDisplay(), true);
    const auto chosen = option(name);
    if (!chosen)
        return;
    m_SelectedOptionName = std::string(name);
    adminGiftGrey(*chosen->getDisplay(), false);
    // A rune needs an element and a rarity, a crystal only an element, and the other options an
    // amount. The visibility set here also matters to onConfirmClick, which checks the amount only
    // while its field is visible.
    const bool rune = name == "rune";
    const bool crystal = name == "crystal";
    if (m_Amount)
        m_Amount->getDisplay()->setVisible(!rune && !crystal);
    if (m_AmountBg)
        m_AmountBg->setVisible(!rune && !crystal);
    showElements(rune || crystal);
    showRarity(rune);
}

void AdminGiftDialog::showElements(bool shown) {
    for (const std::string_view name : s_Elements) {
        if (const auto icon = elementIcon(name))
            icon->setVisible(shown);
    }
}

void AdminGiftDialog::showRarity(bool shown) {
    for (const std::string_view name : s_Rarity) {
        if (const auto button = rarityButton(name))
            button->getDisplay()->setVisible(shown);
    }
}

void AdminGiftDialog::selectElement(std::string_view name) {
    if (name == m_SelectedElementName)
        return;
    const auto icon = elementIcon(name);
    // Checked before the old icon is greyed, so a name without an icon leaves the selection as it
    // was.
    if (!icon)
        return;
    if (const auto old = elementIcon(m_SelectedElementName))
        adminGiftGrey(*old, true);
    m_SelectedElementName = std::string(name);
    adminGiftGrey(*icon, false);
    if (const auto element = adminGiftElement(name))
        m_Element = element->m_Id;
    // Both previews depend on the element, so both are rebuilt, whichever option is selected.
    updateRune();
    updateCrystal();
}

void AdminGiftDialog::selectRarity(std::string_view name) {
    if (name == m_SelectedRarityName)
        return;
    const auto button = rarityButton(name);
    if (!button)
        return;
    if (const auto old = rarityButton(m_SelectedRarityName))
        old->select();
    m_SelectedRarityName = std::string(name);
    // The chosen button is deselected and the old one selected, as in initRarity.
    button->deselect();
    if (const auto rarity = adminGiftRarity(name))
        m_Rarity = rarity->m_Id;
    // Only the rune depends on the rarity; the crystal preview can stay.
    updateRune();
}

void AdminGiftDialog::updateRune() {
    // Null is bound when no rune exists for the pair, which replaces the preview of the previous
    // choice.
    const auto rune = adminGiftLookup(
        "rune", [this] { return managers::LootManager::getEvoRuneByElementAndRarity(m_Element, m_Rarity); });
    addVariable(rune ? rt::Value(rune) : rt::Value::null(), "loot", "rune");
    if (const auto element = option("rune"))
        element->updateDisplay();
}

void AdminGiftDialog::updateCrystal() {
    // The preview crystal carries just the element; the attack and defence fields are not read
    // here.
    game::tracked::CrystalDataVO crystal(nullptr);
    crystal.setElementId(m_Element);
    const auto loot = adminGiftLookup(
        "crystal preview", [&crystal] { return managers::LootManager::getCrystalForCrystalData(crystal); });
    addVariable(loot ? rt::Value(loot) : rt::Value::null(), "loot", "crystal");
    if (const auto element = option("crystal"))
        element->updateDisplay();
}

void AdminGiftDialog::resetText(rt::Event& event) {
    // One handler serves all four fields, so the event's target tells which one lost focus. Only a
    // field left empty is reset; typed text stays.
    for (const auto& field : {m_Amount, m_Reason, m_Atk, m_Def}) {
        if (field && event.target() == field->getDisplay().get() && field->getText().empty())
            field->reset();
    }
}

// Returns the gift's type and value. "lunar" is type 3 and "stargem" type 2, both with the typed
// amount; a rune is type 1 with its id, or 0 if none matches; a crystal is type 4 with a packed
// number. An unknown option gives 0 and 0.
std::pair<int32_t, int32_t> AdminGiftDialog::giftCode() const {
    if (m_SelectedOptionName == "lunar")
        return {3, m_Amount ? adminGiftNumber(m_Amount->getText()) : 0};
    if (m_SelectedOptionName == "stargem")
        return {2, m_Amount ? adminGiftNumber(m_Amount->getText()) : 0};
    if (m_SelectedOptionName == "rune") {
        const auto rune = adminGiftLookup(
            "rune", [this] { return managers::LootManager::getEvoRuneByElementAndRarity(m_Element, m_Rarity); });
        return {1, rune ? rune->id : 0};
    }
    if (m_SelectedOptionName == "crystal") {
        // The digits are the element's index, then attack, then defence. Index 2 with attack 5 and
        // defence 12 gives "20512", so 20512; with index 0 the leading zeros drop out and the
        // value is 512.
        const int32_t index = adminGiftElementIndex(m_Element);
        const std::string digits = std::to_string(index < 0 ? 0 : index) +
                                   adminGiftTwoDigits(m_Atk ? adminGiftNumber(m_Atk->getText()) : 0) +
                                   adminGiftTwoDigits(m_Def ? adminGiftNumber(m_Def->getText()) : 0);
        return {4, adminGiftNumber(digits)};
    }
    return {0, 0};
}

void AdminGiftDialog::onConfirmClick() {
    // The reply of the gift sent decides; a second press would give twice.
    if (m_GiftPending)
        return;
    // The amount is hidden for runes and crystals, so its untouched start text must not block
    // those gifts.
    if (m_Amount && m_Amount->getDisplay()->visible() && m_Amount->textIsStartText()) {
        HudCreationManager::errorDialog(kAmountCheck, true);
        return;
    }
    // A missing reason field is refused too, which is what lets the send below read m_Reason
    // without a null test.
    if (!m_Reason || m_Reason->textIsStartText()) {
        HudCreationManager::errorDialog(kReasonCheck, true);
        return;
    }
    if (m_SelectedOptionName == "crystal" && (!m_Atk || !m_Def || m_Atk->textIsStartText() || m_Def->textIsStartText())) {
        HudCreationManager::errorDialog(kCrystalCheck, true);
        return;
    }
    const auto [type, value] = giftCode();
    // Set before the request is queued, so a further click returns at the top even if the button
    // still delivers it.
    m_GiftPending = true;
    if (m_ConfirmButton)
        m_ConfirmButton->setEnabled(false);
    // The reply can arrive after the dialog was closed or destroyed; the weak pointer and the
    // isClosed test drop it in both cases.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    managers::TransactionManager::queue(
        "adminGift",
        managers::TransactionManager::Callback([weak](const rt::ArrayPtr& reply) {
            if (const auto dialog = std::dynamic_pointer_cast<AdminGiftDialog>(weak.lock()); dialog && !dialog->isClosed())
                dialog->onGiftComplete(reply);
        }),
        // The id makes a re-send after a lost reply give once.
        m_PlayerId, 4, type, value, m_Reason->getText(), managers::newRequestId());
}

void AdminGiftDialog::onGiftComplete(const rt::ArrayPtr& reply) {
    // Cleared for every outcome, since after a refusal the player must be able to confirm again.
    m_GiftPending = false;
    // The body is the second entry of the reply. A null or shorter reply becomes a null body and
    // is handled as a failure, without a reason.
    const rt::Value body = reply && reply->length() > 1 ? reply->at(1) : rt::Value::null();
    if (body.isObject() && body.get("success").toBoolean()) {
        HudCreationManager::infoDialog("Admin Action", "Gift Sent");
        close();
        return;
    }
    // Refused or lost: the form stays for another try.
    const rt::Value reason = body.isObject() ? body.get("errorMsg") : rt::Value::null();
    std::string text = kNotSent;
    // The server's reason is added only when it is a non-empty string; otherwise the fixed text
    // stands alone.
    if (reason.isString() && !reason.toString().empty())
        text += " " + reason.toString();
    HudCreationManager::errorDialog(text, true);
    // Only the failure path enables the button again, as success has closed the form.
    if (m_ConfirmButton)
        m_ConfirmButton->setEnabled(true);
}

void AdminGiftDialog::close() {
    // A repeated close must not release the chat or reach the callback again.
    if (isClosed())
        return;
    HudServices::get().chatKeepExtended(false);
    // The callback is moved out and the member cleared before the call, so it runs at most once
    // even if it closes this dialog itself. It runs ahead of the base close.
    if (OnClose onClose = std::move(m_OnClose)) {
        m_OnClose = nullptr;
        onClose({});
    }
    Dialog::close();
}

void AdminGiftDialog::cleanupInternal() {
    // These handlers capture a bare pointer to the dialog, and the art may outlive it, so each one
    // is detached here.
    for (auto& [display, listener] : m_ClickListeners) {
        if (display && listener)
            display->removeEventListener(listener);
    }
    m_ClickListeners.clear();
    for (const std::string_view name : s_Rarity) {
        if (const auto button = rarityButton(name))
            button->removeClickFunction();
    }
    // The binding is made from the same object and method as in inputField, to name the listener
    // added there.
    for (const auto& field : {m_Amount, m_Reason, m_Atk, m_Def}) {
        if (field)
            field->getDisplay()->removeEventListener(rt::FocusEvent::kFocusOut,
                                                     rt::bind(this, &AdminGiftDialog::resetText));
    }
    if (m_ConfirmButton)
        m_ConfirmButton->removeClickFunction();
    // The base clean-up comes last because the lookups above still need the child elements.
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
