#pragma once

namespace game {

// Binds the global chat and the referrals to the main player (its events,
// mute list, level, tutorials, referral fields and gifts), the dialog
// factory's information and code-entry dialogs and the loading indicator
// (managers::SocialServices).
void installSocialBindings();

} // namespace game
