#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contentc {

// The tool's file access; each failure throws ContentError naming the file.
class FileIo {
public:
    FileIo() = delete;

    // Every regular file under the folder, as paths relative to it with "/"
    // separators, in byte order. Files and folders whose names start with "."
    // are left out. A missing folder has no files. A symbolic link that
    // leads out of the folder is refused, named.
    static std::vector<std::string> listFiles(const std::filesystem::path& folder);

    // Whether a relative path stays inside its folder (no root, no "..").
    static bool isInsideFolder(std::string_view relativePath);
    // Whether the file a relative path names, once its symbolic links are
    // followed, is still inside the folder.
    static bool leadsInside(const std::filesystem::path& folder, std::string_view relativePath);

    static std::vector<uint8_t> readBytes(const std::filesystem::path& path);
    // Replaces the file whole (made with its folders when missing).
    static void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
};

} // namespace contentc
