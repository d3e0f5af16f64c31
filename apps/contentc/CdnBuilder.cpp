/*
 * Fills the delivery folder in a fixed order: the data file, plain copies of the assets, the
 * versioned copies, then the news. The table is built before the first write, so a fault in the
 * data sources leaves the output untouched, while a fault found later leaves the files already
 * written in place. The versions are taken from a dictionary inside that same table.
 */
#include "contentc/CdnBuilder.h"

#include "contentc/ContentError.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "contentc/SourceNotation.h"

#include "managers/assets/loader/SnoVO.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace contentc {

std::string CdnBuilder::versionedFilename(std::string_view path, double version) {
    const std::string suffix = "_" + rt::num::toString(version);
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos)
        return std::string(path) + suffix;
    return std::string(path.substr(0, dot)) + suffix + std::string(path.substr(dot));
}

void CdnBuilder::build(const std::filesystem::path& contentFolder, const std::filesystem::path& outFolder) {
    const rt::ObjectPtr table = DataCompiler::buildTable(contentFolder);
    FileIo::writeBytes(outFolder / DataCompiler::kDataFilePath,
                       DataCompiler::encode(table, DataCompiler::scrambling()));

    const std::filesystem::path assets = contentFolder / "assets";
    for (const std::string& path : FileIo::listFiles(assets))
        FileIo::writeBytes(outFolder / "assets" / path, FileIo::readBytes(assets / path));

    // The lookup is optional: without this key there are only the plain copies.
    if (table->hasOwnProperty(kVersionLookupKey)) {
        const auto lookup = table->get(kVersionLookupKey).as<rt::Dictionary>();
        if (!lookup)
            throw ContentError(std::string(kVersionLookupKey) + ": must be a $dictionary");
        for (const auto& [key, value] : lookup->entries()) {
            // The negated comparison also skips a version that is not a number, since NaN >=
            // 1000000 is false.
            const double version = value.toNumber();
            if (!(version >= kMinNamedVersion))
                continue;
            const std::string path = key.toString();
            // Tested as text first, so that no path with a leading ".." or a root is ever joined
            // to the assets folder.
            if (!FileIo::isInsideFolder(path))
                throw ContentError(std::string(kVersionLookupKey) + ": \"" + path +
                                   "\" leaves the assets folder");
            const std::filesystem::path source = assets / path;
            std::error_code error;
            if (!std::filesystem::is_regular_file(source, error))
                throw ContentError(std::string(kVersionLookupKey) + ": \"" + path + "\" is not in assets/");
            // The text test cannot see links, and is_regular_file follows them, so the resolved
            // path is compared as well. listFiles makes the same test for the plain copies, but it
            // passes over names that start with a full stop, which a lookup key may still name.
            if (!FileIo::leadsInside(assets, path))
                throw ContentError(std::string(kVersionLookupKey) + ": \"" + path +
                                   "\" leads out of the assets folder through a symbolic link");
            FileIo::writeBytes(outFolder / "assets" / versionedFilename(path, version),
                               FileIo::readBytes(source));
        }
    }

    const std::filesystem::path news = contentFolder / kNewsSource;
    std::error_code error;
    if (std::filesystem::is_regular_file(news, error)) {
        const std::vector<uint8_t> bytes = FileIo::readBytes(news);
        const std::string name(kNewsSource);
        // The parsed document serves only as a check; the source bytes themselves are written, so
        // their formatting is kept.
        const nlohmann::ordered_json document = SourceNotation::parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
        if (!document.is_object() || !document.contains("panels") || !document["panels"].is_array())
            throw ContentError(name + ": must hold an object with \"panels\", an array");
        FileIo::writeBytes(outFolder / kNewsPath, bytes);
    }
}

} // namespace contentc
