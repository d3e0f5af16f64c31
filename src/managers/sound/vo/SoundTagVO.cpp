/*
 * Registers the fields of a sound definition by name and turns its untyped file list into typed
 * file records, with a separate check that tells bad data from an empty list.
 */
#include "managers/sound/vo/SoundTagVO.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/sound/vo/SoundRecordLists.h"

namespace managers::vo {

RT_DEFINE_CLASS(SoundTagVO, "com.vexmoor.managers.vo", rt::Object, [](auto& c) {
    c.field("m_Id", &SoundTagVO::m_Id);
    c.field("m_Type", &SoundTagVO::m_Type);
    c.field("m_AutoLoad", &SoundTagVO::m_AutoLoad);
    c.field("m_Looping", &SoundTagVO::m_Looping);
    c.field("m_Name", &SoundTagVO::m_Name);
    c.field("m_Category", &SoundTagVO::m_Category);
    c.field("m_Filenames", &SoundTagVO::m_Filenames);
    c.field("m_Volume", &SoundTagVO::m_Volume);
})

std::vector<std::shared_ptr<engine::vo::FilenameTagVO>> SoundTagVO::filenames() const {
    std::vector<std::shared_ptr<engine::vo::FilenameTagVO>> files;
    const std::vector<rt::Value>* items = soundRecordListItems(m_Filenames);
    if (!items)
        return files;
    for (const rt::Value& item : *items) {
        std::shared_ptr<engine::vo::FilenameTagVO> file = item.as<engine::vo::FilenameTagVO>();
        // Drops the files already gathered as well: two good records followed by a String give an
        // empty list, not two files.
        if (!file)
            return {};
        files.push_back(std::move(file));
    }
    return files;
}

// An empty list passes here, although filenames() is empty for it just as for bad data; ask both
// to tell the two cases apart.
bool SoundTagVO::hasUnusableFilenames() const {
    const std::vector<rt::Value>* items = soundRecordListItems(m_Filenames);
    if (!items)
        return true;
    for (const rt::Value& item : *items) {
        if (!item.is<engine::vo::FilenameTagVO>())
            return true;
    }
    return false;
}

} // namespace managers::vo
