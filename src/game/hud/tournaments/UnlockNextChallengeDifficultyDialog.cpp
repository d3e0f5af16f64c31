/*
 * Shows a title and a text naming a tournament's rarity, with two difficulty badges and a button
 * that closes the dialog. The constructor composes both texts, so they are ready when the dialog
 * binds itself as the info value. The badges are looked up in the variables step and set in the
 * completion step from the difficulty kept since construction.
 */
#include "game/hud/tournaments/UnlockNextChallengeDifficultyDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "managers/combat/vo/TournamentTag.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Array.h"

namespace game::hud::dialog {

namespace {

// The rarity's name; empty for no tournament or an unknown rarity.
std::string unlockRarityName(const UnlockNextChallengeDifficultyDialog::TournamentPtr& tournament) {
    if (!tournament)
        return {};
    const auto rarity = managers::MonsterRarityManager::getRarity(rt::Value(tournament->m_Rarity));
    return rarity ? rarity->m_Name : std::string();
}

} // namespace

RT_DEFINE_CLASS(UnlockNextChallengeDifficultyDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<UnlockNextChallengeDifficultyDialog>& c) {
                    // The dialog is its own info value, so its two texts have to be readable by
                    // name.
                    c.reader("infoTitle", &UnlockNextChallengeDifficultyDialog::infoTitle)
                        .reader("infoText", &UnlockNextChallengeDifficultyDialog::infoText);
                })

UnlockNextChallengeDifficultyDialog::UnlockNextChallengeDifficultyDialog(const TournamentPtr& tournament,
                                                                         int32_t difficulty)
    : Dialog(createArt(kSymbol), nullptr), m_DifficultyHold(difficulty) {
    using managers::LocalizationManager;
    m_InfoTitle = LocalizationManager::msg("tournament_unlock_hard_title");
    auto parameters = rt::Array::create();
    // The message takes the rarity's name as its only parameter. Without a tournament that is an
    // empty string, and the text is built all the same.
    parameters->push(rt::Value(unlockRarityName(tournament)));
    m_InfoText = LocalizationManager::msg("tournament_unlock_hard_info", rt::Value(parameters));
}

UnlockNextChallengeDifficultyDialog::~UnlockNextChallengeDifficultyDialog() = default;

// Hooks up the button after the base step. The handler captures a bare this, so it must come off
// before the dialog goes away.
void UnlockNextChallengeDifficultyDialog::constructed() {
    Dialog::constructed();
    m_AcceptButton = findButton(kAcceptButtonSymbol);
    if (m_AcceptButton)
        m_AcceptButton->addClickFunction([this](rt::MouseEvent&) { close(); });
}

void UnlockNextChallengeDifficultyDialog::initVariablesInternal() {
    // Has to run before show, which would otherwise find both badges null and do nothing.
    m_Symbols.find(*this);
    // shared_from_this needs a shared_ptr that already owns the object, so this binding could not
    // be made in the constructor.
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);
    Dialog::initVariablesInternal();
}

void UnlockNextChallengeDifficultyDialog::initCompletedInternal() {
    // Done here and not along with find, because a badge shows none until its own set-up is over.
    m_Symbols.show(m_DifficultyHold);
    Dialog::initCompletedInternal();
}

void UnlockNextChallengeDifficultyDialog::cleanupInternal() {
    // The handler comes off while the pointer is still held; after the reset below the button
    // could no longer be reached through it.
    if (m_AcceptButton)
        m_AcceptButton->removeClickFunction();
    m_AcceptButton.reset();
    removeVariable(HudVariableManager::kValueInfo);
    m_Symbols.reset();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
