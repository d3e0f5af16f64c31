#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class RewardTag;
}
namespace managers {
class StorePurchaseServices;
}
namespace game {
class PlayerServices;
}
namespace playerload {
class PlayerLoadServices;
}

namespace hudprobe {

// The symbol mode's player: the main player of a stored "io2LoadMain" reply
// on the bundled content's definitions, with the server clock and the game
// variables the run asks for. Everything it set up is reset when it goes.
class ProbePlayerSession {
public:
    // "<var>=<value>": fuel, level, xp (toward the next level), shieldEnd
    // (server seconds), medals, battleStyle (0 normal, 1 auto, 2 total
    // control), or any other game variable.
    using Setting = std::pair<std::string, std::string>;

    // A store item's id and the server second of its last purchase.
    using Purchase = std::pair<int32_t, int32_t>;

    ProbePlayerSession(const std::string& replyFile, const std::vector<Setting>& settings,
                       std::optional<double> serverSeconds, const std::vector<Purchase>& purchases = {});
    ~ProbePlayerSession();
    ProbePlayerSession(const ProbePlayerSession&) = delete;
    ProbePlayerSession& operator=(const ProbePlayerSession&) = delete;

private:
    void start(const std::shared_ptr<playerload::PlayerLoadServices>& services, const std::string& replyFile,
               const std::vector<Setting>& settings, std::optional<double> serverSeconds,
               const std::vector<Purchase>& purchases);
    void release();

    std::shared_ptr<game::PlayerServices> m_PreviousServices;
    // Store purchases (fuel among them) reach the loaded player.
    std::shared_ptr<managers::StorePurchaseServices> m_PreviousStoreServices;
};

// A chest's reward from JSON: {"type": <RewardTag type>, "gameVar": <name>, "value": <n>}
// (and "talisman", "crystal" as a "$reward" name object's, HudProbeNames.h).
std::shared_ptr<engine::RewardTag> probeReward(const std::string& json);

// A whole number from 0 to the int32 limit written as the whole text, else nullopt.
std::optional<int32_t> probeWholeNumber(const std::string& text);

// "<store item id>@<server seconds>" of --purchased; a runtime_error naming the value otherwise.
std::pair<int32_t, int32_t> parseProbePurchase(const std::string& text);

} // namespace hudprobe
