#pragma once

#include <string>
#include <vector>

namespace game::hud {
class HudElement;
}

namespace hudprobe {

// The symbol mode's friends list.
//   --friends <json>   {"gamecenter": [player objects], "facebook": [...], "gameCenterView": b,
//                      "facebookAccess": b, "facebookLoggedIn": b}: each player object becomes the
//                      player's summary (as the server's player objects do) and a friend of that
//                      platform, the flags as the platforms report them
//   script line "<frame> page <1|2|3>"  onSwitchFriendsDialogState on the first friends list
//                      under the root
class ProbeFriends {
public:
    ProbeFriends() = default;
    ~ProbeFriends();
    ProbeFriends(const ProbeFriends&) = delete;
    ProbeFriends& operator=(const ProbeFriends&) = delete;

    // Takes "--friends" with its value; false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, std::string& json);
    static bool isStep(const std::string& op) { return op == "page"; }

    // Fills the platforms' friend lists (a runtime_error naming what is wrong).
    void apply(const std::string& json);
    // "page <state>" (a runtime_error when the root holds no friends list).
    static void runStep(game::hud::HudElement* root, double state);

private:
    bool m_Applied = false;
};

} // namespace hudprobe
