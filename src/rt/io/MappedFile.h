#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace rt {

class ByteArray;

// A whole file mapped read-only into memory, unmapped when the object goes.
// Reads are plain copies out of the mapping: no stream, no event.
class MappedFile {
public:
    // Nullopt when the file cannot be opened or mapped; an empty file cannot
    // be mapped either.
    static std::optional<MappedFile> open(const std::filesystem::path& path);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    uint64_t size() const { return m_Size; }
    std::span<const uint8_t> bytes() const { return {m_Address, static_cast<size_t>(m_Size)}; }
    // Whether [offset, offset + length) lies within the file.
    bool contains(uint64_t offset, uint64_t length) const {
        return offset <= m_Size && length <= m_Size - offset;
    }

    // Copies `length` bytes from `offset` of the file into `target` at
    // `position`, and sets the target's length to position + length (longer
    // targets are cut, shorter ones grow). A range outside the file, or a
    // target that would pass the byte array's 4 GiB limit, copies nothing,
    // leaves the target as it was and returns false.
    [[nodiscard]] bool readInto(ByteArray& target, uint32_t position, uint64_t offset, uint32_t length) const;

private:
    MappedFile(const uint8_t* address, uint64_t size) : m_Address(address), m_Size(size) {}
    void unmap();

    const uint8_t* m_Address = nullptr;
    uint64_t m_Size = 0;
};

} // namespace rt
