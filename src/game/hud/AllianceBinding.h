#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace managers {
class AllianceVO;
} // namespace managers

namespace game::hud {

// The HUD value of an alliance record (no runtime object itself), as bound
// under "alliance": the art reads its id, name, description, points, minimum
// medals, privacy (and its name), member counts, trophies and emblem file.
class AllianceBinding : public rt::Object {
    RT_DECLARE_CLASS(AllianceBinding)
public:
    explicit AllianceBinding(std::shared_ptr<managers::AllianceVO> alliance);
    ~AllianceBinding() override;

    // Null for null.
    static rt::Value of(const std::shared_ptr<managers::AllianceVO>& alliance);
    // The alliance a value stands for; null for any other value.
    static std::shared_ptr<managers::AllianceVO> alliance(const rt::Value& value);

    int32_t id() const;
    std::string name() const;
    std::string description() const;
    int32_t points() const;
    int32_t minMedalCount() const;
    int32_t isPrivate() const;
    // The localised "open" or "private".
    std::string isPrivateName() const;
    int32_t memberCount() const;
    int32_t maxMemberCount() const;
    int32_t trophies() const;
    std::string getIconFilename() const;

private:
    std::shared_ptr<managers::AllianceVO> m_Alliance;
};

} // namespace game::hud
