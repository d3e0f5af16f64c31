#pragma once

#include "managers/platform/SocialGameServices.h"

#include <string_view>

namespace game {

// The game's answer to the platform managers' dialog calls: they open the
// HUD's dialogs through the dialog factory. The other calls keep the
// logging default until their subsystems exist. The game installs it at
// start-up.
class GameSocialServices : public managers::ios::SocialGameServices {
public:
    void infoDialog(std::string_view title, std::string_view text) override;
    void confirmationDialogSelectWhichGameCenterSave(DialogResult onResult, const rt::ObjectPtr& data) override;
};

} // namespace game
