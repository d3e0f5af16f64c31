#pragma once

// The requests of the store, gifts, promotions, tournaments, alliances, the
// alliance and global chats, the challenge state, the leaderboards and the
// battle log, queued as the game's managers queue them, so that one batch's
// reply reaches each manager's own reader. The feature_replies target feeds
// that reply; fuzz_seeds has the stand-in answer the same batch.

namespace vexfuzz {

// Each manager's state as a member of alliance 1 in chat room "en0" has it.
void setUpFeatureManagers();
// One request of each manager; TransactionManager::flush sends them as one batch.
void queueFeatureRequests();
// Forgets what the replies left in the managers.
void resetFeatureManagers();

} // namespace vexfuzz
