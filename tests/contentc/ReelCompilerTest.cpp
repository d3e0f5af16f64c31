/*
 * Compiles small source folders in memory, unzips the result and reads the library back through
 * its JSON or AMF form. The archive is kept as a sorted map from entry name to bytes, so a test
 * can look up an atlas, the version or the md5 by name. Atlas images are decoded again and sample
 * pixels compared with the sprite's known colours. Refused sources are written into temporary
 * folders, and the caught ContentError must carry the file path and the key. The last test drives
 * AtlasPacker directly, without an archive.
 */
#include "contentc/ReelCompiler.h"

#include "contentc/AtfWriter.h"
#include "contentc/AtlasPacker.h"
#include "contentc/ContentError.h"
#include "contentc/ContentTool.h"
#include "contentc/FileIo.h"

#include "formats/json/JSON.h"
#include "formats/zip/Zip.h"
#include "formats/zip/ZipFile.h"
#include "gpu2d/textures/AtfData.h"
#include "reel/mold/AMF.h"
#include "reel/mold/AtlasMold.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"
#include "reel/mold/AtlasTextureMold.h"
#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"
#include "reel/mold/LibraryMold.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/TextureGroupMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/gpu/DxtDecoder.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/Error.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <sstream>

namespace {

using contentc::ReelCompiler;
using reel::mold::LibraryMold;
using testing::HasSubstr;

using ReelArchive = std::map<std::string, std::vector<uint8_t>>;

std::filesystem::path reelSource(std::string_view name) {
    return vex::test::testDataFolder() / "reel" / name;
}

// The bytes end up in the map's own vectors, so the result outlives the zip. A name that occurred
// twice would keep its last content only. When methods is given, entries are added to it and it is
// not cleared first.
ReelArchive unzipReel(const std::vector<uint8_t>& bytes, std::map<std::string, int>* methods = nullptr) {
    auto zip = formats::zip::Zip::create();
    rt::ByteArray data(bytes);
    zip->loadBytes(data);
    ReelArchive entries;
    for (uint32_t index = 0; index < zip->getFileCount(); ++index) {
        formats::zip::ZipFilePtr file = zip->getFileAt(index);
        if (methods)
            (*methods)[file->filename()] = file->compressionMethod();
        entries[file->filename()] = file->content()->bytes();
    }
    return entries;
}

std::string textOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::shared_ptr<LibraryMold> readJsonForm(const ReelArchive& archive) {
    return LibraryMold::fromJSON(formats::json::JSON::decode(textOf(archive.at("library.json"))));
}

// AMF is binary, so the entry goes into a ByteArray instead of a string. A damaged entry surfaces
// as rt::Error, which the broken-amf case relies on.
std::shared_ptr<LibraryMold> readAmfForm(const ReelArchive& archive) {
    rt::ByteArray bytes(archive.at("library.amf"));
    return reel::mold::AMF::readLibrary(bytes);
}

// Molds compared through their JSON form (a mask read from AMF has no text of
// its own and writes the one its bits give).
std::string moldText(const LibraryMold& library) {
    // The texture format is appended by hand, so two libraries with the same JSON text but
    // different formats still compare unequal.
    return formats::json::JSON::encode(rt::Value(library.toJSON())) + " " + library.m_TextureFormat;
}

// Every name has to exist twice: as a source folder for reelSource and as a built archive that
// reelFixture finds.
const char* const kReelFixtureNames[] = {"walk",       "masked",          "both",          "broken-amf",
                                         "no-version", "version-newline", "missing-atlas", "readme",
                                         "atf",        "nested",          "flipbook",      "no-atlases"};

TEST(ReelCompiler, BuildTimeFixturesAreTheCompilersOutputAndRepeatable) {
    for (const char* name : kReelFixtureNames) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> first = ReelCompiler::compile(reelSource(name));
        // Two runs in one process must agree byte for byte, container included. A changing
        // timestamp or an unstable entry order would show up here.
        EXPECT_EQ(first, ReelCompiler::compile(reelSource(name)));
        EXPECT_EQ(first, contentc::FileIo::readBytes(vex::test::reelFixture(name)));
    }
}

TEST(ReelCompiler, WalkHasHalvedRectsAndSuffixedAtlasesForTheSmallerGroup) {
    const ReelArchive archive = unzipReel(ReelCompiler::compile(reelSource("walk")));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : archive)
        names.push_back(name);
    // The map sorts the names, so this order says nothing about the order inside the zip; '.'
    // sorts before '@', which puts atlas0.png first. ElementsAre also rejects extras, so walk must
    // have no library.amf.
    EXPECT_THAT(names, testing::ElementsAre("atlas0.png", "atlas0@2x.png", "library.json", "md5", "version"));
    EXPECT_EQ(textOf(archive.at("version")), "2");

    const auto library = readJsonForm(archive);
    EXPECT_EQ(textOf(archive.at("md5")), library->m_Md5);
    EXPECT_EQ(library->m_FrameRate, 30);
    ASSERT_EQ(library->m_Movies.size(), 1u);
    const auto& movie = library->m_Movies[0];
    EXPECT_EQ(movie->m_Id, "walk");
    EXPECT_EQ(movie->frames(), 10);
    EXPECT_EQ(movie->m_Layers.size(), 2u);
    // fillLabels runs before m_Labels is dereferenced. The table is indexed by frame, and slot 5
    // is tested first because its contents are read right after.
    movie->fillLabels();
    ASSERT_TRUE((*movie->m_Labels)[5]);
    EXPECT_THAT(*(*movie->m_Labels)[5], testing::ElementsAre("step"));

    ASSERT_EQ(library->m_TextureGroups.size(), 2u);
    // The factor 1 row is exactly half the factor 2 row: side 64 becomes 32 and origin (32, 60)
    // becomes (16, 30).
    const struct {
        int factor;
        const char* file;
        int side;
        double originX;
        double originY;
    } groups[] = {{1, "atlas0.png", 32, 16, 30}, {2, "atlas0@2x.png", 64, 32, 60}};
    for (const auto& expected : groups) {
        const auto group = library->bestTextureGroupForScaleFactor(expected.factor);
        ASSERT_EQ(group->m_ScaleFactor, expected.factor);
        ASSERT_EQ(group->m_Atlases.size(), 1u);
        const auto& atlas = group->m_Atlases[0];
        EXPECT_EQ(atlas->m_File, expected.file);
        EXPECT_EQ(atlas->scaleFactor(), expected.factor);
        const auto& texture = atlas->m_Textures.at(0);
        EXPECT_EQ(texture->m_Symbol, "img");
        EXPECT_EQ(texture->m_Bounds, rt::Rectangle(0, 0, expected.side, expected.side));
        EXPECT_EQ(texture->m_Origin, rt::Point(expected.originX, expected.originY));
        EXPECT_EQ(texture->m_AlphaMask, nullptr);
        const rt::ImageDecoder::Result image = rt::ImageDecoder::decode(archive.at(expected.file));
        ASSERT_TRUE(image) << image.error;
        EXPECT_EQ(image.bitmap->width(), expected.side);
        // The sprite's corner is its background colour at both factors.
        EXPECT_EQ(image.bitmap->getPixel32(0, 0), 0xFF3366CCu);
    }
}

TEST(ReelCompiler, JsonAndAmfFormsReadToEqualMolds) {
    std::vector<std::filesystem::path> sources = {reelSource("both")};
    for (const char* name : {"creature", "effect"})
        sources.push_back(vex::test::testDataFolder() / ".." / ".." / "content" / "reel" / name);
    for (const std::filesystem::path& source : sources) {
        SCOPED_TRACE(source.string());
        const ReelArchive archive = unzipReel(ReelCompiler::compile(source));
        const auto fromJson = readJsonForm(archive);
        const auto fromAmf = readAmfForm(archive);
        if (source.filename() == "both") {
            // The fixture gives its AMF form a frame rate of its own.
            EXPECT_EQ(fromJson->m_FrameRate, 30);
            EXPECT_EQ(fromAmf->m_FrameRate, 24);
            // With 30 against 24 already verified, the rate is made equal so that the text
            // comparison can cover everything else.
            fromAmf->m_FrameRate = fromJson->m_FrameRate;
        }
        EXPECT_EQ(moldText(*fromJson), moldText(*fromAmf));
        EXPECT_FALSE(fromJson->m_TextureGroups.empty());
    }
}

TEST(ReelCompiler, MaskedSpriteHasATransparentCornerInItsMask) {
    const ReelArchive archive = unzipReel(ReelCompiler::compile(reelSource("masked")));
    const auto library = readJsonForm(archive);
    const auto& texture = library->m_TextureGroups.at(0)->m_Atlases.at(0)->m_Textures.at(0);
    ASSERT_NE(texture->m_AlphaMask, nullptr);
    EXPECT_EQ(texture->m_AlphaMask->m_Width, 32);
    EXPECT_EQ(texture->m_AlphaMask->m_Height, 32);
    EXPECT_FALSE(texture->m_AlphaMask->isOpaqueParametric(0, 0));
    // Positions are fractions of the mask's size. At width 32, 0.3 falls at 9.6 and is still
    // transparent, while 0.5 falls at 16 and is opaque.
    EXPECT_FALSE(texture->m_AlphaMask->isOpaqueParametric(0.3, 0.3));
    EXPECT_TRUE(texture->m_AlphaMask->isOpaqueParametric(0.5, 0.5));
    EXPECT_TRUE(texture->m_AlphaMask->isOpaqueParametric(1, 1));
}

TEST(ReelCompiler, AtfAtlasesHoldDxt5BlocksOfTheSprite) {
    const ReelArchive archive = unzipReel(ReelCompiler::compile(reelSource("atf")));
    EXPECT_EQ(archive.count("atlas0.png"), 0u);
    EXPECT_EQ(readJsonForm(archive)->m_TextureFormat, "atf");
    const struct {
        const char* file;
        int side;
    } atlases[] = {{"atlas0.atf", 16}, {"atlas0@2x.atf", 32}};
    for (const auto& expected : atlases) {
        SCOPED_TRACE(expected.file);
        auto bytes = rt::ByteArray::create(archive.at(expected.file));
        const gpu2d::textures::AtfData atf(bytes);
        EXPECT_EQ(atf.format(), "compressedAlpha");
        EXPECT_EQ(atf.width(), expected.side);
        EXPECT_EQ(atf.height(), expected.side);
        EXPECT_EQ(atf.numTextures(), 1);
        // Behind the header: the DXT5 blob's 24-bit length, then the blocks.
        const std::vector<uint8_t>& raw = bytes->bytes();
        // The length is big-endian in bytes 10 to 12, and the blocks start at 13. DXT5 spends 16
        // bytes on each 4x4 block: side 16 has 16 blocks and 256 bytes, stored as 0, 1, 0; side 32
        // has 64 blocks and 1024 bytes, stored as 0, 4, 0.
        const size_t length = size_t(raw[10]) << 16 | size_t(raw[11]) << 8 | raw[12];
        // A mismatch has to stop the test, since length sets the extent of the span handed to the
        // decoder.
        ASSERT_EQ(length, rt::DxtDecoder::dxt5Size(expected.side, expected.side));
        const std::vector<uint8_t> rgba =
            rt::DxtDecoder::decodeDxt5(std::span(raw.data() + 13, length), expected.side, expected.side);
        // Pixels lie row by row with four bytes each, and channel 3 is alpha. For side 16, at(8,
        // 8, 3) reads byte (8 * 16 + 8) * 4 + 3 = 547.
        const auto at = [&](int x, int y, int channel) {
            return int(rgba[size_t(y * expected.side + x) * 4 + channel]);
        };
        EXPECT_EQ(at(0, 0, 3), 0); // outside the gem
        const int middle = expected.side / 2;
        EXPECT_EQ(at(middle, middle, 3), 0x80); // the half-transparent white square
        // Colours get a tolerance of 8 because DXT5 stores its colour endpoints in 5, 6 and 5
        // bits, while alpha endpoints keep 8 bits and are compared exactly.
        EXPECT_NEAR(at(middle, middle, 0), 255, 8);
        EXPECT_NEAR(at(middle / 4, middle, 1), 0xAA, 8); // the gem's green
    }
}

TEST(ReelCompiler, ArchiveChangesOfTheFixtures) {
    std::map<std::string, int> methods;
    const ReelArchive readme = unzipReel(ReelCompiler::compile(reelSource("readme")), &methods);
    EXPECT_EQ(textOf(readme.at("readme.txt")), "Not part of the library.\n");
    // Every entry of readme has to be stored uncompressed, the added text file included; walk
    // below shows that library.json can be deflated.
    for (const auto& [name, method] : methods)
        EXPECT_EQ(method, formats::zip::ZipFile::COMPRESSION_NONE) << name;
    methods.clear();
    unzipReel(ReelCompiler::compile(reelSource("walk")), &methods);
    EXPECT_EQ(methods.at("library.json"), formats::zip::ZipFile::COMPRESSION_DEFLATED);

    EXPECT_EQ(textOf(unzipReel(ReelCompiler::compile(reelSource("version-newline"))).at("version")), "2\n");
    EXPECT_EQ(unzipReel(ReelCompiler::compile(reelSource("no-version"))).count("version"), 0u);
    const ReelArchive missing = unzipReel(ReelCompiler::compile(reelSource("missing-atlas")));
    EXPECT_EQ(missing.count("atlas0.png"), 0u);
    EXPECT_EQ(missing.count("atlas0@2x.png"), 1u);

    const ReelArchive broken = unzipReel(ReelCompiler::compile(reelSource("broken-amf")));
    // Compiling succeeds and the damage shows only on reading: the AMF form throws, while the JSON
    // form of the same archive still gives its group.
    EXPECT_THROW(readAmfForm(broken), rt::Error);
    EXPECT_EQ(readJsonForm(broken)->m_TextureGroups.size(), 1u);

    const auto empty = readJsonForm(unzipReel(ReelCompiler::compile(reelSource("no-atlases"))));
    // A library without atlases keeps its texture group, with an empty atlas list.
    ASSERT_EQ(empty->m_TextureGroups.size(), 1u);
    EXPECT_TRUE(empty->m_TextureGroups[0]->m_Atlases.empty());
}

TEST(ReelCompiler, NestedAndFlipbookMoviesPassThrough) {
    const auto nested = readJsonForm(unzipReel(ReelCompiler::compile(reelSource("nested"))));
    ASSERT_EQ(nested->m_Movies.size(), 2u);
    EXPECT_EQ(nested->m_Movies[1]->m_Layers[0]->m_Keyframes[0]->m_Ref, "inner");
    const auto flipbook = readJsonForm(unzipReel(ReelCompiler::compile(reelSource("flipbook"))));
    EXPECT_TRUE(flipbook->m_Movies.at(0)->flipbook());
    EXPECT_EQ(flipbook->m_TextureGroups.at(0)->m_Atlases.at(0)->m_Textures.size(), 3u);
}

// Movie graphs the client would refuse: an id given twice and a chain of
// movies deeper than the client's bound.
TEST(ReelCompiler, RepeatedIdsAndDeepChainsAreRefused) {
    // An empty ref leaves the key out entirely, so that keyframe shows no other movie.
    const auto movie = [](const std::string& id, const std::string& ref) {
        return R"({"id": ")" + id +
               R"(", "layers": [{"name": "l", "keyframes": [{"index": 0, "duration": 1)" +
               (ref.empty() ? std::string() : R"(, "ref": ")" + ref + R"(")") + "}]}]}";
    };
    std::string chain;
    // Builds m0 showing m1, m1 showing m2 and so on. m14999 has no ref, so the chain ends without
    // a cycle and its depth is what gets it refused.
    for (int i = 0; i < 15000; ++i)
        chain +=
            (i ? "," : "") + movie("m" + std::to_string(i), i + 1 < 15000 ? "m" + std::to_string(i + 1) : "");
    // In the first case the second movie repeats the id a and also shows a, yet the repeated id
    // must be what is reported. The second message gives the length of the whole chain, 15000, and
    // not the point where 256 is passed.
    const struct {
        std::string movies;
        std::string message;
    } cases[] = {
        {movie("a", "") + "," + movie("a", "a"),
         "library.json: movies[1].id: the symbol \"a\" is defined twice"},
        {chain, "library.json: movies: movies show movies 15000 deep, more than 256"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.message);
        vex::test::TempDir folder;
        folder.write("library.json", R"({"frameRate": 30, "movies": [)" + each.movies + "]}");
        try {
            // An exception of another type is not caught below and fails the test too.
            ReelCompiler::compile(folder.path());
            ADD_FAILURE() << "no fault";
        } catch (const contentc::ContentError& error) {
            // Joining the message to the folder means the error must give the full path of
            // library.json right before the key. generic_string gives forward slashes on every
            // platform, and HasSubstr lets more text follow.
            EXPECT_THAT(error.what(), HasSubstr((folder.path() / each.message).generic_string()));
        }
    }
}

TEST(ReelCompiler, FaultsNameTheFileAndTheKey) {
    // Indexes in the key paths count from zero, so the 0 in factors [1, 0] is reported as
    // factors[1]. Some messages leave off the tail, such as a range's bounds. The two values
    // 2147483000 in the rect would add up to 4294966000, above the 32-bit limit of 2147483647, and
    // the fault is expected on rect[0] already.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {R"({"movies": []})", "library.json: frameRate: required"},
        {R"({"frameRate": 30, "movies": [{"layers": []}]})", "library.json: movies[0]: Required field 'id'"},
        {R"({"frameRate": 30, "movies": [{"id": "m", "layers": [{"name": "l", "keyframes": [
            {"index": 0, "duration": 1, "ref": "nobody"}]}]}]})",
         "library.json: movies[0].layers[0].keyframes[0].ref: no sprite or movie is called \"nobody\""},
        {R"({"frameRate": 30, "sprites": {"a": {"size": [4, 4], "paint": [{"rect": [0, 0, 4, 4], "color": "red"}]}}})",
         "library.json: sprites.a.paint[0].color: expected a colour"},
        {R"({"frameRate": 30, "sprites": {"a": {"png": "missing.png"}}})",
         "library.json: sprites.a: cannot read"},
        {R"({"frameRate": 30, "factors": [1, 0]})", "library.json: factors[1]: expected a whole number"},
        {R"({"frameRate": 30, "archive": {"entries": {"nothing": null}}})",
         "library.json: archive.entries.nothing: there is no entry"},
        {R"({"frameRate": 30, "fps": 30})", "library.json: fps: unknown key"},
        {R"({"frameRate": 30, "movies": [{"id": "loop", "layers": [{"name": "l", "keyframes": [
            {"index": 0, "duration": 2, "ref": "loop"}]}]}]})",
         "library.json: movies.loop: shows itself through loop -> loop"},
        {R"({"frameRate": 30, "movies": [
            {"id": "a", "layers": [{"name": "l", "keyframes": [{"index": 0, "duration": 1, "ref": "b"}]}]},
            {"id": "b", "layers": [{"name": "l", "keyframes": [{"index": 0, "duration": 1},
                                                               {"index": 1, "duration": 1, "ref": "a"}]}]}]})",
         "library.json: movies.a: shows itself through a -> b -> a"},
        // Numbers that cannot become integers are refused before they are converted.
        {R"({"frameRate": 30, "sprites": {"a": {"size": [1e20, 1]}}})",
         "library.json: sprites.a.size[0]: expected a number from 1 to 4096"},
        {R"({"frameRate": 30, "sprites": {"a": {"size": [4, 4], "paint": [
            {"rect": [2147483000, 0, 2147483000, 4], "color": "ffffff"}]}}})",
         "library.json: sprites.a.paint[0].rect[0]: expected a number from"},
        {R"({"frameRate": 30, "sprites": {"a": {"size": [4, 4], "mask": 1.5}}})",
         "library.json: sprites.a.mask: expected a mask quality above 0 and at most 1"},
        {R"({"frameRate": 30, "sprites": {"a": {"size": [4, 4], "mask": -0.5}}})",
         "library.json: sprites.a.mask: expected a mask quality"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.source);
        vex::test::TempDir folder;
        folder.write("library.json", each.source);
        try {
            ReelCompiler::compile(folder.path());
            ADD_FAILURE() << "no fault";
        } catch (const contentc::ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr((folder.path() / each.message).generic_string()));
        }
    }

    // Through the command line: exit status 1 and the message.
    vex::test::TempDir folder;
    folder.write("library.json", "{}");
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(contentc::ContentTool::run({"reel", folder.path().string(), folder.file("out.zip").string()},
                                         output, errors),
              1);
    EXPECT_THAT(errors.str(), HasSubstr("library.json: frameRate: required"));
    // A refused source must leave no archive behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.zip")));
}

TEST(AtlasPacker, PlacesEveryItemOnPowerOfTwoPagesWithoutOverlap) {
    std::vector<contentc::AtlasPacker::Item> items;
    for (int index = 0; index < 9; ++index)
        items.push_back({"item" + std::to_string(index), 10 + index * 5, 40 - index * 3});
    const auto pages = contentc::AtlasPacker::pack(items, 64, 2);
    size_t placed = 0;
    for (const auto& page : pages) {
        // has_single_bit takes unsigned values only and is false for 0, so a page side of zero
        // fails as well.
        EXPECT_TRUE(std::has_single_bit(unsigned(page.width)) && std::has_single_bit(unsigned(page.height)));
        for (size_t first = 0; first < page.placements.size(); ++first) {
            const auto& a = page.placements[first];
            EXPECT_LE(a.x + a.width, page.width);
            EXPECT_LE(a.y + a.height, page.height);
            // Starting at first + 1 compares each pair once. Two rectangles are apart when one
            // ends at or before the other's start on either axis, so shared edges are allowed: x 0
            // with width 10 beside a neighbour at x 10 passes.
            for (size_t second = first + 1; second < page.placements.size(); ++second) {
                const auto& b = page.placements[second];
                EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                            b.y + b.height <= a.y)
                    << a.name << " overlaps " << b.name;
            }
        }
        placed += page.placements.size();
    }
    // Catches a dropped item, which the overlap check alone would miss.
    EXPECT_EQ(placed, items.size());
    // The nine items cover 6660 pixels together and a 64x64 page has 4096, so one page cannot hold
    // them.
    EXPECT_GT(pages.size(), 1u);
    EXPECT_THROW(contentc::AtlasPacker::pack({{"huge", 65, 1}}, 64, 0), contentc::ContentError);
}

} // namespace
