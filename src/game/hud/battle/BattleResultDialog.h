#pragma once

#include "game/battle/BattleOutcome.h"
#include "game/hud/dialog/ConfirmationDialog.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game::hud::dialog {

// What the ends of alliance-challenge, trial and tournament battles share:
// the victory or defeat frame of the outcome, the party that fought under
// "pet0" to "pet5" with no status badges ("petStatusOverrider" 15), a tip
// of the dialog's own category, Done (1) and a decline (0). The result
// reaches the callback once, when the dialog closes; none of them leaves
// to the home world.
class BattleResultDialog : public ConfirmationDialog {
    RT_DECLARE_CLASS(BattleResultDialog)
public:
    static constexpr int32_t kPartySlots = 6;

    ~BattleResultDialog() override;

    // The art's tip field: a tip of the dialog's category ("" when none is open).
    std::string getBattleTip() const;
    // What a button of that result does, as its press would (a headless
    // run's given choice): 0 the decline where the dialog has one, any
    // other choice Done (none of them leaves to the home world).
    void choose(int32_t returnType);

    const battle::BattleOutcome& outcome() const { return m_Outcome; }
    int32_t partyId() const { return m_PartyId; }

protected:
    BattleResultDialog(std::string_view art, Callback callback, const battle::BattleOutcome& outcome,
                       int32_t partyId, uint32_t tipCategory);

    // The party and the status overrider, bound once.
    void bindParty();
    // Done by its art class.
    void initButtons() override;
    void cleanupInternal() override;
    // The button that fights again (0), when the dialog has one.
    virtual const std::shared_ptr<ButtonElement>& againButton() const { return m_DeclineButton; }

    battle::BattleOutcome m_Outcome;

private:
    int32_t m_PartyId = 0;
    uint32_t m_TipCategory = 0;
    bool m_PartyBound = false;
};

} // namespace game::hud::dialog
