#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class FriendsInfoVO;
} // namespace managers

namespace game::hud {

// The HUD value of a friend's or an alliance member's row (no runtime object
// itself), as the member views bind it under "friend": the art reads its
// name, level, medals, alliance standing and time since last active.
class FriendsInfoBinding : public rt::Object {
    RT_DECLARE_CLASS(FriendsInfoBinding)
public:
    explicit FriendsInfoBinding(std::shared_ptr<managers::FriendsInfoVO> member);
    ~FriendsInfoBinding() override;

    // Null for null.
    static rt::Value of(const std::shared_ptr<managers::FriendsInfoVO>& member);
    // The member a value stands for; null for any other value.
    static std::shared_ptr<managers::FriendsInfoVO> member(const rt::Value& value);

    std::string name() const;
    int32_t level() const;
    double friendID() const;
    int32_t medals() const;
    double secondsAgo() const;
    int32_t allianceId() const;
    int32_t allianceRank() const;
    std::string allianceName() const;
    std::string allianceRankName() const;

private:
    std::shared_ptr<managers::FriendsInfoVO> m_Member;
};

} // namespace game::hud
