#pragma once

// Only for the test programs that link the content compiler (contentc_lib).

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Value.h"
#include "support/TestData.h"

#include <filesystem>

namespace vex::test {

// Compiles a content folder (the bundled content unless told otherwise) and
// reads its table as the global data, through AMF 3 bytes as the data file
// goes, so records come back through their registered aliases. The bundled
// content does not change while a test program runs: its table is compiled
// once per process (compiling it was a quarter of a dialog test's time) and
// only read afterwards; each call encodes it with the aliases registered
// then and reads fresh records from those bytes.
inline void loadContentTable(const std::filesystem::path& folder = bundledContentFolder()) {
    contentc::registerContentClasses();
    rt::ObjectPtr table;
    if (folder == bundledContentFolder()) {
        static const rt::ObjectPtr s_Bundled = contentc::DataCompiler::buildTable(folder);
        table = s_Bundled;
    } else {
        table = contentc::DataCompiler::buildTable(folder);
    }
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
}

} // namespace vex::test
