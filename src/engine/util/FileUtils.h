#pragma once

#include "rt/Forward.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Developers' file dumps. A dump is written to the dump folder inside the
// storage folder (setting "dumpDir", default "dumps", under "storageDir")
// under a name made of a prefix, the current time and a suffix; names from
// outside never choose another folder. The outcome arrives on the next frame.
class FileUtils {
public:
    FileUtils() = delete;

    // true when the file was written, false when writing failed.
    using SaveCallback = std::function<void(bool isSaved)>;

    // `data` is text or a byte array.
    static void dumpFileEx(const rt::Value& data, std::string_view prefix, std::string_view suffix,
                           SaveCallback callback = nullptr);
    // ".txt" for text, ".bin" otherwise.
    static void dumpFile(const rt::Value& data, std::string_view prefix, SaveCallback callback = nullptr);
    static void dumpCsv(const rt::Value& data, std::string_view prefix, SaveCallback callback = nullptr);

    // prefix + "-" + the current milliseconds since 1970 + ".tmp".
    static std::string tempFilename(std::string_view prefix);
    // Deletes a file inside the storage folder (a relative path is taken from
    // it); anything else, or a file that does not exist, throws the runtime's IOError.
    static void unlink(std::string_view filename);

    // The dump folder (made when missing).
    static std::filesystem::path dumpDirectory();
    // prefix + "-" + milliseconds + suffix, with path separators and other
    // characters that could leave the folder replaced by "_".
    static std::string dumpFileName(std::string_view prefix, std::string_view suffix);
};

} // namespace engine
