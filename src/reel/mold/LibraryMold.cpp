/*
 * Reads and writes a whole library, checks how its movies show one another and picks the texture
 * group for a scale. Movies refer to each other by id through the keyframes of their layers, and
 * both graph walks resolve those ids with a map built for the call. The walks go depth first with
 * a stack of their own, so deep nesting does not use up the call stack. movieDepth also ends on a
 * cyclic graph, but its result is a true nesting depth only when findMovieCycle returns an empty
 * list.
 */
#include "reel/mold/LibraryMold.h"

#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"
#include "reel/mold/MoldValues.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/Require.h"
#include "reel/mold/TextureGroupMold.h"
#include "rt/lang/Array.h"

#include <algorithm>
#include <map>
#include <set>

namespace reel::mold {

RT_DEFINE_CLASS(LibraryMold, "reel.mold", rt::Object, [](rt::ClassBuilder<LibraryMold>& c) {
    c.field("frameRate", &LibraryMold::m_FrameRate)
        .field("md5", &LibraryMold::m_Md5)
        .field("textureFormat", &LibraryMold::m_TextureFormat)
        .accessor(
            "movies", [](const LibraryMold& library) { return detail::moldsToValue(library.m_Movies); },
            [](LibraryMold& library, const rt::Value& value) {
                library.m_Movies = detail::moldsFromValue<MovieMold>(value, "LibraryMold", "movies");
            })
        .accessor(
            "textureGroups",
            [](const LibraryMold& library) { return detail::moldsToValue(library.m_TextureGroups); },
            [](LibraryMold& library, const rt::Value& value) {
                library.m_TextureGroups =
                    detail::moldsFromValue<TextureGroupMold>(value, "LibraryMold", "textureGroups");
            });
})

// ---- the movies' graph ----------------------------------------------------------------------

std::vector<std::string> LibraryMold::findMovieCycle() const {
    // The keys are views of the movies' own id strings, so they hold only while the movies stay
    // unchanged. emplace keeps the first entry, so a repeated id resolves to the first movie that
    // has it.
    std::map<std::string_view, const MovieMold*> movies;
    for (const auto& movie : m_Movies)
        movies.emplace(movie->m_Id, movie.get());
    // What each movie shows that is a movie, in keyframe order.
    auto shownMovies = [&movies](const MovieMold& movie) {
        // A ref that names no movie in this library is skipped. A movie shown by several keyframes
        // is listed several times, which costs only another look at its mark.
        std::vector<const MovieMold*> shown;
        for (const auto& layer : movie.m_Layers)
            for (const auto& keyframe : layer->m_Keyframes)
                if (keyframe->m_Ref)
                    if (auto found = movies.find(*keyframe->m_Ref); found != movies.end())
                        shown.push_back(found->second);
        return shown;
    };
    // A movie without a mark has not been reached, Open means it is on the current path, and Done
    // means that everything below it was walked without finding a cycle.
    enum class Mark { Open, Done };
    std::map<const MovieMold*, Mark> marks;
    struct Step {
        const MovieMold* movie;
        std::vector<const MovieMold*> shown;
        size_t next = 0;
    };
    for (const auto& root : m_Movies) {
        if (marks.contains(root.get()))
            continue;
        std::vector<Step> path;
        path.push_back({root.get(), shownMovies(*root)});
        marks[root.get()] = Mark::Open;
        while (!path.empty()) {
            // This reference is invalid once path grows or shrinks, so nothing below may use step
            // after a push or pop.
            Step& step = path.back();
            if (step.next == step.shown.size()) {
                marks[step.movie] = Mark::Done;
                path.pop_back();
                continue;
            }
            // The position moves on before the child is pushed, so the walk resumes with the next
            // child when it comes back to this movie.
            const MovieMold* child = step.shown[step.next++];
            const auto mark = marks.find(child);
            // A child marked Done matches neither branch and is passed over, so a movie shared by
            // many others is walked once.
            if (mark == marks.end()) {
                marks[child] = Mark::Open;
                path.push_back({child, shownMovies(*child)});
            } else if (mark->second == Mark::Open) {
                // An Open child is already on the path, so the cycle runs from its step to the
                // top. If A shows B, B shows C and C shows B, the result is B, C, B; A only leads
                // there and is left out.
                std::vector<std::string> cycle;
                auto start = std::find_if(path.begin(), path.end(),
                                          [child](const Step& each) { return each.movie == child; });
                for (; start != path.end(); ++start)
                    cycle.push_back(start->movie->m_Id);
                cycle.push_back(child->m_Id);
                return cycle;
            }
        }
    }
    return {};
}

std::string LibraryMold::findRepeatedMovieId() const {
    std::set<std::string_view> ids;
    // insert reports false for an id already in the set, so the result is the first id met a
    // second time in list order.
    for (const auto& movie : m_Movies)
        if (!ids.insert(movie->m_Id).second)
            return movie->m_Id;
    return {};
}

size_t LibraryMold::movieDepth() const {
    // Ids resolve as in findMovieCycle, with the first movie winning a repeated id.
    std::map<std::string_view, const MovieMold*> movies;
    for (const auto& movie : m_Movies)
        movies.emplace(movie->m_Id, movie.get());
    // A movie's depth is one more than the deepest movie it shows; each
    // movie is finished once, after the movies it shows.
    std::map<const MovieMold*, size_t> depths;
    // deepest gathers the greatest depth among the shown movies finished so far.
    struct Step {
        const MovieMold* movie;
        std::vector<const MovieMold*> shown;
        size_t next = 0;
        size_t deepest = 0;
    };
    auto stepFor = [&movies](const MovieMold* movie) {
        Step step{movie, {}};
        for (const auto& layer : movie->m_Layers)
            for (const auto& keyframe : layer->m_Keyframes)
                if (keyframe->m_Ref)
                    if (auto found = movies.find(*keyframe->m_Ref); found != movies.end())
                        step.shown.push_back(found->second);
        return step;
    };
    // A library without movies gives 0 and a movie that shows no other counts 1. If A shows B and
    // B shows C, the depths are C 1, B 2, A 3, and the result is 3.
    size_t deepest = 0;
    for (const auto& root : m_Movies) {
        if (depths.contains(root.get()))
            continue;
        std::vector<Step> path;
        path.push_back(stepFor(root.get()));
        depths[root.get()] = 0; // open; a cycle would read it as 0
        while (!path.empty()) {
            Step& step = path.back();
            if (step.next == step.shown.size()) {
                const size_t depth = step.deepest + 1;
                depths[step.movie] = depth;
                // The pop comes first, so that back() is then the movie that shows this one and
                // receives its depth. At the root the path is empty and there is nothing to hand
                // up.
                path.pop_back();
                if (!path.empty())
                    path.back().deepest = std::max(path.back().deepest, depth);
                deepest = std::max(deepest, depth);
                continue;
            }
            const MovieMold* child = step.shown[step.next++];
            // A finished child gives its stored depth without another walk. A child still on the
            // path gives 0, which changes nothing and keeps a cycle from looping forever.
            if (const auto known = depths.find(child); known != depths.end()) {
                step.deepest = std::max(step.deepest, known->second);
                continue;
            }
            depths[child] = 0;
            path.push_back(stepFor(child));
        }
    }
    return deepest;
}

std::string LibraryMold::describeCycle(const std::vector<std::string>& cycle) {
    std::string text;
    for (const std::string& symbol : cycle)
        text += (text.empty() ? "" : " -> ") + symbol;
    return text;
}

// ---- reading ------------------------------------------------------------------------------

std::shared_ptr<LibraryMold> LibraryMold::fromJSON(const rt::Value& object) {
    auto mold = std::make_shared<LibraryMold>();
    mold->m_FrameRate = require(object, "frameRate").toNumber();
    mold->m_Md5 = detail::textOf(require(object, "md5"));
    // Exports that leave the format out, or write it empty, mean PNG atlases.
    rt::Value textureFormat = object.get("textureFormat");
    // Undefined, null and the empty string all count as false here.
    mold->m_TextureFormat = textureFormat.toBoolean() ? textureFormat.toString() : "png";
    for (const rt::Value& movie : detail::elementsOf(require(object, "movies")))
        mold->m_Movies.push_back(MovieMold::fromJSON(movie));
    for (const rt::Value& group : detail::elementsOf(require(object, "textureGroups")))
        mold->m_TextureGroups.push_back(TextureGroupMold::fromJSON(group));
    return mold;
}

int32_t LibraryMold::compareInts(int32_t a, int32_t b) {
    // Comparing instead of subtracting avoids overflow when the two values lie far apart.
    return a > b ? 1 : (a == b ? 0 : -1);
}

// ---- queries --------------------------------------------------------------------------------

std::shared_ptr<TextureGroupMold> LibraryMold::bestTextureGroupForScaleFactor(int32_t scaleFactor) {
    if (m_TextureGroups.empty())
        return nullptr;
    // This reorders the member itself, so toJSON and the reflected member show the groups in
    // ascending scale after the call. Groups with equal scale factors may end up in either order.
    std::sort(m_TextureGroups.begin(), m_TextureGroups.end(), [](const auto& first, const auto& second) {
        return compareInts(first->m_ScaleFactor, second->m_ScaleFactor) < 0;
    });
    // Going down from the largest, the first group not above the request is the closest one below
    // or equal. With groups 1, 2 and 4, a request for 3 gives 2.
    for (auto group = m_TextureGroups.rbegin(); group != m_TextureGroups.rend(); ++group)
        if ((*group)->m_ScaleFactor <= scaleFactor)
            return *group;
    // Every group is larger than asked for, so the smallest is the nearest: with groups 2 and 4, a
    // request for 1 gives 2.
    return m_TextureGroups.front();
}

// ---- writing --------------------------------------------------------------------------------

rt::ObjectPtr LibraryMold::toJSON() const {
    auto json = rt::Object::create();
    json->set("frameRate", m_FrameRate);
    json->set("md5", m_Md5);
    auto movies = rt::Array::create();
    for (const auto& movie : m_Movies)
        movies->push(movie->toJSON());
    json->set("movies", movies);
    auto groups = rt::Array::create();
    for (const auto& group : m_TextureGroups)
        groups->push(group->toJSON());
    json->set("textureGroups", groups);
    return json;
}

} // namespace reel::mold
