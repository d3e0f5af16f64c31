/*
 * Checks which movies a MoviePlayer advances as display objects come and go below its root. Adding
 * a subtree lists the movies in it and removing it unlists them, and playerData() is null while no
 * player holds the movie. The tests build small trees of sprites and read the movies' frames to
 * tell which were advanced.
 */
#include "reel/display/MoviePlayer.h"

#include "DisplayTestSupport.h"
#include "gpu2d/display/Sprite.h"
#include "reel/display/Movie.h"
#include "reel/display/MoviePlayerNode.h"
#include "reel/mold/MovieMold.h"

#include <gtest/gtest.h>

#include <memory>

using reel::display::Movie;
using reel::display::MoviePlayer;
using reel::test::movieMoldOf;
using reel::test::quadLibrary;

namespace {

class MoviePlayerTest : public ::testing::Test {
protected:
    std::shared_ptr<Movie> newMovie() { return library->createMovie("m"); }

    std::shared_ptr<reel::display::LibraryImpl> library = quadLibrary(
        {"q"},
        {movieMoldOf(
            R"({"id":"m","layers":[{"name":"l","keyframes":[{"index":0,"duration":10,"ref":"q"}]}]})")});
    // The player takes root in its initializer, so root has to be declared first: members are
    // built in the order of their declaration.
    std::shared_ptr<gpu2d::display::Sprite> root = std::make_shared<gpu2d::display::Sprite>();
    MoviePlayer player{root};
};

} // namespace

TEST_F(MoviePlayerTest, AdvancesAMovieOnlyWhileItIsBelowTheRoot) {
    auto holder = std::make_shared<gpu2d::display::Sprite>();
    root->addChild(holder);
    auto movie = newMovie();
    holder->addChild(movie);
    // The library's movie runs at 10 frames a second here, so 0.1 moves it from frame 0 to 1.
    player.advanceTime(0.1);
    EXPECT_EQ(movie->frame(), 1);
    holder->removeChild(movie);
    player.advanceTime(0.1);
    EXPECT_EQ(movie->frame(), 1);
    EXPECT_EQ(movie->playerData(), nullptr);
}

TEST_F(MoviePlayerTest, ContainerOfTwoMoviesListsAndUnlistsBoth) {
    auto container = std::make_shared<gpu2d::display::Sprite>();
    auto first = newMovie();
    auto second = newMovie();
    container->addChild(first);
    container->addChild(second);
    // The movies are already inside when the container arrives, so the player has to find them
    // below the added object.
    root->addChild(container);
    player.advanceTime(0.2);
    EXPECT_EQ(first->frame(), 2);
    EXPECT_EQ(second->frame(), 2);
    root->removeChild(container);
    player.advanceTime(0.2);
    EXPECT_EQ(first->frame(), 2);
    EXPECT_EQ(second->frame(), 2);
}

TEST_F(MoviePlayerTest, MovieInsideAMovieIsLeftToItsLayer) {
    auto inner = movieMoldOf(
        R"({"id":"inner","layers":[{"name":"l","keyframes":[{"index":0,"duration":10,"ref":"q"}]}]})");
    auto outer = movieMoldOf(
        R"({"id":"outer","layers":[{"name":"l","keyframes":[{"index":0,"duration":10,"ref":"inner"}]}]})");
    auto nestedLibrary = quadLibrary({"q"}, {inner, outer});
    auto movie = nestedLibrary->createMovie("outer");
    root->addChild(movie);
    auto nested = std::dynamic_pointer_cast<Movie>(movie->getChildAt(0));
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(movie->playerData(), nullptr);
    // The nested movie gets its time from its layer; a second advance from the player would take
    // it past frame 1.
    EXPECT_EQ(nested->playerData(), nullptr);
    player.advanceTime(0.1);
    EXPECT_EQ(nested->frame(), 1);
}

TEST_F(MoviePlayerTest, MovieOfAnotherPlayerIsNotTaken) {
    // The inner root's player hears the addition first and lists the movie.
    auto innerRoot = std::make_shared<gpu2d::display::Sprite>();
    root->addChild(innerRoot);
    MoviePlayer inner(innerRoot);
    auto movie = newMovie();
    innerRoot->addChild(movie);
    EXPECT_EQ(movie->playerData()->player, &inner);
    player.advanceTime(0.1);
    EXPECT_EQ(movie->frame(), 0);
    inner.advanceTime(0.1);
    EXPECT_EQ(movie->frame(), 1);
}

TEST_F(MoviePlayerTest, EarlierMoviesAndLaterAdditionsAfterDisposeAreNotListed) {
    auto earlierRoot = std::make_shared<gpu2d::display::Sprite>();
    auto earlier = newMovie();
    earlierRoot->addChild(earlier);
    // This player starts after the movie was added, and it learns of movies through additions, so
    // the movie stays at frame 0.
    MoviePlayer late(earlierRoot);
    late.advanceTime(0.1);
    EXPECT_EQ(earlier->frame(), 0);

    auto listed = newMovie();
    root->addChild(listed);
    player.dispose();
    EXPECT_EQ(listed->playerData(), nullptr);
    auto after = newMovie();
    root->addChild(after);
    EXPECT_EQ(after->playerData(), nullptr);
}

TEST_F(MoviePlayerTest, MovieRemovedByItsOwnLabelDoesNotBreakTheWalk) {
    auto first = newMovie();
    auto second = newMovie();
    root->addChild(first);
    root->addChild(second);
    second->labelPassed()->connect([&](const rt::Value&) { root->removeChild(second); });
    // 0.95 seconds reach frame 9, whose built-in last-frame label fires the listener. It removes
    // the second movie while the player is still advancing its movies, and both must nevertheless
    // end on frame 9.
    player.advanceTime(0.95);
    EXPECT_EQ(first->frame(), 9);
    EXPECT_EQ(second->frame(), 9);
    EXPECT_EQ(second->playerData(), nullptr);
}
