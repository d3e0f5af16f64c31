/*
 * Wraps std::filesystem in file objects whose path is normalised once, on construction, so later
 * comparisons and parent lookups can work on its text. Failed operations become IOErrors through
 * one helper, while the yes/no queries answer false when the file system reports an error. Nothing
 * about the file is cached: each query asks the file system again. Resolving a path inside a base
 * folder checks the text first and then walks the real folders to follow links.
 */
#include "rt/io/File.h"

#include "rt/app/Config.h"
#include "rt/lang/Error.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rt {

namespace {

constexpr int kErrorDoesNotExist = 3003;
constexpr int kErrorAccessDenied = 3001;
constexpr int kErrorExists = 3002;
constexpr int kErrorCannotDelete = 3012;

// An id without a case of its own, kErrorAccessDenied included, gets the access-denied text. The
// reason, usually the system's message, is appended in brackets only when there is one.
[[noreturn]] void throwIoError(int id, const fs::path& path, std::string_view reason = {}) {
    std::string text;
    switch (id) {
    case kErrorDoesNotExist:
        text = "File or directory does not exist.";
        break;
    case kErrorExists:
        text = "File or directory exists.";
        break;
    case kErrorCannotDelete:
        text = "Cannot delete file or directory.";
        break;
    default:
        text = "File or directory access denied.";
        break;
    }
    std::string message = "Error #" + std::to_string(id) + ": " + text + " " + path.string();
    if (!reason.empty())
        message += " (" + std::string(reason) + ")";
    throw Error(message, id, "IOError");
}

// Absolute, normalised, and without a trailing separator (except for the root).
fs::path tidy(const fs::path& path) {
    std::error_code error;
    fs::path result = fs::absolute(path, error);
    if (error)
        result = path;
    // "/a/b/../c/" normalises to "/a/c/", whose file name is empty; its parent path is then
    // "/a/c". The root has no relative part and so keeps its slash.
    result = result.lexically_normal();
    if (!result.has_filename() && result.has_relative_path())
        result = result.parent_path();
    return result;
}

// Compares whole path parts and not characters: against "/a/b", "/a/b/c" gives "c" and is inside,
// while "/a/bc" gives "../bc" and is not. It works on the text alone, so both paths must already
// be normalised, and links are the caller's concern. An empty result means the two cannot be
// related.
bool isInside(const fs::path& path, const fs::path& base) {
    const fs::path relative = path.lexically_relative(base);
    if (relative.empty())
        return false;
    const fs::path first = *relative.begin();
    return first != "..";
}

fs::path uniqueTempPath(bool isDirectory) {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    // Both calls below replace the X characters in place and create the entry itself, which
    // reserves the name. The file's descriptor is closed at once because only the path is handed
    // out; nothing here deletes the entry later.
    std::string pattern = (folder / "vex-XXXXXX").string();
    if (isDirectory) {
        if (!mkdtemp(pattern.data()))
            throwIoError(kErrorAccessDenied, folder, "cannot make a temporary folder");
    } else {
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0)
            throwIoError(kErrorAccessDenied, folder, "cannot make a temporary file");
        ::close(descriptor);
    }
    return pattern;
}

// Makes way for a move or copy: an existing destination is an error unless it
// may be replaced; missing folders above it are made. Failures here show in
// the move or copy that follows.
void prepareDestination(const fs::path& destination, bool overwrite) {
    std::error_code error;
    // The status of the link itself is asked for, so a dangling link also counts as an existing
    // destination. Likewise, remove_all deletes a link and not what it points to.
    if (fs::exists(fs::symlink_status(destination, error))) {
        if (!overwrite)
            throwIoError(kErrorExists, destination);
        fs::remove_all(destination, error);
    }
    fs::create_directories(destination.parent_path(), error);
}

} // namespace

// ---- creators ------------------------------------------------------------------------

File::File(fs::path path) : m_Path(tidy(path)) {}

std::shared_ptr<File> File::applicationDirectory() {
    return create(Config::instance().getString("contentDir"));
}

std::shared_ptr<File> File::applicationStorageDirectory() {
    // A failure to make the folder is not reported here; it shows when the folder is first used.
    auto folder = create(Config::instance().getString("storageDir"));
    std::error_code error;
    fs::create_directories(folder->path(), error);
    return folder;
}

std::shared_ptr<File> File::createTempFile() {
    return create(uniqueTempPath(false));
}

std::shared_ptr<File> File::createTempDirectory() {
    return create(uniqueTempPath(true));
}

// ---- paths ---------------------------------------------------------------------------

std::optional<fs::path> File::resolveInside(const fs::path& base, std::string_view relative) {
    // System calls end a path at the first NUL, so the path checked here would differ from the one
    // opened.
    if (relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    const fs::path relativePath(relative);
    // Appending an absolute path with "/" would drop the base altogether.
    if (relativePath.has_root_name() || relativePath.has_root_directory())
        return std::nullopt;
    const fs::path lexicalBase = tidy(base);
    // With the base "/data", "a/../b" becomes "/data/b" and passes, while "../x" becomes "/x" and
    // is refused.
    const fs::path joined = tidy(lexicalBase / relativePath);
    if (joined != lexicalBase && !isInside(joined, lexicalBase))
        return std::nullopt;

    // Follow the symbolic links on the way: each must land inside the base.
    std::error_code error;
    // Link targets come back fully resolved, so they must be compared with a resolved base.
    // Otherwise a base that is itself reached through a link would make its own inner links look
    // as if they led outside.
    fs::path realBase = fs::weakly_canonical(lexicalBase, error);
    if (error)
        realBase = lexicalBase;
    fs::path current = realBase;
    for (const fs::path& part : joined.lexically_relative(lexicalBase)) {
        if (part == ".")
            continue;
        // After a link, the walk goes on from its target: if "a" leads to "real" inside the base,
        // then "a/b" is looked up as "real/b", and a link at "b" is checked in turn.
        current /= part;
        const fs::file_status status = fs::symlink_status(current, error);
        if (error || !fs::exists(status))
            break; // the rest does not exist yet: no links to follow
        if (!fs::is_symlink(status))
            continue;
        // canonical needs the target to exist, so a dangling link ends up refused here.
        fs::path target = fs::canonical(current, error);
        if (error || (target != realBase && !isInside(target, realBase)))
            return std::nullopt;
        current = target;
    }
    // The caller gets the path as joined, with link names kept, not the resolved one.
    return joined;
}

std::shared_ptr<File> File::resolveInside(std::string_view relative) const {
    std::optional<fs::path> resolved = resolveInside(m_Path, relative);
    return resolved ? create(std::move(*resolved)) : nullptr;
}

std::shared_ptr<File> File::resolvePath(std::string_view path) const {
    return create(m_Path / fs::path(path));
}

std::shared_ptr<File> File::parent() const {
    // The parent path of the root is the root again, so without this test a loop climbing by
    // parent() would never end.
    if (m_Path == m_Path.root_path())
        return nullptr;
    return create(m_Path.parent_path());
}

std::string File::url() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : m_Path.string()) {
        // A plain char may be negative for bytes above 0x7F, which would give a negative index
        // into kHex. Encoding goes byte by byte: a space becomes "%20", and a two-byte character
        // C3 A9 becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool isPlain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                             (byte >= '0' && byte <= '9') ||
                             std::string_view("/-_.~").find(c) != std::string_view::npos;
        if (isPlain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

std::string File::extension() const {
    const std::string fileName = name();
    // The name is searched, not the path, so dots in folder names do not count. "a.tar.gz" gives
    // "gz", ".profile" gives "profile" and "a." gives an empty string.
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

// ---- state ---------------------------------------------------------------------------

bool File::exists() const {
    std::error_code error;
    // Follows links, so a dangling link does not exist by this test, although isSymbolicLink is
    // true for it.
    return fs::exists(m_Path, error);
}

bool File::isDirectory() const {
    std::error_code error;
    return fs::is_directory(m_Path, error);
}

bool File::isSymbolicLink() const {
    std::error_code error;
    return fs::is_symlink(m_Path, error);
}

// A folder counts as 0 bytes instead of throwing.
uint64_t File::size() const {
    std::error_code error;
    if (fs::is_directory(m_Path, error))
        return 0;
    const uintmax_t bytes = fs::file_size(m_Path, error);
    if (error)
        throwIoError(kErrorDoesNotExist, m_Path);
    return bytes;
}

// ---- operations ----------------------------------------------------------------------

void File::createDirectory() const {
    std::error_code error;
    fs::create_directories(m_Path, error);
    // The second test covers a path already taken by something other than a folder. That case is
    // reported as 3002, and a path that is still missing as 3001.
    if (error || !fs::is_directory(m_Path))
        throwIoError(fs::exists(m_Path) ? kErrorExists : kErrorAccessDenied, m_Path, error.message());
}

void File::deleteFile() const {
    std::error_code error;
    // Looks at the link itself, so a link is deleted as a file even when it dangles or points to a
    // folder. remove also returns false, without an error, if the entry has vanished since this
    // check; that counts as a failure too.
    const fs::file_status status = fs::symlink_status(m_Path, error);
    if (!fs::exists(status))
        throwIoError(kErrorDoesNotExist, m_Path);
    if (fs::is_directory(status) || !fs::remove(m_Path, error) || error)
        throwIoError(kErrorCannotDelete, m_Path, error.message());
}

void File::deleteDirectory(bool deleteDirectoryContents) const {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(m_Path, error);
    if (!fs::exists(status))
        throwIoError(kErrorDoesNotExist, m_Path);
    // A link to a folder is refused here; deleteFile removes such a link.
    if (!fs::is_directory(status))
        throwIoError(kErrorCannotDelete, m_Path, "not a folder");
    if (deleteDirectoryContents)
        fs::remove_all(m_Path, error);
    else
        fs::remove(m_Path, error);
    if (error)
        throwIoError(kErrorCannotDelete, m_Path, error.message());
}

void File::moveTo(const File& destination, bool overwrite) const {
    // Checked before the destination is cleared, so a missing source does not cost an existing
    // destination.
    if (!exists())
        throwIoError(kErrorDoesNotExist, m_Path);
    prepareDestination(destination.path(), overwrite);
    std::error_code error;
    fs::rename(m_Path, destination.path(), error);
    // rename cannot cross file systems. The original is removed only after the whole copy
    // succeeded, and links are copied as links.
    if (error == std::errc::cross_device_link) {
        // Another file system: copy, then delete the original.
        error.clear();
        fs::copy(m_Path, destination.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks,
                 error);
        if (!error)
            fs::remove_all(m_Path, error);
    }
    if (error)
        throwIoError(kErrorAccessDenied, destination.path(), error.message());
}

void File::copyTo(const File& destination, bool overwrite) const {
    if (!exists())
        throwIoError(kErrorDoesNotExist, m_Path);
    prepareDestination(destination.path(), overwrite);
    std::error_code error;
    // A folder is copied with everything below it; links stay links instead of being replaced by
    // their targets' content.
    fs::copy(m_Path, destination.path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             error);
    if (error)
        throwIoError(kErrorAccessDenied, destination.path(), error.message());
}

std::vector<std::shared_ptr<File>> File::getDirectoryListing() const {
    std::error_code error;
    if (!fs::is_directory(m_Path, error))
        throwIoError(kErrorDoesNotExist, m_Path);
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(m_Path, error), end; !error && it != end; it.increment(error))
        paths.push_back(it->path());
    // Directory iteration has no defined order. The comparison is by byte value, so "B" comes
    // before "a".
    std::sort(paths.begin(), paths.end());
    std::vector<std::shared_ptr<File>> files;
    files.reserve(paths.size());
    for (fs::path& path : paths)
        files.push_back(create(std::move(path)));
    return files;
}

} // namespace rt
