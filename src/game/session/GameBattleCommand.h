#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A battle the client starts from its command line once the game first
// plays: "campaign" (the first open campaign battle), "campaign:<planet
// id>:<battle>" (the battle by its number on the planet as the map shows it,
// from 1, or by its id), or "replay:<file>" (a record's text form). A campaign
// battle starts as the pre-battle dialog starts one: the random reward is
// rolled, the enemy team prepared, the fuel paid, the battle started, the
// map hidden and the player's style applied. A battle that cannot start
// says why (failure()), naming the planets or battles there are.
class GameBattleCommand {
public:
    // Record files larger than this are refused unread.
    static constexpr uintmax_t kMaxRecordFileBytes = uintmax_t(8) << 20;

    // Nothing for an empty text; false with the message for a malformed one.
    static bool parse(std::string_view text, std::optional<GameBattleCommand>& command, std::string* error);

    // Once per frame: starts the battle on the first frame the game plays.
    void frame();
    bool isStarted() const { return m_Started; }
    // Why the battle did not start; empty while it may still start or when it did.
    const std::string& failure() const { return m_Failure; }

private:
    // Empty when the battle started, else why not.
    std::string startCampaign();
    std::string startReplay();

    bool m_Replay = false;
    int32_t m_PlanetId = -1;
    int32_t m_BattleId = -1;
    std::string m_File;
    bool m_Started = false;
    std::string m_Failure;
};

} // namespace game
