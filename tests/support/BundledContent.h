#pragma once

// Only for the test programs that link the content compiler (contentc_lib).

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Value.h"
#include "support/TestData.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vex::test {

// Compiles a content folder (the bundled content unless told otherwise) and
// reads its table as the global data, through AMF 3 bytes as the data file
// goes, so records come back through their registered aliases. The bundled
// content does not change while a test program runs: its bytes are compiled
// once per process (compiling it was a quarter of a dialog test's time) and
// every call reads fresh records from a copy of them.
inline void loadContentTable(const std::filesystem::path& folder = bundledContentFolder()) {
    contentc::registerContentClasses();
    const auto compiled = [&folder] {
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(folder)));
        return bytes.bytes();
    };
    rt::ByteArray bytes;
    if (folder == bundledContentFolder()) {
        static const std::vector<uint8_t> s_Bundled = compiled();
        bytes.bytes() = s_Bundled;
    } else {
        bytes.bytes() = compiled();
    }
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
}

} // namespace vex::test
