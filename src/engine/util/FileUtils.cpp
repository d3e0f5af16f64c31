/*
 * Writes diagnostic dumps into a configurable folder inside the application's storage folder, and
 * deletes files there. The dump calls end in dumpFileEx, which builds a cleaned, time-stamped
 * name, writes the file atomically and then queues the caller's callback with the outcome.
 * Failures caught while dumping are logged and reported as false, whereas unlink throws to its
 * caller when a path lies outside the storage folder.
 */
#include "engine/util/FileUtils.h"

#include "engine/util/CurryCallbackObject.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/io/AtomicFile.h"
#include "rt/io/File.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <memory>

namespace engine {

namespace {

constexpr std::string_view kFileUtilsLog = "FileUtils";
constexpr const char* kDumpDirectorySetting = "dumpDir";

std::string currentMilliseconds() {
    // Floored so that the number has no fraction, and so no extra dot, in a file name.
    return rt::num::toString(std::floor(rt::clock().wallTime()));
}

// Keeps a name to one plain file name: no separators, no "..", no control characters.
std::string safeName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        safe.push_back((c == '/' || c == '\\' || byte < 0x20) ? '_' : c);
    }
    // Each replacement shortens the text by one character, so the loop ends; "a...b" becomes
    // "a_.b".
    while (safe.find("..") != std::string::npos)
        safe.replace(safe.find(".."), 2, "_");
    return safe;
}

[[noreturn]] void throwIoError(const std::string& message) {
    throw rt::Error(message, 3003, "IOError");
}

} // namespace

std::filesystem::path FileUtils::dumpDirectory() {
    rt::Config& config = rt::Config::instance();
    config.define(kDumpDirectorySetting, "dumps");
    const auto storage = rt::File::applicationStorageDirectory();
    const auto folder = storage->resolveInside(config.getString(kDumpDirectorySetting));
    // Tested before createDirectory, so a setting that leads out of the storage folder creates
    // nothing.
    if (!folder)
        throwIoError("FileUtils: the dump folder \"" + config.getString(kDumpDirectorySetting) +
                     "\" is not inside the storage folder");
    folder->createDirectory();
    return folder->path();
}

std::string FileUtils::dumpFileName(std::string_view prefix, std::string_view suffix) {
    // Cleaning follows the joining, so a ".." formed where two parts meet is caught too. Prefix
    // "a/b" at time 1700 with suffix ".csv" gives "a_b-1700.csv".
    return safeName(std::string(prefix) + "-" + currentMilliseconds() + std::string(suffix));
}

void FileUtils::dumpFileEx(const rt::Value& data, std::string_view prefix, std::string_view suffix,
                           SaveCallback callback) {
    // Success and failure reach the caller apart, so a failed save is never
    // reported as saved.
    auto bundle = std::make_shared<CurryCallbackObject>();
    bundle->onComplete = [callback] {
        if (callback)
            callback(true);
    };
    bundle->onError = [callback] {
        if (callback)
            callback(false);
    };
    // Stays false unless the write reports success, so an error result and an exception both lead
    // to onError.
    bool isSaved = false;
    try {
        const std::filesystem::path path = dumpDirectory() / dumpFileName(prefix, suffix);
        bundle->urlStr = path.string();
        rt::FileWriteResult result;
        // A byte array is written whole, whatever its current position; any other value is written
        // as its text.
        if (auto bytes = data.as<rt::ByteArray>())
            result = rt::writeFileAtomically(path, std::span<const uint8_t>(bytes->data(), bytes->length()));
        else
            result = rt::writeFileAtomically(path, data.toString());
        if (result)
            isSaved = true;
        else
            rt::Log::error(kFileUtilsLog, "dump failed: " + result.error);
    } catch (const std::exception& error) {
        rt::Log::error(kFileUtilsLog, std::string("dump failed: ") + error.what());
    }
    // The queued function shares ownership of the bundle, which keeps the callbacks alive after
    // this method returns. It is also outside the try block, so an exception from the caller's
    // callback is not logged as a failed dump.
    rt::Application::instance().callLater(0, [bundle, isSaved] {
        if (isSaved)
            bundle->onComplete();
        else
            bundle->onError();
    });
}

void FileUtils::dumpFile(const rt::Value& data, std::string_view prefix, SaveCallback callback) {
    dumpFileEx(data, prefix, data.isString() ? ".txt" : ".bin", std::move(callback));
}

void FileUtils::dumpCsv(const rt::Value& data, std::string_view prefix, SaveCallback callback) {
    dumpFileEx(data, prefix, ".csv", std::move(callback));
}

std::string FileUtils::tempFilename(std::string_view prefix) {
    // Only composes a name; no file is created or reserved.
    return std::string(prefix) + "-" + currentMilliseconds() + ".tmp";
}

void FileUtils::unlink(std::string_view filename) {
    rt::Log::debug(kFileUtilsLog, "Deleting " + std::string(filename));
    const auto storage = rt::File::applicationStorageDirectory();
    std::string relative(filename);
    // An absolute path is accepted only when it names a file in the storage folder.
    const std::filesystem::path given(relative);
    if (given.is_absolute())
        relative = given.lexically_relative(storage->path()).string();
    const auto file = storage->resolveInside(relative);
    if (!file)
        throwIoError("FileUtils: \"" + std::string(filename) + "\" is not inside the storage folder");
    file->deleteFile();
}

} // namespace engine
