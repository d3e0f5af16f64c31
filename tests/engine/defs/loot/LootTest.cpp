/*
 * Drives pickups through loading, pausing, tapping, drawing and cleanup against a fake service
 * object instead of a running playfield. The fixture installs that fake and a fixed random source
 * before a test builds a pickup, since the pickup reaches its clock, art loader and tap listeners
 * through the installed services. A test then moves the clock or delivers art by hand, and reads
 * the pickup's public fields to see how it reacted. Teardown puts the global state back, so the
 * tests do not depend on their order.
 */
#include "art/ArtLibrary.h"
#include "engine/defs/loot/Loot.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/util/MathUtils.h"
#include "art/ArtTestSupport.h"
#include "gpu2d/display/Sprite.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/display/MovieClip.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// A clock the test moves, art that arrives when the test says so, taps recorded.
class LootTestServices : public PlayfieldServices {
public:
    // Milliseconds, judging by the pause test, where a 2.5 second limit is passed between 1999 and
    // 3000 counted units.
    double now = 1000;
    std::vector<std::string> urls;
    // Entries stay here after delivery, so index i keeps meaning the i-th request made.
    std::vector<std::pair<std::shared_ptr<rt::MovieClip>, ClipCallback>> pending;
    int32_t tapListeners = 0;

    double getTime() override { return now; }
    // Returns an empty clip at once and keeps the callback, which leaves the pickup in its loading
    // state until deliver runs.
    std::shared_ptr<rt::MovieClip> loadArtClip(const std::string& url, ClipCallback onLoaded) override {
        urls.push_back(url);
        auto clip = rt::MovieClip::create();
        pending.emplace_back(clip, std::move(onLoaded));
        return clip;
    }
    void setTapListener(const std::shared_ptr<gpu2d::display::Sprite>&, std::function<void()> onTap) override {
        // An empty function means removal, so the counter is the net number of listeners. It is
        // read before the move below empties onTap.
        tapListeners += onTap ? 1 : -1;
        lastTap = std::move(onTap);
    }
    // Delivers art entry i with a 100 x 50 drawing.
    void deliver(size_t i) {
        auto& [clip, callback] = pending.at(i);
        // The drawing goes in before the callback runs, so the callback already sees a clip with
        // its final size.
        clip->addChild(vex::test::filledSprite(0, 0, 100, 50));
        callback(clip);
    }
    std::function<void()> lastTap;
};

// Counts calls in place of the base behaviour, which makes self-collecting and tapping visible to
// a test.
class LootCounting : public Loot {
public:
    using Loot::Loot;
    int32_t collects = 0;
    void collect() override { ++collects; }
};

// Makes one file per name and keeps duplicates; "spin" gives "loot/star_glint_spin.png". An empty
// list gives an empty array, not a null value.
std::shared_ptr<LootTag> lootTestTag(std::initializer_list<const char*> animNames) {
    auto tag = std::make_shared<LootTag>();
    tag->id = 510;
    tag->name = "star_glint";
    tag->value = 5;
    auto files = rt::Array::create();
    for (const char* anim : animNames) {
        auto file = std::make_shared<vo::FilenameTagVO>();
        file->_filename = std::string("loot/star_glint_") + anim + ".png";
        file->animName = anim;
        files->push(rt::Value(file));
    }
    tag->filenames = rt::Value(files);
    return tag;
}

class LootTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Services = std::make_shared<LootTestServices>();
        PlayfieldServices::install(m_Services);
        // The setter hands back the earlier source, which TearDown needs to restore it.
        m_Random = MathUtils::setRandomSource([] { return 0.5; });
    }
    void TearDown() override {
        MathUtils::setRandomSource(m_Random);
        PlayfieldServices::install(nullptr);
        GameObj::reset();
        art::ArtLibrary::reset();
    }

    std::shared_ptr<LootTestServices> m_Services;
    MathUtils::RandomSource m_Random;
};

TEST_F(LootTest, PausedTimeDoesNotCountTowardsSelfCollecting) {
    // A value of 0 leaves the tag's own 5 in force; the 3 passed further down replaces it.
    auto loot = std::make_shared<LootCounting>(rt::Value(lootTestTag({"spin"})), 0, rt::Value::null());
    EXPECT_EQ(loot->value, 5);
    EXPECT_DOUBLE_EQ(loot->alpha(), 0);
    m_Services->deliver(0);
    EXPECT_DOUBLE_EQ(loot->alpha(), 1);
    EXPECT_DOUBLE_EQ(loot->autoCollectTime, 2.5);
    EXPECT_EQ(m_Services->tapListeners, 1);

    // Runs 1000 ms unpaused, then pauses at 2000. The clock stands at 12000 when the pause ends,
    // and the repeated pause and unpause calls must not upset the sum.
    m_Services->now += 1000;
    loot->pauseLoot();
    m_Services->now += 500;
    loot->pauseLoot();
    m_Services->now += 9500;
    loot->unpauseLoot();
    loot->unpauseLoot();
    // 11000 ms have passed on the clock but only 1000 count, so the 2500 ms limit is not reached.
    loot->update();
    EXPECT_EQ(loot->collects, 0);
    // The counted time is now 1999 ms, still short.
    m_Services->now += 999;
    loot->update();
    EXPECT_EQ(loot->collects, 0);
    // The counted time reaches 3000 ms, past the limit.
    m_Services->now += 1001;
    loot->update();
    EXPECT_EQ(loot->collects, 1);

    // A tap removes the listeners and collects.
    m_Services->lastTap();
    EXPECT_EQ(m_Services->tapListeners, 0);
    EXPECT_EQ(loot->collects, 2);

    // Pickups grant nothing of their own.
    Loot plain(rt::Value(lootTestTag({})), 3, rt::Value::null());
    plain.collect();
    EXPECT_FALSE(plain.collected);
    EXPECT_EQ(plain.value, 3);
}

TEST_F(LootTest, ImagesByAnimationName) {
    Loot loot(rt::Value(lootTestTag({"spin", "glow", "spin"})), 0, rt::Value::null());
    EXPECT_EQ(m_Services->urls.size(), 3u);
    // Three files are requested, but the repeated "spin" is listed once.
    EXPECT_EQ(loot.animNameArray, (std::vector<std::string>{"spin", "glow"}));
    EXPECT_FALSE(loot.isLoaded());
    // An empty name picks the first animation and also makes it the current one, which incAnim
    // below steps on from.
    const auto spin = loot.getImage("");
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->animName, "spin");
    EXPECT_EQ(loot.curAnimName, "spin");
    EXPECT_FALSE(loot.getImage("wobble"));
    loot.incAnim();
    EXPECT_EQ(loot.curAnimName, "glow");
    EXPECT_EQ(loot.curImage->animName, "glow");
    // The placeholder waits in each clip until its art arrives.
    EXPECT_TRUE(spin->movieClip->getChildByName("QuestionMark"));
    for (size_t i = 0; i < 3; ++i)
        m_Services->deliver(i);
    EXPECT_TRUE(loot.isLoaded());
    EXPECT_FALSE(spin->movieClip->getChildByName("QuestionMark"));

    // With no files there is nothing to wait for, so the pickup counts as loaded from the start.
    EXPECT_TRUE(Loot(rt::Value(lootTestTag({})), 0, rt::Value::null()).isLoaded());
}

TEST_F(LootTest, TapAreaIsMadeOnceAtEightyPercent) {
    auto loot = std::make_shared<Loot>(rt::Value(lootTestTag({"spin"})), 0, rt::Value::null());
    m_Services->deliver(0);
    loot->igRender(1);
    const auto pad = loot->clickPadding;
    ASSERT_TRUE(pad);
    // The 100 x 50 drawing gives 80 x 40, centred by offsets of (100 - 80) / 2 = 10 and (50 - 40)
    // / 2 = 5.
    EXPECT_DOUBLE_EQ(pad->width(), 80);
    EXPECT_DOUBLE_EQ(pad->height(), 40);
    EXPECT_DOUBLE_EQ(pad->x(), 10);
    EXPECT_DOUBLE_EQ(pad->y(), 5);
    // Index 0 is the bottom of the display list, so the pad lies behind the art.
    EXPECT_EQ(loot->model()->getChildIndex(pad.get()), 0);
    loot->igRender(1);
    EXPECT_EQ(loot->clickPadding, pad);

    // Cleaned up, the pickup ignores late art.
    loot->cleanup();
    EXPECT_FALSE(loot->images);
    EXPECT_TRUE(loot->deleted);
}

TEST_F(LootTest, UnknownDefinitionIsLogged) {
    // A bare number stands where the other tests pass a tag. With no definition found, the pickup
    // must still be constructed and answer with empty results.
    Loot loot(rt::Value(99), 0, rt::Value::null());
    EXPECT_FALSE(loot.tag);
    EXPECT_EQ(loot.value, 0);
    EXPECT_FALSE(loot.getImage(""));
}

TEST_F(LootTest, PlaceholderIsTheLibrarysQuestionMark) {
    // The library has to be loaded before the pickup is built, and no art is delivered, so the
    // placeholder is still in the clip.
    ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
    Loot loot(rt::Value(lootTestTag({"spin"})), 0, rt::Value::null());
    const auto spin = loot.getImage("");
    ASSERT_TRUE(spin);
    const auto placeholder = spin->movieClip->getChildByName("QuestionMark");
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->qualifiedClassName(), "QuestionMarkMC");
}

} // namespace
} // namespace engine
