#pragma once

#include "reel/Forward.h"
#include "rt/lang/ClassRegistry.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reel::mold {

// The description of an animation library (AMF 3 members "frameRate", "md5",
// "textureFormat", "movies", "textureGroups"). Read from "library.json"
// through fromJSON or from "library.amf" through AMF::readLibrary.
class LibraryMold : public rt::Object {
    RT_DECLARE_CLASS(LibraryMold)

public:
    static constexpr std::string_view kAlias = "reel.mold.LibraryMold";

    // Reads the decoded JSON description. A missing required key throws
    // rt::Error with require's message; a null description or null element
    // throws rt::TypeError (1009).
    static std::shared_ptr<LibraryMold> fromJSON(const rt::Value& object);
    // 1 when a is greater, 0 when equal, -1 when less.
    static int32_t compareInts(int32_t a, int32_t b);

    // The group to load for a scale factor: the one with the largest factor
    // not above it, else the one with the smallest factor; null without
    // groups. Sorts m_TextureGroups by factor in place (and leaves it sorted);
    // of equal factors, the one the sort leaves later is taken.
    std::shared_ptr<TextureGroupMold> bestTextureGroupForScaleFactor(int32_t scaleFactor);

    // A movie that shows itself, directly or through other movies, as the
    // chain of symbols from the movie back to it ("A", "B", "A"); empty when
    // no movie does. Walks without recursion: a chain may be thousands deep.
    std::vector<std::string> findMovieCycle() const;
    // The chain joined for a message: "A -> B -> A".
    static std::string describeCycle(const std::vector<std::string>& cycle);
    // The first movie id given to more than one movie; empty when each is
    // unique. Making a movie by id finds one of them, so the cycle walk would
    // look at another graph than the one made.
    std::string findRepeatedMovieId() const;
    // The most movies a chain of movies showing movies holds (1 for a movie
    // that shows none, 0 without movies). Only for movies without a cycle;
    // walks without recursion. Making a movie makes the movies it shows, one
    // call deeper each, so a library deeper than a bound is refused.
    size_t movieDepth() const;
    // Well above any library the game ships (a few levels), well below what
    // the stack takes when the movies are made.
    static constexpr size_t kDefaultMaxMovieDepth = 256;

    // The JSON form: "frameRate", "md5", "movies", "textureGroups" (the
    // texture format is not written). A tool writes the text with
    // formats::json::JSON::encode.
    rt::ObjectPtr toJSON() const;

    // Frames per second of every movie.
    double m_FrameRate = std::numeric_limits<double>::quiet_NaN();
    // The export's digest; never checked.
    std::string m_Md5;
    // "png" or "atf": the kind of the atlas images.
    std::string m_TextureFormat = "png";
    // Never null entries.
    std::vector<std::shared_ptr<MovieMold>> m_Movies;
    std::vector<std::shared_ptr<TextureGroupMold>> m_TextureGroups;
};

} // namespace reel::mold
