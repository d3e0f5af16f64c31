#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::vo {

// A definition's reference to one art or animation file: the path, which
// movie or animation of it to play, how to place it and a few loading hints.
// Restored from the data file by field name.
//
// The class also keeps the table of content versions of files (path ->
// version, from the data file). A file whose version is at least
// kMinVersionedVersion is fetched and cached under a versioned name, so a
// changed file gets a new name on the content-delivery network and in the
// disk cache.
class FilenameTagVO : public rt::Object {
    RT_DECLARE_CLASS(FilenameTagVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.engine.vo.FilenameTagVO";
    static constexpr const char* kDataKeyVersionLookup = "FilenameTagVO.filenameVersionLookup";
    static constexpr uint32_t GET_FILENAME_FLAG_INCLUDE_VERSION = 0;
    static constexpr uint32_t GET_FILENAME_FLAG_OMIT_VERSION = 1;
    // Versions below this are content revisions that keep the plain name.
    static constexpr double kMinVersionedVersion = 1000000;

    static constexpr std::string_view kCatalogueName = "FilenameTagVO";
    static constexpr std::string_view kStepName = "FilenameTagVO";

    // Its row of the class-alias table.
    static void registerClassAliases();
    // The start-up step "FilenameTagVO", after "GlobalDataManager".
    static void registerStep();

    // ---- the version table (the start-up step "FilenameTagVO") ----
    // Takes the table from the global data table; a missing table or one of
    // another type is logged and used as an empty one.
    static void init();
    static bool inited();
    // "ui/icon.png" at version 1500000 is "ui/icon_1500000.png": the version
    // goes before the first ".", or at the end of a name without one. With
    // GET_FILENAME_FLAG_OMIT_VERSION, or below kMinVersionedVersion, the name
    // is answered unchanged.
    static std::string getVersionedFilename(std::string_view filename,
                                            uint32_t flags = GET_FILENAME_FLAG_INCLUDE_VERSION);
    // A version only ever grows.
    static void setFilenameVersion(std::string_view url, double version);
    // 0 when the path has no entry, or one that is 0, false, empty or not a number.
    static double getFilenameVersion(std::string_view url);
    // Back to the state at process start (tests; Defs::reset does the same).
    static void reset();

    // ---- the reference ----
    // The path is neither null nor empty.
    bool isSet() const { return !_filename.empty(); }
    // The path as definitions use it: without a content version.
    const std::string& getFilename() const { return _filename; }
    // m_MovieName, else animName, else empty (null).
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
