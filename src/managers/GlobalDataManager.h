#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rt/lang/Value.h"

namespace rt {
class ByteArray;
class Object;
} // namespace rt

namespace managers {

// The global data table: the one AMF 3 object of the data file, read once at
// start-up and kept for the life of the process. Every catalogue takes its
// records out of it by a "Class.field" key.
class GlobalDataManager {
public:
    static constexpr std::string_view kBaseAssetFile = "xml/globaldataios.sno";
    // Declared by the data file's format; loading does not check it.
    static constexpr int assetVersion = 11;

    GlobalDataManager() = delete;

    // ---- the data table ----
    // Must run before init to take effect.
    static void setGlobalDataFile(std::string_view globalDataPathUrl);
    static const std::string& globalDataAssetPath() { return s_GlobalDataAssetPath; }
    static bool inited() { return m_Inited; }
    // The value stored under the key, or undefined when the table is not read
    // or has no such own property (a reader's type test then sees null).
    static rt::Value getData(std::string_view alias);
    // Stores a value in the loaded table; the table must exist.
    static void setData(std::string_view alias, const rt::Value& object);
    static void cleanup();
    // The load's completion: one AMF 3 value from the inflated bytes.
    static void readByteArray(rt::ByteArray& byteArray);
    static const std::shared_ptr<rt::Object>& data() { return m_Data; }

    // Back to the state at process start (tests).
    static void reset();

private:
    static inline std::string s_GlobalDataAssetPath{kBaseAssetFile};
    static inline std::shared_ptr<rt::Object> m_Data;
    static inline bool m_Inited = false;
};

} // namespace managers
