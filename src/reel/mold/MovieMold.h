#pragma once

#include "reel/Forward.h"
#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}
namespace rt {
class XML;
}

namespace reel::mold {

// A movie symbol: its timeline layers, bottom first (AMF 3 members "id",
// "layers", "labels").
class MovieMold : public rt::Object {
    RT_DECLARE_CLASS(MovieMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.MovieMold";
    // The labels fillLabels puts on the first and the last frame.
    static constexpr std::string_view kFirstFrame = "reel.movie.FIRST_FRAME";
    static constexpr std::string_view kLastFrame = "reel.movie.LAST_FRAME";
    // A label table longer than this is refused: a frame count beyond it
    // comes from a damaged description, not from an animation.
    static constexpr int32_t kMaxFrames = 1 << 20;

    // The labels of one frame; none for a frame without labels.
    using FrameLabels = std::optional<std::vector<std::string>>;

    static std::shared_ptr<MovieMold> fromJSON(const rt::Value& object);

    // The largest frames() of the layers; 0 without layers.
    int32_t frames() const;
    // The first layer's flipbook; false without layers.
    bool flipbook() const;
    // Builds m_Labels: one entry per frame, FIRST_FRAME on frame 0, LAST_FRAME
    // on the last frame (both on frame 0 of a one-frame movie), then every
    // keyframe label at its keyframe's index in layer and keyframe order.
    // Throws rt::RangeError (1125) for a labelled keyframe whose index is
    // outside the movie, or a movie longer than kMaxFrames.
    void fillLabels();
    // A new, independent movie: this one written to JSON text and read back
    // (so rounded to 4 decimals and without labels), with every keyframe's
    // x, y, pivotX and pivotY multiplied by scale. This movie is unchanged.
    std::shared_ptr<MovieMold> scale(double scale) const;

    rt::ObjectPtr toJSON() const;
    // A "movie" element (attribute "name", the id) with one "layer" child per layer.
    std::shared_ptr<rt::XML> toXML() const;
    void appendXML(pugi::xml_node parent) const;

    std::string m_Id;
    // Never null entries.
    std::vector<std::shared_ptr<LayerMold>> m_Layers;
    // One entry per frame once fillLabels has run; none before.
    std::optional<std::vector<FrameLabels>> m_Labels;
};

} // namespace reel::mold
