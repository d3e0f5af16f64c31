/*
 * Keeps a doubly linked list of movies and forwards each time step to them. The root's ADDED and
 * REMOVED events drive it: the changed subtree is searched for movies, which may gain or lose a
 * node. The list owns its nodes through m_Head and next, while prev is a plain pointer and the
 * movie is held weakly, so being listed does not keep a movie alive.
 */
#include "reel/display/MoviePlayer.h"

#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/events/Event.h"
#include "reel/display/Movie.h"
#include "reel/display/MoviePlayerNode.h"
#include "rt/lang/Error.h"

#include <utility>

namespace reel::display {

using gpu2d::display::DisplayObject;
using gpu2d::display::DisplayObjectContainer;

MoviePlayer::MoviePlayer(std::shared_ptr<DisplayObjectContainer> displayRoot)
    : m_DisplayRoot(std::move(displayRoot)) {
    if (!m_DisplayRoot)
        throw rt::TypeError("Error #1009: Cannot access a property or method of a null object reference.",
                            1009);
    m_OnAdded =
        m_DisplayRoot->addEventListener(gpu2d::events::Event::ADDED, rt::bind(this, &MoviePlayer::onAdded));
    m_OnRemoved = m_DisplayRoot->addEventListener(gpu2d::events::Event::REMOVED,
                                                  rt::bind(this, &MoviePlayer::onRemoved));
}

MoviePlayer::~MoviePlayer() {
    dispose();
}

// A node whose movie has been destroyed fails to lock and is passed over; it stays in the list.
void MoviePlayer::advanceTime(double dt) {
    // The walk holds the node it is at: a movie removed by its own labels
    // leaves a node that still knows its successor.
    for (std::shared_ptr<MoviePlayerNode> node = m_Head; node; node = node->next)
        if (auto movie = node->movie.lock())
            movie->advanceTime(dt);
}

void MoviePlayer::dispose() {
    // A null root marks a disposed player, so a second call, such as the destructor's, does
    // nothing.
    if (!m_DisplayRoot)
        return;
    m_DisplayRoot->removeEventListener(gpu2d::events::Event::ADDED, m_OnAdded);
    m_DisplayRoot->removeEventListener(gpu2d::events::Event::REMOVED, m_OnRemoved);
    m_DisplayRoot.reset();
    // Moving next out unhooks the nodes one at a time, so a long list is not freed through nested
    // destructors.
    for (std::shared_ptr<MoviePlayerNode> node = m_Head; node;) {
        std::shared_ptr<MoviePlayerNode> next = std::move(node->next);
        node->player = nullptr;
        node->prev = nullptr;
        if (auto movie = node->movie.lock())
            movie->setPlayerData(nullptr);
        node = std::move(next);
    }
    m_Head.reset();
}

void MoviePlayer::onAdded(gpu2d::events::Event& event) {
    if (auto* display = dynamic_cast<DisplayObject*>(event.target()))
        addMovies(*display);
}

void MoviePlayer::onRemoved(gpu2d::events::Event& event) {
    if (auto* display = dynamic_cast<DisplayObject*>(event.target()))
        removeMovies(*display);
}

void MoviePlayer::addMovies(DisplayObject& display) {
    auto* movie = dynamic_cast<Movie*>(&display);
    if (!movie) {
        // Children go in last to first because each movie is put at the head: movies A, B, C are
        // added as C, B, A, leaving A at the head and first to advance.
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(&display))
            for (int32_t index = container->numChildren() - 1; index >= 0; --index)
                addMovies(*container->getChildAt(index));
        return;
    }
    // A movie shown by another movie's layer is advanced by that layer.
    if (dynamic_cast<Movie*>(movie->parent()) || movie->playerData())
        return;
    auto node = std::make_shared<MoviePlayerNode>();
    node->movie = std::static_pointer_cast<Movie>(movie->shared_from_this());
    node->player = this;
    node->next = m_Head;
    if (m_Head)
        m_Head->prev = node.get();
    m_Head = node;
    movie->setPlayerData(std::move(node));
}

void MoviePlayer::removeMovies(DisplayObject& display) {
    auto* movie = dynamic_cast<Movie*>(&display);
    if (!movie) {
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(&display))
            for (int32_t index = container->numChildren() - 1; index >= 0; --index)
                removeMovies(*container->getChildAt(index));
        return;
    }
    unlink(*movie);
}

// With A, B, C listed, unlinking B makes A's next C and C's prev A, while B still points to C. A
// movie with no node, or with another player's, is left alone.
void MoviePlayer::unlink(Movie& movie) {
    // This local reference keeps the node alive after the movie and the list drop theirs.
    std::shared_ptr<MoviePlayerNode> node = movie.playerData();
    if (!node || node->player != this)
        return;
    movie.setPlayerData(nullptr);
    node->player = nullptr;
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        if (m_Head != node)
            throw rt::Error("Movie list is broken, somehow");
        m_Head = node->next;
    }
    if (node->next)
        node->next->prev = node->prev;
}

} // namespace reel::display
