/*
 * Reads and writes raw bytes, text and typed values through a POSIX descriptor. The stream keeps
 * its own position and passes it to pread and pwrite; append mode leaves placement to the system.
 * Typed values pass through a short-lived byte array that carries the stream's byte order, while
 * two raw methods check the mode, transfer the bytes and advance the position. An asynchronous
 * open opens the file at once and defers only its events, so closing or destroying the stream must
 * cancel that pending report.
 */
#include "rt/io/FileStream.h"

#include "rt/app/Application.h"
#include "rt/lang/Error.h"
#include "rt/io/File.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/events/ProgressEvent.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

[[noreturn]] void throwStreamError(int id, const std::string& message) {
    throw Error("Error #" + std::to_string(id) + ": " + message, id, "IOError");
}

[[noreturn]] void throwEndOfFile() {
    throw EOFError("Error #2030: End of file was encountered.");
}

} // namespace

FileStream::~FileStream() {
    // The pending callback holds a raw pointer to this stream, so it must be gone before the
    // members are.
    cancelPendingReport();
    if (m_Descriptor >= 0)
        ::close(m_Descriptor);
}

// ---- opening and closing ----------------------------------------------------------------

FileStream::OpenFailure FileStream::openFile(const File& file, std::string_view mode) {
    // The previous file is closed before the mode is looked at, so an unknown mode throws and
    // leaves the stream closed.
    close();
    int flags = O_CLOEXEC;
    if (mode == kRead) {
        m_Mode = Mode::Read;
        flags |= O_RDONLY;
    } else if (mode == kWrite) {
        m_Mode = Mode::Write;
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
    } else if (mode == kAppend) {
        m_Mode = Mode::Append;
        flags |= O_WRONLY | O_CREAT | O_APPEND;
    } else if (mode == kUpdate) {
        // Without O_TRUNC the existing content stays, and writes overwrite it in place from
        // position 0.
        m_Mode = Mode::Update;
        flags |= O_RDWR | O_CREAT;
    } else {
        throw ArgumentError("Error #2008: Parameter fileMode must be one of the accepted values.", 2008);
    }
    // A failure here is ignored because the open below then fails and reports it.
    if (m_Mode != Mode::Read) {
        std::error_code ignored;
        std::filesystem::create_directories(file.path().parent_path(), ignored);
    }
    m_Path = file.nativePath();
    m_Descriptor = ::open(m_Path.c_str(), flags, 0644);
    if (m_Descriptor < 0) {
        // Saved first, since building the message may change errno.
        const int error = errno;
        if (error == ENOENT)
            return {3003, "Error #3003: File or directory does not exist. " + m_Path};
        return {3001, "Error #3001: File or directory access denied. " + m_Path + " (" +
                          std::strerror(error) + ")"};
    }
    struct stat info {};
    // Linux lets a folder be opened for reading, and only the reads would fail. Refusing it here
    // reports the problem at opening.
    if (::fstat(m_Descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(m_Descriptor);
        m_Descriptor = -1;
        return {3001, "Error #3001: File or directory access denied. " + m_Path + " (a folder)"};
    }
    m_Position = 0;
    // Appending to a file of 100 bytes starts at position 100. O_APPEND decides where the bytes
    // go; this only keeps the reported position in step.
    if (m_Mode == Mode::Append)
        m_Position = static_cast<uint64_t>(info.st_size);
    return {};
}

void FileStream::open(const File& file, std::string_view mode) {
    OpenFailure failure = openFile(file, mode);
    if (failure.errorID != 0)
        throw Error(std::move(failure.message), failure.errorID, "IOError");
}

void FileStream::openAsync(const File& file, std::string_view mode) {
    // An unknown mode still throws straight away; only failures to open the file become events.
    OpenFailure failure = openFile(file, mode);
    const bool isReadable = m_Mode == Mode::Read || m_Mode == Mode::Update;
    // A stream opened just for writing has nothing to load, so success brings no event. A failure
    // is reported in every mode.
    if (failure.errorID == 0 && !isReadable)
        return;
    // Keep the stream alive until the report, as the runtime keeps an
    // open stream; a stream not owned by a shared_ptr must outlive the frame
    // (its destructor drops the report).
    std::shared_ptr<Object> keepAlive = weak_from_this().lock();
    m_PendingReport = Application::instance().callLater(0, [this, keepAlive, failure = std::move(failure)] {
        // Cleared before dispatching, so that a handler calling close or openAsync does not try to
        // cancel the call that is running now.
        m_PendingReport = 0;
        if (failure.errorID != 0) {
            IOErrorEvent event(Event::kIoError, false, false, failure.message, failure.errorID);
            dispatchEvent(event);
            return;
        }
        // The file needs no loading in steps, so a single progress event reports all of it: 1000
        // of 1000 bytes.
        const auto size = static_cast<double>(bytesAvailable());
        ProgressEvent progress(Event::kProgress, false, false, size, size);
        dispatchEvent(progress);
        // The progress handler may have closed the stream; the complete event is then dropped.
        if (!isOpen())
            return;
        Event complete(Event::kComplete);
        dispatchEvent(complete);
    });
}

void FileStream::close() {
    // Comes before the descriptor test because a failed openAsync leaves no descriptor but does
    // leave an error report waiting.
    cancelPendingReport();
    if (m_Descriptor < 0)
        return;
    ::close(m_Descriptor);
    m_Descriptor = -1;
    m_Position = 0;
}

void FileStream::cancelPendingReport() {
    // A stream can be destroyed after the application has gone; there is then nothing to cancel
    // the call on.
    if (m_PendingReport != 0 && Application::exists())
        Application::instance().cancelCall(m_PendingReport);
    m_PendingReport = 0;
}

void FileStream::requireOpen() const {
    if (m_Descriptor < 0)
        throwStreamError(2029, "This FileStream object does not have a stream opened.");
}

// ---- position ----------------------------------------------------------------------------

uint64_t FileStream::bytesAvailable() const {
    if (m_Descriptor < 0)
        return 0;
    struct stat info {};
    if (::fstat(m_Descriptor, &info) != 0)
        return 0;
    // The size is asked for anew on each call, so a file that grows meanwhile is noticed. A
    // position past the end gives 0; the plain unsigned subtraction 10 - 12 would wrap to a huge
    // number.
    const auto size = static_cast<uint64_t>(info.st_size);
    return size > m_Position ? size - m_Position : 0;
}

// ---- raw reading and writing -------------------------------------------------------------

void FileStream::readRawInto(uint8_t* target, size_t count) {
    requireOpen();
    if (m_Mode == Mode::Write || m_Mode == Mode::Append)
        throwStreamError(2029, "The FileStream was not opened for reading: " + m_Path);
    // Checked before any byte is read: with 3 bytes left, readInt asks for 4, throws, and the
    // position stays where it was.
    if (count > bytesAvailable())
        throwEndOfFile();
    size_t done = 0;
    while (done < count) {
        const ssize_t read =
            ::pread(m_Descriptor, target + done, count - done, static_cast<off_t>(m_Position + done));
        if (read < 0 && errno == EINTR)
            continue;
        // Getting 0 here means the file shrank after the check above. Other read errors are also
        // reported as the end of the file.
        if (read <= 0)
            throwEndOfFile();
        done += static_cast<size_t>(read);
    }
    // Moved only once every byte has arrived, so a failed read can be repeated from the same
    // place.
    m_Position += count;
}

std::vector<uint8_t> FileStream::readRaw(size_t count) {
    std::vector<uint8_t> bytes(count);
    readRawInto(bytes.data(), count);
    return bytes;
}

void FileStream::writeRaw(const uint8_t* bytes, size_t count) {
    requireOpen();
    if (m_Mode == Mode::Read)
        throwStreamError(2029, "The FileStream was not opened for writing: " + m_Path);
    size_t done = 0;
    while (done < count) {
        // O_APPEND places the bytes at the end whatever the offset, so append mode uses plain
        // write. The other modes write at m_Position and leave the kernel's own file offset
        // unused.
        const ssize_t written = m_Mode == Mode::Append ? ::write(m_Descriptor, bytes + done, count - done)
                                                       : ::pwrite(m_Descriptor, bytes + done, count - done,
                                                                  static_cast<off_t>(m_Position + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throwStreamError(3004, "Insufficient file space. " + m_Path + " (" + std::strerror(errno) + ")");
        done += static_cast<size_t>(written);
    }
    m_Position += count;
}

// The byte order set on the stream reaches the typed values here: the bytes 01 02 read as an
// unsigned short give 258 in big-endian order and 513 in little-endian.
ByteArray FileStream::scratch(std::vector<uint8_t> bytes) const {
    ByteArray array(std::move(bytes));
    array.setEndian(m_Endian);
    return array;
}

// ---- reading -------------------------------------------------------------------------------

void FileStream::readBytes(ByteArray& target, uint32_t offset, uint32_t length) {
    // A length of 0 means all that is left, capped at what a ByteArray may hold. At the end of the
    // file that is nothing, and the call returns without an end-of-file error.
    uint64_t count = length;
    if (count == 0)
        count = std::min<uint64_t>(bytesAvailable(), ByteArray::kMaxLength);
    if (count == 0)
        return;
    // Added in 64 bits, because in 32 bits an offset of 0xFFFFFFFF plus 2 would wrap to 1 and
    // pass.
    if (static_cast<uint64_t>(offset) + count > ByteArray::kMaxLength)
        throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    // Read first, so a short file leaves the target untouched.
    const std::vector<uint8_t> bytes = readRaw(static_cast<size_t>(count));
    std::vector<uint8_t>& storage = target.bytes();
    // The target grows but never shrinks. With 10 bytes in it, 3 bytes at offset 4 replace bytes 4
    // to 6; at offset 12 it grows to 15, and bytes 10 and 11 become zero.
    if (storage.size() < offset + bytes.size())
        storage.resize(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), storage.begin() + offset);
}

std::string FileStream::readUTFBytes(uint32_t length) {
    return scratch(readRaw(length)).readUTFBytes(length);
}

std::string FileStream::readUTF() {
    // The two-byte prefix counts bytes, not characters, and follows the stream's byte order. If
    // the text is then cut short, the prefix has already been consumed.
    const uint32_t length = readUnsignedShort();
    return ByteArray::textFromUtf8(readRaw(length).data(), length);
}

std::string FileStream::readMultiByte(uint32_t length, std::string_view charSet) {
    return scratch(readRaw(length)).readMultiByte(length, charSet);
}

bool FileStream::readBoolean() {
    return scratch(readRaw(1)).readBoolean();
}

int32_t FileStream::readByte() {
    return scratch(readRaw(1)).readByte();
}

uint32_t FileStream::readUnsignedByte() {
    return scratch(readRaw(1)).readUnsignedByte();
}

int32_t FileStream::readShort() {
    return scratch(readRaw(2)).readShort();
}

uint32_t FileStream::readUnsignedShort() {
    return scratch(readRaw(2)).readUnsignedShort();
}

int32_t FileStream::readInt() {
    return scratch(readRaw(4)).readInt();
}

uint32_t FileStream::readUnsignedInt() {
    return scratch(readRaw(4)).readUnsignedInt();
}

double FileStream::readFloat() {
    return scratch(readRaw(4)).readFloat();
}

double FileStream::readDouble() {
    return scratch(readRaw(8)).readDouble();
}

Value FileStream::readObject() {
    // The value's length is known only after decoding it: decode from the
    // rest of the file and move on by what the decoder used.
    const uint64_t start = m_Position;
    ByteArray rest =
        scratch(readRaw(static_cast<size_t>(std::min<uint64_t>(bytesAvailable(), ByteArray::kMaxLength))));
    // Put back before decoding, so that an exception from the decoder leaves the stream at the
    // start of the value.
    m_Position = start;
    Value value = rest.readObject();
    // If the value began at 100 and the decoder used 12 bytes, the next read starts at 112.
    m_Position = start + rest.position();
    return value;
}

// ---- writing -------------------------------------------------------------------------------

void FileStream::writeBytes(const ByteArray& source, uint32_t offset, uint32_t length) {
    const uint32_t size = source.length();
    // An offset past the end is pulled back to it, so nothing is written. With 10 bytes, offset 4
    // and length 20, count comes out as 6.
    const uint32_t start = std::min(offset, size);
    uint32_t count = size - start;
    if (length != 0)
        count = std::min(length, count);
    writeRaw(source.data() + start, count);
}

void FileStream::writeBytes(const uint8_t* bytes, size_t count) {
    writeRaw(bytes, count);
}

void FileStream::writeUTFBytes(std::string_view text) {
    // Writes no length, unlike writeUTF, so a reader must know the byte count from elsewhere.
    writeRaw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void FileStream::writeUTF(std::string_view text) {
    // As in the typed writers below, the value is encoded completely in memory first; if encoding
    // throws, nothing has reached the file.
    ByteArray array = scratch();
    array.writeUTF(text);
    writeScratch(array);
}

void FileStream::writeMultiByte(std::string_view text, std::string_view charSet) {
    ByteArray array = scratch();
    array.writeMultiByte(text, charSet);
    writeScratch(array);
}

void FileStream::writeBoolean(bool value) {
    ByteArray array = scratch();
    array.writeBoolean(value);
    writeScratch(array);
}

void FileStream::writeByte(int32_t value) {
    ByteArray array = scratch();
    array.writeByte(value);
    writeScratch(array);
}

void FileStream::writeShort(int32_t value) {
    ByteArray array = scratch();
    array.writeShort(value);
    writeScratch(array);
}

void FileStream::writeInt(int32_t value) {
    ByteArray array = scratch();
    array.writeInt(value);
    writeScratch(array);
}

void FileStream::writeUnsignedInt(uint32_t value) {
    ByteArray array = scratch();
    array.writeUnsignedInt(value);
    writeScratch(array);
}

void FileStream::writeFloat(double value) {
    ByteArray array = scratch();
    array.writeFloat(value);
    writeScratch(array);
}

void FileStream::writeDouble(double value) {
    ByteArray array = scratch();
    array.writeDouble(value);
    writeScratch(array);
}

// The encoded length is not stored in front of the value, which is why readObject has to learn it
// by decoding.
void FileStream::writeObject(const Value& value) {
    ByteArray array = scratch();
    array.writeObject(value);
    writeScratch(array);
}

} // namespace rt
