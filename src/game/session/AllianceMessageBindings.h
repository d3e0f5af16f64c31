#pragma once

namespace game {

// Binds the alliance chat to the main player's viewed state: the checksum
// held in memory and the view time kept in the saved state
// (managers::AllianceChatServices).
void installAllianceMessageBindings();

} // namespace game
