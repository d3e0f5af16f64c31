/*
 * Registers a player title's fields by name with the class registry: identity and text first, then
 * the text colour, then two parallel groups of eight colour values. The file holds only this table
 * and does no work on the values.
 */
#include "managers/vo/PlayerTitle.h"

namespace managers::vo {

RT_DEFINE_CLASS(PlayerTitle, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &PlayerTitle::m_Id);
    c.field("m_Title", &PlayerTitle::m_Title);
    c.field("m_Loc", &PlayerTitle::m_Loc);
    c.field("m_Index", &PlayerTitle::m_Index);
    c.field("m_TextColor", &PlayerTitle::m_TextColor);
    // Four offsets followed by four multipliers; the m_Info fields repeat the same order, so a
    // channel added to one group needs its counterpart in the other.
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

} // namespace managers::vo
