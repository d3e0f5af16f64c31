/*
 * Checks how a creature turns its definition into animation clips and plays them: loading,
 * switching, looping, sounds, the reaction frame, facings, scale, stats and cleanup. Tests
 * describe the art as a short list of entries, build a tag from it and usually wait until every
 * clip has its art before they play anything. Time is driven by hand, either by moving the movie
 * inside the current clip or by setting the cycle counter directly. The last test swaps the
 * made-up art for the bundled creature, compiled on the spot.
 */
#include "engine/CreatureArtFixture.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/ReelCompiler.h"
#include "engine/creatures/MonsterSkinTag.h"
#include "engine/creatures/vo/MonsterSkinEvoVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Moby.h"
#include "engine/objects/MobyClip.h"
#include "engine/objects/MobyTag.h"
#include "engine/objects/Model.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/events/EventDispatcher.h"
#include "gpu2d/events/EventListener.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "support/FakeSoundServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Moby;
using engine::MobyClip;
using engine::MobyTag;

// One art file of a definition. The flip and the sound come last with defaults, so most entries
// need only a name and a facing.
struct Entry {
    std::string anim;
    int32_t rot;
    bool xflip = false;
    std::string sound;
};

class MobyTest : public vex::test::CreatureArtFixture {
protected:
    // Front and back are made from the same frames, so both offer the same movies. They must be
    // served before a creature asks for them.
    void SetUp() override {
        CreatureArtFixture::SetUp();
        serve("reel/front.zip", reelArchive("frames"));
        serve("reel/back.zip", reelArchive("frames"));
    }

    static std::shared_ptr<MobyTag> tagOf(const std::vector<Entry>& entries) {
        auto tag = std::make_shared<MobyTag>();
        for (const Entry& each : entries) {
            auto file = std::make_shared<engine::vo::FilenameTagVO>();
            // Facing 0 reads the front archive, any other facing the back one.
            file->_filename = each.rot == 0 ? "reel/front.zip" : "reel/back.zip";
            file->animName = each.anim;
            file->rot = each.rot;
            file->xflip = each.xflip;
            file->sound = each.sound;
            tag->filenames->push(rt::Value(file));
        }
        return tag;
    }
    // Six entries but four names: idle and walk have a back side, death and dig only a front.
    static std::shared_ptr<MobyTag> standardTag() {
        return tagOf({{"idle", 0}, {"idle", 1}, {"walk", 0}, {"walk", 1}, {"death", 0}, {"dig", 0}});
    }
    // Runs frames until each clip has the art of all its angles. It walks the clip list, so the
    // parameters must not suppress it, as noAnims and waitForAnims do.
    std::shared_ptr<Moby> loadedMoby(const std::shared_ptr<MobyTag>& tag, const rt::Value& params = rt::Value::null()) {
        auto moby = std::make_shared<Moby>(tag, 1, params);
        EXPECT_TRUE(artFramesUntil([&moby] {
            for (const auto& clip : *moby->animClips())
                if (!clip->allAnglesLoaded())
                    return false;
            return true;
        }));
        MobyClip::update(0);
        return moby;
    }
    // Gives null when the current angle's content is not a model, so callers assert on the result
    // before using it. The clip needs a loader for that angle.
    static std::shared_ptr<reel::display::Movie> movieOf(const Moby& moby) {
        const auto& clip = moby.curAnimClip();
        auto model = std::dynamic_pointer_cast<engine::Model>(clip->loaderOf(clip->curAngle())->getContent());
        return model ? model->getUnwrappedMovie() : nullptr;
    }
};

TEST_F(MobyTest, ConstructionNeedsADefinitionAndKeepsTheLevelAtLeastOne) {
    try {
        Moby moby(nullptr, 1, rt::Value::null());
        FAIL() << "no error";
    } catch (const rt::Error& error) {
        EXPECT_EQ(error.message(), "Null mobyTag.");
    }
    const auto noAnims = options({{"noAnims", true}});
    struct Case {
        int32_t level;
        int32_t expected;
    };
    // The next level counts from the corrected level: 0 and -3 both become 1, with 2 as the next.
    for (const Case& each : std::vector<Case>{{0, 1}, {-3, 1}, {7, 7}}) {
        Moby moby(standardTag(), each.level, noAnims);
        EXPECT_EQ(moby.level(), each.expected);
        EXPECT_EQ(moby.getNextLevel(), each.expected + 1);
        EXPECT_EQ(moby.animClips(), nullptr) << "no clip list at all";
    }
    Moby moby(standardTag(), 1, noAnims);
    moby.setMaxHealth(-5);
    EXPECT_EQ(moby.maxHealth(), 0);
    // With no clips to choose from, the call has no effect and the name stays empty.
    moby.playAnim("walk", rt::Value::null());
    EXPECT_EQ(moby.curAnimName(), "");
}

TEST_F(MobyTest, OneClipPerAnimationNameAndMatchSetsLimitTheSet) {
    auto moby = loadedMoby(standardTag());
    // Names keep the order of their first entry; incAnim and decAnim step through this order.
    EXPECT_EQ(moby->animNameArray(), (std::vector<std::string>{"idle", "walk", "death", "dig"}));
    EXPECT_EQ(moby->animClips()->size(), 4u);
    EXPECT_TRUE(moby->getAnimClip("walk")->loaderOf(1)) << "both facings in one clip";
    EXPECT_EQ(moby->curAnimName(), "idle");
    EXPECT_EQ(moby->animClipContainer()->getChildAt(0), moby->curAnimClip());

    Moby idleOnly(standardTag(), 1, options({{"includeAnimMatchSet", options({{"idle", true}})}}));
    EXPECT_TRUE(idleOnly.hasAnim("idle"));
    EXPECT_FALSE(idleOnly.hasAnim("walk"));
    EXPECT_EQ(idleOnly.animNameArray(), std::vector<std::string>{"idle"});

    // While waiting there is no list at all, rather than an empty one, and only
    // finishWaitingForAnims() builds it.
    Moby waiting(standardTag(), 1, options({{"waitForAnims", true}}));
    EXPECT_EQ(waiting.animClips(), nullptr);
    waiting.reloadAnims();
    EXPECT_EQ(waiting.animClips(), nullptr) << "nothing reloads while waiting";
    waiting.finishWaitingForAnims();
    EXPECT_EQ(waiting.animClips()->size(), 4u);
}

TEST_F(MobyTest, PlayAnimKeepsARunningAnimationUnlessForced) {
    auto moby = loadedMoby(standardTag());
    int changes = 0;
    moby->mobyEvents().addEventListener(Moby::EVENT_ANIM_CHANGED,
                                        gpu2d::events::EventListener([&changes](gpu2d::events::Event&) { ++changes; }));
    moby->playAnim("walk", rt::Value::null());
    EXPECT_EQ(changes, 1);
    // The counter serves as a marker: a restart would set it back to 0, so a surviving 3 shows
    // that nothing was restarted.
    moby->animCycles = 3;
    moby->playAnim("walk", rt::Value::null());
    EXPECT_EQ(moby->animCycles, 3) << "the running animation continues";
    EXPECT_EQ(changes, 1);
    moby->playAnim("walk", options({{"forceReload", true}, {"loopCount", 2}}));
    EXPECT_EQ(moby->animCycles, 0);
    EXPECT_EQ(moby->loopCount, 2);
    EXPECT_EQ(changes, 2);

    // An unknown name still counts as a start: the counter is cleared and the event is sent,
    // although the clip on show does not change.
    moby->animCycles = 4;
    moby->playAnim("jump", rt::Value::null());
    EXPECT_EQ(moby->curAnimName(), "walk") << "the current clip stays";
    EXPECT_EQ(moby->animCycles, 0);
    EXPECT_EQ(changes, 3);

    moby->incAnim(rt::Value::null());
    EXPECT_EQ(moby->curAnimName(), "death");
    moby->decAnim(rt::Value::null());
    moby->decAnim(rt::Value::null());
    EXPECT_EQ(moby->curAnimName(), "idle");
    moby->decAnim(rt::Value::null());
    EXPECT_EQ(moby->curAnimName(), "dig") << "wraps around";
}

// The sound plays through the engine's sound services when the animation
// starts, and once more per finished cycle when asked to repeat.
TEST_F(MobyTest, AnAnimationsSoundPlaysAtItsStartAndAfterEachCycleWhenRepeated) {
    // Installed before the creature is made, so that a sound of its first animation would be
    // recorded too.
    vex::test::FakeSoundServices::Installed sounds;
    auto moby = loadedMoby(tagOf({{"idle", 0}, {"dig", 0, false, "dig_sound"}}));
    EXPECT_TRUE(sounds->played.empty()) << "the idle animation has no sound";
    moby->playAnim("dig", rt::Value::null());
    // Setting the counter stands for a finished pass of the movie; enterFrame() compares it with
    // what it has already handled.
    moby->animCycles = 1;
    moby->enterFrame();
    EXPECT_EQ(sounds->played, std::vector<std::string>{"dig_sound"}) << "not repeated unless asked";

    // Since dig is already running, the new options take effect only through a forced restart,
    // which itself plays the sound a second time.
    moby->playAnim("dig", options({{"forceReload", true}, {"repeatSounds", true}}));
    moby->enterFrame();
    EXPECT_EQ(sounds->played.size(), 2u) << "no cycle finished yet";
    moby->animCycles = 1;
    // Two frames follow one finished cycle, yet just one sound is added. The total of three is the
    // first start, the forced start and one repeat.
    moby->enterFrame();
    moby->enterFrame();
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"dig_sound", "dig_sound", "dig_sound"}));
}

TEST_F(MobyTest, TheReactionFrameAnswersOncePerStart) {
    auto moby = loadedMoby(standardTag());
    moby->playAnim("dig", rt::Value::null());
    EXPECT_EQ(moby->reactionFrame, 32);
    auto movie = movieOf(*moby);
    ASSERT_TRUE(movie);
    movie->goTo(31);
    EXPECT_FALSE(moby->reactionFrameHit());
    // The movie jumps from 31 to 33 and never shows 32, so the test is for having reached the
    // reaction frame, not for standing on it. The answer is then used up until the next start.
    movie->goTo(33);
    EXPECT_TRUE(moby->reactionFrameHit());
    EXPECT_FALSE(moby->reactionFrameHit());
    // Started again: armed again, and the movie starts over, before the reaction frame.
    moby->playAnim("dig", options({{"forceReload", true}}));
    EXPECT_EQ(movie->frame(), 1);
    EXPECT_FALSE(moby->reactionFrameHit());
    movie->goTo(32);
    EXPECT_TRUE(moby->reactionFrameHit());
}

TEST_F(MobyTest, ADeathOfTenFramesCountsOneCyclePerPass) {
    auto moby = loadedMoby(standardTag());
    moby->playAnim("death", rt::Value::null());
    auto movie = movieOf(*moby);
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->numFrames(), 10);
    // From the first frame, 25 steps through ten frames make two full passes and part of a third,
    // which is not counted. update() follows each step, so no pass goes unnoticed.
    movie->goTo(0);
    for (int frame = 0; frame < 25; ++frame) {
        movie->advanceTime(1.0 / 30.0);
        moby->update();
    }
    EXPECT_EQ(moby->animCycles, 2);
}

// With a loop count of 3 the walk holds at 0, 1 and 2 finished cycles and gives way at 3. Falling
// back to idle also leaves its timer running.
TEST_F(MobyTest, TheIdleAnimationWaitsForTheLoopsToFinish) {
    auto moby = loadedMoby(standardTag());
    moby->playAnim("walk", options({{"loopCount", 3}}));
    for (int cycles : {0, 1, 2}) {
        moby->animCycles = cycles;
        moby->doIdleAnim();
        EXPECT_EQ(moby->curAnimName(), "walk") << cycles;
    }
    moby->animCycles = 3;
    moby->doIdleAnim();
    // Without "idle2" and "idle3" the creature always returns to "idle".
    EXPECT_EQ(moby->curAnimName(), "idle");
    EXPECT_GT(moby->gravyIdleTimer, 0);
}

TEST_F(MobyTest, FacingsTurnTheClipAndMirrorTheLeftOnes) {
    auto moby = loadedMoby(standardTag());
    // A target at 45 degrees lies between facings 0 (0 degrees) and 3 (90).
    struct Case {
        int32_t from;
        int32_t to;
    };
    const engine::IsoVec target(1, 1, 0);
    // On a tie a creature that already has one of the two nearest facings keeps it, which avoids
    // needless turning; from facing 1 it takes 0.
    for (const Case& each : std::vector<Case>{{0, 0}, {3, 3}, {1, 0}}) {
        moby->setRot(each.from);
        EXPECT_EQ(moby->calcFacingAngle(target), each.to) << each.from;
    }
    // A turn counts down, 3 to 2 and 0 round to 3, and a value out of range such as 7 ends at 3.
    // Naming the base class setter stores the 7 without passing through an override.
    for (const Case& each : std::vector<Case>{{0, 3}, {3, 2}, {7, 3}}) {
        moby->GameObj::setRot(each.from);
        moby->rotate();
        EXPECT_EQ(moby->rot(), each.to) << each.from;
    }
    // Two drawn sides serve four facings. Facings 0 and 3 use the front, 1 and 2 the back, and a
    // negative scale on the clip mirrors it for 2 and 3.
    for (int32_t facing = 0; facing < 4; ++facing) {
        moby->setRot(facing);
        const auto& clip = moby->curAnimClip();
        EXPECT_EQ(clip->scaleX() > 0, facing < 2) << facing;
        EXPECT_EQ(clip->curAngle(), facing == 1 || facing == 2 ? 1 : 0) << facing;
    }
}

TEST_F(MobyTest, ClipScaleRowsAndColumns) {
    engine::Iso::setScale(0.5);
    auto tag = standardTag();
    tag->scale = 1.5;
    Moby moby(tag, 1, options({{"noAnims", true}}));
    // The tag's 1.5 times the clip's 2 times the playfield's 0.5 gives 1.5. The override of 1
    // takes the place of the playfield's scale, which gives 3.
    EXPECT_DOUBLE_EQ(moby.getScaleForClip(2), 1.5);
    moby.scaleOverride = 1;
    EXPECT_DOUBLE_EQ(moby.getScaleForClip(2), 3);

    // The row goes to y and the column to x, fractions included; col() gives the whole cell. The
    // screen position is updated in the same call.
    moby.setRowCol(2.7, 3.2);
    EXPECT_DOUBLE_EQ(moby.pos.y, 2.7);
    EXPECT_DOUBLE_EQ(moby.pos.x, 3.2);
    EXPECT_EQ(moby.col(), 3);
    EXPECT_DOUBLE_EQ(moby.x, engine::Iso::getX(moby.pos));
}

TEST_F(MobyTest, PermanentStatIncreasesGrowTheListAndClampToTheLevel) {
    auto tag = standardTag();
    tag->setStat(0, 12);
    Moby moby(tag, 1, options({{"noAnims", true}}));
    // Writing to index 3 of an empty list fills the places before it with zeros, while reading
    // past the end gives 0 and does not grow it.
    moby.setPermanentStatIncVal(3, 4);
    EXPECT_EQ(moby.permanentStatIncs, (std::vector<int32_t>{0, 0, 0, 4}));
    EXPECT_EQ(moby.getPermanentStatIncVal(9), 0);
    EXPECT_EQ(moby.getMaxPermanentStatInc(), 7);
    struct Case {
        bool clamp;
        int32_t stored;
    };
    // At level 1 the limit is 7, so an increase of 10 is stored as 7 when clamped and in full
    // otherwise. The unclamped case runs last: the checks after the loop rely on the stored 10.
    for (const Case& each : std::vector<Case>{{true, 7}, {false, 10}}) {
        moby.setPermanentStatIncVal(0, 0);
        moby.doPermanentStatIncrease(0, 10, each.clamp);
        EXPECT_EQ(moby.getPermanentStatIncVal(0), each.stored);
    }
    EXPECT_TRUE(moby.atMaxPermanentStatInc(0, 0));
    EXPECT_EQ(moby.getStat(0), 12 + 10);
    EXPECT_EQ(moby.getStat(6), 0) << "beyond the coefficients";
    moby.setLevel(10);
    EXPECT_EQ(moby.getMaxPermanentStatInc(), 25);
}

TEST_F(MobyTest, CleanupReleasesTheClips) {
    auto moby = loadedMoby(standardTag());
    // This reference keeps the clip alive past the cleanup, so it can still be asked about its
    // state. The empty model list shows that the models were given back as well.
    const auto clip = moby->curAnimClip();
    moby->cleanup();
    EXPECT_EQ(moby->curAnimClip(), nullptr);
    EXPECT_EQ(moby->animClips(), nullptr);
    EXPECT_TRUE(clip->isCleanedUp());
    EXPECT_TRUE(managers::ModelManager::modelArray().empty());
}

// Embercub's first stage as the bundled definitions list its art, over the
// two bundled creature libraries compiled: every entry names a movie that
// exists, from the front and from the back (a missing one would fall back to
// "idle", whose length no other movie shares).
TEST_F(MobyTest, TheBundledCreatureShowsEveryAnimationFromBothSides) {
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    for (const std::string library : {"creature", "creature_back"}) {
        const std::vector<uint8_t> archive = contentc::ReelCompiler::compile(content / "reel" / library);
        serve("reel/" + library + ".zip", std::string(archive.begin(), archive.end()));
    }
    // The content classes are registered before the table is built, because its entries are read
    // back below as typed tags.
    contentc::registerContentClasses();
    const rt::ObjectPtr table = contentc::DataCompiler::buildTable(content);
    auto tag = std::make_shared<MobyTag>();
    // A new tag comes with a list of its own. Clearing it makes the later assertion fail if the
    // skin is not found.
    tag->filenames = nullptr;
    const auto skins = table->get("MonsterManager.s_SkinArray").as<rt::VectorObject>();
    ASSERT_TRUE(skins);
    for (const rt::Value& item : skins->items()) {
        const auto skin = item.as<engine::MonsterSkinTag>();
        if (skin && skin->m_Id == 1021)
            tag->filenames = skin->m_Evos->items().at(0).as<engine::vo::MonsterSkinEvoVO>()->m_Filenames;
    }
    ASSERT_TRUE(tag->filenames) << "no skin 1021";

    auto moby = loadedMoby(tag);
    EXPECT_EQ(moby->animNameArray(),
              (std::vector<std::string>{"idle", "walk", "attack", "hit", "death", "idle2", "idle3"}));
    const std::map<std::string, int32_t> frames = {{"idle", 24},  {"walk", 16},  {"attack", 20}, {"hit", 12},
                                                   {"death", 30}, {"idle2", 28}, {"idle3", 20}};
    for (const auto& clip : *moby->animClips()) {
        for (int32_t angle : {0, 1}) {
            ASSERT_TRUE(clip->loaderOf(angle)) << clip->animName << " " << angle;
            const auto model = std::dynamic_pointer_cast<engine::Model>(clip->loaderOf(angle)->getContent());
            ASSERT_TRUE(model && model->getUnwrappedMovie()) << clip->animName << " " << angle;
            EXPECT_EQ(model->getUnwrappedMovie()->numFrames(), frames.at(clip->animName))
                << clip->animName << " " << angle;
        }
        EXPECT_EQ(clip->sound, clip->animName == "attack" ? "monster_attack" : "") << clip->animName;
    }
    // Facing 1 shows the back unmirrored, except the hit, whose back is drawn mirrored.
    for (const std::string anim : {"walk", "hit"}) {
        moby->playAnim(anim, rt::Value::null());
        moby->setRot(1);
        MobyClip::update(0);
        // There are two separate mirrorings: a file's own flip sits on the loader of its angle,
        // while the one for left facings sits on the clip. Only the first is looked at here, after
        // an update has applied the new facing.
        EXPECT_EQ(moby->curAnimClip()->loaderOf(1)->scaleX() < 0, anim == "hit") << anim;
        moby->setRot(0);
        MobyClip::update(0);
    }
    // The death is one pass of its movie.
    moby->playAnim("death", rt::Value::null());
    auto movie = movieOf(*moby);
    ASSERT_TRUE(movie);
    movie->goTo(0);
    // Thirty frames get thirty steps of 1/30 s, just enough for the end of the movie to be counted
    // once.
    for (int frame = 0; frame < movie->numFrames(); ++frame) {
        movie->advanceTime(1.0 / 30.0);
        moby->update();
    }
    EXPECT_EQ(moby->animCycles, 1);
}

} // namespace
