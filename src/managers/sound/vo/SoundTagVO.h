#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::vo {
class FilenameTagVO;
}

namespace managers::vo {

// One sound definition of the data file: its files (variants of one sound),
// kind, category, volume and loading hints.
class SoundTagVO : public rt::Object {
    RT_DECLARE_CLASS(SoundTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.SoundTagVO";
    static constexpr uint32_t kAudioTypeSound = 0;
    static constexpr uint32_t kAudioTypeMusic = 1;

    // The files as FilenameTagVO records, in order; empty when m_Filenames is
    // no list of them (an Array or a Vector.<FilenameTagVO>).
    std::vector<std::shared_ptr<engine::vo::FilenameTagVO>> filenames() const;
    // m_Filenames is missing or no list of FilenameTagVO records.
    bool hasUnusableFilenames() const;

    int32_t m_Id = 0;
    uint32_t m_Type = kAudioTypeSound;
    // Fetched once the player has loaded, not at first play.
    bool m_AutoLoad = false;
    // Restarts each time it completes.
    bool m_Looping = false;
    std::string m_Name;
    std::string m_Category;
    std::shared_ptr<rt::Object> m_Filenames;
    // Exactly 0.6 plays at the shared volume, whatever the category.
    double m_Volume = 0.6;
};

} // namespace managers::vo
