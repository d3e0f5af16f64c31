/*
 * Drives game objects through numbering, placement, per-frame updates, display tree, tint and
 * selection, then through the editor's game data fields and a serialized state record. Most tests
 * build an object directly, call its setters and read the result back from public fields, child
 * indices or filter matrices. The uid counter, the table from model to object, the playfield and
 * the Iso scale live outside any one object, so the fixture resets them before a test starts.
 * Option arguments are dynamic objects made by a small helper, with a null value where a call has
 * no options.
 */
#include "engine/defs/vo/GameObjStateVO.h"
#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Moby.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using gpu2d::display::Sprite;

// An empty list gives an object without keys, which is not the same as the rt::Value::null() that
// other calls pass for no options.
rt::Value gameObjTestOptions(std::initializer_list<std::pair<const char*, rt::Value>> keys) {
    auto options = rt::Object::create();
    for (const auto& [key, value] : keys)
        options->set(key, value);
    return rt::Value(options);
}

// Copies the coordinates into an array so that one EXPECT_EQ compares all three exactly and prints
// them on failure.
std::array<double, 3> gameObjTestXyz(const IsoVec& v) {
    return {v.x, v.y, v.z};
}

class GameObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObj::reset();
        Playfield::reset();
        Iso::reset();
    }
    // Objects local to a test body are already destroyed when this runs, so their destructors
    // still see the tables as the test left them. Iso is reset only in SetUp.
    void TearDown() override {
        GameObj::reset();
        Playfield::reset();
    }
};

// ---- identity and place ----

TEST_F(GameObjTest, UidsShareOneCounterInTwoRanges) {
    // After this call the first number handed out is 2.
    GameObj::initLevelUIDs();
    EXPECT_EQ(GameObj::getNewLevelUID(), 2);
    // The build call takes 3 from the same counter and adds the offset, so the next level uid is
    // 4. The two ranges therefore never share a number below the offset.
    EXPECT_EQ(GameObj::getNewBuildUID(), GameObj::LUID_BUILD_OFFSET + 3);
    EXPECT_EQ(GameObj::getNewLevelUID(), 4);
    // The offset itself is not a build uid; the range starts one above it.
    EXPECT_FALSE(GameObj::isBuildUID(GameObj::LUID_BUILD_OFFSET));
    EXPECT_TRUE(GameObj::isBuildUID(GameObj::LUID_BUILD_OFFSET + 1));

    GameObj::setHighestLevelUID(10);
    GameObj obj;
    // The offset is taken off before the comparison: 76 is above 10, so the highest uid rises to
    // 76. The later luid of 5 is lower and must not pull it back.
    obj.setLuid(GameObj::LUID_BUILD_OFFSET + 76);
    EXPECT_EQ(GameObj::getHighestLevelUID(), 76);
    obj.setLuid(5);
    EXPECT_EQ(GameObj::getHighestLevelUID(), 76);
    EXPECT_EQ(obj.luid(), 5);
}

TEST_F(GameObjTest, ConstructionBuildsTheDisplayTree) {
    GameObj obj;
    ASSERT_TRUE(obj.model());
    // The one child is an empty main model that holds the place for art, which is why
    // hasMainModel() is still false.
    EXPECT_EQ(obj.model()->numChildren(), 1);
    EXPECT_EQ(obj.model()->getChildAt(0), obj.getMainModel());
    EXPECT_FALSE(obj.hasMainModel());
    EXPECT_EQ(obj.classType(), GameObj::CLASS_UNDEFINED);
    EXPECT_EQ(obj.levelID, -1);
    EXPECT_EQ(obj.tintStr.toString(), "");
    // A new object counts as moved until its first postUpdate, as the movement test below relies
    // on.
    EXPECT_TRUE(obj.wasPosUpdated());

    obj.cleanup();
    EXPECT_TRUE(obj.deleted);
    EXPECT_FALSE(obj.model());
    EXPECT_EQ(obj.instanceCount, -1);
    // A second cleanup must change nothing: the instance count stays at -1 instead of dropping to
    // -2.
    obj.cleanup();
    EXPECT_EQ(obj.instanceCount, -1);
}

// A beast makes its display tree when something first needs it (most of a
// big player's pets are never shown): whatever comes first, the tree ends
// up as an object's that made it at construction.
TEST_F(GameObjTest, ABeastsTreeMadeOnDemandMatchesOneMadeAtConstruction) {
    // Puts everything to compare into one string, so a mismatch shows the whole tree of both
    // objects at once.
    const auto describe = [](const GameObj& obj) {
        // Asking for the model can itself build a beast's tree, so this may run only after the
        // case's own first call. After a cleanup it yields no model for either kind.
        const auto& model = obj.model();
        if (!model)
            return std::string("no model");
        return std::to_string(model->numChildren()) + " children, main at " +
               std::to_string(model->getChildIndex(obj.getMainModel().get())) +
               (obj.hasMainModel() ? " (art)" : "") + ", x " + std::to_string(model->x()) + ", alpha " +
               std::to_string(obj.alpha()) + (model->visible() ? "" : ", hidden") +
               (obj.getMainModel()->filter() ? ", filtered" : "") +
               (GameObj::ownerOfModel(*model) == &obj ? ", tagged" : "");
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the same one is
        // run on both objects.
        void (*first)(GameObj&);
    };
    const Case cases[] = {
        {"model", [](GameObj& obj) { (void)obj.model(); }},
        {"main model", [](GameObj& obj) { (void)obj.getMainModel(); }},
        {"has main model", [](GameObj& obj) { (void)obj.hasMainModel(); }},
        {"x", [](GameObj& obj) { obj.setX(7); }},
        {"alpha", [](GameObj& obj) { obj.setAlpha(0.5); }},
        {"visibility", [](GameObj& obj) { obj.setVisible(false); }},
        {"tint", [](GameObj& obj) { obj.setTint(0.5, 1, 1, rt::Value::null()); }},
        {"selection", [](GameObj& obj) { obj.select(); }},
        {"overlay", [](GameObj& obj) { obj.addOverlay(std::make_shared<Sprite>(), -1); }},
        {"art", [](GameObj& obj) { obj.setMainModel(std::make_shared<Sprite>()); }},
        {"dictionary", [](GameObj& obj) { obj.addToModelDictionary(); }},
        {"depth",
         [](GameObj& obj) {
             // y is set first so that the depth has a value other than the default to be worked
             // out from.
             obj.setY(3);
             obj.setDepth(false);
         }},
        {"cleanup", [](GameObj& obj) { obj.cleanup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects are new in each turn, so what one case builds can't help the next.
        GameObj eager;
        Moby beast;
        c.first(eager);
        c.first(beast);
        EXPECT_EQ(describe(beast), describe(eager));
        EXPECT_EQ(beast.depth, eager.depth);
        EXPECT_EQ(beast.deleted, eager.deleted);
    }
    // A beast cleaned up before it was shown never makes one.
    Moby unseen;
    unseen.cleanup();
    EXPECT_FALSE(unseen.model());
    EXPECT_FALSE(unseen.getMainModel());
    // The dictionary case did enter two models. Their objects were destroyed at the end of that
    // turn and took their entries with them.
    EXPECT_TRUE(GameObj::modelToGameObj().empty());
}

// A new state, or a sub-state that differs from the present one, clears the trigger. With no
// option, a new state starts at sub-state 0 while the same state keeps its sub-state. A negative
// sub-state becomes 0, so -5 counts as a change from 2, whereas asking for 2 again leaves the
// trigger set.
TEST_F(GameObjTest, StateChangesFollowTheSubStateOption) {
    struct Case {
        int32_t state;
        rt::Value options;
        int32_t wantSubState;
        bool wantTrigger;
    };
    // Each row starts from state 4, sub-state 2 and the trigger set.
    const std::vector<Case> cases = {
        {4, rt::Value::null(), 2, true},
        {5, rt::Value::null(), 0, false},
        {4, gameObjTestOptions({{"subState", rt::Value(3)}}), 3, false},
        {4, gameObjTestOptions({{"subState", rt::Value(-5)}}), 0, false},
        {4, gameObjTestOptions({{"subState", rt::Value(2)}}), 2, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        GameObj obj;
        obj.state = 4;
        obj.subState = 2;
        // Set before the call, so that a trigger that was cleared can be told from one that was
        // never set.
        obj.trigger();
        obj.setState(cases[i].state, cases[i].options);
        EXPECT_EQ(obj.state, cases[i].state) << i;
        EXPECT_EQ(obj.subState, cases[i].wantSubState) << i;
        EXPECT_EQ(obj.isTriggered(), cases[i].wantTrigger) << i;
    }
}

TEST_F(GameObjTest, AnglesNamesAndCollisionTexts) {
    GameObj obj;
    obj.setRot(2);
    EXPECT_EQ(obj.angle(), 180);
    // Out-of-range rotations are not wrapped: 5 modulo 4 would be rotation 1, or 270 degrees, but
    // the angle is 0. The same holds for -1 below.
    obj.setRot(5);
    EXPECT_EQ(obj.angle(), 0);
    EXPECT_EQ(GameObj::rotToDegrees(1), 270);
    EXPECT_EQ(GameObj::rotToDegrees(-1), 0);
    // Case doesn't matter in these names. A plain "left" gives 0.
    EXPECT_EQ(GameObj::getAngleByName("Front_Left"), 3);
    EXPECT_EQ(GameObj::getAngleByName("BACK"), 1);
    EXPECT_EQ(GameObj::getAngleByName("back_left"), 2);
    EXPECT_EQ(GameObj::getAngleByName("left"), 0);
    // The word "Solid" gives no collision while the digit "1" gives a solid one, so a type's name
    // is not always a text that parses.
    EXPECT_EQ(GameObj::parseCollision("Solid"), GameObj::COLL_TYPE_NONE);
    EXPECT_EQ(GameObj::parseCollision("1"), GameObj::COLL_TYPE_SOLID);
    EXPECT_EQ(GameObj::parseCollision("right ramp"), GameObj::COLL_TYPE_RIGHT_RAMP);
}

TEST_F(GameObjTest, PositionGridAndRowColumn) {
    GameObj obj;
    obj.pos = IsoVec(5, 7, 2);
    // flattenZ takes the height off both axes: (5, 7, 2) becomes (5 - 2, 7 - 2, 0), or (3, 5, 0).
    // zeroZ below only drops the height and leaves x and y alone.
    const auto flat = obj.getPosGrid(gameObjTestOptions({{"flattenZ", rt::Value(true)}}));
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(gameObjTestXyz(flat[0]), (std::array<double, 3>{3, 5, 0}));
    EXPECT_EQ(gameObjTestXyz(obj.getPosGrid(gameObjTestOptions({{"zeroZ", rt::Value(true)}}))[0]),
              (std::array<double, 3>{5, 7, 0}));
    // The fraction stays in pos.y; only the row() getter gives a whole number.
    obj.setRow(3.4);
    EXPECT_DOUBLE_EQ(obj.pos.y, 3.4);
    EXPECT_EQ(obj.row(), 3);
}

TEST_F(GameObjTest, DepthKeyUsesTheZoomOneTileHeight) {
    GameObj obj;
    obj.pos = IsoVec(2, 3, 1);
    obj.depthPush = 1;
    // The scale is halved before the key is taken, so a key that shrank with the zoom would miss
    // the expected value.
    Iso::setScale(0.5);
    obj.setDepth(true);
    EXPECT_EQ(obj.depth, 2370);
    Iso::reset();
    obj.setX(0);
    obj.setY(12.34);
    obj.setDepth(false);
    // A y of 12.34 counts in tenths without its fraction: 123.4 gives 123.
    EXPECT_EQ(obj.depth, 123 + 500 + 1000);
}

// Steps of 0.05 along x: 0.05 alone stays under the limit; the running total
// from the last flagged position passes it by the third step at the latest.
TEST_F(GameObjTest, MovementCheckAddsUpSmallSteps) {
    GameObj obj;
    // The first postUpdate takes the starting position as the reference and ends the moved state
    // every new object begins with.
    obj.postUpdate();
    obj.pos.x = 0.05;
    obj.postUpdate();
    EXPECT_FALSE(obj.wasPosUpdated());
    obj.pos.x = 0.10;
    obj.postUpdate();
    // Kept because the flag may rise at 0.10 or only at 0.15. If it rose here, the next postUpdate
    // would measure from 0.10 and could lower it again.
    const bool second = obj.wasPosUpdated();
    obj.pos.x = 0.15;
    obj.postUpdate();
    EXPECT_TRUE(second || obj.wasPosUpdated());

    GameObj jump;
    jump.postUpdate();
    jump.pos.y = 0.2;
    jump.postUpdate();
    EXPECT_TRUE(jump.wasPosUpdated());

    // Height is left out of the check: whole steps in z raise no flag, though 0.2 in y did.
    GameObj lift;
    lift.postUpdate();
    for (int i = 1; i <= 5; ++i) {
        lift.pos.z = i;
        lift.postUpdate();
        EXPECT_FALSE(lift.wasPosUpdated());
    }
}

TEST_F(GameObjTest, HitchedObjectsFollowTheModelAndUpdateRunsOnce) {
    GameObj obj;
    auto hitched = std::make_shared<Sprite>();
    hitched->setX(5);
    obj.hitchObject(hitched);
    // Hitching the same sprite again must not list it twice, or it would be moved twice per
    // update.
    obj.hitchObject(hitched);
    EXPECT_EQ(obj.hitchedObjects.size(), 1u);
    obj.preUpdate();
    obj.update();
    // The model goes from (0, 0) to (10, -4) between preUpdate and postUpdate. The sprite is moved
    // by that distance, not put on the model, so it ends at 5 + 10 = 15 and 0 - 4 = -4.
    obj.setX(10);
    obj.setY(-4);
    obj.postUpdate();
    EXPECT_EQ(hitched->x(), 15);
    EXPECT_EQ(hitched->y(), -4);
    // The base update() switches further updates off after one run.
    EXPECT_EQ(obj.updateState, GameObj::UPDATE_NEVER);
    obj.unhitchObject(hitched);
    EXPECT_TRUE(obj.hitchedObjects.empty());
}

TEST_F(GameObjTest, MainModelKeepsItsPlaceAndModelsMapBack) {
    GameObj obj;
    // The underlay goes in at index 0, which pushes the main model to 1 and leaves 2 for the
    // overlays. New art must take over index 1, or it would cover the overlays or hide behind the
    // underlay.
    obj.addUnderlay(std::make_shared<Sprite>(), -1);
    obj.addOverlay(std::make_shared<Sprite>(), -1);
    auto art = std::make_shared<Sprite>();
    obj.setMainModel(art);
    EXPECT_EQ(obj.model()->getChildIndex(art.get()), 1);
    EXPECT_TRUE(obj.hasMainModel());
    // Null takes the art away but leaves an empty main model at the same index, so the model still
    // has three children.
    obj.setMainModel(nullptr);
    EXPECT_EQ(obj.model()->getChildIndex(obj.getMainModel().get()), 1);
    EXPECT_EQ(obj.model()->numChildren(), 3);

    obj.addToModelDictionary();
    EXPECT_EQ(GameObj::modelToGameObj().at(obj.model().get()), &obj);
    obj.cleanup();
    EXPECT_TRUE(GameObj::modelToGameObj().empty());
}

// The model's tag names its object exactly as the table does: the last to
// enter, until it leaves, and nothing after a reset.
TEST_F(GameObjTest, ModelTagFollowsTheTable) {
    // Held by shared pointers so that the test can choose the moment when each object is
    // destroyed.
    auto first = std::make_shared<GameObj>();
    // A copy of the pointer, not a reference, keeps the sprite alive after its objects have
    // dropped it.
    const auto model = first->model();
    EXPECT_EQ(GameObj::ownerOfModel(*model), nullptr);
    first->addToModelDictionary();
    EXPECT_EQ(GameObj::ownerOfModel(*model), first.get());

    auto second = std::make_shared<GameObj>();
    // Setting a model enters it in the table without a call to addToModelDictionary, and the
    // newcomer takes the tag from the first object.
    second->setModel(model);
    EXPECT_EQ(GameObj::ownerOfModel(*model), second.get());
    first.reset(); // no longer the table's entry: leaves the tag alone
    EXPECT_EQ(GameObj::ownerOfModel(*model), second.get());
    // Swapping in another model withdraws the old one's entry; the new one is entered in its turn,
    // as the check on kept shows.
    second->setModel(std::make_shared<Sprite>());
    EXPECT_EQ(GameObj::ownerOfModel(*model), nullptr);

    const auto kept = second->model();
    EXPECT_EQ(GameObj::ownerOfModel(*kept), second.get());
    GameObj::reset();
    EXPECT_EQ(GameObj::ownerOfModel(*kept), nullptr);
    // The object outlives the reset, so its destructor runs against a table that no longer knows
    // it and must leave the tag empty.
    second.reset();
    EXPECT_EQ(GameObj::ownerOfModel(*kept), nullptr);
}

// ---- appearance ----

TEST_F(GameObjTest, TintWritesTheMatrixAndTheText) {
    GameObj obj;
    obj.setAlpha(0.75);
    obj.setTint(0.5, 1, 1, rt::Value::null());
    ASSERT_TRUE(obj.tintFilter);
    // The matrix has four rows of five. Entries 0, 6, 12 and 18 scale red, green, blue and alpha,
    // and the last entry of a row is an added offset. The object's alpha of 0.75 therefore shows
    // up at 18.
    const auto& m = obj.tintFilter->matrix();
    EXPECT_EQ(m[0], 0.5);
    EXPECT_EQ(m[6], 1);
    EXPECT_EQ(m[12], 1);
    EXPECT_EQ(m[18], 0.75);
    EXPECT_EQ(m[4], 0);
    EXPECT_EQ(obj.getMainModel()->filter(), obj.tintFilter);
    EXPECT_EQ(obj.tintStr.toString(), "0.5 1 1");

    // A neutral tint needs no filter, so the filter is dropped and the text rewritten. getTint()
    // nevertheless still returns the earlier 0.5, 1, 1; the text is what tells the two apart.
    obj.setTint(1, 1, 1, rt::Value::null());
    EXPECT_FALSE(obj.tintFilter);
    EXPECT_FALSE(obj.getMainModel()->filter());
    EXPECT_EQ(obj.tintStr.toString(), "1 1 1");
    EXPECT_EQ(obj.getTint(), (std::array<double, 3>{0.5, 1, 1}));

    // The text keeps at most two decimals and no trailing zeros: 0.333 becomes 0.33, 0.6667
    // becomes 0.67 and 1 stays 1.
    obj.setTint(0.333, 0.6667, 1, rt::Value::null());
    EXPECT_EQ(obj.tintStr.toString(), "0.33 0.67 1");
    // With updateTintStr off the colour changes but the text doesn't, so the text can go on
    // holding the base tint that lerpTint may start from.
    obj.setTint(0.2, 0.2, 0.2, gameObjTestOptions({{"updateTintStr", rt::Value(false)}}));
    EXPECT_EQ(obj.tintStr.toString(), "0.33 0.67 1");
}

// One number is used for all three channels, and an empty text means the neutral tint. Two numbers
// are neither form: the text is stored as given, but no tint is applied and no filter is made.
TEST_F(GameObjTest, TintFromText) {
    struct Case {
        const char* text;
        const char* wantText;
        std::array<double, 3> wantTint;
        bool wantFilter;
    };
    const std::vector<Case> cases = {
        {"0.8", "0.8 0.8 0.8", {0.8, 0.8, 0.8}, true},
        {"0.8 0.9", "0.8 0.9", {1, 1, 1}, false},
        {"", "1 1 1", {1, 1, 1}, false},
        {"0.25 0.5 0.75", "0.25 0.5 0.75", {0.25, 0.5, 0.75}, true},
    };
    for (const Case& c : cases) {
        GameObj obj;
        obj.setTintWithStr(rt::Value(c.text));
        EXPECT_EQ(obj.tintStr.toString(), c.wantText) << c.text;
        EXPECT_EQ(obj.getTint(), c.wantTint) << c.text;
        EXPECT_EQ(obj.tintFilter != nullptr, c.wantFilter) << c.text;
    }
}

TEST_F(GameObjTest, LerpTintStepsAtMostMaxStep) {
    GameObj obj;
    obj.setTint(0.5, 0.5, 0.5, rt::Value::null());
    // Each channel moves towards its own target by 0.1 at most: 0.5 rises to 0.6 for red and falls
    // to 0.4 for the others. The text stays at the starting tint.
    obj.lerpTint(1, 0, 0, 0.1, rt::Value::null());
    const auto tint = obj.getTint();
    EXPECT_DOUBLE_EQ(tint[0], 0.6);
    EXPECT_DOUBLE_EQ(tint[1], 0.4);
    EXPECT_DOUBLE_EQ(tint[2], 0.4);
    EXPECT_EQ(obj.tintStr.toString(), "0.5 0.5 0.5");
    // The step starts from the text's 0.5 and not from the current red of 0.6, so 0.5 - 0.05 gives
    // 0.45 where the current tint would have given 0.55.
    obj.lerpTint(0, 0, 0, 0.05, gameObjTestOptions({{"useTintStrAsBase", rt::Value(true)}}));
    EXPECT_DOUBLE_EQ(obj.getTint()[0], 0.45);
}

TEST_F(GameObjTest, SelectionGlowAndTheTintFilter) {
    GameObj plain;
    plain.select();
    EXPECT_TRUE(plain.selected);
    ASSERT_TRUE(plain.selectionGlow);
    EXPECT_EQ(plain.getMainModel()->filter(), plain.selectionGlow);
    // The default glow scales red by 0.8 and green by 1.2, and entry 4 adds 0.5 to red.
    EXPECT_EQ(plain.selectionGlow->matrix()[0], 0.8);
    EXPECT_EQ(plain.selectionGlow->matrix()[6], 1.2);
    EXPECT_EQ(plain.selectionGlow->matrix()[4], 0.5);
    plain.deselect();
    EXPECT_FALSE(plain.selected);
    EXPECT_FALSE(plain.getMainModel()->filter());

    GameObj tinted;
    tinted.setTint(0.5, 0.5, 0.5, rt::Value::null());
    tinted.toggleSelect();
    EXPECT_EQ(tinted.getMainModel()->filter(), tinted.selectionGlow);
    // The main model has one filter slot, which the glow takes over. Deselecting has to put the
    // tint filter back, or the object would lose its tint.
    tinted.toggleSelect();
    EXPECT_EQ(tinted.getMainModel()->filter(), tinted.tintFilter);

    // The first three numbers are scales, the last three offsets, so 0.25 lands at entry 9, the
    // green offset. The setting is shared by all objects and is therefore changed only after the
    // default glow has been checked.
    GameObj::setSelectionTint(1, 1, 1, 0, 0.25, 0);
    tinted.select();
    EXPECT_EQ(tinted.selectionGlow->matrix()[0], 1);
    EXPECT_EQ(tinted.selectionGlow->matrix()[9], 0.25);
    EXPECT_EQ(tinted.getRollOnGlowColor(7), 0xFFFFFFu);
    tinted.fade();
    EXPECT_DOUBLE_EQ(tinted.alpha(), 0.65);
    tinted.unfade();
    EXPECT_DOUBLE_EQ(tinted.alpha(), 1);
}

// Index 0 is the bottom, -1 the top and -2 the place just under the top. The container thus goes
// from a, to b a, to b c a.
TEST_F(GameObjTest, OverlayIndicesCountFromTheTop) {
    GameObj obj;
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>(), c = std::make_shared<Sprite>();
    obj.addOverlay(a, -1);
    obj.addOverlay(b, 0);
    obj.addOverlay(c, -2);
    const auto& box = obj.overlayContainer();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->name(), "overlayContainer");
    EXPECT_EQ(box->getChildAt(0), b);
    EXPECT_EQ(box->getChildAt(1), c);
    EXPECT_EQ(box->getChildAt(2), a);
    // The overlays share one container, which sits above the main model in the object's tree.
    EXPECT_EQ(obj.model()->getChildAt(1), box);
    obj.removeOverlay(c, false);
    EXPECT_EQ(box->numChildren(), 2);
    // Removing an overlay that is no longer there does nothing.
    obj.removeOverlay(c, false);
    EXPECT_EQ(box->numChildren(), 2);
}

TEST_F(GameObjTest, HudOverlayFollowsAndLeavesTheHudLayerWhenEmpty) {
    auto playfield = Playfield::create();
    ASSERT_TRUE(playfield->hudLayer);
    GameObj obj;
    obj.setX(100);
    obj.setY(50);
    auto badge = std::make_shared<Sprite>();
    obj.addHudOverlay(badge, -1);
    // A copy of the pointer, so the container can still be looked at once it has left the layer.
    const auto box = obj.hudOverlayContainer();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(box->y(), 50);
    EXPECT_EQ(box->parent(), playfield->hudLayer.get());
    // The container hangs in the playfield's HUD layer and not under the model, so it doesn't
    // inherit the object's position; setX has to pass it on.
    obj.setX(120);
    EXPECT_EQ(box->x(), 120);
    obj.removeHudOverlay(badge, true);
    EXPECT_FALSE(box->parent());
    // The emptied container was taken off the layer but kept, and the next overlay brings the same
    // one back.
    obj.addHudOverlay(std::make_shared<Sprite>(), 0);
    EXPECT_EQ(box->parent(), playfield->hudLayer.get());
    obj.cleanup();
}

// ---- editor game data ----

TEST_F(GameObjTest, EditorFieldsOfARectangle) {
    Rect rect;
    auto data = rect.rectGameData();
    // The action decides which fields the editor shows: tintR belongs to "tint", val does not, and
    // width shows here as well.
    data->action = "tint";
    const auto table = rect.getGameDataFormatArray();
    ASSERT_TRUE(table);
    const auto format = [&](const char* field) { return table->get(field).asObject(); };
    EXPECT_TRUE(rect.formatObjFieldVisible(format("tintR")));
    EXPECT_FALSE(rect.formatObjFieldVisible(format("val")));
    EXPECT_TRUE(rect.formatObjFieldVisible(format("width")));

    // The defaults differ in type as well as in value: width is the text "1" but respawnMins the
    // number -1. Hence the strict comparison below, which tells a number from its text.
    struct DefaultCase {
        const char* field;
        rt::Value want;
    };
    const std::vector<DefaultCase> defaults = {
        {"width", rt::Value("1")}, {"respawnMins", rt::Value(-1)}, {"spawnGemType", rt::Value("")},
        {"sproutTable", rt::Value("")}, {"pvpSpawnChance", rt::Value("100")}};
    for (const auto& d : defaults)
        EXPECT_TRUE(rect.getGameDataFieldDefaultVal(d.field).strictEquals(d.want)) << d.field;

    // The rows run in order on the same data, so "abc" finds 12 from the row before and leaves it.
    // An empty spawn count becomes 0, a width of 0 becomes 1, and a time that is no number is
    // stored as NaN.
    struct SetCase {
        const char* field;
        rt::Value value;
        const char* want;
    };
    const std::vector<SetCase> sets = {
        {"spawnCnt", rt::Value(""), "0"},         {"spawnCnt", rt::Value("12"), "12"},
        {"spawnCnt", rt::Value("abc"), "12"},     {"width", rt::Value(0), "1"},
        {"width", rt::Value("2.5"), "2.5"},       {"clearable", rt::Value("maybe"), "maybe"},
        {"respawnMins", rt::Value("x1"), "-1"},   {"lastRespawnTime", rt::Value("later"), "NaN"},
    };
    for (const auto& s : sets) {
        rect.setGameDataField(s.field, s.value);
        EXPECT_EQ(data->get(s.field).toString(), s.want) << s.field << " " << s.value.toString();
    }
    // The setter stored "maybe" unchanged, but it doesn't count as clearable; "true" does.
    EXPECT_FALSE(data->isClearable());
    data->clearable = "true";
    EXPECT_TRUE(data->isClearable());
}

TEST_F(GameObjTest, EditorFieldsWithoutATableOrData) {
    Moby monster;
    monster.gameData = std::make_shared<vo::MonsterGameDataVO>();
    EXPECT_FALSE(monster.getGameDataFormatArray());
    EXPECT_EQ(monster.getGameDataFieldDefaultVal("anything").toString(), "");
    // A plain dynamic object has no field types to convert to, so the text is stored as it is.
    monster.gameData = rt::Object::create();
    monster.setGameDataField("free", rt::Value("abc"));
    EXPECT_EQ(monster.gameData->get("free").toString(), "abc");

    Rect rect;
    rect.gameData = nullptr;
    // Without game data the call is ignored; it must not create any.
    rect.setGameDataField("spawnCnt", rt::Value(4));
    EXPECT_FALSE(rect.gameData);
    auto format = rt::Object::create();
    format->set("visCon", rt::Value("action=tint"));
    format->set("condition", rt::Value("action=tint"));
    // With no data to test against, both conditions count as met, so the field is shown.
    EXPECT_TRUE(rect.formatObjFieldVisible(format));
    EXPECT_TRUE(rect.formatObjConditionValid(format));

    // Conditions that are not "name=value" hold.
    rect.gameData = std::make_shared<vo::RectGameDataVO>();
    // Two equals signs split the text into three parts, which is no name and value either.
    for (const char* odd : {"action", "action=tint=1", ""}) {
        format->set("condition", rt::Value(odd));
        EXPECT_TRUE(rect.formatObjConditionValid(format)) << odd;
    }
    // Loose equality: a number equals its text.
    format->set("condition", rt::Value("val=0"));
    EXPECT_TRUE(rect.formatObjConditionValid(format));
    format->set("condition", rt::Value("val=1"));
    // The failing case shows that the condition is really compared and not just waved through like
    // the odd ones above.
    EXPECT_FALSE(rect.formatObjConditionValid(format));
}

TEST_F(GameObjTest, PathNodeAndMoonTables) {
    PathNode node;
    // Here -1 is a text, unlike the numeric -1 of a rectangle's respawnMins.
    EXPECT_TRUE(node.getGameDataFieldDefaultVal("pathID").strictEquals(rt::Value("-1")));
    EXPECT_TRUE(node.getGameDataFieldDefaultVal("action").strictEquals(rt::Value("")));
    const auto moon = vo::MoonGameDataVO::formatArray()->get("level").asObject();
    EXPECT_EQ(moon->get("nameToIdClass").toString(), "LevelTag");
    // Both calls return the same table, so a change made to it through one caller would be seen by
    // the others.
    EXPECT_EQ(vo::MoonGameDataVO::formatArray(), vo::MoonGameDataVO::formatArray());
}

TEST_F(GameObjTest, StateRecordRoundTripsUnderItsClassName) {
    const rt::ClassInfo& info = vo::GameObjStateVO::staticClassInfo();
    EXPECT_EQ(info.dottedName(), "com.vexmoor.engine.vo.GameObjStateVO");
    // The alias must be registered before writing and reading: the stream carries the class name,
    // and the reader needs it to make a GameObjStateVO instead of a plain object.
    rt::registerClassAlias(info.dottedName(), info);
    auto record = std::make_shared<vo::GameObjStateVO>();
    record->level = 244;
    record->luid = 17;
    record->setState(3);
    record->setSubState(2);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(record));
    // Writing leaves the position at the end, so it has to go back to 0 before anything can be
    // read.
    bytes.setPosition(0u);
    const auto back = bytes.readObject().as<vo::GameObjStateVO>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 244);
    EXPECT_EQ(back->luid, 17);
    EXPECT_EQ(back->state(), 3);
    EXPECT_EQ(back->subState(), 2);
}

} // namespace
} // namespace engine
