#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace contentc {

// The content-delivery folder that the stand-in server serves:
//   assets/<path>                          every file of content/assets
//   assets/<versioned path>                the same file again under its versioned
//                                          name, for each path whose version in
//                                          "FilenameTagVO.filenameVersionLookup" is at
//                                          least 1000000 (the client asks for it so)
//   assets/xml/globaldataios.sno           the data file
//   fancyDailyNews/fancyDailyNews.json     content/news/fancyDailyNews.json
class CdnBuilder {
public:
    CdnBuilder() = delete;

    static constexpr std::string_view kNewsSource = "news/fancyDailyNews.json";
    static constexpr std::string_view kNewsPath = "fancyDailyNews/fancyDailyNews.json";
    static constexpr std::string_view kVersionLookupKey = "FilenameTagVO.filenameVersionLookup";
    // Versions below this are not part of the file names.
    static constexpr double kMinNamedVersion = 1000000;

    // Throws ContentError for faulty sources, a versioned path content/assets
    // lacks, or a news file without its "panels" list.
    static void build(const std::filesystem::path& contentFolder, const std::filesystem::path& outFolder);

    // The name a file is requested under at a version: the version goes before
    // the first "." of the path ("tiles/tree.big.png" at 1778457 gives
    // "tiles/tree_1778457.big.png"), or at the end of a path without one.
    static std::string versionedFilename(std::string_view path, double version);
};

} // namespace contentc
