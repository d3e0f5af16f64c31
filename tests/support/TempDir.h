#pragma once

#include <filesystem>
#include <string_view>

namespace vex::test {

// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes. Unique per process and per object, so
// tests running in parallel never share one.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_Path; }
    // path() / name
    std::filesystem::path file(std::string_view name) const { return m_Path / name; }
    // Writes text to path() / name (folders made as needed) and returns the path.
    std::filesystem::path write(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path m_Path;
};

} // namespace vex::test
