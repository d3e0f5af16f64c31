#pragma once

#include "engine/objects/vo/LoadArgumentsVO.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ByteArray;
}

namespace managers {

namespace loader {
class SnoVO;
}

// Loads ".sno" files: the data file, the server's patch of it and the level
// files. A ".sno" file is one AMF 3 value, compressed with raw DEFLATE and
// then scrambled (SnoVO). The file comes through AssetManager like any asset;
// its completion unscrambles and inflates the bytes in place and hands them
// to the caller, who reads the AMF 3 value.
//
// A file that does not inflate, or whose value the caller's completion cannot
// decode (it throws rt::DecodeError or rt::EOFError), reaches the caller's
// m_OnError with an "ioError" event, as a failed fetch does. So does one that
// inflates past the setting "maxDataFileBytes" (kDefaultMaxDataFileBytes):
// files come from a content server, and a small one may inflate to gigabytes.
//
// All members are static; everything runs on the main thread.
class SnoAssetManager {
public:
    using LoadArgumentsPtr = std::shared_ptr<loader::LoadArgumentsVO>;

    SnoAssetManager() = delete;

    // ---- start-up (the step "SnoAssetManager") ----
    // Takes the scrambling parameters from the generated build-data record.
    static void init();
    static bool inited() { return s_SnoObject != nullptr; }
    static const std::shared_ptr<loader::SnoVO>& getSnoObject() { return s_SnoObject; }
    // A location recorded at start-up, with a "/" added unless it is empty or has one.
    static void setVersionedSwfLocation(std::string_view location);
    static const std::string& versionedSwfLocation() { return s_VersionedSwfLocation; }

    // ---- loading ----
    // AssetManager's cancel key, or 0 for an empty path or one ending in "/".
    // The request is delivered at normal priority whatever args asks for, and
    // may be delivered by a safe-only update.
    static int32_t load(std::string_view urlStr, LoadArgumentsPtr args);
    // The same with a bare completion and its extra parameters; failures reach nobody.
    static int32_t loadSimple(std::string_view urlStr, loader::LoadArgumentsVO::OnComplete onComplete,
                              std::vector<rt::Value> params = {});
    // The most bytes a data file, patch, level file or stash entry may
    // inflate to: the setting "maxDataFileBytes".
    static constexpr uint32_t kDefaultMaxDataFileBytes = 64u << 20;
    static size_t maxDataFileBytes();
    // Inflates raw DEFLATE bytes in place under that cap; throws rt::Error
    // past it or for bytes that do not inflate.
    static void inflateCapped(rt::ByteArray& bytes);
    // Scrambles or unscrambles the bytes in place from the current position;
    // leaves the position at 0. Throws rt::Error before init.
    static void decrypt(rt::ByteArray& bytes);

    // Back to the state at process start (tests).
    static void reset();

private:
    static void snoAssetStage0LoadComplete(const rt::ByteArrayPtr& bytes, const std::string& urlStr,
                                           const LoadArgumentsPtr& args);
    static void fail(const std::string& urlStr, const LoadArgumentsPtr& args, const std::string& reason);

    static inline std::shared_ptr<loader::SnoVO> s_SnoObject;
    static inline std::string s_VersionedSwfLocation;
};

} // namespace managers
