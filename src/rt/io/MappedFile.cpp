/*
 * Maps a non-empty regular file read-only and hands out copies of its bytes. The address and size
 * together are the ownership of the mapping: moves transfer them and leave the source empty, and
 * unmap() clears them, so each mapping is released once. Copies check the file range and the
 * target's limit before they touch the target.
 */
#include "rt/io/MappedFile.h"

#include "rt/amf/ByteArray.h"

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rt {

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat info {};
    // Directories, devices and empty files are refused here; mmap rejects a length of zero.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // Reads walk the file front to back more often than not.
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    void* address = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, descriptor, 0);
    // The mapping stays valid without the descriptor.
    ::close(descriptor);
    if (address == MAP_FAILED)
        return std::nullopt;
    return MappedFile(static_cast<const uint8_t*>(address), size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_Address(std::exchange(other.m_Address, nullptr)), m_Size(std::exchange(other.m_Size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check a self-move would unmap the very pages it is about to keep.
    if (this != &other) {
        unmap();
        m_Address = std::exchange(other.m_Address, nullptr);
        m_Size = std::exchange(other.m_Size, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    unmap();
}

void MappedFile::unmap() {
    if (m_Address)
        ::munmap(const_cast<uint8_t*>(m_Address), static_cast<size_t>(m_Size));
    m_Address = nullptr;
    m_Size = 0;
}

bool MappedFile::readInto(ByteArray& target, uint32_t position, uint64_t offset, uint32_t length) const {
    // An emptied object has size 0, for which contains(0, 0) still holds, so the address is tested
    // too.
    if (!m_Address || !contains(offset, length))
        return false;
    // Added in 64 bits: 4294967290 + 10 gives 4294967300 and is refused, where 32 bits would wrap
    // to 4.
    const uint64_t end = uint64_t(position) + length;
    if (end > ByteArray::kMaxLength)
        return false;
    std::vector<uint8_t>& bytes = target.bytes();
    bytes.resize(static_cast<size_t>(end));
    if (length > 0)
        std::memcpy(bytes.data() + position, m_Address + offset, length);
    return true;
}

} // namespace rt
