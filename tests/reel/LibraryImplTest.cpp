/*
 * Checks LibraryImpl on a small library without textures: listing symbols, the errors for wrong
 * kinds, unknown ids and disposed libraries, and the independence of created movies.
 */
#include "reel/display/LibraryImpl.h"

#include "DisplayTestSupport.h"
#include "reel/display/Movie.h"
#include "reel/mold/MovieMold.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using reel::test::movieMoldOf;
using reel::test::quadLibrary;

namespace {

// Returns the text of the exception that f throws. "no error" matches none of the expected
// messages, so a missing throw fails the comparison.
std::string libraryErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// Holds two quads and one movie of ten frames, numbered 0 to 9, that shows "img".
std::shared_ptr<reel::display::LibraryImpl> walkLibrary() {
    return quadLibrary({"img", "b"}, {movieMoldOf(R"({"id":"walk","layers":[{"name":"l","keyframes":[)"
                                                  R"({"index":0,"duration":10,"ref":"img"}]}]})")});
}

} // namespace

TEST(LibraryImpl, ListsSymbolsByKindSortedByName) {
    auto library = walkLibrary();
    EXPECT_EQ(library->movieSymbols(), (std::vector<std::string>{"walk"}));
}

TEST(LibraryImpl, BrokenContractsRaiseTheirMessages) {
    auto library = walkLibrary();
    // "walk" exists but is a movie, so the error names the wrong kind and not a missing id.
    EXPECT_EQ(libraryErrorText([&] { library->createImage("walk"); }), "walk is not an Image");
    EXPECT_EQ(libraryErrorText([&] { library->getImageTexture("walk"); }), "walk is not an Image");
    EXPECT_EQ(libraryErrorText([&] { library->createDisplayObject("nope"); }), "No such id 'nope'");
    EXPECT_THROW(library->createMovie("img"), rt::TypeError);
    library->dispose();
    EXPECT_EQ(libraryErrorText([&] { library->movieSymbols(); }), "This Library has been disposed");
    // Disposing twice is an error as well, not a silent repeat.
    EXPECT_EQ(libraryErrorText([&] { library->dispose(); }), "This Library has been disposed");
}

TEST(LibraryImpl, EveryCreateMovieIsIndependent) {
    auto library = walkLibrary();
    auto first = library->createMovie("walk");
    auto second = library->createMovie("walk");
    first->goTo(4);
    first->setColor(0x00FF00);
    // Moving and tinting the first movie leaves the second at frame 0 and white.
    EXPECT_EQ(second->frame(), 0);
    EXPECT_EQ(second->color(), 0xFFFFFFu);
}
