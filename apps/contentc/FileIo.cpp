/*
 * Gives the compilers their file access and reports failures as ContentError. Paths are judged in
 * two stages: isInsideFolder looks at the text alone, and leadsInside adds what the links on disk
 * resolve to. Listing uses the second test on each link it meets, so a tree that links outside
 * itself is refused, not followed.
 */
#include "contentc/FileIo.h"

#include "contentc/ContentError.h"

#include "rt/io/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace contentc {

std::vector<std::string> FileIo::listFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return files;
    std::filesystem::recursive_directory_iterator walk(folder, error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the name alone would still walk into a hidden folder, so the descent is
            // cancelled too.
            if (walk->is_directory())
                walk.disable_recursion_pending();
            continue;
        }
        const std::string relative = walk->path().lexically_relative(folder).generic_string();
        if (walk->is_symlink() && !leadsInside(folder, relative))
            throw ContentError(relative + ": a symbolic link out of " + folder.string());
        // This test follows links, so a link to a file inside the folder is listed like a file. A
        // linked folder is neither listed nor entered, as the walk does not follow folder links by
        // default.
        if (walk->is_regular_file())
            files.push_back(relative);
    }
    if (error)
        throw ContentError("cannot list " + folder.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    return files;
}

bool FileIo::isInsideFolder(std::string_view relativePath) {
    const std::filesystem::path path(relativePath);
    if (relativePath.empty() || path.has_root_path())
        return false;
    // Normalising first lets "a/../b" pass as "b", while "a/../../b" becomes "../b" and is
    // refused.
    for (const std::filesystem::path& part : path.lexically_normal()) {
        if (part == "..")
            return false;
    }
    return true;
}

bool FileIo::leadsInside(const std::filesystem::path& folder, std::string_view relativePath) {
    if (!isInsideFolder(relativePath))
        return false;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    // The weak form resolves the part that exists and accepts a missing tail, so a path need not
    // exist to be judged.
    const std::filesystem::path target = std::filesystem::weakly_canonical(folder / relativePath, error);
    if (error)
        return false;
    const std::filesystem::path inside = target.lexically_relative(root);
    // With root /c/assets, a target of /c/other/x gives "../other/x" and is refused. An empty
    // result means no relative path exists.
    return !inside.empty() && *inside.begin() != "..";
}

std::vector<uint8_t> FileIo::readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ContentError("cannot read " + path.string());
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw ContentError("cannot read " + path.string());
    return bytes;
}

void FileIo::writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    if (const rt::FileWriteResult written = rt::writeFileAtomically(path, bytes); !written)
        throw ContentError(written.error);
}

} // namespace contentc
