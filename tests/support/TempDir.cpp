/*
 * Creates a uniquely named folder, writes files into it on request and deletes the whole tree on
 * destruction.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vex::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vex-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("TempDir: cannot create a folder from " + pattern);
    m_Path = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::filesystem::remove_all(m_Path, error);
}

std::filesystem::path TempDir::write(std::string_view name, std::string_view text) const {
    const std::filesystem::path target = file(name);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream stream(target, std::ios::binary | std::ios::trunc);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Catches a failed open too, since writing to an unopened stream leaves it failed.
    if (!stream)
        throw std::runtime_error("TempDir: cannot write " + target.string());
    return target;
}

} // namespace vex::test
