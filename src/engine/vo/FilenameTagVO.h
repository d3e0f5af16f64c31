#pragma once

#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <string>

namespace engine::vo {

// A definition's reference to one art or animation file: the path, which
// movie or animation of it to play, how to place it and a few loading hints.
// Restored from the data file by field name.
class FilenameTagVO : public rt::Object {
    RT_DECLARE_CLASS(FilenameTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.FilenameTagVO";
    static constexpr uint32_t GET_FILENAME_FLAG_INCLUDE_VERSION = 0;
    static constexpr uint32_t GET_FILENAME_FLAG_OMIT_VERSION = 1;

    static void registerClassAliases();

    // The path is neither null nor empty.
    bool isSet() const { return !_filename.empty(); }
    // The path as definitions use it: without a content version.
    const std::string& getFilename() const { return _filename; }
    // m_MovieName, else animName, else empty.
    std::string getMovieName() const;
    void setMovieName(std::string value) { m_MovieName = std::move(value); }

    // Relative to the asset root.
    std::string _filename;
    std::string m_MovieName;
    std::string animName;
    std::string subPart;
    std::string type;
    // The rotation this file serves.
    int32_t rot = 0;
    bool xflip = false;
    bool under = false;
    std::string sound;
    rt::Value frame = rt::Value(0);
    bool m_OnDemand = false;
    bool m_IsOpaque = false;
    bool m_IsLive = true;
    double m_WidthScale = 1;
    double m_HeightScale = 1;
    double m_OffsetX = 0;
    double m_OffsetY = 0;
    // The version of the reference itself, not of the file.
    int32_t version = 1;
};

} // namespace engine::vo
