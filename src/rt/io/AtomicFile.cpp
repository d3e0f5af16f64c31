/*
 * Replaces a file by way of a temporary neighbour that is written, flushed, closed and then
 * renamed over the target. The order matters: the data must be on the disk before the rename makes
 * it visible. A guard object owns the temporary file's descriptor and name, so an early return on
 * failure closes and deletes it, until the guard is released after the rename.
 */
#include "rt/io/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rt {

namespace {

// Closes and, unless released, deletes the temporary file.
class TemporaryFile {
public:
    TemporaryFile(std::string path, int descriptor) : m_Path(std::move(path)), m_Descriptor(descriptor) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        closeDescriptor();
        if (!m_IsReleased)
            ::unlink(m_Path.c_str());
    }

    int descriptor() const { return m_Descriptor; }
    const std::string& path() const { return m_Path; }
    // The descriptor is forgotten even when close fails, because Linux frees the number anyway and
    // a second close could hit a file opened since. The destructor can therefore call this again
    // after an explicit close.
    bool closeDescriptor() {
        if (m_Descriptor < 0)
            return true;
        const bool isClosed = ::close(m_Descriptor) == 0;
        m_Descriptor = -1;
        return isClosed;
    }
    void release() { m_IsReleased = true; }

private:
    std::string m_Path;
    int m_Descriptor = -1;
    bool m_IsReleased = false;
};

// The error code comes in by value, so neither the string building here nor the guard's later
// close and unlink can change what is reported.
FileWriteResult failure(const fs::path& path, std::string_view what, int error) {
    return {"writeFileAtomically: " + path.string() + ": " + std::string(what) + ": " + std::strerror(error)};
}

// write may take fewer bytes than asked: if 6 of 10 are taken, the next round starts 6 further on
// with 4 to go. An interrupted call is repeated. Empty input succeeds without a call.
bool writeAll(int descriptor, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

FileWriteResult writeFileAtomically(const fs::path& path, std::span<const uint8_t> bytes) {
    // A bare name such as "a.png" has no parent path, so the working folder is named explicitly.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return failure(path, "cannot make the folder", error.value());

    // A hidden name beside the target, so the rename stays within one file system.
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp puts the real name into pattern in place, so the guard must be built after it.
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        return failure(path, "cannot make a temporary file", errno);
    TemporaryFile temporary(pattern, descriptor);

    // Keep the permissions an existing file had; a new one gets the usual ones.
    struct stat existing {};
    // The mask drops the file type bits: 0100644 becomes 0644. The mode is set explicitly because
    // mkostemp creates the file for its owner alone.
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ::fchmod(temporary.descriptor(), mode);

    if (!writeAll(temporary.descriptor(), bytes.data(), bytes.size()))
        return failure(path, "cannot write", errno);
    if (::fsync(temporary.descriptor()) != 0)
        return failure(path, "cannot flush", errno);
    // Closed before the rename, so that a write error reported only by close still stops the
    // replacement.
    if (!temporary.closeDescriptor())
        return failure(path, "cannot close", errno);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        return failure(path, "cannot rename the temporary file", errno);
    temporary.release();

    // Flush the folder too, so the rename itself survives a crash.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new content is in place, so trouble with flushing the folder is not
    // reported as a failed write.
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return {};
}

FileWriteResult writeFileAtomically(const fs::path& path, std::string_view bytes) {
    return writeFileAtomically(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace rt
