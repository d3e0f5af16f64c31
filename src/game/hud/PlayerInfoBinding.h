#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class PlayerInfoVO;
} // namespace managers

namespace game::hud {

// The HUD value of another player's public summary, as bound under "friend".
class PlayerInfoBinding : public rt::Object {
    RT_DECLARE_CLASS(PlayerInfoBinding)
public:
    explicit PlayerInfoBinding(std::shared_ptr<managers::PlayerInfoVO> player);
    ~PlayerInfoBinding() override;

    // Null for null.
    static rt::Value of(const std::shared_ptr<managers::PlayerInfoVO>& player);
    // The player a value stands for; null for any other value.
    static std::shared_ptr<managers::PlayerInfoVO> player(const rt::Value& value);

    std::string name() const;
    int32_t level() const;
    int32_t medals() const;
    std::string allianceName() const;
    int32_t allianceId() const;
    int32_t allianceRank() const;
    std::string getIconFilename() const;

private:
    std::shared_ptr<managers::PlayerInfoVO> m_Player;
};

} // namespace game::hud
