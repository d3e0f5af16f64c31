#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class ColorTransform;
}

namespace managers::vo {

// A title other players see next to a player's name: its text, text colour
// and the colour transforms of a chat line's background (offsets and
// multipliers) and of information panels (m_Info...).
class PlayerTitle : public rt::Object {
    RT_DECLARE_CLASS(PlayerTitle)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.PlayerTitle";

    const std::string& getTitle() const { return m_Title; }
    uint32_t getTextColor() const { return m_TextColor; }
    // The chat line background's transform; none unless an offset is non-zero
    // (NaN counts as zero): multipliers alone make no transform.
    std::optional<rt::ColorTransform> getBackgroundColor() const;
    // The same rule on the information panel fields.
    std::optional<rt::ColorTransform> getInfoColor() const;

    int32_t m_Id = 0;
    // The text of m_Loc, set at load.
    std::string m_Title;
    std::string m_Loc;
    // The number by which a player's title is referred to.
    int32_t m_Index = 0;
    // 0xRRGGBB.
    uint32_t m_TextColor = 0;
    double m_Red = rt::num::kNaN;
    double m_Green = rt::num::kNaN;
    double m_Blue = rt::num::kNaN;
    double m_Alpha = rt::num::kNaN;
    double m_RedMult = rt::num::kNaN;
    double m_GreenMult = rt::num::kNaN;
    double m_BlueMult = rt::num::kNaN;
    double m_AlphaMult = rt::num::kNaN;
    double m_InfoRed = rt::num::kNaN;
    double m_InfoGreen = rt::num::kNaN;
    double m_InfoBlue = rt::num::kNaN;
    double m_InfoAlpha = rt::num::kNaN;
    double m_InfoRedMult = rt::num::kNaN;
    double m_InfoGreenMult = rt::num::kNaN;
    double m_InfoBlueMult = rt::num::kNaN;
    double m_InfoAlphaMult = rt::num::kNaN;
};

} // namespace managers::vo
