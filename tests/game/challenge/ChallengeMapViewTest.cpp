// The challenge map's tiles and view over the bundled art library, a
// recording GPU context and a recording alliance service: owner colours,
// the banner, stars, shields and their refresh, the grid's build over frames,
// the layout, the counts, taps and disposal.
#include "game/challenge/ChallengeAlliance.h"
#include "game/challenge/ChallengeGrid.h"
#include "game/challenge/ChallengeHudState.h"
#include "game/challenge/ChallengePlanetSprite.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"

#include "art/ArtLibrary.h"
#include "engine/app/Globals.h"
#include "engine/objects/DisposableImage.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "gpu2d/textures/Texture.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/challenge/ChallengeMap.h"
#include "managers/challenge/ChallengePlanet.h"
#include "managers/challenge/ChallengePlanetTag.h"
#include "managers/combat/CampaignManager.h"
#include "managers/session/TimeManager.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/events/Event.h"
#include "rt/gpu/TextureBase.h"
#include "rt/platform/NativeStage.h"
#include "support/BundledContent.h"

#include "art/ArtTestSupport.h"
#include "managers/AssetCacheFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::challenge::ChallengeAlliance;
using game::challenge::ChallengeHudState;
using game::challenge::ChallengePlanetSprite;
using game::challenge::ChallengePlanetsScrollMap;

// Alliance records from a table; planets asked to be shown are recorded.
class RecordingAllianceHud final : public game::hud::HudServices {
public:
    void getCachedAlliance(int32_t allianceId, bool,
                           std::function<void(const std::shared_ptr<ChallengeAlliance>&)> callback) override {
        for (const auto& alliance : alliances) {
            if (alliance->id == allianceId) {
                callback(alliance);
                return;
            }
        }
        pending.push_back(std::move(callback));
    }
    void viewChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>& planet,
                             bool refresh) override {
        viewed.push_back(planet ? planet->getId() : -1);
        refreshed = refresh;
    }
    std::vector<std::shared_ptr<ChallengeAlliance>> alliances;
    std::vector<std::function<void(const std::shared_ptr<ChallengeAlliance>&)>> pending;
    std::vector<int32_t> viewed;
    bool refreshed = false;
};

constexpr double kChallengeViewTestPlayer = 7;
constexpr int32_t kChallengeViewTestOwnAlliance = 5;
constexpr int32_t kChallengeViewTestEnemyAlliance = 9;

class ChallengeMapViewTest : public vex::test::AssetCacheFixture {
protected:
    void SetUp() override {
        AssetCacheFixture::SetUp();
        startGpu2D();
        managers::MovieClipAssetManager::init();
        vex::test::useBundledFonts();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        game::Globals::nativeStage = nativeStage.get();
        game::Globals::s_GlobalScale = 1;
        ChallengePlanetSprite::resetCaches();
        ChallengePlanetSprite::s_Viewer = [] {
            return game::challenge::ChallengeViewer{kChallengeViewTestPlayer, kChallengeViewTestOwnAlliance,
                                                    kChallengeViewTestOwnAlliance};
        };
        ChallengePlanetSprite::s_CooldownRemaining = [this](const managers::ChallengePlanet&) {
            return cooldown;
        };
        m_Previous = game::hud::HudServices::install(m_Hud);
        auto own = std::make_shared<ChallengeAlliance>();
        own->id = kChallengeViewTestOwnAlliance;
        own->members = {{kChallengeViewTestPlayer, "Me", kChallengeViewTestOwnAlliance},
                        {8, "Ally", kChallengeViewTestOwnAlliance}};
        auto enemy = std::make_shared<ChallengeAlliance>();
        enemy->id = kChallengeViewTestEnemyAlliance;
        enemy->members = {{20, "Rival", kChallengeViewTestEnemyAlliance}};
        m_Hud->alliances = {own, enemy};
        ChallengeHudState::s_StarBgStartingMarker = 0;
    }
    void TearDown() override {
        game::hud::HudServices::install(m_Previous);
        ChallengePlanetSprite::s_Viewer = nullptr;
        ChallengePlanetSprite::s_CooldownRemaining = nullptr;
        ChallengePlanetSprite::resetCaches();
        game::Globals::nativeStage = nullptr;
        art::ArtLibrary::reset();
        AssetCacheFixture::TearDown();
    }

    static std::shared_ptr<managers::ChallengePlanet> planet(int32_t id, int32_t alliance, double player,
                                                             int32_t stars = 3) {
        auto state = std::make_shared<managers::vo::ChallengePlanetStateVO>();
        state->m_Id = id;
        state->m_DefendingAllianceId = alliance;
        state->m_DefendingPlayerId = static_cast<int32_t>(player);
        auto tag = std::make_shared<managers::ChallengePlanetTag>();
        tag->m_LocName = "Planet " + std::to_string(id);
        auto result = std::make_shared<managers::ChallengePlanet>(state, tag, tag);
        result->setStars(stars);
        return result;
    }
    std::shared_ptr<managers::ChallengeMap>
    map(std::vector<std::shared_ptr<managers::ChallengePlanet>> planets) {
        auto state = std::make_shared<managers::vo::ChallengeStateVO>();
        state->m_ChallengeId = 31337;
        auto result = std::make_shared<managers::ChallengeMap>(state);
        result->m_Planets = std::move(planets);
        return result;
    }
    void enemyMember(double id) {
        m_Hud->alliances[1]->members.push_back(
            {id, "Rival " + std::to_string(id), kChallengeViewTestEnemyAlliance});
    }
    std::shared_ptr<ChallengePlanetsScrollMap>
    laidOut(std::shared_ptr<managers::ChallengeMap> challenge,
            std::shared_ptr<managers::ChallengePlanet> returnTo = nullptr, int32_t mode = 0) {
        auto view =
            std::make_shared<ChallengePlanetsScrollMap>(std::move(challenge), std::move(returnTo), mode);
        transition();
        for (int i = 0; i < 20 && !view->isLaidOut(); ++i)
            frames(1);
        EXPECT_TRUE(view->isLaidOut());
        return view;
    }
    void transition() {
        rt::Event event(std::string(game::hud::HudManager::kFinishHudTransition));
        nativeStage->dispatchEvent(event);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            rt::Event event(rt::Event::kEnterFrame);
            nativeStage->dispatchEvent(event);
        }
    }

    std::shared_ptr<RecordingAllianceHud> m_Hud = std::make_shared<RecordingAllianceHud>();
    std::shared_ptr<game::hud::HudServices> m_Previous;
    double cooldown = 0;
};

// ---- tiles ------------------------------------------------------------------------------------------

TEST_F(ChallengeMapViewTest, CooldownTextsRoundUpToTheNextWholeMinute) {
    using managers::TimeManager;
    EXPECT_EQ(ChallengePlanetSprite::cooldownText(61), TimeManager::secsToString(120, -1, 8));
    EXPECT_EQ(ChallengePlanetSprite::cooldownText(119), ChallengePlanetSprite::cooldownText(61));
    EXPECT_EQ(ChallengePlanetSprite::cooldownText(120), TimeManager::secsToString(180, -1, 8));
    EXPECT_NE(ChallengePlanetSprite::cooldownText(120), ChallengePlanetSprite::cooldownText(61));
}

TEST_F(ChallengeMapViewTest, OwnersColoursBannerAndName) {
    struct Case {
        int32_t alliance;
        double player;
        std::optional<uint32_t> color;
        bool banner;
        std::optional<uint32_t> nameColor;
        double alpha;
    };
    const Case cases[] = {
        {kChallengeViewTestOwnAlliance, kChallengeViewTestPlayer, ChallengePlanetSprite::kTeamOrangeRed, true,
         ChallengePlanetSprite::kPlayerOwnerColor, 0.8},
        {kChallengeViewTestOwnAlliance, 8, ChallengePlanetSprite::kTeamOrangeRed, false, std::nullopt, 0.8},
        {kChallengeViewTestEnemyAlliance, 20, ChallengePlanetSprite::kTeamPeriwinkle, false, std::nullopt,
         0.8},
        {0, 0, std::nullopt, false, std::nullopt, 0.5},
    };
    for (const Case& c : cases) {
        int loads = 0;
        auto tile = ChallengePlanetSprite::create(planet(1, c.alliance, c.player), [&loads] { ++loads; });
        EXPECT_EQ(loads, 1) << c.alliance << " " << c.player;
        EXPECT_EQ(tile->shown().color, c.color);
        EXPECT_EQ(tile->shown().banner, c.banner);
        EXPECT_EQ(tile->shown().ownerNameColor, c.nameColor);
        EXPECT_EQ(tile->shown().ownershipAlpha, c.alpha);
        ASSERT_TRUE(tile->m_PlanetRectangle);
        EXPECT_GT(tile->m_PlanetRectangle->m_ClickArea.width, 0);
        EXPECT_EQ(tile->numChildren(), 1);
    }
}

TEST_F(ChallengeMapViewTest, StarsHideTheClipsAboveTheRating) {
    for (int32_t stars = 1; stars <= 3; ++stars) {
        auto tile = ChallengePlanetSprite::create(planet(1, 0, 0, stars), nullptr);
        const auto& badge = tile->planetBadge();
        ASSERT_TRUE(badge);
        for (int32_t k = 1; k <= 3; ++k) {
            auto star = badge->getChildByName("star" + std::to_string(k));
            ASSERT_TRUE(star) << k;
            EXPECT_EQ(star->visible(), k <= stars) << stars << " stars, star" << k;
        }
    }
}

TEST_F(ChallengeMapViewTest, ShieldsFollowTheCooldownAndTheHolder) {
    cooldown = 61;
    auto target = planet(1, kChallengeViewTestEnemyAlliance, 20);
    auto tile = ChallengePlanetSprite::create(target, nullptr);
    EXPECT_TRUE(tile->hasShield());
    EXPECT_EQ(tile->cooldownTimerText(), ChallengePlanetSprite::cooldownText(61));
    EXPECT_EQ(tile->numChildren(), 3);
    // The cooldown runs out: the next refresh takes the shield away.
    cooldown = 0;
    tile->updateCooldownTimer();
    EXPECT_FALSE(tile->hasShield());
    EXPECT_FALSE(tile->cooldownTimerText());
    EXPECT_EQ(tile->numChildren(), 1);
    // A new defender re-renders at once and draws the shield again.
    cooldown = 300;
    target->m_PlanetState->m_DefendingPlayerId = 21;
    enemyMember(21);
    tile->updateDisplay();
    EXPECT_EQ(tile->shown().renders, 2);
    EXPECT_TRUE(tile->hasShield());
    // The player's alliance takes the planet: the shield goes at the next refresh.
    target->m_PlanetState->m_DefendingAllianceId = kChallengeViewTestOwnAlliance;
    tile->updateCooldownTimer();
    EXPECT_FALSE(tile->hasShield());
    // The same defender again renders nothing new.
    tile->updateDisplay();
    tile->updateDisplay();
    EXPECT_EQ(tile->shown().renders, 3);
}

// Tiles showing the same cooldown text share its texture; a tile that goes
// leaves it to the others.
TEST_F(ChallengeMapViewTest, TilesShareTheTextureOfTheSameCooldownText) {
    cooldown = 61;
    auto first = ChallengePlanetSprite::create(planet(1, kChallengeViewTestEnemyAlliance, 20), nullptr);
    auto second = ChallengePlanetSprite::create(planet(2, kChallengeViewTestEnemyAlliance, 20), nullptr);
    cooldown = 300;
    auto other = ChallengePlanetSprite::create(planet(3, kChallengeViewTestEnemyAlliance, 20), nullptr);
    const auto text = [](const ChallengePlanetSprite& tile) -> gpu2d::textures::TexturePtr {
        auto image =
            std::dynamic_pointer_cast<gpu2d::display::Image>(tile.getChildAt(tile.numChildren() - 1));
        return image ? image->texture() : nullptr;
    };
    ASSERT_EQ(first->numChildren(), 3);
    ASSERT_TRUE(text(*first));
    EXPECT_EQ(text(*first), text(*second));
    EXPECT_NE(text(*first), text(*other));
    const auto shared = text(*second);
    first->dispose();
    ASSERT_TRUE(shared->base());
    EXPECT_FALSE(shared->base()->isReleased());
    EXPECT_EQ(text(*second), shared);
}

TEST_F(ChallengeMapViewTest, AnEmptyHexRendersOnceAndCallsBackOnce) {
    int loads = 0;
    auto tile = ChallengePlanetSprite::create(nullptr, [&loads] { ++loads; });
    auto other = ChallengePlanetSprite::create(nullptr, [&loads] { ++loads; });
    tile->updateDisplay();
    tile->updateCooldownTimer();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(tile->shown().renders, 1);
    EXPECT_TRUE(ChallengePlanetSprite::s_CachedHexTexture);
    EXPECT_TRUE(tile->m_PlanetRectangle);
}

TEST_F(ChallengeMapViewTest, ATileWaitsForItsAllianceRecordAndCallsBackWhenItComes) {
    int loads = 0;
    auto tile = ChallengePlanetSprite::create(planet(1, 77, 3), [&loads] { ++loads; });
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(tile->m_PlanetRectangle);
    ASSERT_EQ(m_Hud->pending.size(), 1u);
    auto late = std::make_shared<ChallengeAlliance>();
    late->id = 77;
    late->members = {{3, "Far", 77}};
    m_Hud->pending[0](late);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(tile->shown().color, ChallengePlanetSprite::kTeamPeriwinkle);
}

// ---- the view ---------------------------------------------------------------------------------------

TEST_F(ChallengeMapViewTest, TheViewLaysOutItsGridCountsTheSidesAndOpensATappedPlanet) {
    auto view = laidOut(map({planet(0, kChallengeViewTestOwnAlliance, kChallengeViewTestPlayer),
                             planet(1, kChallengeViewTestEnemyAlliance, 20), planet(2, 0, 0),
                             planet(3, kChallengeViewTestOwnAlliance, 8)}));
    ASSERT_TRUE(view->grid());
    EXPECT_EQ(view->grid()->planetCells(), 4);
    EXPECT_EQ(view->m_LoadedPlanets.size(), view->grid()->cells().size());
    EXPECT_EQ(view->m_LoadedPlanetsCounter, static_cast<int32_t>(view->m_LoadedPlanets.size()));
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->m_StarBg);
    // Every cell sits in the view above the background, later cells below earlier ones.
    EXPECT_EQ(view->numChildren(), static_cast<int32_t>(view->m_LoadedPlanets.size()) + 1);
    EXPECT_EQ(view->getChildAt(1).get(), view->m_LoadedPlanets.back().get());

    view->updateDisplay();
    EXPECT_EQ(ChallengeHudState::s_MyAlliancePlanets, 2);
    EXPECT_EQ(ChallengeHudState::s_EnemyAlliancePlanets, 1);
    // The counts follow the defenders at the last rendering.
    view->m_Planets[2]->m_PlanetState->m_DefendingAllianceId = kChallengeViewTestEnemyAlliance;
    view->m_Planets[2]->m_PlanetState->m_DefendingPlayerId = 20;
    view->updateDisplay();
    EXPECT_EQ(ChallengeHudState::s_EnemyAlliancePlanets, 2);

    // The first planet cell in order wins where tiles overlap.
    std::shared_ptr<ChallengePlanetSprite> enemyTile, emptyTile;
    for (const auto& tile : view->m_LoadedPlanets) {
        if (tile->m_ChallengePlanet && !enemyTile)
            enemyTile = tile;
    }
    ASSERT_TRUE(enemyTile);
    const rt::Rectangle& area = enemyTile->m_PlanetRectangle->m_ClickArea;
    const double x = view->x() + enemyTile->x() + area.x + area.width / 2;
    const double y = view->y() + enemyTile->y() + area.y + area.height / 2;
    ASSERT_EQ(view->tileAt(x, y), enemyTile);
    nativeStage->injectMouse("mouseDown", x, y);
    nativeStage->injectMouse("mouseUp", x, y);
    EXPECT_EQ(m_Hud->viewed, (std::vector<int32_t>{enemyTile->m_ChallengePlanet->getId()}));
    EXPECT_TRUE(m_Hud->refreshed);
    EXPECT_EQ(view->m_PlayedSounds.size(), 1u);
    EXPECT_TRUE(view->isEnabled());

    // An empty hex is never hit: a point of an empty cell outside every planet tile.
    bool tappedEmpty = false;
    for (double ey = 2; ey < 240 && !tappedEmpty; ey += 4) {
        for (double ex = 2; ex < 320 && !tappedEmpty; ex += 4) {
            if (view->tileAt(ex, ey))
                continue;
            for (const auto& tile : view->m_LoadedPlanets) {
                const rt::Rectangle& r = tile->m_PlanetRectangle->m_ClickArea;
                const double left = view->x() + tile->x() + r.x;
                const double top = view->y() + tile->y() + r.y;
                if (!tile->m_ChallengePlanet && ex >= left && ex <= left + r.width && ey >= top &&
                    ey <= top + r.height) {
                    nativeStage->injectMouse("mouseDown", ex, ey);
                    nativeStage->injectMouse("mouseUp", ex, ey);
                    tappedEmpty = true;
                    emptyTile = tile;
                    break;
                }
            }
        }
    }
    ASSERT_TRUE(emptyTile);
    EXPECT_EQ(m_Hud->viewed.size(), 1u);
    EXPECT_EQ(view->m_PlayedSounds.size(), 1u);
    view->dispose();
}

TEST_F(ChallengeMapViewTest, ACaptureOfTheReturnPlanetIsAnnouncedOnceAtLayout) {
    struct Case {
        int32_t mode;
        double defender;
        size_t sounds;
    };
    const Case cases[] = {{2, kChallengeViewTestPlayer, 1}, {2, 8, 0}, {0, kChallengeViewTestPlayer, 0}};
    for (const Case& c : cases) {
        auto target = planet(0, kChallengeViewTestOwnAlliance, c.defender);
        auto view = laidOut(map({target, planet(1, 0, 0)}), target, c.mode);
        EXPECT_EQ(view->m_PlayedSounds.size(), c.sounds) << c.mode << " " << c.defender;
        if (c.sounds)
            EXPECT_EQ(view->m_PlayedSounds[0], ChallengePlanetsScrollMap::kCapturedSound);
        view->updateDisplay();
        frames(2);
        EXPECT_EQ(view->m_PlayedSounds.size(), c.sounds);
        view->dispose();
    }
}

TEST_F(ChallengeMapViewTest, TheLayoutWaitsForEveryCellAndDisposalStopsTheBuildAndRestoresTheBackground) {
    {
        // A tile whose alliance record has not come holds the layout.
        auto view =
            std::make_shared<ChallengePlanetsScrollMap>(map({planet(0, 77, 3), planet(1, 0, 0)}), nullptr, 0);
        transition();
        frames(5);
        EXPECT_TRUE(view->m_FinishedCreatingPlanets);
        EXPECT_FALSE(view->isLaidOut());
        EXPECT_FALSE(view->isEnabled());
        ASSERT_EQ(m_Hud->pending.size(), 1u);
        auto late = std::make_shared<ChallengeAlliance>();
        late->id = 77;
        m_Hud->pending[0](late);
        EXPECT_TRUE(view->isLaidOut());
        EXPECT_TRUE(view->isEnabled());
        view->dispose();
    }
    {
        // After the wait the tile renders with a neutral owner and the view lays out; the late
        // record renders it again in its owner's colour.
        auto view =
            std::make_shared<ChallengePlanetsScrollMap>(map({planet(0, 78, 4), planet(1, 0, 0)}), nullptr, 0);
        transition();
        frames(2);
        EXPECT_FALSE(view->isLaidOut());
        clock.clock().advance(ChallengePlanetSprite::kDefaultWaitMs - 10);
        frames(1);
        EXPECT_FALSE(view->isLaidOut());
        clock.clock().advance(20);
        frames(1);
        ASSERT_TRUE(view->isLaidOut());
        std::shared_ptr<ChallengePlanetSprite> held;
        for (const auto& each : view->m_LoadedPlanets) {
            if (each->m_ChallengePlanet && each->m_ChallengePlanet->getId() == 0)
                held = each;
        }
        ASSERT_TRUE(held);
        EXPECT_FALSE(held->shown().color);
        EXPECT_EQ(held->shown().renders, 1);
        auto late = std::make_shared<ChallengeAlliance>();
        late->id = 78;
        late->members = {{4, "Late", 78}};
        m_Hud->alliances.push_back(late);
        const size_t pending = m_Hud->pending.size();
        ASSERT_GE(pending, 1u);
        m_Hud->pending[pending - 1](late);
        EXPECT_EQ(held->shown().color, ChallengePlanetSprite::kTeamPeriwinkle);
        EXPECT_EQ(held->shown().renders, 2);
        view->dispose();
    }
    auto view = std::make_shared<ChallengePlanetsScrollMap>(map({planet(0, 0, 0)}), nullptr, 0);
    auto background = managers::CampaignManager::getBackground();
    ASSERT_TRUE(background);
    EXPECT_NE(background->rotation(), 0);
    transition();
    ASSERT_TRUE(view->grid());
    EXPECT_FALSE(view->m_FinishedCreatingPlanets);
    view->dispose();
    frames(3);
    EXPECT_FALSE(view->m_FinishedCreatingPlanets);
    EXPECT_TRUE(view->m_LoadedPlanets.empty());
    EXPECT_EQ(background->parent(), nullptr);
    EXPECT_EQ(background->x(), 0);
    EXPECT_EQ(background->y(), 0);
    EXPECT_EQ(background->scaleX(), 1);
    EXPECT_EQ(background->scaleY(), 1);
    EXPECT_EQ(background->rotation(), 0);
}

} // namespace
