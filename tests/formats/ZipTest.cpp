/*
 * Tests the archive reader and writer as a whole, with archives from other tools, hand-built
 * records and randomly damaged bytes. Input arrives in three ways: in one load, through a stream
 * that is begun, fed and ended, or from a simulated download. A journal of events, compared in
 * order, shows what the reader announced: an entry as soon as it is complete, then either
 * completion or an error. The reader must be idle again after success, failure or closing, so that
 * it can be used for another load.
 */
#include "ExternalTool.h"
#include "ZipBytes.h"

#include "formats/digest/MD5.h"
#include "formats/zip/Zip.h"
#include "formats/zip/ZipErrorEvent.h"
#include "formats/zip/ZipEvent.h"
#include "formats/zip/ZipFile.h"
#include "rt/app/Application.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Date.h"
#include "rt/lang/Error.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/net/URLRequest.h"

#include "support/HeapPeak.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using formats::zip::Zip;
using formats::zip::ZipErrorEvent;
using formats::zip::ZipEvent;
using formats::zip::ZipFile;
using formats_test::LocalEntry;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes zipTestBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Records what a reader announces. With `isTakingEntries` each "fileLoaded"
// handler takes the newest entry out and reads it, as the animation loader does.
struct Journal {
    // Event names in the order of arrival, with the entry name or error text after a colon where
    // there is one.
    std::vector<std::string> events;
    // Keyed by entry name, so a later entry with the same name replaces the earlier one.
    std::map<std::string, Bytes> contents;

    // The handlers hold references to the journal and the reader, so the journal must live as long
    // as events can arrive.
    void attach(Zip& zip, bool isTakingEntries = true) {
        zip.addEventListener(ZipEvent::FILE_LOADED, [this, &zip, isTakingEntries](rt::Event& event) {
            auto& loaded = static_cast<ZipEvent&>(event);
            events.push_back("fileLoaded:" + loaded.file()->filename());
            // An entry is announced after it has been added to the list, so the last position
            // holds the one just loaded. Without taking, the entry stays in the reader and the
            // test can look it up later.
            auto file = isTakingEntries ? zip.removeFileAt(zip.getFileCount() - 1) : loaded.file();
            EXPECT_EQ(file, loaded.file());
            // Reading the content inflates and verifies it right here, inside the handler.
            contents[file->filename()] = file->content()->bytes();
        });
        zip.addEventListener(rt::Event::kComplete, [this](rt::Event&) { events.push_back("complete"); });
        zip.addEventListener(ZipErrorEvent::PARSE_ERROR, [this](rt::Event& event) {
            events.push_back("parseError:" + static_cast<ZipErrorEvent&>(event).text());
        });
        for (const char* type : {rt::Event::kOpen, rt::Event::kProgress, rt::Event::kIoError})
            zip.addEventListener(type, [this](rt::Event& event) { events.push_back(event.type()); });
    }
};

std::string zipTestErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const rt::Error& error) {
        return error.message();
    }
    return "no error";
}

// Feeds the bytes in chunks of seeded random sizes (1 to maxChunk).
void feedInChunks(Zip& zip, const Bytes& bytes, size_t maxChunk, uint32_t seed) {
    std::mt19937 random(seed);
    size_t offset = 0;
    // The reader closes the stream itself when it finds the end of the entries or an error; the
    // bytes after that are not fed.
    while (offset < bytes.size() && zip.isStreaming()) {
        // The remainder caps the size, so the last chunk ends exactly at the end of the data. The
        // fixed seed gives the same cuts in each run.
        size_t size = std::min(bytes.size() - offset, 1 + random() % maxChunk);
        zip.appendStreamBytes(std::span<const uint8_t>(bytes.data() + offset, size));
        offset += size;
    }
    // Called even if the stream has already closed, in which case it must not add another event
    // after "complete".
    zip.endStream();
}

// Loads the archive in one go and returns the contents by name. It also demands that completion is
// the last event, so callers need not check for errors themselves.
std::map<std::string, Bytes> readAll(const Bytes& archive) {
    auto zip = Zip::create();
    Journal journal;
    journal.attach(*zip);
    rt::ByteArray bytes(archive);
    zip->loadBytes(bytes);
    EXPECT_EQ(journal.events.back(), "complete");
    return journal.contents;
}

} // namespace

// ---- archives of other tools ---------------------------------------------------

TEST(Zip, ReadsWhatInfoZipWrites) {
    REQUIRE_TOOL("zip");
    vex::test::TempDir dir;
    // Names relative to the source directory, as zip stores them, so the map can be compared
    // directly with what the reader returns.
    std::map<std::string, Bytes> files;
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + " of some animation library text\n";
    files["a.txt"] = zipTestBytes(text);
    // Random bytes hardly compress, which makes this entry long in the deflated variants as well.
    files["sub/b.bin"] = formats_test::randomBytes(150000, 3);
    files["empty.txt"] = {};
    // A descriptor signature inside the data, followed by a size that does not fit.
    files["trap.bin"] =
        concat({zipTestBytes("head PK\x07\x08"), formats_test::randomBytes(40, 4), zipTestBytes("PK\x07\x08")});
    for (const auto& [name, bytes] : files)
        formats_test::writeBinary(dir.path() / "src" / name, bytes);

    const std::string src = formats_test::shellQuote((dir.path() / "src").string());
    // -D leaves out directory entries, which would otherwise appear as names missing from the map.
    // Sending the output through a pipe keeps zip from going back to fill in the header, so it has
    // to write the sizes after the data. The archive lies outside the source directory so that it
    // does not pack itself.
    const std::pair<const char*, std::string> variants[] = {
        {"stored", "zip -q -r -D -0 ../out.zip ."},
        {"deflated", "zip -q -r -D -9 ../out.zip ."},
        {"data descriptors", "zip -q -r -D -fd ../out.zip ."},
        {"stored with data descriptors", "zip -q -r -D -0 -fd ../out.zip ."},
        {"streamed", "zip -q -r -D - . | cat > ../out.zip"},
        {"streamed stored", "zip -q -r -D -0 - . | cat > ../out.zip"},
    };
    for (const auto& [what, command] : variants) {
        SCOPED_TRACE(what);
        // zip updates an archive that exists, so one left from the variant before would mix its
        // entries with the new ones.
        std::filesystem::remove(dir.path() / "out.zip");
        ASSERT_EQ(formats_test::runCommand("cd " + src + " && " + command).status, 0);
        Bytes archive = formats_test::readBinary(dir.path() / "out.zip");
        EXPECT_EQ(readAll(archive), files);

        // The same archive again, now in pieces of up to 777 bytes, must give the same contents as
        // the single load.
        auto zip = Zip::create();
        Journal journal;
        journal.attach(*zip);
        ASSERT_TRUE(zip->beginStream());
        feedInChunks(*zip, archive, 777, 11);
        EXPECT_EQ(journal.contents, files);
        EXPECT_EQ(journal.events.back(), "complete");
    }

    // Streamed from standard input: sizes unknown, so Zip64 data descriptors.
    ASSERT_EQ(
        formats_test::runCommand("cd " + src + " && cat a.txt | zip -q - - | cat > ../stdin.zip").status, 0);
    Bytes archive = formats_test::readBinary(dir.path() / "stdin.zip");
    // zip gives data from standard input the name "-".
    EXPECT_EQ(readAll(archive), (std::map<std::string, Bytes>{{"-", files["a.txt"]}}));
}

TEST(Zip, WrittenArchivesPassUnzipAndPython) {
    REQUIRE_TOOL("unzip");
    REQUIRE_TOOL("python3");
    vex::test::TempDir dir;
    auto zip = Zip::create();
    Bytes random = formats_test::randomBytes(70000, 9);
    rt::ByteArray randomBytes(random);
    // The last argument turns compression off, so the archive mixes stored and deflated entries.
    zip->addFile("random.bin", &randomBytes, false);
    zip->addFileFromString("text/deflated.txt", std::string(10000, 'x') + "end");
    zip->addFileFromString("unicode-\xc3\xa9.txt", "\xc3\xa9t\xc3\xa9", "utf-8", false);
    // Added last but inserted at position 0, so it has to come first in the listing below. No
    // content is given, which makes an empty entry.
    zip->addFileAt(0, "first-empty.txt");
    // The same archive object is written twice, so the first pass must leave its entries fit to be
    // written again.
    for (bool includeAdler32 : {false, true}) {
        SCOPED_TRACE(includeAdler32 ? "with Adler-32 extra fields" : "plain");
        rt::ByteArray out;
        zip->serialize(&out, includeAdler32);
        EXPECT_EQ(out.endian(), rt::Endian::BigEndian) << "the stream's byte order is restored";
        auto path = dir.file("written.zip");
        formats_test::writeBinary(path, out.bytes());
        EXPECT_EQ(formats_test::runCommand("unzip -t -qq " + formats_test::shellQuote(path.string())).status,
                  0);
        dir.write("check.py",
                  "import sys, zipfile, json, hashlib\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n"
                  "assert z.testzip() is None\n"
                  "print(json.dumps([[i.filename, i.file_size, hashlib.md5(z.read(i)).hexdigest()]\n"
                  "                  for i in z.infolist()]))\n");
        auto result =
            formats_test::runCommand("python3 " + formats_test::shellQuote(dir.file("check.py").string()) +
                                     " " + formats_test::shellQuote(path.string()));
        ASSERT_EQ(result.status, 0);
        auto md5 = [](const Bytes& bytes) { return formats::digest::MD5::hashBinary(bytes); };
        std::string expected =
            "[[\"first-empty.txt\", 0, \"" + md5({}) + "\"], [\"random.bin\", 70000, \"" + md5(random) +
            "\"], [\"text/deflated.txt\", 10003, \"" + md5(zipTestBytes(std::string(10000, 'x') + "end")) +
            "\"], [\"unicode-\\u00e9.txt\", 5, \"" + md5(zipTestBytes("\xc3\xa9t\xc3\xa9")) + "\"]]\n";
        EXPECT_EQ(result.output, expected);
        // And back through our reader.
        EXPECT_EQ(readAll(out.bytes()).at("random.bin"), random);
    }
}

TEST(Zip, OneStoredEntryIsByteExact) {
    auto zip = Zip::create();
    rt::ByteArray abc(zipTestBytes("abc"));
    auto file = zip->addFile("a", &abc, false);
    // The date goes into both headers, so it has to be fixed for a comparison byte by byte.
    file->setDate(rt::Date::create(rt::Date::utc(2024, 4, 17, 13, 25, 58)));
    rt::ByteArray out;
    zip->serialize(&out);
    // Local header (30 + name + data = 34), central header (46 + name = 47) and end record (22).
    const Bytes expected = {0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x08, 0x00, 0x00, 0x3D, 0x6B, 0xB1,
                            0x58, 0xC2, 0x41, 0x24, 0x35, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
                            0x01, 0x00, 0x00, 0x00, 'a',  'a',  'b',  'c',  0x50, 0x4B, 0x01, 0x02, 0x14,
                            0x00, 0x14, 0x00, 0x00, 0x08, 0x00, 0x00, 0x3D, 0x6B, 0xB1, 0x58, 0xC2, 0x41,
                            0x24, 0x35, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0x00, 'a',  0x50, 0x4B, 0x05, 0x06, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
                            0x01, 0x00, 0x2F, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00};
    ASSERT_EQ(expected.size(), 103u);
    EXPECT_EQ(out.bytes(), expected);

    // An extra check where the tool is installed; the comparison above stands without it.
    if (formats_test::toolExists("unzip")) {
        vex::test::TempDir dir;
        formats_test::writeBinary(dir.file("one.zip"), out.bytes());
        auto result =
            formats_test::runCommand("unzip -p " + formats_test::shellQuote(dir.file("one.zip").string()));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "abc");
    }
}

// ---- parse outcomes -------------------------------------------------------------

TEST(Zip, EndOfCentralDirectoryFirstIsAnEmptyArchive) {
    auto zip = Zip::create();
    Journal journal;
    journal.attach(*zip);
    // An archive with no entries consists of this record alone, so it has to count as a normal
    // end, not as an unknown signature.
    rt::ByteArray bytes(formats_test::endOfCentralDirectory());
    zip->loadBytes(bytes);
    EXPECT_EQ(journal.events, std::vector<std::string>{"complete"});
    EXPECT_EQ(zip->getFileCount(), 0u);
    EXPECT_FALSE(zip->active());
}

TEST(Zip, UnknownRecordSignaturesAreErrors) {
    const std::pair<Bytes, const char*> cases[] = {
        {{0, 0, 0, 0}, "Unknown record signature: 0x0"},
        {{0x4A, 0x4B, 0x4C, 0x4D}, "Unknown record signature: 0x4d4c4b4a"},
    };
    for (const auto& [bytes, message] : cases) {
        auto zip = Zip::create();
        // The sound entry in front shows that what was read before the error is kept.
        rt::ByteArray input(
            concat({formats_test::localEntry(formats_test::entryFor("ok", "fine", false)), bytes}));
        // No handler for parse errors is attached, so the error is thrown. The signature is read
        // least significant byte first: 4A 4B 4C 4D becomes 0x4d4c4b4a.
        EXPECT_EQ(zipTestErrorOf([&] { zip->loadBytes(input); }), message);
        EXPECT_EQ(zip->getFileCount(), 1u);
        EXPECT_FALSE(zip->active()) << "a failed load leaves the reader usable";
        rt::ByteArray empty(formats_test::endOfCentralDirectory());
        zip->loadBytes(empty);
        // A new load also clears the entry left over from the failed one.
        EXPECT_EQ(zip->getFileCount(), 0u) << "the next load ran";
    }
}

TEST(Zip, DataEndingEarlyIsAParseErrorAndTheReaderStaysUsable) {
    Bytes first = formats_test::localEntry(formats_test::entryFor("first", "one", true));
    Bytes second = formats_test::localEntry(formats_test::entryFor("second", std::string(300, 's'), true));
    Bytes archive = concat({first, second, formats_test::endOfCentralDirectory()});
    auto zip = Zip::create();
    Journal journal;
    journal.attach(*zip);
    // The second entry's header and name take 30 + 6 = 36 bytes, so a cut after 40 leaves just 4
    // bytes of its data.
    rt::ByteArray cut(Bytes(archive.begin(), archive.begin() + static_cast<long>(first.size() + 40)));
    zip->loadBytes(cut);
    // The first entry was announced before the shortage was noticed, and it is not taken back.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"fileLoaded:first", "parseError:EOF"}));
    EXPECT_FALSE(zip->active());

    journal.events.clear();
    rt::ByteArray whole(archive);
    zip->loadBytes(whole);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"fileLoaded:first", "fileLoaded:second", "complete"}));

    // The same archive cut short in a stream.
    journal.events.clear();
    ASSERT_TRUE(zip->beginStream());
    zip->appendStreamBytes(std::span<const uint8_t>(archive.data(), first.size() + 40));
    // In a stream missing bytes are no error yet, since more may come. Only ending the stream
    // turns the shortage into one.
    EXPECT_TRUE(zip->active());
    zip->endStream();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"fileLoaded:first", "parseError:EOF"}));
    EXPECT_FALSE(zip->active());
    EXPECT_FALSE(zip->isStreaming());
}

TEST(Zip, EntriesByNameAndPosition) {
    Bytes archive = concat({formats_test::localEntry(formats_test::entryFor("same", "1", false)),
                            formats_test::localEntry(formats_test::entryFor("", "nameless", false)),
                            formats_test::localEntry(formats_test::entryFor("same", "2", false)),
                            formats_test::endOfCentralDirectory()});
    auto zip = Zip::create();
    EXPECT_EQ(zip->getFileCount(), 0u);
    EXPECT_EQ(zip->getFileAt(0), nullptr);
    EXPECT_EQ(zip->getFileByName("same"), nullptr);
    rt::ByteArray bytes(archive);
    zip->loadBytes(bytes);
    ASSERT_EQ(zip->getFileCount(), 3u);
    // Names need not be unique in a loaded archive; the lookup by name finds the later entry,
    // while both remain reachable by position.
    EXPECT_EQ(zip->getFileByName("same"), zip->getFileAt(2));
    EXPECT_EQ(zip->getFileByName(""), nullptr) << "an entry without a name is not in the map";
    EXPECT_EQ(zip->getFileAt(1)->content()->bytes(), zipTestBytes("nameless"));
    auto removed = zip->removeFileAt(0);
    EXPECT_EQ(removed->content()->bytes(), zipTestBytes("1"));
    EXPECT_EQ(zip->getFileByName("same"), nullptr) << "removing the earlier one removes the name";
    // A position past the end gives null instead of an error.
    EXPECT_EQ(zip->removeFileAt(5), nullptr);

    EXPECT_EQ(zipTestErrorOf([&] { zip->addFileFromString("x", "1"); }), "no error");
    // Loading tolerates a repeated name, but adding one by hand is refused.
    EXPECT_EQ(zipTestErrorOf([&] { zip->addFileFromString("x", "2"); }),
              "File already exists: x. Please remove first.");
    auto inserted = zip->addFileFromStringAt(1, "y", "3");
    EXPECT_EQ(zip->getFileAt(1), inserted);
    // The insertion at position 1 moved the later entries back by one, so "x" is still the last.
    EXPECT_EQ(zip->getFileAt(zip->getFileCount() - 1)->filename(), "x");
}

TEST(Zip, DataDescriptorsAreFoundAfterTheirData) {
    LocalEntry entry = formats_test::entryFor("dd", std::string(2000, 'd') + "tail", true);
    entry.flag = 8;
    Bytes archive = concat({formats_test::localEntry(entry), formats_test::endOfCentralDirectory()});
    // The hand-built archive has no central directory, so its final 22 bytes are the end record
    // and the descriptor ends just before them.
    const size_t descriptorEnd = archive.size() - 22;

    auto zip = Zip::create();
    Journal journal;
    journal.attach(*zip, false);
    ASSERT_TRUE(zip->beginStream());
    // One byte per call puts a break at each possible place, including inside the descriptor. The
    // entry must be announced with the descriptor's last byte, neither earlier nor only when the
    // next record begins.
    for (size_t i = 0; i < descriptorEnd; ++i) {
        EXPECT_TRUE(journal.events.empty()) << "announced early at byte " << i;
        zip->appendStreamBytes(std::span<const uint8_t>(&archive[i], 1));
    }
    EXPECT_EQ(journal.events, std::vector<std::string>{"fileLoaded:dd"});
    auto file = zip->getFileAt(0);
    // The header held zeros for these three values, so they can only have come from the
    // descriptor.
    EXPECT_EQ(file->crc32(), entry.crc32);
    EXPECT_EQ(file->sizeCompressed(), entry.sizeCompressed);
    EXPECT_EQ(file->sizeUncompressed(), 2004u);
    zip->appendStreamBytes(std::span<const uint8_t>(archive.data() + descriptorEnd, 22));
    EXPECT_EQ(journal.events.back(), "complete");
}

TEST(Zip, FalseDescriptorSignaturesInsideDataAreKeptAsData) {
    // Stored data holding a descriptor signature whose "size" does not match,
    // and a second one that ends only 3 bytes before the real descriptor
    // starts: the real one lies within the 12 bytes read after that false match.
    const std::string data =
        std::string("head PK\x07\x08", 9) + std::string(20, 'x') + std::string("PK\x07\x08", 4) + "abc";
    LocalEntry entry = formats_test::entryFor("trap", data, false);
    // The data are 9 + 20 + 4 + 3 = 36 bytes, the size that only the real descriptor gives. After
    // the first false signature come twenty x's, which read as the impossible size 0x78787878.
    entry.flag = 8;
    Bytes archive = concat({formats_test::localEntry(entry),
                            formats_test::localEntry(formats_test::entryFor("next", "n", false)),
                            formats_test::endOfCentralDirectory()});
    // The 12 bytes after the second false signature are "abc", the real signature, the CRC-32 and
    // one byte of the compressed size. A search that jumped over all of them after the mismatch
    // would miss the real descriptor. The small chunks also split the signatures between calls.
    for (size_t chunk : {size_t(1), size_t(5), archive.size()}) {
        SCOPED_TRACE("chunks of " + std::to_string(chunk));
        auto zip = Zip::create();
        Journal journal;
        journal.attach(*zip);
        ASSERT_TRUE(zip->beginStream());
        for (size_t offset = 0; offset < archive.size() && zip->isStreaming(); offset += chunk)
            zip->appendStreamBytes(
                std::span<const uint8_t>(archive.data() + offset, std::min(chunk, archive.size() - offset)));
        EXPECT_EQ(journal.events,
                  (std::vector<std::string>{"fileLoaded:trap", "fileLoaded:next", "complete"}));
        EXPECT_EQ(journal.contents["trap"], zipTestBytes(data));
    }
}

// ---- streamed loads ---------------------------------------------------------------

TEST(Zip, AListenerClosingTheStreamStopsTheParse) {
    Bytes archive = concat({formats_test::localEntry(formats_test::entryFor("one", "1", false)),
                            formats_test::localEntry(formats_test::entryFor("two", "2", false)),
                            formats_test::endOfCentralDirectory()});
    auto zip = Zip::create();
    Journal journal;
    journal.attach(*zip);
    // Registered after the journal's handler, so the entry is recorded before the reader is
    // closed.
    zip->addEventListener(ZipEvent::FILE_LOADED, [&](rt::Event&) { zip->close(); });
    ASSERT_TRUE(zip->beginStream());
    EXPECT_FALSE(zip->beginStream()) << "a load while one is active is ignored";
    rt::ByteArray ignored(archive);
    // Neither a second stream nor a load may disturb the one under way, so no event results from
    // either.
    zip->loadBytes(ignored);
    EXPECT_TRUE(journal.events.empty());

    // Both entries arrive in a single call. The parser has to notice between entries that it was
    // closed, or "two" would be announced as well.
    zip->appendStreamBytes(archive);
    // After a close, ending the stream must stay silent and not report a premature end.
    zip->endStream();
    EXPECT_EQ(journal.events, std::vector<std::string>{"fileLoaded:one"});
    EXPECT_FALSE(zip->active());
}

TEST(Zip, StreamParseErrorsBecomeEventsOrAreThrown) {
    Bytes bad = {0x4A, 0x4B, 0x4C, 0x4D};
    auto zip = Zip::create();
    Journal journal;
    journal.attach(*zip);
    ASSERT_TRUE(zip->beginStream());
    // With a handler for parse errors the failure arrives as an event and the call returns
    // normally.
    zip->appendStreamBytes(bad);
    EXPECT_EQ(journal.events, std::vector<std::string>{"parseError:Unknown record signature: 0x4d4c4b4a"});
    EXPECT_FALSE(zip->isStreaming());

    auto silent = Zip::create();
    ASSERT_TRUE(silent->beginStream());
    // Without a handler the same failure is thrown out of the append call, so it cannot pass
    // unnoticed. The reader is idle afterwards either way.
    EXPECT_EQ(zipTestErrorOf([&] { silent->appendStreamBytes(bad); }), "Unknown record signature: 0x4d4c4b4a");
    EXPECT_FALSE(silent->active());
}

// Runs downloads against a fake transport. The application and the transport are global, so both
// are put back around each test to keep one test's requests out of the next.
class ZipDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Application::reset();
        fake = rt::FakeHttpTransport::install();
    }
    void TearDown() override {
        // Removes the fake, which would otherwise stay installed for tests that follow.
        rt::setHttpTransport(nullptr);
        rt::Application::reset();
    }
    // Downloads advance with the application's frames, so nothing arrives until a test runs some.
    void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame)
            rt::Application::instance().runFrame();
    }
    // The same object that is installed globally, kept here so that tests can register their
    // replies.
    std::shared_ptr<rt::FakeHttpTransport> fake;
};

TEST_F(ZipDownloadTest, EntriesArriveWhileTheDownloadGoesOn) {
    Bytes archive =
        concat({formats_test::localEntry(formats_test::entryFor("a.json", "{\"a\":1}", true)),
                formats_test::localEntry(formats_test::entryFor("b.png", std::string(500, 'b'), true)),
                formats_test::endOfCentralDirectory(), Bytes(100, 0xEE)});
    const size_t firstEnd =
        formats_test::localEntry(formats_test::entryFor("a.json", "{\"a\":1}", true)).size();
    rt::FakeHttpReply reply;
    reply.body = std::string(archive.begin(), archive.end());
    // The first chunk holds the whole first entry and 10 bytes of the second, so after one frame
    // exactly one entry can be announced.
    reply.chunkSize = firstEnd + 10;
    fake->reply("http://cdn.test/lib.zip", reply);
    auto zip = Zip::create();
    Journal journal;
    journal.attach(*zip);
    zip->load(rt::URLRequest("http://cdn.test/lib.zip"));
    EXPECT_TRUE(zip->active());
    runFrames(1);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"open", "progress", "fileLoaded:a.json"}));
    runFrames(5);
    // Two progress events show that reading ended with the second chunk. The end record's
    // signature is enough to finish, and the filler after it would be an unknown record if it were
    // parsed.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"open", "progress", "fileLoaded:a.json", "progress",
                                                        "fileLoaded:b.png", "complete"}))
        << "the trailing bytes are never needed";
    EXPECT_FALSE(zip->active());
    EXPECT_EQ(journal.contents["b.png"], zipTestBytes(std::string(500, 'b')));
}

TEST_F(ZipDownloadTest, ADownloadEndingEarlyOrFailingLeavesTheReaderIdle) {
    Bytes entry = formats_test::localEntry(formats_test::entryFor("a", "abc", false));
    rt::FakeHttpReply cut;
    // Only the last byte of the data is missing, so the header is read and the shortage shows when
    // the download ends.
    cut.body = std::string(entry.begin(), entry.end() - 1);
    fake->reply("http://cdn.test/cut.zip", cut);
    rt::FakeHttpReply drop;
    // This transfer fails as such, which must be reported as an I/O error and not as a damaged
    // archive.
    drop.drop = true;
    fake->reply("http://cdn.test/drop.zip", drop);
    for (const char* url : {"http://cdn.test/cut.zip", "http://cdn.test/drop.zip"}) {
        SCOPED_TRACE(url);
        auto zip = Zip::create();
        Journal journal;
        journal.attach(*zip);
        zip->load(rt::URLRequest(url));
        runFrames(5);
        EXPECT_FALSE(zip->active());
        ASSERT_FALSE(journal.events.empty());
        EXPECT_EQ(journal.events.back(),
                  std::string(url).find("cut") != std::string::npos ? "parseError:EOF" : "ioError");
    }
}

// ---- hostile input -----------------------------------------------------------------

TEST(Zip, DeclaredSizesReserveNoMemoryBeforeTheDataInflate) {
    // Two deflated bytes (an empty final block) that declare a huge content.
    auto tinyEntry = [](std::string name, uint32_t declared) {
        // The CRC-32 stays 0, which is correct for empty content, so the size is the only thing
        // wrong.
        LocalEntry entry;
        entry.method = 8;
        entry.name = std::move(name);
        entry.data = {0x03, 0x00};
        entry.sizeCompressed = 2;
        entry.sizeUncompressed = declared;
        return entry;
    };
    struct Case {
        size_t entries;
        uint32_t declared;
    };
    // 500u << 20 is 500 MiB for a single entry; the other case asks for the largest permitted size
    // twenty times over, to show that the cost does not add up between entries either.
    for (const Case& c : {Case{1, 500u << 20}, Case{20, ZipFile::kMaxUncompressedSize}}) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries");
        Bytes archive;
        for (size_t i = 0; i < c.entries; ++i)
            archive =
                concat({archive, formats_test::localEntry(tinyEntry("e" + std::to_string(i), c.declared))});
        archive = concat({archive, formats_test::endOfCentralDirectory()});
        std::vector<std::string> errors;
        const std::optional<size_t> peak = vex::test::peakHeapGrowth([&] {
            auto zip = Zip::create();
            zip->addEventListener(ZipEvent::FILE_LOADED, [&errors](rt::Event& event) {
                // The error is caught inside the handler, so the load goes on to the next entry
                // and each one adds a message.
                errors.push_back(zipTestErrorOf([&] { static_cast<ZipEvent&>(event).file()->content(); }));
            });
            rt::ByteArray input(archive);
            zip->loadBytes(input);
        });
        ASSERT_EQ(errors.size(), c.entries);
        EXPECT_EQ(errors.back(), "Parse error in file e" + std::to_string(c.entries - 1) +
                                     ": Inflated data of 0 bytes do not match the declared size of " +
                                     std::to_string(c.declared) + " bytes.");
        // The measurement may be unavailable, in which case only the messages are checked. The
        // bound of 64 MiB is far below the 500 MiB declared in the first case.
        if (peak) {
            EXPECT_LT(*peak, 64u << 20);
        }
    }
}

TEST(Zip, DamagedArchivesEndInAnErrorNeverACrash) {
    // Together the four entries take the parser through stored data, deflated data, a data
    // descriptor and an extra field, so damage can strike any of these steps.
    LocalEntry withDescriptor = formats_test::entryFor("dd", std::string(3000, 'q') + "z", true);
    withDescriptor.flag = 8;
    LocalEntry withExtra = formats_test::entryFor("extra", "e", false);
    withExtra.extra = formats_test::extraRecord(0x5455, {1, 2, 3, 4});
    Bytes archive =
        concat({formats_test::localEntry(formats_test::entryFor("s", "stored", false)),
                formats_test::localEntry(formats_test::entryFor("d", std::string(4000, 'w'), true)),
                formats_test::localEntry(withDescriptor), formats_test::localEntry(withExtra),
                formats_test::endOfCentralDirectory()});
    std::mt19937 random(99);
    // Loads the bytes and reads each announced entry. Success and rt::Error are both accepted;
    // another exception type would escape and fail the test. Whatever happens, the reader has to
    // be idle at the end.
    auto attempt = [](const Bytes& bytes) {
        auto zip = Zip::create();
        zip->addEventListener(ZipEvent::FILE_LOADED, [](rt::Event& event) {
            try {
                static_cast<ZipEvent&>(event).file()->content();
            } catch (const rt::Error&) {
            }
        });
        rt::ByteArray input(bytes);
        try {
            zip->loadBytes(input);
        } catch (const rt::Error&) {
        }
        EXPECT_FALSE(zip->active());
    };
    // Starts with no bytes at all and cuts the archive at every seventh length.
    for (size_t length = 0; length <= archive.size(); length += 7)
        attempt(Bytes(archive.begin(), archive.begin() + static_cast<long>(length)));
    // Overwrites one to four bytes per round. The fixed seed repeats the same damage in each run,
    // so a failing round can be reproduced.
    for (int round = 0; round < 400; ++round) {
        Bytes damaged = archive;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        attempt(damaged);
    }
}
