/*
 * Builds one process-wide session: a fresh folder first, then the configuration that names it,
 * then the globals with a session id and key.
 */
#include "FuzzSession.h"

#include "engine/app/Globals.h"
#include "rt/app/Config.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vexfuzz {

namespace {

// Static because an atexit handler takes no arguments.
std::string s_StorageFolder;

void removeStorageFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(s_StorageFolder, ignored);
}

} // namespace

void startFuzzSession(const char* folderTemplate) {
    // A writable copy including the closing zero (hence + 1), since mkdtemp fills in the X
    // characters in place.
    std::vector<char> folder(folderTemplate, folderTemplate + std::char_traits<char>::length(folderTemplate) + 1);
    if (!mkdtemp(folder.data()))
        std::abort();
    s_StorageFolder = folder.data();
    std::atexit(removeStorageFolder);
    rt::Config& config = rt::Config::instance();
    config.reset();
    config.set("storageDir", s_StorageFolder);
    config.set("serverUrl", "http://game.test/");
    config.set("serverBranch", "b");
    game::Globals::reset();
    game::Globals::loadSettings();
    game::Globals::phpSessID = "fuzz-session";
    game::Globals::setSessionKey("fuzz-key");
}

} // namespace vexfuzz
