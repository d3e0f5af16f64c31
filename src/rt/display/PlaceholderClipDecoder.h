#pragma once

#include "rt/display/ClipDecoder.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>

namespace rt {

// Stands in for the game's clip art until it has a format of its own: every
// non-empty file becomes a one-frame MovieClip showing a 64 x 64 outlined
// box, so screens still show where their art goes. Each distinct file is
// reported once, as a warning. Empty bytes are no clip.
class PlaceholderClipDecoder final : public ClipDecoder {
public:
    static constexpr double kBoxSize = 64;
    static constexpr uint32_t kBoxColor = 0xFF00FF;

    std::shared_ptr<DisplayObject> decode(const ByteArray& bytes) override;

    // Distinct files seen so far.
    std::size_t warnedCount() const { return m_Warned.size(); }

private:
    // A file is told apart by its length and a hash of its bytes.
    std::set<std::pair<std::size_t, std::size_t>> m_Warned;
};

} // namespace rt
