#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace rt {

// The result of a file write that the caller must look at.
struct FileWriteResult {
    // Empty on success; otherwise names the file and what went wrong.
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Replaces the file's content so that a crash at any moment leaves either the
// old content or the new, never a mix: the bytes go to a temporary file in
// the same folder, are flushed to the disk, and the temporary file is renamed
// over the target. Missing folders are made. On failure the target is
// untouched and no temporary file stays behind.
[[nodiscard]] FileWriteResult writeFileAtomically(const std::filesystem::path& path,
                                                  std::span<const uint8_t> bytes);
[[nodiscard]] FileWriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace rt
