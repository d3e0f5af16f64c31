/*
 * Exercises a single archive entry: parsing it from a window of bytes, checking and inflating its
 * content, replacing that content and writing the records back. Parsing can stop for lack of input
 * and go on later with the unread rest, because the entry remembers the step it reached. It does
 * not verify the content, so a wrong checksum, size or deflate stream shows up only when the
 * content is read. Most tests build a correct entry, alter one field and look at the parsed values
 * or the error text.
 */
#include "ExternalTool.h"
#include "ZipBytes.h"

#include "formats/zip/ZipFile.h"
#include "formats/zip/ZipInput.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Date.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

using formats::zip::ZipFile;
using formats::zip::ZipInput;
using formats_test::LocalEntry;

namespace {

// The bytes of an entry after its signature, as the archive reader hands them over.
std::vector<uint8_t> afterSignature(const LocalEntry& entry) {
    std::vector<uint8_t> bytes = formats_test::localEntry(entry);
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    return bytes;
}

// A parsed entry; the bytes are kept alive for the test.
struct Parsed {
    std::vector<uint8_t> bytes;
    std::shared_ptr<ZipFile> file;
    // What parse returned: true once the entry has been read to its end, false if it still waits
    // for bytes.
    bool isComplete = false;
};

// The encoding applies to the entry's name and gives way to UTF-8 when the entry's flag asks for
// that.
Parsed parse(const LocalEntry& entry, std::string encoding = "utf-8") {
    Parsed parsed;
    parsed.bytes = afterSignature(entry);
    // Without this byte an entry with no data would stay incomplete, since the data step waits for
    // a byte even when it has none to take.
    parsed.bytes.push_back(0x50); // the next record's first byte
    parsed.file = std::make_shared<ZipFile>(encoding);
    // Made only after the last change to the vector, because push_back may move the buffer and
    // leave an earlier pointer dangling.
    ZipInput input(parsed.bytes.data(), parsed.bytes.size());
    parsed.isComplete = parsed.file->parse(input);
    return parsed;
}

// Returns the message of a thrown rt::Error, or "no error" if the action came back normally, so
// one comparison covers both outcomes. Exceptions of other types pass through and fail the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const rt::Error& error) {
        return error.message();
    }
    return "no error";
}

} // namespace

TEST(ZipFile, WaitsForThirtyBytesBeforeReadingTheHeader) {
    std::vector<uint8_t> bytes = afterSignature(LocalEntry{});
    // The fixed local header is 30 bytes, 4 of which are the signature already removed.
    ASSERT_EQ(bytes.size(), 26u);
    // One byte short of the 30 that the parser waits for, although the rest of the header is only
    // 26. It must leave the input untouched.
    bytes.resize(29, 0x50);
    {
        ZipFile file;
        ZipInput input(bytes.data(), 29);
        EXPECT_FALSE(file.parse(input));
        EXPECT_EQ(input.position(), 0u);
    }
    bytes.push_back(0x4b);
    ZipFile file;
    ZipInput input(bytes.data(), 30);
    EXPECT_TRUE(file.parse(input)) << "no name, no extra field, no data: straight to the end";
    // The header used 26 bytes; the four after it belong to the next record and stay unread.
    EXPECT_EQ(input.position(), 26u);
    EXPECT_EQ(file.content()->length(), 0u);
}

TEST(ZipFile, AnEmptyEntryCompletesOnlyWhenAFurtherByteIsThere) {
    LocalEntry entry;
    entry.name = "empty";
    std::vector<uint8_t> bytes = afterSignature(entry);
    ZipFile file;
    ZipInput input(bytes.data(), bytes.size());
    // 26 header bytes and 5 of the name make 31, enough to pass the 30-byte wait. The name is read
    // and the input used up, yet the entry is not finished.
    EXPECT_FALSE(file.parse(input)) << "the empty data step waits for a byte";
    EXPECT_EQ(file.filename(), "empty");
    EXPECT_EQ(input.bytesAvailable(), 0u);
    bytes.push_back(0x50);
    // The second window starts where the first one stopped. The same file object must go on from
    // its data step instead of reading a header again, and must not consume the extra byte.
    ZipInput more(bytes.data() + input.position(), bytes.size() - input.position());
    EXPECT_TRUE(file.parse(more));
    EXPECT_EQ(more.position(), 0u);
}

TEST(ZipFile, ReadsHeaderFields) {
    LocalEntry entry = formats_test::entryFor("dir/name.txt", "hello", true);
    // The version is kept in tenths: 45 reads as "4.5".
    entry.version = 45;
    entry.flag = 0x0004; // deflate speed option 2
    Parsed parsed = parse(entry);
    ASSERT_TRUE(parsed.isComplete);
    const ZipFile& file = *parsed.file;
    EXPECT_EQ(file.versionHost(), 0);
    EXPECT_EQ(file.versionNumber(), "4.5");
    EXPECT_EQ(file.compressionMethod(), 8);
    EXPECT_EQ(file.deflateSpeedOption(), 2);
    EXPECT_EQ(file.sizeUncompressed(), 5u);
    EXPECT_TRUE(file.isCompressed());
    EXPECT_EQ(file.crc32(), 0x3610a686u);
    // 0x6B3D is 13:25:58, 0x58B1 is 2024-05-17.
    EXPECT_EQ(file.date()->hoursUTC(), 13);
    EXPECT_EQ(file.date()->minutesUTC(), 25);
    // ZIP times count seconds in steps of two: the low five bits of 0x6B3D are 29, which gives 58.
    EXPECT_EQ(file.date()->secondsUTC(), 58);
    EXPECT_EQ(file.date()->fullYearUTC(), 2024);
    // Months count from zero, so 4 is May.
    EXPECT_EQ(file.date()->monthUTC(), 4);
    EXPECT_EQ(file.date()->dateUTC(), 17);

    // The high byte names the host system and the low byte the version: 0x03 is 3, and 0x14 is 20,
    // so "2.0".
    entry.version = 0x0314;
    EXPECT_EQ(parse(entry).file->versionHost(), 3);
    EXPECT_EQ(parse(entry).file->versionNumber(), "2.0");
}

TEST(ZipFile, TheUtf8FlagOverridesTheNameEncoding) {
    LocalEntry entry;
    entry.name = "\xc3\xa9t\xc3\xa9";
    // Read as ISO-8859-1, each byte of the two-byte letter is a character of its own and becomes
    // two bytes again in UTF-8: C3 A9 turns into C3 83 C2 A9.
    EXPECT_EQ(parse(entry, "iso-8859-1").file->filename(), "\xc3\x83\xc2\xa9t\xc3\x83\xc2\xa9");
    // Bit 11 marks the name as UTF-8 and wins over the encoding passed to the constructor.
    entry.flag = 0x0800;
    Parsed parsed = parse(entry, "iso-8859-1");
    EXPECT_EQ(parsed.file->filename(), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(parsed.file->filenameEncoding(), "utf-8");
}

TEST(ZipFile, ExtraFields) {
    LocalEntry entry = formats_test::entryFor("x", "abc", false);
    auto append = [&](const std::vector<uint8_t>& record) {
        entry.extra.insert(entry.extra.end(), record.begin(), record.end());
    };
    // Four data bytes under this id are taken as the Adler-32, least significant byte first,
    // giving 0x024D0127. Such a record is not listed among the extra fields.
    append(formats_test::extraRecord(0xDADA, {0x27, 0x01, 0x4D, 0x02}));
    append(formats_test::extraRecord(0x5455, {1, 2, 3}));
    append(formats_test::extraRecord(0x7777, {}));
    append(formats_test::extraRecord(0x5455, {9}));
    // With five bytes instead of four the same id is an ordinary field: it is listed and leaves
    // the Adler-32 read earlier unchanged.
    append(formats_test::extraRecord(0xDADA, {1, 2, 3, 4, 5}));
    entry.extra.push_back(0xEE); // a short tail is skipped
    Parsed parsed = parse(entry);
    ASSERT_TRUE(parsed.isComplete);
    EXPECT_TRUE(parsed.file->hasAdler32());
    EXPECT_EQ(parsed.file->adler32(), 0x024D0127u);
    const auto& fields = parsed.file->extraFields();
    ASSERT_EQ(fields.size(), 2u) << "empty records dropped, a repeated id replaced in place";
    EXPECT_EQ(fields[0].first, 0x5455);
    EXPECT_EQ(fields[0].second->bytes(), std::vector<uint8_t>{9});
    EXPECT_EQ(fields[1].first, 0xDADA);
    EXPECT_EQ(fields[1].second->length(), 5u);
    EXPECT_EQ(parsed.file->content()->bytes(), (std::vector<uint8_t>{'a', 'b', 'c'}));

    LocalEntry tooBig = formats_test::entryFor("big", "", false);
    // The record declares 9 data bytes (09 00) but only 4 follow, so it would run past the end of
    // the extra field.
    tooBig.extra = {0x01, 0x02, 0x09, 0x00, 0, 0, 0, 0};
    EXPECT_EQ(errorOf([&] { parse(tooBig); }), "Parse error in file big: Extra field data size too big.");
}

TEST(ZipFile, OnlyStoredAndPlainDeflatedContentIsSupported) {
    LocalEntry encrypted = formats_test::entryFor("e", "abc", true);
    // Flag bit 0 marks encryption. The error still names method 8, though an unencrypted entry
    // with that method is accepted.
    encrypted.flag = 1;
    EXPECT_EQ(errorOf([&] { parse(encrypted); }), "Compression method 8 is not supported.");
    LocalEntry lzma = formats_test::entryFor("l", "abc", false);
    lzma.method = 12;
    // Unlike damaged content, an unsupported method is refused during parsing, before content() is
    // called.
    EXPECT_EQ(errorOf([&] { parse(lzma); }), "Compression method 12 is not supported.");
}

TEST(ZipFile, DamagedContentFailsOnFirstRead) {
    const std::string text(5000, 'z');
    struct Case {
        const char* what;
        // Applied to an entry that is correct up to then, so each case has a single cause of
        // failure.
        std::function<void(LocalEntry&)> damage;
        // Only a fragment of the expected message; the test searches for it.
        std::string message;
    };
    const Case cases[] = {
        {"wrong CRC, deflated", [](LocalEntry& e) { e.crc32 ^= 1; }, "CRC-32 mismatch"},
        {"declared size too small (a zip bomb)", [](LocalEntry& e) { e.sizeUncompressed = 100; },
         "exceed the declared size of 100 bytes"},
        {"declared size too large", [](LocalEntry& e) { e.sizeUncompressed = 6000; },
         "do not match the declared"},
        {"declared size beyond the limit",
         [](LocalEntry& e) { e.sizeUncompressed = ZipFile::kMaxUncompressedSize + 1; }, "beyond the limit"},
        {"damaged data", [](LocalEntry& e) { e.data[0] = 0xFF; }, "Error #2058"},
        {"cut data",
         [](LocalEntry& e) {
             e.data.resize(e.data.size() / 2);
             // The compressed size is shortened along with the data, so that parsing still finds a
             // complete entry and only the deflate stream is cut.
             e.sizeCompressed = static_cast<uint32_t>(e.data.size());
         },
         "Error #2058"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalEntry entry = formats_test::entryFor("f", text, true);
        c.damage(entry);
        Parsed parsed = parse(entry);
        ASSERT_TRUE(parsed.isComplete);
        std::string message = errorOf([&] { parsed.file->content(); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_TRUE(parsed.file->isCompressed()) << "left as it was";
        // A failed read must change nothing in the entry, or the second attempt could start from
        // half-converted content and report something else.
        EXPECT_EQ(errorOf([&] { parsed.file->content(); }), message) << "and fails again";
    }

    LocalEntry stored = formats_test::entryFor("s", "abc", false);
    // Stored content goes through the CRC-32 check too, although there is nothing to inflate.
    stored.crc32 = 1;
    Parsed parsed = parse(stored);
    EXPECT_EQ(errorOf([&] { parsed.file->content(); }),
              "Parse error in file s: CRC-32 mismatch: the data give 0x352441c2, the entry declares 0x1.");

    Parsed good = parse(formats_test::entryFor("g", text, true));
    EXPECT_EQ(good.file->getContentAsString(), text);
}

TEST(ZipFile, InflatedContentGrowsUpToItsDeclaredSize) {
    // Larger than the first room the inflater gives, so the output grows several times.
    std::string text;
    // The slowly shifting term i / 13 keeps the text from being a plain repetition of 26 letters.
    for (uint32_t i = 0; i < 300000; ++i)
        text += static_cast<char>('a' + (i * 7 + i / 13) % 26);
    struct Case {
        uint32_t declared;
        std::string message;
    };
    // An overrun is reported without the real length, because inflating stops once the declared
    // size is passed. A size that is too large, even by one byte, can be noticed only at the end,
    // when the true length of 300000 is known.
    const Case cases[] = {
        {300000, "no error"},
        {299999, "Parse error in file f: Inflated data exceed the declared size of 299999 bytes."},
        {131072, "Parse error in file f: Inflated data exceed the declared size of 131072 bytes."},
        {300001, "Parse error in file f: Inflated data of 300000 bytes do not match the declared size of "
                 "300001 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        LocalEntry entry = formats_test::entryFor("f", text, true);
        entry.sizeUncompressed = c.declared;
        Parsed parsed = parse(entry);
        EXPECT_EQ(errorOf([&] { parsed.file->content(); }), c.message);
        if (c.message == "no error") {
            EXPECT_EQ(parsed.file->getContentAsString(), text);
        }
    }
}

TEST(ZipFile, ContentIsInflatedLazilyAndRecompressedAfterReadingText) {
    Parsed parsed = parse(formats_test::entryFor("s", "stored text", false));
    ZipFile& file = *parsed.file;
    EXPECT_FALSE(file.isCompressed());
    EXPECT_EQ(file.getContentAsString(), "stored text");
    EXPECT_TRUE(file.isCompressed()) << "reading as text leaves the content deflated";
    EXPECT_EQ(file.sizeUncompressed(), 11u);
    // The compressed size now counts deflated bytes, which for so short a text are not 11.
    EXPECT_NE(file.sizeCompressed(), 11u);
    // Asking for the array inflates the content again and leaves it inflated.
    rt::ByteArrayPtr content = file.content();
    EXPECT_FALSE(file.isCompressed());
    EXPECT_EQ(content->position(), 0u);
    EXPECT_EQ(content, file.content()) << "the entry's own array";
    // Passing false skips the recompression, so the array fetched above stays in place.
    EXPECT_EQ(file.getContentAsString(false), "stored text");
    EXPECT_FALSE(file.isCompressed());
}

TEST(ZipFile, SetContentComputesCrcAndSizes) {
    ZipFile file;
    rt::ByteArray data(std::vector<uint8_t>{'a', 'b', 'c'});
    // The second argument chooses whether the content is deflated at once; left out, it is.
    file.setContent(&data, false);
    // Setting the content reads the caller's array through to its end and leaves the position
    // there.
    EXPECT_EQ(data.position(), 3u);
    EXPECT_EQ(file.crc32(), 0x352441C2u);
    EXPECT_EQ(file.sizeCompressed(), 3u);
    EXPECT_FALSE(file.isCompressed());
    file.setContent(&data);
    EXPECT_TRUE(file.isCompressed());
    EXPECT_EQ(file.sizeUncompressed(), 3u);
    EXPECT_EQ(file.content()->bytes(), data.bytes());
    // Null stands for empty content: both sizes fall to zero.
    file.setContent(nullptr);
    EXPECT_EQ(file.sizeCompressed(), 0u);
    EXPECT_EQ(file.sizeUncompressed(), 0u);
    // The text is given in UTF-8 and stored in the named encoding, so two bytes become the single
    // byte E9. Reading it back needs the same encoding.
    file.setContentAsString("\xc3\xa9", "iso-8859-1", false);
    EXPECT_EQ(file.content()->bytes(), std::vector<uint8_t>{0xE9});
    EXPECT_EQ(file.getContentAsString(false, "iso-8859-1"), "\xc3\xa9");
}

TEST(ZipFile, SerializesLocalAndCentralRecords) {
    ZipFile file;
    file.setFilename("a");
    rt::ByteArray data(std::vector<uint8_t>{'a', 'b', 'c'});
    file.setContent(&data, false);
    file.setDate(rt::Date::create(rt::Date::utc(2024, 4, 17, 13, 25, 58)));
    rt::ByteArray local;
    // The entry writes its numbers in the byte order of the stream, so the caller has to choose
    // little-endian first.
    local.setEndian(rt::Endian::LittleEndian);
    // The return value counts the bytes written: 30 for the header, 1 for the name and 3 for the
    // data.
    EXPECT_EQ(file.serialize(&local, false), 34u);
    EXPECT_EQ(local.at(10), 0x3D);
    EXPECT_EQ(local.at(11), 0x6B);
    rt::ByteArray central;
    central.setEndian(rt::Endian::LittleEndian);
    // A central record has a 46-byte header and the name, but no data. The last argument is the
    // position of the local record, which goes to offset 42.
    EXPECT_EQ(file.serialize(&central, false, true, 77), 47u);
    EXPECT_EQ(central.at(42), 77);
    EXPECT_EQ(file.serialize(nullptr, false), 0u);

    rt::ByteArray withAdler;
    withAdler.setEndian(rt::Endian::LittleEndian);
    // The Adler-32 adds an extra field of 8 bytes, 4 for id and length and 4 for the value: 34 + 8
    // = 42.
    EXPECT_EQ(file.serialize(&withAdler, true), 42u);
    EXPECT_EQ(file.adler32(), 0x024D0127u);
}

TEST(ZipFile, ToStringListsTheFields) {
    Parsed parsed = parse(formats_test::entryFor("n.txt", "abc", false));
    std::string text = parsed.file->toString();
    // rfind with position 0 can match only at the start, so this is a prefix test. The text of the
    // date itself is not compared.
    EXPECT_EQ(text.rfind("[ZipFile]\n  name:n.txt\n  date:", 0), 0u) << text;
    EXPECT_NE(
        text.find(
            "\n  sizeCompressed:3\n  sizeUncompressed:3\n  versionHost:0\n  versionNumber:2.0\n"
            "  compressionMethod:0\n  encrypted:false\n  hasDataDescriptor:false\n"
            "  hasCompressedPatchedData:false\n  filenameEncoding:utf-8\n  crc32:352441c2\n  adler32:0"),
        std::string::npos)
        << text;
}
