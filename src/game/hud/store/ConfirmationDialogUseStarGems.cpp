/*
 * Two consent dialogs that differ in currency, art and answer. Each constructor builds its title
 * and body text from the options, with consentBody doing the shared work, and the base class keeps
 * the callback. The star-gem dialog also binds itself as "info" while it is open and replaces the
 * accept handler; the lunar one keeps the base's behaviour throughout.
 */
#include "game/hud/store/ConfirmationDialogUseStarGems.h"

#include "engine/app/LocalizationManager.h"
#include "engine/util/Utils.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

using managers::LocalizationManager;

// The "info" option replaces the text key, not the finished text. The amount travels as a
// one-element array, the values for the message's placeholder.
std::string consentBody(const rt::Value& options, std::string_view defaultKey, const rt::Value& amount) {
    const std::string key = engine::Utils::getObjectVal(options, "info", rt::Value(std::string(defaultKey))).toString();
    auto values = rt::Array::create();
    values->push(amount);
    return LocalizationManager::msg(key, rt::Value(values));
}

} // namespace

RT_DEFINE_CLASS(ConfirmationDialogUseStarGems, "com.vexmoor.game.hud.store", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogUseStarGems>& c) {
                    c.reader("m_StarGemValue", &ConfirmationDialogUseStarGems::starGemValue);
                })
RT_DEFINE_CLASS(ConfirmationDialogUseLunar, "com.vexmoor.game.hud.store", ConfirmationDialog,
                [](rt::ClassBuilder<ConfirmationDialogUseLunar>&) {})

// The options go on to the base: "callbackParams" and "sound" work as it defines them.
ConfirmationDialogUseStarGems::ConfirmationDialogUseStarGems(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogUseStargemsMC"), nullptr, std::move(callback), options) {
    m_InfoTitle = LocalizationManager::msg("infodialog_26_title");
    // Set before the body is built, since the text below shows this value; a missing option shows
    // -1.
    m_StarGemValue = engine::Utils::getObjectVal(options, "stargems", rt::Value(-1)).toInt32();
    // The plain amount, no thousands separators.
    m_InfoText = consentBody(options, "infodialog_44_info", rt::Value(std::to_string(m_StarGemValue)));
}

void ConfirmationDialogUseStarGems::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), "info");
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogUseStarGems::cleanupInternal() {
    removeVariable("info");
    ConfirmationDialog::cleanupInternal();
}

void ConfirmationDialogUseStarGems::onAcceptClick(rt::MouseEvent&) {
    // The caller pays and plays what it wants; no end sound here.
    m_ReturnValue = kReturnTypeStarGems;
    close();
}

ConfirmationDialogUseLunar::ConfirmationDialogUseLunar(Callback callback, const rt::Value& options)
    : ConfirmationDialog(createArt("ConfirmationDialogMC"), nullptr, std::move(callback), options) {
    m_InfoTitle = LocalizationManager::msg("infodialog_32_title");
    const int32_t amount = engine::Utils::getObjectVal(options, "lunar", rt::Value(-1)).toInt32();
    // Grouped here, unlike the star-gem body: 12500 reads 12,500.
    m_InfoText = consentBody(options, "infodialog_62_info", rt::Value(engine::Utils::numberWithCommas(amount)));
}

} // namespace game::hud::dialog
