/*
 * Registers the player title's fields by name and builds its two optional colour transforms. Both
 * public getters hand one group of eight fields to the same helper, which decides from the four
 * offsets alone whether there is a transform. Nothing is cached, so a changed field shows in the
 * next call.
 */
#include "managers/ui/vo/PlayerTitle.h"

#include "rt/geom/ColorTransform.h"

#include <cmath>

namespace managers::vo {

namespace {

// NaN needs its own test because NaN != 0 is true in C++; without it a field still at its NaN
// default would count as a set offset.
bool playerTitleOffsetSet(double offset) {
    return !std::isnan(offset) && offset != 0;
}

std::optional<rt::ColorTransform> playerTitleTransform(double redMult, double greenMult, double blueMult,
                                                       double alphaMult, double red, double green,
                                                       double blue, double alpha) {
    // With offsets 0, NaN, 0, NaN the result is empty even if a multiplier is 0.5; with 40, NaN,
    // NaN, NaN the one set offset is enough to build a transform.
    if (!playerTitleOffsetSet(red) && !playerTitleOffsetSet(green) && !playerTitleOffsetSet(blue) &&
        !playerTitleOffsetSet(alpha))
        return std::nullopt;
    return rt::ColorTransform(redMult, greenMult, blueMult, alphaMult, red, green, blue, alpha);
}

} // namespace

RT_DEFINE_CLASS(PlayerTitle, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &PlayerTitle::m_Id);
    c.field("m_Title", &PlayerTitle::m_Title);
    c.field("m_Loc", &PlayerTitle::m_Loc);
    c.field("m_Index", &PlayerTitle::m_Index);
    c.field("m_TextColor", &PlayerTitle::m_TextColor);
    c.field("m_Red", &PlayerTitle::m_Red);
    c.field("m_Green", &PlayerTitle::m_Green);
    c.field("m_Blue", &PlayerTitle::m_Blue);
    c.field("m_Alpha", &PlayerTitle::m_Alpha);
    c.field("m_RedMult", &PlayerTitle::m_RedMult);
    c.field("m_GreenMult", &PlayerTitle::m_GreenMult);
    c.field("m_BlueMult", &PlayerTitle::m_BlueMult);
    c.field("m_AlphaMult", &PlayerTitle::m_AlphaMult);
    c.field("m_InfoRed", &PlayerTitle::m_InfoRed);
    c.field("m_InfoGreen", &PlayerTitle::m_InfoGreen);
    c.field("m_InfoBlue", &PlayerTitle::m_InfoBlue);
    c.field("m_InfoAlpha", &PlayerTitle::m_InfoAlpha);
    c.field("m_InfoRedMult", &PlayerTitle::m_InfoRedMult);
    c.field("m_InfoGreenMult", &PlayerTitle::m_InfoGreenMult);
    c.field("m_InfoBlueMult", &PlayerTitle::m_InfoBlueMult);
    c.field("m_InfoAlphaMult", &PlayerTitle::m_InfoAlphaMult);
})

std::optional<rt::ColorTransform> PlayerTitle::getBackgroundColor() const {
    // The multipliers go first and the offsets second, the reverse of the order in which the
    // fields are declared; all eight are doubles, so the compiler would not notice a swap.
    return playerTitleTransform(m_RedMult, m_GreenMult, m_BlueMult, m_AlphaMult, m_Red, m_Green, m_Blue,
                                m_Alpha);
}

std::optional<rt::ColorTransform> PlayerTitle::getInfoColor() const {
    return playerTitleTransform(m_InfoRedMult, m_InfoGreenMult, m_InfoBlueMult, m_InfoAlphaMult, m_InfoRed,
                                m_InfoGreen, m_InfoBlue, m_InfoAlpha);
}

} // namespace managers::vo
