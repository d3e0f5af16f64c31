/*
 * Ties the members of a file reference to the names used in the data file, registers the alias
 * under which such objects are found, and picks the movie name to play.
 */
#include "engine/vo/FilenameTagVO.h"

namespace engine::vo {

RT_DEFINE_CLASS(FilenameTagVO, "com.vexmoor.engine.vo", rt::Object, [](auto& c) {
    // The quoted names are the keys that stored data is matched by, so a member can be renamed in
    // C++ only if its string here stays the same.
    c.field("_filename", &FilenameTagVO::_filename);
    c.field("m_MovieName", &FilenameTagVO::m_MovieName);
    c.field("animName", &FilenameTagVO::animName);
    c.field("subPart", &FilenameTagVO::subPart);
    c.field("type", &FilenameTagVO::type);
    c.field("rot", &FilenameTagVO::rot);
    c.field("xflip", &FilenameTagVO::xflip);
    c.field("under", &FilenameTagVO::under);
    c.field("sound", &FilenameTagVO::sound);
    c.field("frame", &FilenameTagVO::frame);
    c.field("m_OnDemand", &FilenameTagVO::m_OnDemand);
    c.field("m_IsOpaque", &FilenameTagVO::m_IsOpaque);
    c.field("m_IsLive", &FilenameTagVO::m_IsLive);
    c.field("m_WidthScale", &FilenameTagVO::m_WidthScale);
    c.field("m_HeightScale", &FilenameTagVO::m_HeightScale);
    c.field("m_OffsetX", &FilenameTagVO::m_OffsetX);
    c.field("m_OffsetY", &FilenameTagVO::m_OffsetY);
    c.field("version", &FilenameTagVO::version);
})

void FilenameTagVO::registerClassAliases() {
    rt::registerClassAlias(kAlias, staticClassInfo());
}

std::string FilenameTagVO::getMovieName() const {
    // With m_MovieName "walk" and animName "idle" the result is "walk"; animName counts only while
    // m_MovieName is empty.
    if (!m_MovieName.empty())
        return m_MovieName;
    return animName;
}

} // namespace engine::vo
