#pragma once

#include "gpu2d/Forward.h"
#include "gpu2d/animation/IAnimatable.h"
#include "gpu2d/events/EventListener.h"

#include <memory>

namespace reel::display {

class Movie;
struct MoviePlayerNode;

// Advances every top-level movie placed anywhere below a display root, so a
// whole tree animates through one juggler entry. It learns of movies from
// the root's bubbling "added" and "removed" events (objects already below
// the root when the player is made are not listed); movies shown by another
// movie's layer are left to that layer, and a movie listed by another player
// is not taken.
class MoviePlayer final : public gpu2d::animation::IAnimatable {
public:
    // Throws rt::TypeError for a null root.
    explicit MoviePlayer(std::shared_ptr<gpu2d::display::DisplayObjectContainer> displayRoot);
    ~MoviePlayer() override;

    // Advances the listed movies, newest first.
    void advanceTime(double dt) override;
    // Stops watching the root and lets every listed movie go.
    void dispose();

    // Unlinks the movie's node; throws rt::Error "Movie list is broken, somehow"
    // for a node that is not reachable from the head.
    void unlink(Movie& movie);

protected:
    void onAdded(gpu2d::events::Event& event);
    void onRemoved(gpu2d::events::Event& event);
    void addMovies(gpu2d::display::DisplayObject& display);
    void removeMovies(gpu2d::display::DisplayObject& display);

private:
    std::shared_ptr<gpu2d::display::DisplayObjectContainer> m_DisplayRoot;
    std::shared_ptr<MoviePlayerNode> m_Head;
    gpu2d::events::EventListener m_OnAdded;
    gpu2d::events::EventListener m_OnRemoved;
};

} // namespace reel::display
