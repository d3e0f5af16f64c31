#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace managers::loader {
class SnoVO;
}

namespace contentc {

// The data file: the global data table built from content/data/*.json and
// content/texts/*.json, encoded as one AMF 3 object, compressed with raw
// DEFLATE and scrambled.
//
// Each top-level key of a data source is "Class.field" (the catalogue that
// reads it and its field) with its value in the source notation (see
// SourceNotation). The table holds the keys in sorted order, so the same
// sources always give the same bytes.
class DataCompiler {
public:
    DataCompiler() = delete;

    // The data file's place in the application folder and on the content server.
    static constexpr std::string_view kDataFilePath = "assets/xml/globaldataios.sno";

    // The table of a content folder. Throws ContentError naming the file and
    // key of the first fault: malformed JSON, a key given twice (in one file
    // or two), a key not of the form "Class.field", an unknown class alias or
    // field, a value that does not fit its field.
    static rt::ObjectPtr buildTable(const std::filesystem::path& contentFolder);

    // The scrambling parameters of the build-data record (the shared settings).
    static managers::loader::SnoVO scrambling();

    static std::vector<uint8_t> encode(const rt::Value& table, const managers::loader::SnoVO& sno);
    // The value of a data file; throws ContentError when it does not decode.
    static rt::Value decode(std::span<const uint8_t> bytes, const managers::loader::SnoVO& sno);

    // Whether a key reads "Class.field": two identifiers joined by one full stop.
    static bool isTableKey(std::string_view key);
};

} // namespace contentc
