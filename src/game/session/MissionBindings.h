#pragma once

namespace game {

// Binds the missions and the local notifications to the current player and
// the dialog factory: the player's mission records and the mission dialogs
// (managers::SkillPointServices), the player's shield, fuel and pets
// (managers::LocalNotificationServices).
void installMissionBindings();

} // namespace game
