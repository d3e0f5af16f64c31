#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game::tracked {
class GameplayTipDataVO;
}

namespace managers {

// What the platform managers read of the local player: the level that
// statistics events carry and whether this is the player's first session
// (first-time-only A/B tests). The player model installs an implementation;
// until then the default answers level 0 and the first-time flag that
// session start put into Globals.
class LocalPlayerFacts {
public:
    static LocalPlayerFacts& get();
    // Installs facts (null: back to the default) and returns the ones it replaces.
    static std::shared_ptr<LocalPlayerFacts> install(std::shared_ptr<LocalPlayerFacts> facts);

    virtual ~LocalPlayerFacts();

    virtual int32_t level() const;
    virtual bool isFirstTimePlayer() const;
    // The local player's gameplay-tip records; null without a player.
    virtual std::vector<std::shared_ptr<game::tracked::GameplayTipDataVO>>* gameplayTipTable() const;
    // The ids of the featured items the player has seen; null without a player.
    virtual std::vector<int32_t>* featuredTable() const;
};

} // namespace managers
