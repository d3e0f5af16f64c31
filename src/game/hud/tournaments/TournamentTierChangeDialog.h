#pragma once

#include "game/hud/dialog/Dialog.h"

#include <memory>

namespace game {
class TournamentPool;
}

namespace game::hud::dialog {

// The player's tier in a tournament changed: the pool's title, tier, rarity
// and cup, and what the first three places of the new tier pay; Done closes.
class TournamentTierChangeDialog : public Dialog {
    RT_DECLARE_CLASS(TournamentTierChangeDialog)
public:
    using PoolPtr = std::shared_ptr<TournamentPool>;

    explicit TournamentTierChangeDialog(PoolPtr pool);
    ~TournamentTierChangeDialog() override;

    const PoolPtr& pool() const { return m_Pool; }
    const std::shared_ptr<ButtonElement>& doneButton() const { return m_DoneButton; }

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHaveBlackBackground; }
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onDoneClick(rt::MouseEvent& event);

    PoolPtr m_Pool;
    std::shared_ptr<ButtonElement> m_DoneButton;
    bool m_InfoBound = false;
};

} // namespace game::hud::dialog
