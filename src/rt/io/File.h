#pragma once

#include "rt/lang/Object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The runtime's file reference: a path, and the file operations on it. The
// two folders the game knows are the application directory (the installed
// content, setting "contentDir") and the application storage directory (the
// player's data, setting "storageDir").
//
// Failing operations throw the runtime's IOError (rt::Error named "IOError"
// with the runtime's id and text, e.g. 3003 "File or directory does not exist.").
//
// Paths made from outside input (server replies, URLs, file names in data)
// must go through resolveInside, which refuses to leave its base folder;
// resolvePath follows any ".." as the runtime's does.
class File : public Object {
public:
    static std::shared_ptr<File> create(std::filesystem::path path) {
        return std::make_shared<File>(std::move(path));
    }
    // The folder of "contentDir".
    static std::shared_ptr<File> applicationDirectory();
    // The folder of "storageDir", made when it does not exist yet.
    static std::shared_ptr<File> applicationStorageDirectory();
    // A new empty file / folder with a unique name in the system's temporary folder.
    static std::shared_ptr<File> createTempFile();
    static std::shared_ptr<File> createTempDirectory();

    // `relative` resolved against `base`, or nullopt when the result would
    // not lie inside `base`: an absolute path, ".." climbing above it, a NUL
    // byte, or a symbolic link on the way whose target lies outside `base`
    // (a dangling link counts as outside). `base` itself ("" or ".") is inside.
    static std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& base,
                                                              std::string_view relative);

    // A relative path is taken from the working folder; the path is kept
    // absolute and normalised, without a trailing separator.
    explicit File(std::filesystem::path path);

    // ---- paths ----
    const std::filesystem::path& path() const { return m_Path; }
    std::string nativePath() const { return m_Path.string(); }
    // "file:///..." with the path percent-encoded.
    std::string url() const;
    // The last part of the path: "userGuid", "library.zip".
    std::string name() const { return m_Path.filename().string(); }
    // After the last dot of the name, without the dot; "" when there is none.
    std::string extension() const;
    // Null for the root folder.
    std::shared_ptr<File> parent() const;
    // The runtime's resolvePath: an absolute `path` replaces this one, a
    // relative one is appended, "." and ".." are applied. Not for outside input.
    std::shared_ptr<File> resolvePath(std::string_view path) const;
    // resolveInside(this path, relative) as a File; null when refused.
    std::shared_ptr<File> resolveInside(std::string_view relative) const;

    // ---- state ----
    bool exists() const;
    bool isDirectory() const;
    bool isSymbolicLink() const;
    // Bytes of a file (throws when it does not exist).
    uint64_t size() const;
    // The runtime's flag that keeps a file out of device backups. Linux has no
    // such backups: the flag is kept and has no effect.
    bool preventBackup() const { return m_PreventBackup; }
    void setPreventBackup(bool preventBackup) { m_PreventBackup = preventBackup; }

    // ---- operations ----
    // Makes the folder and every missing parent; a folder that exists is fine.
    void createDirectory() const;
    void deleteFile() const;
    // A folder that is not empty is deleted only with deleteDirectoryContents.
    void deleteDirectory(bool deleteDirectoryContents = false) const;
    // Renames (or copies and deletes across file systems). With `overwrite`
    // an existing destination is deleted first; without it, it is an error.
    void moveTo(const File& destination, bool overwrite = false) const;
    void copyTo(const File& destination, bool overwrite = false) const;
    // The entries of a folder, sorted by name.
    std::vector<std::shared_ptr<File>> getDirectoryListing() const;

    std::string toString() const override { return nativePath(); }

private:
    std::filesystem::path m_Path;
    bool m_PreventBackup = false;
};

} // namespace rt
