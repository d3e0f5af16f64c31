/*
 * Reads a movie's layers from decoded JSON or AMF 3, answers questions about its timeline and
 * writes it back as JSON or XML, leaving the content of a layer to LayerMold. The label table is
 * derived data: fillLabels builds it from the keyframes, the AMF 3 form carries it, and the JSON
 * and XML forms leave it out. Nothing here refreshes the table when layers or keyframes change, so
 * fillLabels has to run again after such a change.
 */
#include "reel/mold/MovieMold.h"

#include "formats/json/JSON.h"
#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"
#include "reel/mold/MoldValues.h"
#include "reel/mold/Require.h"
#include "rt/lang/Array.h"
#include "rt/lang/XML.h"

#include <pugixml.hpp>

#include <algorithm>

namespace reel::mold {

namespace {

// The element type names AMF 3 gives a Vector.<Vector.<String>> and its rows.
constexpr std::string_view kLabelRowsType = "__AS3__.vec::Vector.<String>";
constexpr std::string_view kLabelsType = "String";

// Keeps three cases apart: no table becomes null, a frame without labels becomes a null row, and a
// frame with an empty list becomes an empty row. labelsFromValue reads them back the same way.
rt::Value labelsToValue(const std::optional<std::vector<MovieMold::FrameLabels>>& labels) {
    if (!labels)
        return rt::Value::null();
    auto rows = rt::VectorObject::create(std::string(kLabelRowsType));
    for (const MovieMold::FrameLabels& frameLabels : *labels) {
        if (!frameLabels) {
            rows->push(rt::Value::null());
            continue;
        }
        auto row = rt::VectorObject::create(std::string(kLabelsType));
        for (const std::string& label : *frameLabels)
            row->push(rt::Value(label));
        rows->push(rt::Value(std::move(row)));
    }
    return rt::Value(std::move(rows));
}

std::optional<std::vector<MovieMold::FrameLabels>> labelsFromValue(const rt::Value& value) {
    if (value.isNullish())
        return std::nullopt;
    const std::vector<rt::Value>* rows = detail::listItems(value);
    if (!rows)
        detail::throwNotAList("MovieMold", "labels", value);
    std::vector<MovieMold::FrameLabels> labels;
    labels.reserve(rows->size());
    for (const rt::Value& row : *rows) {
        if (row.isNullish()) {
            // Adds an entry that holds no list, so later rows keep their position and a row's
            // index stays its frame number.
            labels.emplace_back();
            continue;
        }
        const std::vector<rt::Value>* items = detail::listItems(row);
        if (!items)
            detail::throwNotAList("MovieMold", "labels", row);
        // std::in_place makes the new entry hold an empty vector instead of nothing; without it
        // value() would throw. The reference stays good because the table does not grow until the
        // next row.
        std::vector<std::string>& frameLabels = labels.emplace_back(std::in_place).value();
        for (const rt::Value& label : *items)
            frameLabels.push_back(detail::textOf(label));
    }
    return labels;
}

[[noreturn]] void throwLabelOutOfRange(const MovieMold& movie, int64_t index, int32_t frames) {
    throw rt::RangeError("MovieMold.fillLabels: movie '" + movie.m_Id + "' has a label at frame " +
                             std::to_string(index) + " but " + std::to_string(frames) + " frames",
                         1125);
}

} // namespace

RT_DEFINE_CLASS(MovieMold, "reel.mold", rt::Object, [](rt::ClassBuilder<MovieMold>& c) {
    c.field("id", &MovieMold::m_Id)
        .accessor(
            "layers", [](const MovieMold& movie) { return detail::moldsToValue(movie.m_Layers); },
            [](MovieMold& movie, const rt::Value& value) {
                // The new list is complete before it is assigned, so an item that throws leaves
                // the old layers in place.
                movie.m_Layers = detail::moldsFromValue<LayerMold>(value, "MovieMold", "layers");
            })
        .accessor(
            "labels", [](const MovieMold& movie) { return labelsToValue(movie.m_Labels); },
            [](MovieMold& movie, const rt::Value& value) { movie.m_Labels = labelsFromValue(value); });
})

// ---- reading ------------------------------------------------------------------------------

std::shared_ptr<MovieMold> MovieMold::fromJSON(const rt::Value& object) {
    auto mold = std::make_shared<MovieMold>();
    mold->m_Id = detail::textOf(require(object, "id"));
    // The key must be present, but a null value passes require and gives a movie without layers.
    for (const rt::Value& layer : detail::elementsOf(require(object, "layers")))
        mold->m_Layers.push_back(LayerMold::fromJSON(layer));
    return mold;
}

// ---- queries --------------------------------------------------------------------------------

int32_t MovieMold::frames() const {
    int32_t frames = 0;
    for (const auto& layer : m_Layers)
        frames = std::max(frames, layer->frames());
    return frames;
}

bool MovieMold::flipbook() const {
    // The empty test has to come first, since front() on an empty vector is undefined. Later
    // layers have no say in the result.
    return !m_Layers.empty() && m_Layers.front()->m_Flipbook;
}

void MovieMold::fillLabels() {
    const int32_t frameCount = frames();
    // Tested before the table is allocated, so an absurd frame count costs no memory. A count of
    // exactly kMaxFrames, 1048576, still passes.
    if (frameCount > kMaxFrames)
        throw rt::RangeError("MovieMold.fillLabels: movie '" + m_Id + "' has " + std::to_string(frameCount) +
                                 " frames, more than " + std::to_string(kMaxFrames),
                             1125);
    std::vector<FrameLabels> labels(static_cast<size_t>(frameCount));
    // With no frames the table stays empty: front() and back() need an element, and no keyframe is
    // looked at.
    if (frameCount > 0) {
        labels.front().emplace().emplace_back(kFirstFrame);
        // A one-frame movie has both labels on frame 0, FIRST_FRAME first.
        FrameLabels& last = labels.back();
        // In a one-frame movie this is the entry filled just above, and a second emplace would
        // replace its vector and lose FIRST_FRAME.
        if (!last)
            last.emplace();
        last->emplace_back(kLastFrame);
        for (const auto& layer : m_Layers) {
            for (const auto& keyframe : layer->m_Keyframes) {
                if (!keyframe->m_Label)
                    continue;
                // Keyframes without a label were skipped before this test, so their index is not
                // checked. With 10 frames, a labelled index of 9 passes while 10 or -1 throws.
                if (keyframe->m_Index < 0 || keyframe->m_Index >= frameCount)
                    throwLabelOutOfRange(*this, keyframe->m_Index, frameCount);
                FrameLabels& frameLabels = labels[static_cast<size_t>(keyframe->m_Index)];
                if (!frameLabels)
                    frameLabels.emplace();
                frameLabels->push_back(*keyframe->m_Label);
            }
        }
    }
    // Moved in only at the end, so a label that throws leaves the previous table untouched.
    m_Labels = std::move(labels);
}

std::shared_ptr<MovieMold> MovieMold::scale(double scale) const {
    // The rounding in the text comes before the multiplication, so a large scale enlarges its
    // error: an x of 0.12344 kept as 0.1234 becomes 12.34 at scale 100, not 12.344.
    const std::string text = formats::json::JSON::encode(rt::Value(toJSON()));
    auto copy = fromJSON(formats::json::JSON::decode(text));
    for (const auto& layer : copy->m_Layers) {
        for (const auto& keyframe : layer->m_Keyframes) {
            keyframe->m_X *= scale;
            keyframe->m_Y *= scale;
            keyframe->m_PivotX *= scale;
            keyframe->m_PivotY *= scale;
        }
    }
    return copy;
}

// ---- writing --------------------------------------------------------------------------------

rt::ObjectPtr MovieMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("id", m_Id);
    auto layers = rt::Array::create();
    for (const auto& layer : m_Layers)
        layers->push(layer->toJSON());
    json->set("layers", layers);
    return json;
}

std::shared_ptr<rt::XML> MovieMold::toXML() const {
    auto xml = std::make_shared<rt::XML>();
    // With the document as parent, the movie becomes a top-level element; a caller that has an
    // element of its own passes that to appendXML instead.
    appendXML(xml->document());
    return xml;
}

void MovieMold::appendXML(pugi::xml_node parent) const {
    pugi::xml_node element = parent.append_child("movie");
    element.append_attribute("name").set_value(m_Id.c_str());
    for (const auto& layer : m_Layers)
        layer->appendXML(element);
}

} // namespace reel::mold
