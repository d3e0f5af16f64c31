/*
 * Shows a boss's closing line with a single button and reports back once when it is done. The
 * constructor wraps the battle as a bindable value, initVariablesInternal publishes it to the art,
 * and the Done button feeds the accept path of ConfirmationDialog, while sendCallBackInternal
 * empties the stored callback so it cannot run twice.
 */
#include "game/hud/battle/NpcDefeatDialog.h"

#include "engine/defs/CampaignBattleTag.h"
#include "game/hud/buttons/ButtonElement.h"
#include "rt/events/MouseEvent.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kNpcDefeatBattleTag = "battleTag";
constexpr std::string_view kNpcDefeatDone = "Done";

} // namespace

RT_DEFINE_CLASS(NpcDefeatDialog, "com.vexmoor.game.hud.dialog", ConfirmationDialog,
                [](rt::ClassBuilder<NpcDefeatDialog>& c) {
                    c.reader("showWinSlashLoseText", &NpcDefeatDialog::showWinSlashLoseText);
                })

NpcDefeatDialog::NpcDefeatDialog(Callback callback, std::shared_ptr<engine::CampaignBattleTag> battle,
                                 bool wasBattleVictory)
    : ConfirmationDialog(createArt("NpcLoseDialogMC"), nullptr, std::move(callback), rt::Value::null()),
      m_Battle(std::move(battle)), m_WasBattleVictory(wasBattleVictory) {
    // Reads the member, not the parameter, which has been moved from by now.
    m_BattleTag = m_Battle ? rt::Value(std::static_pointer_cast<rt::Object>(m_Battle)) : rt::Value::null();
}

NpcDefeatDialog::~NpcDefeatDialog() = default;

std::string NpcDefeatDialog::showWinSlashLoseText() const {
    if (!m_Battle)
        return {};
    // The names are seen from the boss's side: a player's win picks the line for the boss
    // defeated. Without a battle the text is empty.
    return m_WasBattleVictory ? m_Battle->m_NpcBattleDefeated : m_Battle->m_NpcBattleVictory;
}

void NpcDefeatDialog::initVariablesInternal() {
    addVariable(m_BattleTag, kNpcDefeatBattleTag);
    ConfirmationDialog::initVariablesInternal();
}

// Replaces the base set-up and hooks up Done alone. If the art has no such button, m_AcceptButton
// stays as it was.
void NpcDefeatDialog::initButtons() {
    auto done = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kNpcDefeatDone));
    if (!done)
        return;
    m_AcceptButton = std::move(done);
    m_AcceptButton->addClickFunction([this](rt::MouseEvent& event) { onAcceptClick(event); });
}

void NpcDefeatDialog::sendCallBackInternal() {
    if (!m_CallbackFunction)
        return;
    // Taken out first: the callback runs once, whatever it closes.
    Callback callback = std::move(m_CallbackFunction);
    // Moving from a callable does not promise to leave it empty, so it is cleared explicitly for
    // the check above. The local copy also keeps the callable alive while it runs.
    m_CallbackFunction = nullptr;
    callback({});
}

void NpcDefeatDialog::cleanupInternal() {
    removeVariable(kNpcDefeatBattleTag);
    ConfirmationDialog::cleanupInternal();
}

} // namespace game::hud::dialog
