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
// goes, so records come back through their registered aliases.
inline void loadContentTable(const std::filesystem::path& folder = bundledContentFolder()) {
    contentc::registerContentClasses();
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(folder)));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
}

} // namespace vex::test
