/*
 * Pins down how a movie description goes from JSON text to mold objects and back out as JSON or
 * XML. The tests parse small inline descriptions and check what is derived from them: labels per
 * frame, lengths, the keyframe in force, converted numbers, written text and the scaled copy.
 * Parsing and label filling are separate steps, so a movie has no label table until fillLabels has
 * run.
 */
#include "reel/mold/MovieMold.h"
#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"

#include "MoldTestSupport.h"
#include "formats/json/JSON.h"
#include "rt/lang/Error.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using reel::mold::KeyframeMold;
using reel::mold::LayerMold;
using reel::mold::MovieMold;
using reel::test::parseJson;

namespace {

using Labels = std::vector<MovieMold::FrameLabels>;

std::shared_ptr<MovieMold> movieOf(std::string_view json) {
    return MovieMold::fromJSON(parseJson(json));
}

// The result is compared as text, so the order of the keys is checked along with their values.
std::string movieJsonText(const rt::ObjectPtr& object) {
    return formats::json::JSON::encode(rt::Value(object));
}

constexpr std::string_view kFirst = MovieMold::kFirstFrame;
constexpr std::string_view kLast = MovieMold::kLastFrame;

} // namespace

// ---- labels -------------------------------------------------------------------------------

TEST(MovieMold, FillsLabelsWithFirstAndLastBeforeKeyframeLabels) {
    struct Case {
        std::string json;
        Labels labels;
    };
    // The first movie has 4 frames. Frame 0 gets the first-frame label, then the labels in layer
    // order; frame 1 has none and holds nullopt; frame 3 gets the last-frame label. With one frame
    // both built-in labels fall on frame 0 and still precede x. A movie without layers gets an
    // empty table.
    const std::vector<Case> cases = {
        {R"({"id": "m", "layers": [{"name": "a", "keyframes": [
             {"index": 0, "duration": 2, "label": "start"}, {"index": 2, "duration": 2, "label": "end"}]},
           {"name": "b", "keyframes": [{"index": 0, "duration": 4, "label": "also"}]}]})",
         {std::vector<std::string>{std::string(kFirst), "start", "also"}, std::nullopt,
          std::vector<std::string>{"end"}, std::vector<std::string>{std::string(kLast)}}},
        {R"({"id": "one", "layers": [{"name": "a", "keyframes": [{"index": 0, "duration": 1, "label": "x"}]}]})",
         {std::vector<std::string>{std::string(kFirst), std::string(kLast), "x"}}},
        {R"({"id": "none", "layers": []})", {}},
    };
    for (const Case& c : cases) {
        auto movie = movieOf(c.json);
        EXPECT_FALSE(movie->m_Labels.has_value());
        movie->fillLabels();
        ASSERT_TRUE(movie->m_Labels.has_value());
        EXPECT_EQ(*movie->m_Labels, c.labels) << movie->m_Id;
    }
}

TEST(MovieMold, FillLabelsRefusesLabelsOutsideTheMovie) {
    // In the first case the layer ends at 3 + 0 = 3, so the valid frames are 0 to 2 and the label
    // sits on 3. The second label sits on -1. The third movie has no label and is refused for its
    // length.
    const std::vector<std::string> cases = {
        // The last keyframe lasts 0 frames, so its label's frame is past the end.
        R"({"id": "m", "layers": [{"name": "a", "keyframes": [
             {"index": 0, "duration": 3}, {"index": 3, "duration": 0, "label": "end"}]}]})",
        R"({"id": "m", "layers": [{"name": "a", "keyframes": [
             {"index": -1, "duration": 1, "label": "before"}, {"index": 0, "duration": 3}]}]})",
        // Longer than any animation: a damaged description.
        R"({"id": "m", "layers": [{"name": "a", "keyframes": [{"index": 0, "duration": 2000000000}]}]})",
    };
    for (const std::string& json : cases) {
        auto movie = movieOf(json);
        EXPECT_THROW(movie->fillLabels(), rt::RangeError) << json;
    }
}

// ---- queries ------------------------------------------------------------------------------

TEST(MovieMold, TakesFramesFromTheLongestLayerAndFlipbookFromTheFirst) {
    // Layer b ends at 2 + 5 = 7, and c without keyframes has length 0, so the movie takes 7. Layer
    // b is a flipbook, but the movie goes by layer a and answers false.
    auto movie = movieOf(R"({"id": "m", "layers": [
        {"name": "a", "keyframes": [{"index": 0, "duration": 3}]},
        {"name": "b", "flipbook": true, "keyframes": [{"index": 0, "duration": 2}, {"index": 2, "duration": 5}]},
        {"name": "c", "keyframes": []}]})");
    EXPECT_EQ(movie->m_Layers[0]->frames(), 3);
    EXPECT_EQ(movie->m_Layers[1]->frames(), 7);
    EXPECT_EQ(movie->m_Layers[2]->frames(), 0);
    EXPECT_EQ(movie->frames(), 7);
    EXPECT_FALSE(movie->flipbook());
    EXPECT_EQ(movieOf(R"({"id": "e", "layers": []})")->frames(), 0);
    EXPECT_FALSE(movieOf(R"({"id": "e", "layers": []})")->flipbook());
}

TEST(LayerMold, FindsTheKeyframeInForce) {
    auto layer = LayerMold::fromJSON(parseJson(R"({"name": "a", "keyframes": [
        {"index": 0, "duration": 4}, {"index": 4, "duration": 4}, {"index": 8, "duration": 2}]})"));
    struct Case {
        int32_t frame;
        int32_t keyframeIndex;
    };
    // A keyframe holds from its index up to the next one's, so 4 and 7 both give the one at 4.
    // Frames before the start clamp to the first keyframe, and frames past the end to the last.
    const std::vector<Case> cases = {{-5, 0}, {0, 0}, {3, 0}, {4, 4}, {7, 4}, {8, 8}, {9, 8}, {100, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(layer->keyframeForFrame(c.frame)->m_Index, c.keyframeIndex) << c.frame;

    LayerMold empty;
    EXPECT_THROW((void)empty.keyframeForFrame(0), rt::RangeError);
}

TEST(LayerMold, IsAFlipbookWheneverTheKeyIsPresent) {
    struct Case {
        std::string json;
        bool isFlipbook;
    };
    // Presence of the key decides, not its value: false and null count as true too.
    const std::vector<Case> cases = {
        {R"({"name": "a", "keyframes": []})", false},
        {R"({"name": "a", "keyframes": [], "flipbook": false})", true},
        {R"({"name": "a", "keyframes": [], "flipbook": true})", true},
        {R"({"name": "a", "keyframes": [], "flipbook": null})", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerMold::fromJSON(parseJson(c.json))->m_Flipbook, c.isFlipbook) << c.json;
}

// ---- keyframes ----------------------------------------------------------------------------

TEST(KeyframeMold, ReadsKeysWithTheLanguagesConversions) {
    // The index arrives as text and becomes 7, loc lacks its second element and leaves m_Y as NaN,
    // and visible 0 reads as false. Without a ref the keyframe is empty, even with a position and
    // a label.
    auto empty = KeyframeMold::fromJSON(
        parseJson(R"({"index": "7", "duration": 2, "loc": [3], "alpha": 0.5, "visible": 0, "label": "l"})"));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->m_Index, 7);
    EXPECT_EQ(empty->m_X, 3);
    EXPECT_TRUE(std::isnan(empty->m_Y));
    EXPECT_EQ(empty->m_Alpha, 0.5);
    EXPECT_FALSE(empty->m_Visible);
    EXPECT_EQ(empty->m_Label, "l");

    auto full = KeyframeMold::fromJSON(parseJson(R"({"index": 1, "duration": 3, "ref": "", "scale": [2, 3],
        "skew": [0.5, 0.25], "pivot": [4, 5], "tweened": false, "ease": 1})"));
    EXPECT_FALSE(full->isEmpty()); // an empty text is still a symbol name
    EXPECT_EQ(full->m_ScaleX, 2);
    EXPECT_EQ(full->m_ScaleY, 3);
    EXPECT_EQ(full->rotation(), 0.5);
    EXPECT_EQ(full->m_PivotY, 5);
    EXPECT_FALSE(full->m_Tweened);
    EXPECT_TRUE(full->m_Visible);
    EXPECT_EQ(full->m_Ease, 1);
    EXPECT_FALSE(full->m_Label.has_value());
    // The angle is added to both skews: 0.5 + 0.25 = 0.75 and 0.25 + 0.25 = 0.5.
    full->rotate(0.25);
    EXPECT_EQ(full->m_SkewX, 0.75);
    EXPECT_EQ(full->m_SkewY, 0.5);

    // An explicit null differs from a missing loc: the keyframe above has none and parses, while
    // null raises a TypeError. The duration has no default, so leaving it out is an error.
    EXPECT_THROW(KeyframeMold::fromJSON(parseJson(R"({"index": 0, "duration": 1, "loc": null})")),
                 rt::TypeError);
    EXPECT_THROW(KeyframeMold::fromJSON(parseJson(R"({"index": 0})")), rt::Error);
}

TEST(KeyframeMold, RoundsHalvesUp) {
    struct Case {
        double value;
        int32_t places;
        double rounded;
    };
    // Ties go towards positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
    // Without a second argument, four places are kept.
    const std::vector<Case> cases = {
        {1.23456, 4, 1.2346}, {-2.5, 0, -2},     {2.5, 0, 3},
        {0.00005, 4, 0.0001}, {-1.00004, 4, -1}, {12.345, 2, 12.35},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyframeMold::round(c.value, c.places), c.rounded) << c.value << " to " << c.places;
    EXPECT_EQ(KeyframeMold::round(3.14159), 3.1416);
}

// ---- writers and the scaled copy ------------------------------------------------------------

TEST(MovieMold, WritesJsonAndXml) {
    auto movie = movieOf(R"({"id": "m", "layers": [{"name": "a", "flipbook": 0, "keyframes": [
        {"index": 0, "duration": 2, "ref": "s", "loc": [1.23456, 0], "scale": [1, 1], "skew": [0, 0.5],
         "pivot": [0, 0], "alpha": 0.33333, "visible": false, "tweened": false, "ease": 0.5, "label": "go"},
        {"index": 2, "duration": 1, "ref": "s"},
        {"index": 3, "duration": 1, "loc": [5, 5], "alpha": 0.5, "label": "gap"}]}]})");
    // Values equal to their defaults are left out, so scale 1,1 and pivot 0,0 do not reach the
    // text. The third keyframe has no ref and loses its loc and alpha as well. The flipbook value
    // 0 comes out as true because the key was present.
    EXPECT_EQ(movieJsonText(movie->toJSON()),
              R"({"id":"m","layers":[{"name":"a","keyframes":[)"
              R"({"index":0,"duration":2,"ref":"s","loc":[1.2346,0],"skew":[0,0.5],"alpha":0.3333,)"
              R"("visible":false,"tweened":false,"ease":0.5,"label":"go"},)"
              R"({"index":2,"duration":1,"ref":"s"},)"
              R"({"index":3,"duration":1,"label":"gap"}],"flipbook":true}]})");
    // The XML carries no index attribute; the durations before a keyframe give its place, 2 + 1 =
    // 3 for the last one here.
    EXPECT_EQ(movie->toXML()->toXMLString(),
              R"(<movie name="m"><layer name="a" flipbook="true">)"
              R"(<kf duration="2" ref="s" loc="1.2346,0" skew="0,0.5" alpha="0.3333" visible="false")"
              R"( tweened="false" ease="0.5" label="go"/>)"
              R"(<kf duration="1" ref="s"/><kf duration="1" label="gap"/></layer></movie>)");
}

TEST(MovieMold, ScalesPositionsOfAnIndependentCopy) {
    auto movie = movieOf(R"({"id": "m", "layers": [{"name": "a", "keyframes": [
        {"index": 0, "duration": 2, "ref": "s", "loc": [10, -4], "pivot": [2, 3], "scale": [2, 2],
         "alpha": 0.123456, "label": "go"},
        {"index": 2, "duration": 1, "loc": [7, 7]}]}]})");
    // Labels are filled on the source first, so the check on the copy shows that the table is not
    // carried over.
    movie->fillLabels();
    auto scaled = movie->scale(0.5);
    ASSERT_NE(scaled, movie);
    // Position and pivot are multiplied by 0.5, while the scale factors stay at 2.
    const KeyframeMold& copy = *scaled->m_Layers[0]->m_Keyframes[0];
    EXPECT_EQ(copy.m_X, 5);
    EXPECT_EQ(copy.m_Y, -2);
    EXPECT_EQ(copy.m_PivotX, 1);
    EXPECT_EQ(copy.m_PivotY, 1.5);
    EXPECT_EQ(copy.m_ScaleX, 2);
    EXPECT_EQ(copy.m_Alpha, 0.1235); // through the JSON writer
    EXPECT_EQ(copy.m_Label, "go");
    EXPECT_FALSE(scaled->m_Labels.has_value());
    // Of a keyframe without a symbol only index, duration and label travel.
    EXPECT_EQ(scaled->m_Layers[0]->m_Keyframes[1]->m_X, 0);

    const KeyframeMold& original = *movie->m_Layers[0]->m_Keyframes[0];
    EXPECT_EQ(original.m_X, 10);
    EXPECT_EQ(original.m_PivotY, 3);
    EXPECT_NE(scaled->m_Layers[0], movie->m_Layers[0]);
}
