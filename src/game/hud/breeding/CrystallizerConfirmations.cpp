/*
 * Runs three yes/no questions about crystals on top of ConfirmationDialog: two asked before a pet
 * is turned into a crystal, one before a stored crystal is sold. The pet questions read their
 * options in the constructor and keep pet, asking dialog and tile as plain values, which go back
 * to the caller together with the answer. The callback is moved out of the dialog before it is
 * called, so it can run at most once. The previews bind their values under HudVariableManager keys
 * and take them away again when the dialog answers or is cleaned up.
 */
#include "game/hud/breeding/CrystallizerConfirmations.h"

#include "engine/creatures/Pet.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "managers/loot/LootManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kCrystalPetNewCrystal = "newCrystal";

// The options both pet confirmations read.
void crystalPetTakeOptions(ConfirmationDialog& dialog, const rt::Value& options, std::string& title,
                           std::string& info) {
    // A missing text becomes an empty string, while a missing dialog, tile or pet becomes null, so
    // the callback's argument list keeps its length and order whatever the caller left out.
    title = engine::Utils::getObjectVal(options, "title", rt::Value("")).toString();
    info = engine::Utils::getObjectVal(options, "info", rt::Value("")).toString();
    dialog.m_CallBackDialog = engine::Utils::getObjectVal(options, "fromDialog", rt::Value::null());
    dialog.m_TargetTile = engine::Utils::getObjectVal(options, "tile", rt::Value::null());
    dialog.m_CallBackPet = engine::Utils::getObjectVal(options, "pet", rt::Value::null());
}

} // namespace

RT_DEFINE_CLASS(ConfirmationDialogCrystalPet, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogCrystalPet>&) {})
RT_DEFINE_CLASS(ConfirmationDialogCrystalPetTheBest, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogCrystalPetTheBest>&) {})
RT_DEFINE_CLASS(SellCrystalDialog, "com.vexmoor.game.hud.breeding", ConfirmationDialog,
                [](rt::ClassBuilder<SellCrystalDialog>&) {})

// ---- the crystal confirmation --------------------------------------------------------------

ConfirmationDialogCrystalPet::ConfirmationDialogCrystalPet(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogCrystalPetFromInfoMC"), nullptr, std::move(callback),
                         options),
      m_TempCrystal(std::make_shared<tracked::CrystalDataVO>()) {
    // The options come first because the next step reads m_CallBackPet, which they fill. If that
    // value holds no pet, the crystal stays as it was constructed and initVariablesInternal
    // decides by isValid() what to show.
    crystalPetTakeOptions(*this, options, m_InfoTitle, m_InfoText);
    if (const auto pet = MonsterBinding::pet(m_CallBackPet))
        pet->populateCrystal(*m_TempCrystal);
}

void ConfirmationDialogCrystalPet::initVariablesInternal() {
    for (const auto& [name, value] : {std::pair{"newCrystalStatAttack", m_TempCrystal->getAttack()},
                                      std::pair{"newCrystalStatDefense", m_TempCrystal->getDefense()}})
        if (const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
            text->setText(std::to_string(value));
    // The loot lookup runs only for a valid crystal. Otherwise a null filename is bound under the
    // same key, so the removal in sendCallBackInternal has its counterpart either way.
    const auto loot = m_TempCrystal->isValid() ? managers::LootManager::getCrystalForCrystalData(*m_TempCrystal)
                                               : nullptr;
    addVariable(loot ? rt::Value(loot->getFilename()) : rt::Value::null(), HudVariableManager::kValueFilename,
                kCrystalPetNewCrystal);
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogCrystalPet::sendCallBackInternal() {
    if (m_CallbackFunction) {
        // Taken out first: a callback that closes this dialog again reaches nothing.
        Callback callback = std::move(m_CallbackFunction);
        // Moving from a callable does not promise to leave it empty, so it is cleared by hand; the
        // test above relies on that at a second call.
        m_CallbackFunction = nullptr;
        // The order is answer, pet, asking dialog, tile, the same that
        // CrystalizePetDialog::crystalizePetBestConfirmation takes.
        callback({rt::Value(m_ReturnValue), m_CallBackPet, m_CallBackDialog, m_TargetTile});
    }
    removeVariable(HudVariableManager::kValueFilename, kCrystalPetNewCrystal);
}

// ---- the best-pet warning ------------------------------------------------------------------

ConfirmationDialogCrystalPetTheBest::ConfirmationDialogCrystalPetTheBest(Callback callback,
                                                                         const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogMC"), nullptr, std::move(callback), options) {
    crystalPetTakeOptions(*this, options, m_InfoTitle, m_InfoText);
}

// Works as the crystal confirmation's version does, but has no preview variable to remove, so
// without a callback it can return at once.
void ConfirmationDialogCrystalPetTheBest::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    Callback callback = std::move(m_CallbackFunction);
    m_CallbackFunction = nullptr;
    callback({rt::Value(m_ReturnValue), m_CallBackPet, m_CallBackDialog, m_TargetTile});
}

// ---- the crystal sale ----------------------------------------------------------------------

SellCrystalDialog::SellCrystalDialog(CrystalPtr crystal, Callback callback)
    : ConfirmationDialog(createArt("SellCrystalDialogMC"), nullptr, std::move(callback), rt::Value::null()),
      m_SelectedCrystal(std::move(crystal)) {}

void SellCrystalDialog::initVariablesInternal() {
    // A null or invalid crystal gives a null loot. The crystal itself is bound even when it is
    // invalid; only a null one binds null.
    const auto loot = m_SelectedCrystal && m_SelectedCrystal->isValid()
                          ? managers::LootManager::getCrystalForCrystalData(*m_SelectedCrystal)
                          : nullptr;
    addVariable(m_SelectedCrystal ? rt::Value(m_SelectedCrystal) : rt::Value::null(),
                HudVariableManager::kValueCrystal);
    addVariable(loot ? rt::Value(std::static_pointer_cast<rt::Object>(loot)) : rt::Value::null(),
                HudVariableManager::kValueLoot);
    // initButtons falls back on m_SellButton, so this lookup has to come before it.
    m_SellButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("sellButton"));
    if (m_SellButton)
        m_SellButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
    ConfirmationDialog::initVariablesInternal();
}

void SellCrystalDialog::initButtons() {
    // The base goes first so that an accept button it finds is kept; only an empty m_AcceptButton
    // is filled with the sell button.
    ConfirmationDialog::initButtons();
    // The sell button accepts: it is the accept button whoever asks for one.
    if (!m_AcceptButton)
        m_AcceptButton = m_SellButton;
}

void SellCrystalDialog::cleanupInternal() {
    removeVariable(HudVariableManager::kValueCrystal);
    removeVariable(HudVariableManager::kValueLoot);
    // When both pointers name the same button, its click handler is left to the base cleanup that
    // follows.
    if (m_SellButton && m_SellButton != m_AcceptButton)
        m_SellButton->removeClickFunction();
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
