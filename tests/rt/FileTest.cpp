/*
 * Checks file paths, folder operations, synchronous and asynchronous file streams, and atomic
 * replacement of a file. The fixture points the storage and content settings at temporary folders,
 * so paths resolved through the application folders stay inside them. Files are often prepared or
 * read back with the standard library or the temporary folder helper, which keeps the check
 * independent of the class under test. Asynchronous results arrive when the application runs a
 * frame, so those tests drive the frames by hand.
 */
#include "rt/io/File.h"

#include "rt/app/Application.h"
#include "rt/io/AtomicFile.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Error.h"
#include "rt/io/FileStream.h"
#include "rt/events/IOErrorEvent.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rt::Application;
using rt::File;
using rt::FileStream;

// Reads in binary mode so that bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string readText(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Every test gets fresh folders: the storage folder and the content folder.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        // Names a subfolder rather than the temporary folder itself, so a test can see that the
        // storage folder gets created on demand.
        rt::Config::instance().set("storageDir", (storage.path() / "storage").string());
        rt::Config::instance().set("contentDir", content.path().string());
    }
    void TearDown() override {
        // The configuration is a shared instance; settings left in place would reach tests that
        // run later in the same process.
        rt::Config::instance().unset("storageDir");
        rt::Config::instance().unset("contentDir");
        Application::reset();
    }
    vex::test::TempDir storage;
    vex::test::TempDir content;
};

TEST_F(FileTest, ApplicationFoldersComeFromTheSettings) {
    auto storageFolder = File::applicationStorageDirectory();
    EXPECT_EQ(storageFolder->path(), storage.path() / "storage");
    EXPECT_TRUE(storageFolder->isDirectory()) << "the storage folder is made on first use";
    EXPECT_EQ(File::applicationDirectory()->path(), content.path());

    auto guid = storageFolder->resolvePath("userGuid");
    EXPECT_EQ(guid->nativePath(), (storage.path() / "storage" / "userGuid").string());
    EXPECT_EQ(guid->name(), "userGuid");
    // Resolving starts from the file's own path as if it were a folder: ".." removes "userGuid",
    // "." vanishes, and the result is storage/cache/a.zip.
    EXPECT_EQ(guid->resolvePath("../cache/./a.zip")->nativePath(),
              (storage.path() / "storage/cache/a.zip").string());
    EXPECT_EQ(guid->resolvePath("/etc")->nativePath(), "/etc");
    // The space becomes %20 and the percent sign itself becomes %25, so the URL can be decoded
    // without ambiguity.
    EXPECT_EQ(File("/data/my file%.sno").url(), "file:///data/my%20file%25.sno");
    EXPECT_EQ(File("/data/my file%.sno").extension(), "sno");
}

TEST_F(FileTest, ResolveInsideRefusesPathsThatLeaveTheBase) {
    const fs::path base = storage.path() / "base";
    fs::create_directories(base / "cache");
    fs::create_directories(storage.path() / "outside");
    // Three kinds of link: one that leads out of the base, one that stays inside it, and one whose
    // destination outside the base does not exist.
    fs::create_symlink(storage.path() / "outside", base / "linkOut");
    fs::create_symlink(base / "cache", base / "linkIn");
    fs::create_symlink(storage.path() / "nowhere", base / "dangling");

    // nullopt means refused. Dots are judged by where the path ends up: "cache/../b.png" stays
    // inside, while "cache/../../x" climbs one level too far. Links are followed for the decision,
    // yet an accepted path keeps the link's name, as "linkIn/x" shows. The last entry passes a
    // length of 3 because a plain literal would end at the zero byte and lose the "b".
    const std::vector<std::pair<std::string, std::optional<fs::path>>> cases = {
        {"cache/a.png", base / "cache/a.png"},
        {"new/deeper/file", base / "new/deeper/file"},
        {"cache/../b.png", base / "b.png"},
        {"./c", base / "c"},
        {"", base},
        {".", base},
        {"..", std::nullopt},
        {"../outside/x", std::nullopt},
        {"cache/../../x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"linkOut/x", std::nullopt},
        {"linkOut", std::nullopt},
        {"dangling", std::nullopt},
        {"linkIn/x", base / "linkIn/x"},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const auto& [relative, expected] : cases)
        EXPECT_EQ(File::resolveInside(base, relative), expected) << "\"" << relative << "\"";
    EXPECT_EQ(File(base).resolveInside("../x"), nullptr);
}

TEST_F(FileTest, CreatesListsMovesAndDeletes) {
    auto folder = File::applicationStorageDirectory()->resolvePath("cache/deep");
    folder->createDirectory();
    EXPECT_TRUE(folder->isDirectory());
    storage.write("storage/cache/deep/b.txt", "bb");
    storage.write("storage/cache/deep/a.txt", "a");

    auto listing = folder->getDirectoryListing();
    ASSERT_EQ(listing.size(), 2u);
    // The files were written b first, so this also checks that the listing comes sorted by name.
    EXPECT_EQ(listing[0]->name(), "a.txt");
    EXPECT_EQ(listing[1]->size(), 2u);

    auto moved = folder->resolvePath("c.txt");
    listing[0]->moveTo(*moved);
    // A File is a path, not a handle: after the move this object still names a.txt, which no
    // longer exists.
    EXPECT_FALSE(listing[0]->exists());
    EXPECT_EQ(readText(moved->path()), "a");
    EXPECT_THROW(listing[1]->moveTo(*moved), rt::Error) << "no overwrite unless asked";
    listing[1]->moveTo(*moved, true);
    EXPECT_EQ(readText(moved->path()), "bb");

    moved->deleteFile();
    EXPECT_FALSE(moved->exists());
    try {
        moved->deleteFile();
        FAIL() << "deleting a missing file did not throw";
    } catch (const rt::Error& error) {
        // Caught by hand because the error's number and name matter here, not just its type.
        EXPECT_EQ(error.errorID(), 3003);
        EXPECT_EQ(error.name(), "IOError");
    }
    storage.write("storage/cache/deep/left.txt", "x");
    auto cache = File::applicationStorageDirectory()->resolvePath("cache");
    EXPECT_THROW(cache->deleteDirectory(), rt::Error) << "not empty";
    cache->deleteDirectory(true);
    EXPECT_FALSE(cache->exists());
}

TEST_F(FileTest, FileStreamRoundTripsWriteAppendAndUpdate) {
    auto file = File::applicationStorageDirectory()->resolvePath("sub/data.bin");
    FileStream stream;
    stream.open(*file, FileStream::kWrite);
    stream.writeUnsignedInt(0xDEADBEEF);
    stream.writeUTF("h\xC3\xA9");
    stream.writeDouble(1.5);
    stream.writeObject(rt::Value("amf"));
    stream.close();

    stream.open(*file, FileStream::kAppend);
    // Append mode starts at the end of the file, so "tail" lands behind the four values written
    // before.
    EXPECT_EQ(stream.position(), file->size());
    stream.writeUTFBytes("tail");
    stream.close();

    stream.open(*file, FileStream::kRead);
    EXPECT_EQ(stream.bytesAvailable(), file->size());
    // The reads must follow the order of the writes: these values are taken from consecutive
    // bytes, and a read out of turn would interpret the wrong ones.
    EXPECT_EQ(stream.readUnsignedInt(), 0xDEADBEEFu);
    EXPECT_EQ(stream.readUTF(), "h\xC3\xA9");
    EXPECT_EQ(stream.readDouble(), 1.5);
    EXPECT_EQ(stream.readObject(), rt::Value("amf"));
    EXPECT_EQ(stream.readUTFBytes(4), "tail");
    EXPECT_EQ(stream.bytesAvailable(), 0u);
    EXPECT_THROW(stream.readByte(), rt::EOFError);
    EXPECT_THROW(stream.writeByte(1), rt::Error) << "read mode";
    stream.close();

    stream.open(*file, FileStream::kUpdate);
    stream.setEndian(rt::Endian::LittleEndian);
    stream.writeUnsignedInt(0x01020304);
    stream.setPosition(0);
    rt::ByteArray bytes;
    stream.readBytes(bytes, 2, 4);
    // Little-endian order stores 0x01020304 as 4, 3, 2, 1. Reading to offset 2 pads the empty
    // array with two zero bytes in front.
    EXPECT_EQ(bytes.bytes(), (std::vector<uint8_t>{0, 0, 4, 3, 2, 1}));
    stream.close();
    EXPECT_THROW(stream.readByte(), rt::Error) << "closed";

    stream.open(*file, FileStream::kWrite);
    stream.close();
    EXPECT_EQ(file->size(), 0u) << "write mode empties the file";
}

TEST_F(FileTest, FileStreamOpenOfAMissingFileThrows3003) {
    FileStream stream;
    try {
        stream.open(*File::applicationStorageDirectory()->resolvePath("missing"), FileStream::kRead);
        FAIL() << "opening a missing file did not throw";
    } catch (const rt::Error& error) {
        EXPECT_EQ(error.errorID(), 3003);
    }
    EXPECT_FALSE(stream.isOpen());
    // An unknown mode is reported as an argument error, a different type from the plain error for
    // a missing file.
    EXPECT_THROW(stream.open(*File::applicationStorageDirectory(), "readwrite"), rt::ArgumentError);
}

TEST_F(FileTest, OpenAsyncReportsOnTheNextFrame) {
    content.write("assetsTociOS.amf", "toc-bytes");
    auto stream = FileStream::create();
    std::vector<std::string> journal;
    stream->addEventListener(rt::Event::kComplete, [&](rt::Event&) {
        journal.push_back("complete " +
                          stream->readUTFBytes(static_cast<uint32_t>(stream->bytesAvailable())));
    });
    stream->addEventListener(rt::Event::kIoError, [&](rt::Event& event) {
        // The cast relies on ioError events being sent as IOErrorEvent objects.
        journal.push_back("ioError " + std::to_string(static_cast<rt::IOErrorEvent&>(event).errorID()));
    });

    stream->openAsync(*File::applicationDirectory()->resolvePath("assetsTociOS.amf"), FileStream::kRead);
    // Nothing may be reported from inside openAsync: the caller can still attach listeners after
    // the call, and the events come with the next frame.
    EXPECT_TRUE(journal.empty());
    Application::instance().runFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"complete toc-bytes"}));

    stream->openAsync(*File::applicationDirectory()->resolvePath("missing.amf"), FileStream::kRead);
    Application::instance().runFrame();
    EXPECT_EQ(journal.back(), "ioError 3003");

    stream->openAsync(*File::applicationDirectory()->resolvePath("assetsTociOS.amf"), FileStream::kRead);
    stream->close();
    Application::instance().runFrame();
    // The two entries are the earlier completion and the earlier error. Closing before the frame
    // cancels the pending report of the third open.
    EXPECT_EQ(journal.size(), 2u) << "a closed stream reports nothing";
}

TEST_F(FileTest, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    const fs::path target = storage.path() / "storage" / "userGuid";
    ASSERT_TRUE(rt::writeFileAtomically(target, std::string_view("{\"version\":\"2\"}")));
    ASSERT_TRUE(rt::writeFileAtomically(target, std::string_view("{\"version\":\"3\"}")));
    EXPECT_EQ(readText(target), "{\"version\":\"3\"}");
    std::vector<std::string> names;
    // Lists the whole folder, so a temporary file left beside the target would show up under
    // whatever name it had.
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"userGuid"}));

    // A target that cannot be replaced keeps its old content and leaves nothing behind.
    fs::create_directories(storage.path() / "storage" / "aFolder" / "inside");
    // A file cannot take the place of a folder that has something in it, which forces the final
    // replacement to fail.
    const rt::FileWriteResult failed =
        rt::writeFileAtomically(storage.path() / "storage" / "aFolder", std::string_view("x"));
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error.find("aFolder"), std::string::npos) << failed.error;
    names.clear();
    for (const auto& entry : fs::directory_iterator(target.parent_path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so sort before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"aFolder", "userGuid"}));
}

} // namespace
