/*
 * Passes the platform layer's two dialog requests on to the HUD's dialog factory, copying the text
 * views into owned strings and turning the factory's argument list back into one result number.
 */
#include "game/session/GameSocialServices.h"

#include "game/hud/HudCreationManager.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

void GameSocialServices::infoDialog(std::string_view title, std::string_view text) {
    hud::HudCreationManager::infoDialog(std::string(title), std::string(text));
}

void GameSocialServices::confirmationDialogSelectWhichGameCenterSave(DialogResult onResult,
                                                                     const rt::ObjectPtr& data) {
    hud::HudCreationManager::confirmationDialogSelectWhichGameCenterSave(
        [onResult = std::move(onResult)](const std::vector<rt::Value>& arguments) {
            // A dialog that closes without arguments reports 0; an unset callback is skipped.
            if (onResult)
                onResult(arguments.empty() ? 0 : arguments.front().toInt32());
        },
        data ? rt::Value(data) : rt::Value::null());
}

} // namespace game
