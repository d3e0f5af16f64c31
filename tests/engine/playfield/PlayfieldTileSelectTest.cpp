/*
 * Drives a playfield's tile selection from its start to completion, refusal or cancel. Each test
 * places tiles and fills the ratings table before starting, because the rating callback reads that
 * table when it is called. Taps and cancels are then made directly on the playfield. Results are
 * read from three places: the vectors filled by the callbacks, the log of interaction calls, and
 * the playfield's own pan, zoom and arrow state.
 */
#include "engine/PlayfieldInteractionFixture.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/tiles/Tile.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

class PlayfieldTileSelectTest : public test::PlayfieldInteractionFixture {
protected:
    // Rates each tile from the table (absent: invalid).
    std::shared_ptr<rt::Function> rater() {
        return fn(1, [this](const std::vector<rt::Value>& a) {
            auto found = m_Ratings.find(PlayfieldObjRef::unwrap(a[0]).get());
            return rt::Value(found == m_Ratings.end() ? Playfield::kTileSelectInvalid : found->second);
        });
    }
    // The vector is captured by reference, so it has to outlive the returned function. A call
    // without arguments pushes nullptr, which lets the vector's size count calls even for the
    // cancel callback, which has no tile to report.
    std::shared_ptr<rt::Function> counter(int length, std::vector<GameObjPtr>& into) {
        return fn(length, [&into](const std::vector<rt::Value>& a) {
            into.push_back(a.empty() ? nullptr : PlayfieldObjRef::unwrap(a[0]));
            return rt::Value();
        });
    }
    bool start(const rt::Value& options = rt::Value()) {
        return m_Playfield->startTileSelect(rater(), counter(1, m_Completed), counter(0, m_Cancelled),
                                            counter(1, m_Invalid), Playfield::LAYER_FOREGROUND, options);
    }
    int count(std::string_view call) const {
        return static_cast<int>(std::count(m_Interaction->calls.begin(), m_Interaction->calls.end(), call));
    }
    // Keys are compared only as addresses and never dereferenced, so the map keeps no tile alive.
    std::map<const GameObj*, int32_t> m_Ratings;
    std::vector<GameObjPtr> m_Completed, m_Cancelled, m_Invalid;
};

TEST_F(PlayfieldTileSelectTest, WithoutAValidCandidateNothingMovesAndTheCancelButtonShows) {
    auto a = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Ratings[a.get()] = Playfield::kTileSelectInvalidButPossible;
    m_Playfield->setViewOfs(10, 20);
    // The option turns the cancel button off, yet one show call is expected below, since no
    // candidate is rated valid. The possible tile still counts as an option and gets its own
    // arrow.
    EXPECT_TRUE(start(opts({{"showCancelButton", false}})));
    EXPECT_FALSE(m_Playfield->m_AutoPanning);
    EXPECT_FALSE(m_Playfield->m_AutoZooming);
    EXPECT_EQ(count("showCancelPlacementButton"), 1);
    EXPECT_EQ(m_Playfield->tileSelectOptions, Playfield::TileList{a});
    EXPECT_EQ(m_Playfield->tileSelectGui->numChildren(), 1);
    // An invalid-but-possible tap calls its callback and goes on.
    m_Playfield->attemptTileSelect(a);
    EXPECT_EQ(m_Invalid, std::vector<GameObjPtr>{a});
    EXPECT_TRUE(m_Playfield->isTileSelectInProgress());
}

TEST_F(PlayfieldTileSelectTest, WideCandidatesZoomOutUnlessBelowTheLeast) {
    struct Case {
        double spread;
        bool zooms;
        bool moves;
    };
    // A spread of 2 pans without zooming, 40 does both, and 400 does neither.
    for (const Case c : {Case{2, false, true}, Case{40, true, true}, Case{400, false, false}}) {
        // The pass before may have left a pan or zoom running, so both are cancelled and the
        // factor put back to 1. Otherwise the flags read for 400 could be those set for 40.
        m_Playfield->setZoomFactor(1.0);
        m_Playfield->cancelAutoZoom();
        m_Playfield->cancelAutoPan();
        auto a = place(kShop, 0, 0, Playfield::LAYER_FOREGROUND, 40, 40);
        auto b = place(kShop, c.spread, -c.spread, Playfield::LAYER_FOREGROUND, 40, 40);
        m_Ratings[a.get()] = m_Ratings[b.get()] = Playfield::kTileSelectValid;
        start();
        EXPECT_EQ(m_Playfield->m_AutoZooming, c.zooms) << c.spread;
        EXPECT_EQ(m_Playfield->m_AutoPanning, c.moves) << c.spread;
        if (c.zooms)
            EXPECT_DOUBLE_EQ(m_Playfield->zoomTween()->totalTime(), 1.5);
        // The selection ends before its tiles are removed, and both must be gone before the next
        // pass, or they would join its candidates.
        m_Playfield->cancelTileSelect();
        m_Playfield->removeTile(a);
        m_Playfield->removeTile(b);
    }
}

TEST_F(PlayfieldTileSelectTest, AfterAChoiceTheOthersFadeAndAllArrowsGoWithTheChosen) {
    auto a = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    auto b = place(kShop, 2, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    auto c = place(kShop, 3, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Ratings[a.get()] = m_Ratings[b.get()] = Playfield::kTileSelectValid;
    m_Ratings[c.get()] = Playfield::kTileSelectInvalidButPossible;
    start();
    ASSERT_EQ(m_Playfield->tileSelectGui->numChildren(), 3);
    // Setup and start may already have logged hide calls, so only the increase is checked.
    const int hidden = count("hideCancelPlacementButton");
    m_Playfield->attemptTileSelect(b);
    // Completion is reported at once, while the arrows stay on the juggler's time: the selection
    // is already over when the three arrows are still there.
    EXPECT_EQ(m_Completed, std::vector<GameObjPtr>{b});
    EXPECT_FALSE(m_Playfield->isTileSelectInProgress());
    EXPECT_EQ(count("hideCancelPlacementButton"), hidden + 1);
    // Each child of the GUI is a sprite with the arrow image as its first child. The cast is
    // unchecked, so a change to that nesting breaks this helper.
    const auto arrowImage = [&](int i) {
        return std::static_pointer_cast<gpu2d::display::Sprite>(m_Playfield->tileSelectGui->getChildAt(i))->getChildAt(0);
    };
    // Halfway, at 0.75, the arrows at 0 and 2 are fully faded but not removed, and one bounce
    // tween is left for the chosen b at index 1. At 1.5 all three go together and the GUI leaves
    // its parent.
    m_Playfield->tileSelectJuggler->advanceTime(0.75);
    EXPECT_DOUBLE_EQ(arrowImage(0)->alpha(), 0.0);
    EXPECT_DOUBLE_EQ(arrowImage(1)->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(arrowImage(2)->alpha(), 0.0);
    EXPECT_EQ(m_Playfield->tileSelectGui->numChildren(), 3);
    EXPECT_EQ(m_Playfield->tileSelectBounceTweens.size(), 1u);
    m_Playfield->tileSelectJuggler->advanceTime(0.75);
    EXPECT_EQ(m_Playfield->tileSelectGui->numChildren(), 0);
    EXPECT_EQ(m_Playfield->tileSelectGui->parent(), nullptr);
}

TEST_F(PlayfieldTileSelectTest, AReentrantCompletionIsIgnored) {
    auto a = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Ratings[a.get()] = Playfield::kTileSelectValid;
    int completions = 0;
    // Both calls are made while the completion is still being delivered. If the nested completion
    // were not ignored it would call this function again without end, and an accepted cancel would
    // add an entry to m_Cancelled.
    auto complete = fn(1, [&](const std::vector<rt::Value>& args) {
        ++completions;
        m_Playfield->completeTileSelect(std::dynamic_pointer_cast<Tile>(PlayfieldObjRef::unwrap(args[0])));
        m_Playfield->cancelTileSelect();
        return rt::Value();
    });
    m_Playfield->startTileSelect(rater(), complete, counter(0, m_Cancelled), nullptr, Playfield::LAYER_FOREGROUND,
                                 rt::Value());
    m_Playfield->attemptTileSelect(a);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(m_Cancelled.empty());
}

TEST_F(PlayfieldTileSelectTest, CancelWhenIdleOnlyHidesTheButton) {
    m_Playfield->cancelTileSelect();
    EXPECT_TRUE(m_Cancelled.empty());
    EXPECT_GE(count("hideCancelPlacementButton"), 1);
    EXPECT_EQ(count("showCancelPlacementButton"), 0);
    // A running selection's cancel calls its cancel callback once.
    auto a = place(kShop, 1, 1, Playfield::LAYER_FOREGROUND, 40, 40);
    m_Ratings[a.get()] = Playfield::kTileSelectValid;
    start();
    m_Playfield->cancelTileSelect();
    EXPECT_EQ(m_Cancelled.size(), 1u);
    // Unlike a completed selection, a cancelled one drops its arrows without any juggler time
    // passing.
    EXPECT_EQ(m_Playfield->tileSelectGui->numChildren(), 0);
    // With all four callbacks null the start throws, whereas a null invalid callback alone is
    // accepted in the test above.
    EXPECT_THROW(m_Playfield->startTileSelect(nullptr, nullptr, nullptr, nullptr, 1, rt::Value()), rt::Error);
}

} // namespace
} // namespace engine
