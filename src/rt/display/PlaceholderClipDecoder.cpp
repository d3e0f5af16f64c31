/*
 * Turns any non-empty bytes into a new MovieClip with the same outlined box. The content is never
 * parsed, only hashed, to keep the warning to one per distinct file.
 */
#include "rt/display/PlaceholderClipDecoder.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/MovieClip.h"

#include <functional>
#include <string>
#include <string_view>

namespace rt {

std::shared_ptr<DisplayObject> PlaceholderClipDecoder::decode(const ByteArray& bytes) {
    if (bytes.length() == 0)
        return nullptr;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.length());
    const auto key = std::make_pair(std::size_t{bytes.length()}, std::hash<std::string_view>{}(text));
    // insert tells whether the key was new, so decoding equal bytes again still draws a box but
    // logs nothing.
    if (m_Warned.insert(key).second)
        Log::warning("PlaceholderClipDecoder",
                     "clip art of " + std::to_string(bytes.length()) + " bytes shown as a placeholder box");
    auto clip = MovieClip::create();
    Graphics& graphics = clip->graphics();
    graphics.lineStyle(1, kBoxColor);
    graphics.drawRect(0, 0, kBoxSize, kBoxSize);
    return clip;
}

} // namespace rt
