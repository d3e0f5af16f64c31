/*
 * Asks whether a pet should be sold and passes the answer on. The constructor unpacks the options
 * into fields, initVariablesInternal binds the pet and the rune its sale yields, and
 * sendCallBackInternal delivers the answer with the pet and the asking dialog. toEconomy wraps a
 * plain economy function as such a callback. The incubation variant replaces the last part: it
 * calls back without arguments and sells the pet itself.
 */
#include "game/hud/pets/ConfirmationDialogSellPet.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/player/Player.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/loot/LootManager.h"
#include "rt/app/Log.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kSellPetLog = "ConfirmationDialogSellPet";

// A value that holds no MonsterBinding gives an empty name, so the title is then the localized
// word, a space and the question mark.
std::string sellPetTitle(const rt::Value& pet) {
    const auto binding = pet.as<MonsterBinding>();
    const std::string name = binding ? binding->petName() : std::string();
    return managers::LocalizationManager::msg("Sell") + " " + name + "?";
}

} // namespace

RT_DEFINE_CLASS(ConfirmationDialogSellPet, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogSellPet>&) {})
RT_DEFINE_CLASS(ConfirmationDialogSellPetFromIncubation, "com.vexmoor.game.hud.dialog", ConfirmationDialogSellPet,
                [](rt::ClassBuilder<ConfirmationDialogSellPetFromIncubation>&) {})

ConfirmationDialogSellPet::ConfirmationDialogSellPet(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmSellPetDialogMC"), nullptr, std::move(callback), options) {
    // Missing options fall back to an empty text and null values. The pet has to be stored before
    // the title, which is built from that field.
    m_InfoText = engine::Utils::getObjectVal(options, "info", rt::Value("")).toString();
    m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    m_CallBackPet = engine::Utils::getObjectVal(options, "pet", rt::Value::null());
    m_InfoTitle = sellPetTitle(m_CallBackPet);
}

ConfirmationDialogSellPet::PetPtr ConfirmationDialogSellPet::pet() const {
    return MonsterBinding::pet(m_CallBackPet);
}

// The cast runs from HudElement across to EconomyDialog, so an element that does not implement
// that interface gives null, as does a value that is no element.
ConfirmationDialogSellPet::EconomyDialogPtr ConfirmationDialogSellPet::economyDialog(const rt::Value& dialog) {
    return std::dynamic_pointer_cast<managers::EconomyDialog>(dialog.as<HudElement>());
}

ConfirmationDialog::Callback ConfirmationDialogSellPet::toEconomy(SaleAnswer answer) {
    return [answer](const std::vector<rt::Value>& arguments) {
        // Pads a short argument list with null, so a call with fewer than three arguments does not
        // read past the end of the vector.
        const auto at = [&arguments](size_t index) {
            return index < arguments.size() ? arguments[index] : rt::Value::null();
        };
        answer(at(0).toInt32(), MonsterBinding::pet(at(1)), economyDialog(at(2)));
    };
}

void ConfirmationDialogSellPet::initButtons() {
    m_AcceptButton = findButton("SellPetDialogButtonMC");
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void ConfirmationDialogSellPet::initClose() {
    m_DeclineButton = findButton("NoThanksDialogButtonMC");
    if (m_DeclineButton)
        m_DeclineButton->addClickFunction([this](rt::MouseEvent& event) { onDeclineClick(event); });
}

void ConfirmationDialogSellPet::initVariablesInternal() {
    // Stays a default value when there is no pet, no tag or no matching rune; "loot" is bound in
    // each of these cases, and only the last one is logged.
    rt::Value rune;
    if (const auto sold = pet(); sold && sold->tag()) {
        if (const auto tag = managers::LootManager::getEvoRuneByElementAndRarity(sold->getElementId(),
                                                                                 sold->tag()->rarityId))
            rune = rt::Value(std::static_pointer_cast<rt::Object>(tag));
        else
            rt::Log::warning(kSellPetLog, "no rune of element " + std::to_string(sold->getElementId()) +
                                              " and rarity " + std::to_string(sold->tag()->rarityId));
    }
    addVariable(m_CallBackPet, HudVariableManager::kValuePet);
    addVariable(rune, HudVariableManager::kValueLoot);
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogSellPet::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // Taken out first: a callback that closes this dialog again reaches nothing.
    Callback callback = std::move(m_CallbackFunction);
    // Moving from a callable need not leave it empty, so it is cleared explicitly; the test at the
    // top relies on that to keep the callback to a single call.
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue), m_CallBackPet, m_CallBackDialog});
}

void ConfirmationDialogSellPet::cleanupInternal() {
    removeVariable(HudVariableManager::kValuePet);
    removeVariable(HudVariableManager::kValueLoot);
    ConfirmationDialog::cleanupInternal();
}

// ---- from incubation ---------------------------------------------------------------------------

ConfirmationDialogSellPetFromIncubation::ConfirmationDialogSellPetFromIncubation(Callback callback,
                                                                                 const rt::Value& options)
    : ConfirmationDialogSellPet(std::move(callback), options) {}

void ConfirmationDialogSellPetFromIncubation::onAcceptClick(rt::MouseEvent& event) {
    // Taken first: closing lets go of this dialog's fields.
    const auto self = shared_from_this();
    // Pet and asking dialog are copied out before the base class handles the click, because both
    // are read from fields.
    const auto sold = pet();
    const rt::Value asking = m_CallBackDialog;
    ConfirmationDialogSellPet::onAcceptClick(event);
    if (const auto& player = Player::player(); player && sold)
        player->sellPet(sold);
    // Closed last: the callback that runs earlier, NewPetDialog's onSellComplete, still reads the
    // pet from the asking dialog's binding.
    if (const auto from = std::dynamic_pointer_cast<Dialog>(asking.as<HudElement>()))
        from->close();
}

// Any answer other than kReturnTypeTrue drops the callback unused, so a later call finds nothing
// to send either.
void ConfirmationDialogSellPetFromIncubation::sendCallBackInternal() {
    if (m_ReturnValue != kReturnTypeTrue || !m_CallbackFunction) {
        m_CallbackFunction = nullptr;
        return;
    }
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({});
}

} // namespace game::hud::dialog
