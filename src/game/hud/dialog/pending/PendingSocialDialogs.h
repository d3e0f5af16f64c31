#pragma once

#include "game/hud/dialog/pending/PendingDialog.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game::hud::dialog {

// Stand-ins for the alliance and administrator dialogs.
VEX_PENDING_DIALOG(AdminPlayerTitleDialog)

// The alliance window: (allianceId), -1 for none.
class AllianceDialog : public PendingDialog {
    RT_DECLARE_CLASS(AllianceDialog)
public:
    explicit AllianceDialog(Arguments arguments);
    // Another id than the one on view (and not -1) comes on view.
    void viewAllianceById(int32_t allianceId);
    int32_t viewedAllianceId() const { return m_AllianceId; }

private:
    int32_t m_AllianceId = -1;
};

} // namespace game::hud::dialog
