/*
 * Checks that a library mold tree survives its JSON and AMF forms, that malformed input is refused
 * with a particular error, and that a texture group is picked by scale factor. Trees come from a
 * shared JSON fixture, from JSON written inline, or are put together by hand, and results are
 * compared mainly as encoded text or bytes. The AMF tests depend on the class aliases held in the
 * process-wide ClassRegistry; one test clears them and has to put them back before typed reading
 * can work again.
 */
#include "reel/mold/LibraryMold.h"
#include "reel/mold/AMF.h"
#include "reel/mold/AtlasMold.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"
#include "reel/mold/AtlasTextureMold.h"
#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/Require.h"
#include "reel/mold/TextureGroupMold.h"

#include "MoldTestSupport.h"
#include "formats/json/JSON.h"
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace reel::mold;
using reel::test::parseJson;
using reel::test::readFixture;

namespace {

// Builds a new tree on each call, so a test may change what it gets (fill labels, push a null
// movie) without disturbing another test.
std::shared_ptr<LibraryMold> fixtureLibrary() {
    return LibraryMold::fromJSON(parseJson(readFixture("library.json")));
}

// Comparing this text also compares member order, so two trees match only if the writer emits the
// same members in the same sequence.
std::string jsonText(const rt::ObjectPtr& object) {
    return formats::json::JSON::encode(rt::Value(object));
}

std::vector<uint8_t> amfBytes(const std::shared_ptr<LibraryMold>& library) {
    rt::ByteArray bytes;
    AMF::writeLibrary(library, bytes);
    return bytes.bytes();
}

// Groups carry nothing but a scale factor and keep the order given, which lets a test pass them
// unsorted and see whether the order changes afterwards.
std::shared_ptr<LibraryMold> libraryWithGroups(const std::vector<int32_t>& scaleFactors) {
    auto library = std::make_shared<LibraryMold>();
    for (int32_t scaleFactor : scaleFactors) {
        auto group = std::make_shared<TextureGroupMold>();
        group->m_ScaleFactor = scaleFactor;
        library->m_TextureGroups.push_back(group);
    }
    return library;
}

// Turns the outcome into text so that error type and message can be compared together. An action
// that throws nothing yields "no error", which then fails the comparison visibly. Exceptions not
// derived from rt::Error pass through to the test framework.
std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const rt::Error& error) {
        return error.name() + ": " + error.what();
    }
    return "no error";
}

} // namespace

// ---- the two forms ------------------------------------------------------------------------

TEST(LibraryMold, ReadsTheSameMoldsFromJsonAndAmf) {
    auto fromJson = fixtureLibrary();
    const std::vector<uint8_t> amf = amfBytes(fromJson);

    rt::ByteArray input(amf);
    auto fromAmf = AMF::readLibrary(input);
    // Confirms that reading built a second tree; otherwise the comparisons below would match an
    // object with itself.
    ASSERT_NE(fromAmf, fromJson);
    // The position has to end exactly at the size, so the reader consumed the whole stream and
    // left no trailing bytes.
    EXPECT_EQ(input.position(), amf.size());
    // The JSON writer covers what the JSON form holds; the AMF writer every public field.
    EXPECT_EQ(jsonText(fromAmf->toJSON()), jsonText(fromJson->toJSON()));
    EXPECT_EQ(amfBytes(fromAmf), amf);

    // Both trees stem from the same JSON read, so a field lost there would still pass the round
    // trip comparisons. The literal values from here on catch that case.
    EXPECT_EQ(fromAmf->m_FrameRate, 24);
    EXPECT_EQ(fromAmf->m_TextureFormat, "png");
    ASSERT_EQ(fromAmf->m_Movies.size(), 2u);
    const KeyframeMold& keyframe = *fromAmf->m_Movies[0]->m_Layers[0]->m_Keyframes[0];
    EXPECT_EQ(keyframe.m_Ref, "hero_body");
    EXPECT_EQ(keyframe.m_X, 12.5);
    EXPECT_EQ(keyframe.m_ScaleY, 0.75);
    EXPECT_EQ(keyframe.m_Ease, -0.5);
    EXPECT_FALSE(fromAmf->m_Movies[0]->m_Layers[0]->m_Keyframes[1]->m_Visible);
    EXPECT_TRUE(fromAmf->m_Movies[0]->m_Layers[0]->m_Keyframes[2]->isEmpty());
    EXPECT_TRUE(fromAmf->m_Movies[1]->flipbook());
    const AtlasTextureMold& texture = *fromAmf->m_TextureGroups[0]->m_Atlases[0]->m_Textures[0];
    EXPECT_TRUE(texture.m_Bounds.equals(rt::Rectangle(0, 0, 64, 96)));
    EXPECT_TRUE(texture.m_Origin.equals(rt::Point(32, 80)));
    ASSERT_NE(texture.m_AlphaMask, nullptr);
    EXPECT_EQ(texture.m_AlphaMask->m_Bits, std::vector<uint32_t>({0x84000000}));
    // Only the unpacked words travel through AMF; the text form of the bits is absent after
    // reading, not empty.
    EXPECT_FALSE(texture.m_AlphaMask->bitsString().has_value());
    EXPECT_EQ(fromAmf->m_TextureGroups[1]->m_Atlases[0]->m_Textures[3]->m_Origin.x, 4.5);
    EXPECT_EQ(fromAmf->m_TextureGroups[1]->m_Atlases[0]->m_Textures[1]->m_AlphaMask, nullptr);
}

TEST(LibraryMold, WritesMoldsUnderTheirAliasesInAmf) {
    auto library = fixtureLibrary();
    // Labels are filled before writing so that the nested label lists are present in the bytes
    // examined below.
    library->m_Movies[1]->fillLabels();
    // Encoded while the aliases are still registered. The same bytes are then read twice: once
    // without aliases, once with them.
    const std::vector<uint8_t> amf = amfBytes(library);

    // Without the aliases the objects come back dynamic, keeping their alias and members.
    rt::ClassRegistry::instance().clearAliases();
    rt::ByteArray input(amf);
    rt::Amf3Reader reader(input);
    rt::Value root = reader.readValue();
    // Must run before the first assertion: a failing ASSERT_ macro leaves the test at once, and
    // the registry would stay empty for readLibrary below and for later tests in the process.
    AMF::registerClassAliases();

    EXPECT_EQ(root.asObject()->unknownAlias(), "reel.mold.LibraryMold");
    EXPECT_EQ(root.get("textureFormat").toString(), "png");
    auto movies = root.get("movies").as<rt::VectorObject>();
    ASSERT_NE(movies, nullptr);
    EXPECT_EQ(movies->typeName(), "reel.mold.MovieMold");
    // Walks to the first keyframe of the first layer of the first movie. Typed vectors arrive as
    // VectorObject even though their element classes are unknown at this point.
    rt::Value keyframe = movies->items()[0]
                             .get("layers")
                             .as<rt::VectorObject>()
                             ->items()[0]
                             .get("keyframes")
                             .as<rt::VectorObject>()
                             ->items()[0];
    EXPECT_EQ(keyframe.asObject()->unknownAlias(), "reel.mold.KeyframeMold");
    EXPECT_EQ(keyframe.get("x").toNumber(), 12.5);
    EXPECT_EQ(keyframe.get("scaleX").toNumber(), 1.5);
    EXPECT_EQ(keyframe.get("pivotY").toNumber(), 40);
    // Position, scale and pivot are written as single number members; AMF has no `loc` member, and
    // reading an absent one gives undefined.
    EXPECT_TRUE(keyframe.get("loc").isUndefined());
    auto labels = movies->items()[1].get("labels").as<rt::VectorObject>();
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->items()[0].as<rt::VectorObject>()->items()[0].toString(), MovieMold::kFirstFrame);

    rt::Value texture = root.get("textureGroups")
                            .as<rt::VectorObject>()
                            ->items()[0]
                            .get("atlases")
                            .as<rt::VectorObject>()
                            ->items()[0]
                            .get("textures")
                            .as<rt::VectorObject>()
                            ->items()[0];
    EXPECT_EQ(texture.get("bounds").asObject()->unknownAlias(), "flash.geom.Rectangle");
    EXPECT_EQ(texture.get("bounds").get("height").toNumber(), 96);
    EXPECT_EQ(texture.get("origin").asObject()->unknownAlias(), "flash.geom.Point");
    rt::Value mask = texture.get("alphaMask");
    EXPECT_EQ(mask.asObject()->unknownAlias(), "reel.mold.AtlasTextureAlphaMaskMold");
    // The bits are a vector of unsigned integers, not of objects, so the cast differs from the
    // ones above. It is asserted first because the next line dereferences it.
    ASSERT_NE(mask.get("bits").as<rt::VectorUint>(), nullptr);
    EXPECT_EQ(mask.get("bits").as<rt::VectorUint>()->items(), std::vector<uint32_t>({0x84000000}));
    EXPECT_TRUE(mask.get("bitsString").isUndefined());

    // Read back with the aliases, the labels come along too.
    rt::ByteArray again(amf);
    // Needs its own ByteArray, since the first one was already advanced by the untyped read.
    auto restored = AMF::readLibrary(again);
    EXPECT_EQ(restored->m_Movies[1]->m_Labels, library->m_Movies[1]->m_Labels);
}

TEST(LibraryMold, AmfReaderRefusesWhatIsNotALibrary) {
    // Encodes any value as AMF and reports how readLibrary reacts to it, so cases can be described
    // as values instead of raw bytes.
    const auto readsAs = [](const rt::Value& value) {
        rt::ByteArray bytes;
        rt::Amf3Writer(bytes).writeValue(value);
        // Writing leaves the position at the end. Without the rewind the reader would find no
        // data, and the cases would no longer test the type checks.
        bytes.setPosition(0);
        return errorText([&] { AMF::readLibrary(bytes); });
    };
    // A plain object is valid AMF but not a library. The first 11 characters are exactly
    // "TypeError: ", so the error type is fixed here while the wording stays free.
    EXPECT_EQ(readsAs(rt::Value(rt::Object::create())).substr(0, 11), "TypeError: ");

    // A description carrying a layer where a movie belongs, or a text for a list.
    const auto describedWith = [](std::string_view member, rt::Value value) {
        auto description = rt::Object::create();
        // Giving a dynamic object the library's alias makes the reader treat it as a library,
        // which allows members of a wrong type that a real LibraryMold could not hold.
        description->setUnknownAlias(std::string(LibraryMold::kAlias));
        description->set(member, std::move(value));
        return rt::Value(description);
    };
    auto movies = rt::VectorObject::create(std::string(MovieMold::kAlias));
    // The vector is declared for MovieMold but holds a LayerMold, so checking its declared type is
    // not enough; the reader has to check the items, and names index 0 in its message.
    movies->push(rt::Value(std::make_shared<LayerMold>()));
    EXPECT_EQ(readsAs(describedWith("movies", rt::Value(movies))),
              "TypeError: LibraryMold: item 0 of 'movies' is not a reel.mold.MovieMold");
    EXPECT_EQ(readsAs(describedWith("textureGroups", rt::Value("groups"))).substr(0, 11), "TypeError: ");

    // A null child would leave a hole in the tree.
    auto withNull = fixtureLibrary();
    withNull->m_Movies.push_back(nullptr);
    // Encoding happens outside EXPECT_THROW, so the null is shown to be writable and only the
    // reader's refusal counts.
    rt::ByteArray nullBytes(amfBytes(withNull));
    EXPECT_THROW(AMF::readLibrary(nullBytes), rt::TypeError);

    std::vector<uint8_t> truncated = amfBytes(fixtureLibrary());
    // Cuts the stream in the middle of its data. This relies on the fixture encoding to more than
    // 40 bytes, as resize would pad a shorter one with zeros.
    truncated.resize(40);
    rt::ByteArray truncatedBytes(truncated);
    EXPECT_THROW(AMF::readLibrary(truncatedBytes), rt::EOFError);
}

// ---- reading JSON -------------------------------------------------------------------------

TEST(LibraryMold, ReadsTheTextureFormatAsPngWhenMissingOrFalseLike) {
    struct Case {
        // Spliced in directly after the opening brace, so it must be empty or end with a comma for
        // the JSON to stay valid.
        std::string member;
        std::string format;
    };
    const std::vector<Case> cases = {
        {"", "png"},
        {R"("textureFormat": "", )", "png"},
        {R"("textureFormat": null, )", "png"},
        {R"("textureFormat": 0, )", "png"},
        {R"("textureFormat": false, )", "png"},
        {R"("textureFormat": "atf", )", "atf"},
    };
    for (const Case& c : cases) {
        auto library = LibraryMold::fromJSON(
            parseJson("{" + c.member + R"("frameRate": 30, "md5": "d", "movies": [], "textureGroups": []})"));
        EXPECT_EQ(library->m_TextureFormat, c.format) << c.member;
        // The JSON writer leaves textureFormat out even for "atf". A library written as JSON and
        // read again therefore comes back as "png", while AMF keeps the format.
        EXPECT_EQ(jsonText(library->toJSON()),
                  R"({"frameRate":30,"md5":"d","movies":[],"textureGroups":[]})");
    }
}

TEST(LibraryMold, FailsOnMissingKeysAndNullObjects) {
    struct Case {
        std::string json;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"({"frameRate": 30, "md5": "d", "movies": [{"layers": []}], "textureGroups": []})",
         R"(Error: Required field 'id' not present in {"layers":[]})"},
        {R"({"md5": "d", "movies": [], "textureGroups": []})",
         R"(Error: Required field 'frameRate' not present in {"md5":"d","movies":[],"textureGroups":[]})"},
        {R"({"frameRate": 30, "md5": "d", "movies": []})",
         R"(Error: Required field 'textureGroups' not present in {"frameRate":30,"md5":"d","movies":[]})"},
    };
    // The message quotes the object that lacks the key, not the whole document: a movie without an
    // id is reported as {"layers":[]}. It is encoded afresh, so the input's spacing is gone.
    for (const Case& c : cases)
        EXPECT_EQ(errorText([&] { LibraryMold::fromJSON(parseJson(c.json)); }), c.error);

    // Here the keys are present but hold the wrong kind of value, which raises TypeError instead
    // of the missing field Error. An object or a number is not accepted where rect or origin needs
    // a list.
    const std::vector<std::string> nullCases = {
        "null",
        R"({"frameRate": 30, "md5": "d", "movies": [null], "textureGroups": []})",
        R"({"frameRate": 30, "md5": "d", "movies": [], "textureGroups": [{"scaleFactor": 1, "atlases": [
            {"file": "a", "textures": [{"symbol": "s", "rect": null, "origin": [0, 0]}]}]}]})",
        R"({"frameRate": 30, "md5": "d", "movies": [], "textureGroups": [{"scaleFactor": 1, "atlases": [
            {"file": "a", "textures": [{"symbol": "s", "rect": {"x": 0}, "origin": [0, 0]}]}]}]})",
        R"({"frameRate": 30, "md5": "d", "movies": [], "textureGroups": [{"scaleFactor": 1, "atlases": [
            {"file": "a", "textures": [{"symbol": "s", "rect": [0, 0, 1, 1], "origin": 5}]}]}]})",
    };
    for (const std::string& json : nullCases)
        EXPECT_THROW(LibraryMold::fromJSON(parseJson(json)), rt::TypeError) << json;
}

// Marks the lenient side of the reader: a numeric string such as "12.5" becomes a number, a null
// movie list becomes an empty one, and a null or false alphaMask means no mask.
TEST(LibraryMold, ReadsNullListsAsEmptyAndShortRectsAsNaN) {
    auto library = LibraryMold::fromJSON(parseJson(R"({"frameRate": "12.5", "md5": "d", "movies": null,
        "textureGroups": [{"scaleFactor": 1, "atlases": [{"file": "a", "textures": [
            {"symbol": "s", "rect": [1, 2], "origin": [3, 4], "alphaMask": null},
            {"symbol": "t", "rect": [1, 2, 3, 4], "origin": [3, 4], "alphaMask": false}]}]}]})"));
    EXPECT_EQ(library->m_FrameRate, 12.5);
    EXPECT_TRUE(library->m_Movies.empty());
    const auto& textures = library->m_TextureGroups[0]->m_Atlases[0]->m_Textures;
    EXPECT_EQ(textures[0]->m_Bounds.y, 2);
    // The rect [1, 2] supplies x and y only, leaving the width as NaN. NaN never equals itself, so
    // EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(textures[0]->m_Bounds.width));
    EXPECT_EQ(textures[0]->m_AlphaMask, nullptr);
    EXPECT_EQ(textures[1]->m_AlphaMask, nullptr);
}

// Both helpers test whether the key is present, not whether its value is usable. For "a" the
// stored null wins over the default 7; only the absent "c" yields 7.
TEST(LibraryMold, RequireAndOptionalKeepPresentNulls) {
    rt::Value object = parseJson(R"({"a": null, "b": 2})");
    EXPECT_TRUE(require(object, "a").isNull());
    EXPECT_EQ(require(object, "b").toNumber(), 2);
    EXPECT_TRUE(optional(object, "a", 7).isNull());
    EXPECT_EQ(optional(object, "c", 7).toNumber(), 7);
    EXPECT_THROW(require(rt::Value::null(), "a"), rt::TypeError);
}

// ---- texture groups -----------------------------------------------------------------------

TEST(LibraryMold, ChoosesTheLargestGroupNotAboveTheRequest) {
    struct Case {
        int32_t request;
        int32_t chosen;
    };
    // With groups 1 and 2, a request of 3 gives 2, the largest not above it. For 0 and -4 no group
    // qualifies, and the choice falls back to the smallest, 1.
    const std::vector<Case> cases = {{3, 2}, {2, 2}, {1, 1}, {0, 1}, {-4, 1}};
    for (const Case& c : cases) {
        // Rebuilt for each case because the lookup sorts m_TextureGroups in place. The list starts
        // as 2, 1, and the checks below expect 1, 2 afterwards.
        auto library = libraryWithGroups({2, 1});
        auto group = library->bestTextureGroupForScaleFactor(c.request);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_ScaleFactor, c.chosen) << c.request;
        EXPECT_EQ(library->m_TextureGroups[0]->m_ScaleFactor, 1);
        EXPECT_EQ(library->m_TextureGroups[1]->m_ScaleFactor, 2);
    }
    // An empty list is the one case here that returns null, so callers need to allow for it.
    EXPECT_EQ(libraryWithGroups({})->bestTextureGroupForScaleFactor(2), nullptr);
    // Sorted, the groups are 1, 2, 4; 4 exceeds the request of 3, so 2 is chosen.
    EXPECT_EQ(libraryWithGroups({4, 1, 2})->bestTextureGroupForScaleFactor(3)->m_ScaleFactor, 2);

    EXPECT_EQ(LibraryMold::compareInts(2, 1), 1);
    EXPECT_EQ(LibraryMold::compareInts(1, 1), 0);
    // The result is a sign, not a difference: -5 against 1 gives -1, not -6.
    EXPECT_EQ(LibraryMold::compareInts(-5, 1), -1);
}

// ---- writers ------------------------------------------------------------------------------

TEST(TextureGroupMold, WritesJsonAndXml) {
    auto library = fixtureLibrary();
    // Index 1 relies on the fixture's own order, so no scale factor lookup may run on this library
    // first, as it could reorder the groups.
    const TextureGroupMold& group = *library->m_TextureGroups[1];
    const std::string json = jsonText(group.toJSON());
    const std::string jsonStart =
        R"({"scaleFactor":1,"atlases":[{"file":"atlas0.png","textures":[{"symbol":"hero_body","rect":[0,0,32,48],)"
        R"("origin":[16,40],"alphaMask":{"width":3,"height":2,"bitsString":"hAAAAA"}},{"symbol":"hero_shadow",)";
    // Only the start is compared: the complete first texture, including its mask, and the opening
    // of the second.
    EXPECT_EQ(json.substr(0, jsonStart.size()), jsonStart);
    EXPECT_EQ(group.m_Atlases[0]->m_Textures[3]->toXML()->toXMLString(),
              R"(<texture name="sparkle_1" rect="56,8,8,8" origin="4.5,4.5"/>)");
    const std::string xml = group.toXML()->toXMLString();
    const std::string xmlStart = R"(<textureGroup scaleFactor="1"><atlas file="atlas0.png">)"
                                 R"(<texture name="hero_body" rect="0,0,32,48" origin="16,40"/><texture)";
    // The XML form leaves out the alpha mask: hero_body has one in the JSON above, yet its element
    // carries just name, rect and origin.
    EXPECT_EQ(xml.substr(0, xmlStart.size()), xmlStart);
    // The whole library written as JSON reads back to the same JSON.
    const std::string text = jsonText(library->toJSON());
    // Starts from text the writer produced, not from the fixture, because members the writer
    // drops, such as textureFormat, would make a direct comparison fail.
    EXPECT_EQ(jsonText(LibraryMold::fromJSON(parseJson(text))->toJSON()), text);
}
