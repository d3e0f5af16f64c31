/*
 * Fills the crystal question's art from one optional crystal. The constructor hands the callback
 * to the base and reads the crystal from the options, the set-up writes its two numbers and binds
 * its picture, and the cleanup takes that binding away again. Every step copes with a null
 * crystal, so the dialog can open without one.
 */
#include "game/hud/talismans/ConfirmationDialogSetTalismanCrystal.h"

#include "engine/defs/loot/LootTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/Utils.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "managers/loot/LootManager.h"
#include "rt/lang/ClassRegistry.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr const char* kSetCrystalPicture = "newCrystal";
constexpr const char* kSetCrystalAttackText = "newCrystalStatAttack";
constexpr const char* kSetCrystalDefenseText = "newCrystalStatDefense";

} // namespace

RT_DEFINE_CLASS(ConfirmationDialogSetTalismanCrystal, "com.vexmoor.game.hud.talismans", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogSetTalismanCrystal>&) {})

ConfirmationDialogSetTalismanCrystal::ConfirmationDialogSetTalismanCrystal(Callback callback,
                                                                           const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogCrystalPetFromInfoMC"), nullptr, std::move(callback),
                         options) {
    takeTexts(options);
    // A missing "crystal" falls back to null, which leaves m_TargetCrystal empty.
    m_TargetCrystal =
        engine::Utils::getObjectVal(options, "crystal", rt::Value::null()).as<tracked::CrystalDataVO>();
}

void ConfirmationDialogSetTalismanCrystal::initVariablesInternal() {
    const auto setNumber = [this](const char* name, int32_t value) {
        // A child that is absent or is no HudText is skipped, so art without these texts still
        // works.
        if (const auto text = std::dynamic_pointer_cast<HudText>(getChildElementByName(name)))
            text->setText(std::to_string(value));
    };
    // Without a crystal neither text is written here.
    if (m_TargetCrystal) {
        setNumber(kSetCrystalAttackText, m_TargetCrystal->getAttack());
        setNumber(kSetCrystalDefenseText, m_TargetCrystal->getDefense());
    }
    // A crystal no loot matches (or none given) shows no picture.
    const auto loot =
        m_TargetCrystal ? managers::LootManager::getCrystalForCrystalData(*m_TargetCrystal) : nullptr;
    // The name is bound even when there is no loot, with null as its value, so cleanupInternal can
    // remove it unconditionally.
    addVariable(loot ? rt::Value(loot->getFilename()) : rt::Value::null(), HudVariableManager::kValueFilename,
                kSetCrystalPicture);
    // The base set-up runs last, once the numbers and the picture are in place.
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogSetTalismanCrystal::cleanupInternal() {
    removeVariable(HudVariableManager::kValueFilename, kSetCrystalPicture);
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
