#pragma once

#include <memory>

namespace reel::display {

class Movie;
class MoviePlayer;

// A movie's link in its MoviePlayer's list; the movie holds it as its player
// data. An unlinked node keeps its next link, so a walk of the list survives
// the removal of the movie it is at.
struct MoviePlayerNode {
    std::weak_ptr<Movie> movie;
    MoviePlayer* player = nullptr;
    MoviePlayerNode* prev = nullptr;
    std::shared_ptr<MoviePlayerNode> next;
};

} // namespace reel::display
