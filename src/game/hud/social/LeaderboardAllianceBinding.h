#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers::vo {
class LeaderboardAllianceVO;
}

namespace game::hud {

// The HUD value of an alliance leaderboard row (no runtime object itself), as
// bound under "alliance" and "allianceTwo": the art reads its name,
// description, challenge points and emblem.
class LeaderboardAllianceBinding : public rt::Object {
    RT_DECLARE_CLASS(LeaderboardAllianceBinding)
public:
    explicit LeaderboardAllianceBinding(std::shared_ptr<managers::vo::LeaderboardAllianceVO> alliance);
    ~LeaderboardAllianceBinding() override;

    // Null for null.
    static rt::Value of(const std::shared_ptr<managers::vo::LeaderboardAllianceVO>& alliance);
    // The row a value stands for; null for any other value.
    static std::shared_ptr<managers::vo::LeaderboardAllianceVO> alliance(const rt::Value& value);

    int32_t id() const;
    std::string name() const;
    std::string description() const;
    int32_t challengePoints() const;
    int32_t challengesWon() const;
    int32_t trophies() const;
    std::string getIconFilename() const;

private:
    std::shared_ptr<managers::vo::LeaderboardAllianceVO> m_Alliance;
};

} // namespace game::hud
