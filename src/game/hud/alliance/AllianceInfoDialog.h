#pragma once

#include "game/hud/dialog/InfoDialog.h"

#include <string>

namespace game::hud::dialog {

// The notice of an alliance request's outcome, and of anything else that
// should wait for the home world: shown only in play (it waits in the queue
// through a battle), behind dialogs kept in front; the chat window does not
// stay open after it.
class AllianceInfoDialog : public InfoDialog {
    RT_DECLARE_CLASS(AllianceInfoDialog)
public:
    AllianceInfoDialog(std::string title, std::string text);

protected:
    void setDialogFlags() override { m_DialogFlag = kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground; }
};

} // namespace game::hud::dialog
