// The tutorial arrow: the target registry, the choice among a tutorial's
// targets (visibility rules, the hidden targets that park it), the two
// arrows, and the placement from bounds, anchors, offsets and the stage.

#include "managers/DataTableFixture.h"
#include "engine/app/Globals.h"
#include "engine/display/NativeDisplay.h"
#include "engine/events/CustomEvent.h"
#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "managers/events/EventManager.h"
#include "managers/events/EventPlayer.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/TutorialServices.h"
#include "managers/events/vo/GameConditionVO.h"
#include "managers/events/vo/TutorialSetTag.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/events/vo/TutorialTarget.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/Sprite.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/platform/NativeStage.h"
#include "support/FakeEventPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using managers::TutorialManager;
using managers::vo::TutorialTarget;

// The arrows as plain sprites of a known size (40 x 60 around the origin),
// with every direction and text written down.
class RecordingArrows : public managers::TutorialArrowServices {
public:
    // The names are what tells the two arrows apart in the recorded calls.
    std::shared_ptr<rt::DisplayObject> createArrow() override { return make("arrow"); }
    std::shared_ptr<rt::DisplayObject> createArrowText() override { return make("text"); }
    void setDirection(rt::DisplayObject& arrow, std::string_view direction) override {
        calls.push_back(arrow.name() + " direction " + std::string(direction));
    }
    void setText(rt::DisplayObject& arrow, std::string_view text) override {
        calls.push_back(arrow.name() + " text " + std::string(text));
    }
    // One line per direction or text set, in call order, so a test can check what was set and also
    // that nothing was set again.
    std::vector<std::string> calls;
    // Counts arrows of both kinds. A manager that builds each one once and reuses it leaves this
    // at 2 however often it switches.
    int made = 0;

private:
    std::shared_ptr<rt::DisplayObject> make(const char* name) {
        ++made;
        auto sprite = rt::Sprite::create();
        sprite->setName(name);
        sprite->graphics().beginFill(0xFF0000);
        // The origin is the middle of the bottom edge: x runs from -20 to 20 and y from -60 to 0.
        // The size also gives the parking place the tests expect, (40 / 2, -60) = (20, -60).
        sprite->graphics().drawRect(-20, -60, 40, 60);
        sprite->graphics().endFill();
        return sprite;
    }
};

// Starts in play mode. The mode is a public field so that a test can switch it halfway; nothing is
// notified, so the arrow has to be checked again afterwards.
class TargetTestServices : public managers::TutorialServices {
public:
    int32_t gameMode() override { return m_Mode; }
    int32_t m_Mode = TutorialManager::GAME_MODE_PLAY;
};

// A queued dialog of a class the rules ask about.
class NamedDialog : public managers::ManagedDialog {
public:
    // Only the class name matters to the rules. The flags, the events and the close calls are
    // inert, so a pushed dialog does nothing but exist.
    explicit NamedDialog(std::string name) : m_Name(std::move(name)), m_Display(rt::Sprite::create()) {}
    const std::shared_ptr<rt::DisplayObject>& dialogDisplay() const override { return m_Display; }
    bool doesDialogHaveFlag(uint32_t) const override { return false; }
    void onAndroidBackButton() override {}
    void close() override {}
    void updateDialogDisplay() override {}
    rt::EventDispatcher& dialogEvents() override { return m_Events; }
    std::string dialogClassName() const override { return m_Name; }

private:
    std::string m_Name;
    std::shared_ptr<rt::DisplayObject> m_Display;
    rt::EventDispatcher m_Events;
};

// One entry of a tutorial's target list in plain values, which run() turns into a TutorialTarget.
// The defaults let a test write just the fields it is about.
struct TargetDef {
    std::string name;
    std::string direction = "bottom center";
    std::string text = {};
    // NaN means that no offset is given. Such an entry is expected exactly on its anchor, for
    // example (110, 20) for "bottom left" of the test button.
    double offsetX = std::numeric_limits<double>::quiet_NaN();
    double offsetY = std::numeric_limits<double>::quiet_NaN();
    // When set, the offsets are fractions of the stage size instead of distances from the target's
    // anchor.
    bool global = false;
};

// Puts an overlay with a tutorial layer on a native stage and replaces the player, the services
// and the arrows with doubles. The managers, installed services and globals are static and outlive
// a test, so whatever SetUp replaces TearDown has to put back.
class TutorialManagerTargetsTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        managers::RegisterClassAliases::registerClassAliases();
        managers::EventManager::reset();
        TutorialManager::reset();
        managers::DialogManager::reset();
        managers::TimeManager::init();
        m_Player = std::make_shared<vex::test::FakeEventPlayer>();
        // install() hands back what was installed before; it is kept because TearDown must restore
        // it.
        m_PreviousPlayer = managers::EventPlayer::install(m_Player);
        m_Services = std::make_shared<TargetTestServices>();
        m_PreviousServices = managers::TutorialServices::install(m_Services);
        m_Arrows = std::make_shared<RecordingArrows>();
        m_PreviousArrows = managers::TutorialArrowServices::install(m_Arrows);
        m_NativeStage = rt::NativeStage::create(1024, 768);
        m_Overlay = rt::Sprite::create();
        m_NativeStage->addChild(m_Overlay);
        m_World = std::make_shared<gpu2d::display::Stage>(1024, 768);
        // The globals are raw pointers to objects the fixture owns, so TearDown nulls them before
        // m_Overlay and m_World are destroyed.
        game::Globals::nativeOverlay = m_Overlay.get();
        game::Globals::stage = m_World.get();
        m_SavedScale = game::Globals::s_GlobalScale;
        // A scale other than 1 makes a forgotten multiplication visible: an offset of 5 has to
        // move the arrow by 10.
        game::Globals::s_GlobalScale = 2;
        engine::NativeDisplay::reset();
        m_Layer = rt::Sprite::create();
        m_Overlay->addChild(m_Layer);
        // An arrow on show is expected as a child of this layer, so the layer must be registered
        // before a tutorial starts.
        engine::NativeDisplay::create()->addLayer(m_Layer,
                                                  std::string(engine::NativeDisplay::LAYER_TUTORIAL));
    }
    void TearDown() override {
        // The managers are reset while the test's layer and services are still in place, so their
        // clean-up meets the objects they worked with. The previous services come back only after
        // that.
        TutorialManager::reset();
        managers::DialogManager::reset();
        managers::EventManager::reset();
        engine::NativeDisplay::reset();
        game::Globals::nativeOverlay = nullptr;
        game::Globals::stage = nullptr;
        game::Globals::s_GlobalScale = m_SavedScale;
        managers::TutorialArrowServices::install(m_PreviousArrows);
        managers::TutorialServices::install(m_PreviousServices);
        managers::EventPlayer::install(m_PreviousPlayer);
        managers::TimeManager::reset();
        DataTableTest::TearDown();
    }

    // Tutorial 1, the only one of the set, runs until level 99 with these targets.
    void run(const std::vector<TargetDef>& targets, bool nullTargets = false) {
        // Builds a small table that keeps one tutorial running: a tag, an end condition and a set
        // listing the tag. Without the end condition the tutorial would complete where it starts,
        // leaving no arrow to look at.
        auto tag = std::make_shared<managers::vo::TutorialTag>();
        tag->id = 1;
        // With nullTargets the list itself stays null, which is a different input from a list with
        // no entries.
        if (!nullTargets) {
            tag->m_Targets = rt::VectorObject::create(TutorialTarget::kAlias);
            for (const TargetDef& def : targets) {
                auto target = std::make_shared<TutorialTarget>();
                target->m_Target = def.name;
                target->m_Direction = def.direction;
                target->m_TextTag = def.text;
                target->m_OffsetX = def.offsetX;
                target->m_OffsetY = def.offsetY;
                target->m_GlobalPosition = def.global;
                // The order of the definitions is kept because it decides the choice: among
                // targets that can be shown, a later entry wins over an earlier one.
                tag->m_Targets->items().emplace_back(target);
            }
        }
        auto end = rt::VectorObject::create(managers::vo::GameConditionVO::kAlias);
        auto condition = std::make_shared<managers::vo::GameConditionVO>();
        condition->m_Type = managers::EventManager::kConditionPlayerLevel;
        condition->m_Count = 99;
        end->items().emplace_back(condition);
        tag->m_EndConditions = end;
        auto tags = rt::VectorObject::create(managers::vo::TutorialTag::kAlias);
        tags->items().emplace_back(tag);
        auto set = std::make_shared<managers::vo::TutorialSetTag>();
        set->m_Id = 3;
        set->m_Tutorials = rt::Vector<int32_t>::create({1});
        auto sets = rt::VectorObject::create(managers::vo::TutorialSetTag::kAlias);
        sets->items().emplace_back(set);
        auto table = rt::Object::create();
        table->set(std::string(TutorialManager::kDataKeyTags), rt::Value(tags));
        table->set(std::string(TutorialManager::kDataKeySetTags), rt::Value(sets));
        // The table has to be in place before init(); the load completion after it is what starts
        // the tutorial.
        loadDataTable(table);
        TutorialManager::init();
        TutorialManager::onGameLoadComplete();
        // An ASSERT in a helper leaves only the helper, so after a failure here the calling test
        // still runs on.
        ASSERT_EQ(TutorialManager::currentTutorial(), 1);
    }

    // A native button drawn at (10, 20), 100 x 50, on the stage.
    std::shared_ptr<rt::Sprite> button(bool onStage = true) {
        // The bounds run from x 10 to 110 and from y 20 to 70, and the anchors expected from a
        // button on the stage are derived from them.
        auto sprite = rt::Sprite::create();
        sprite->graphics().beginFill(0x00FF00);
        sprite->graphics().drawRect(10, 20, 100, 50);
        sprite->graphics().endFill();
        // Without a parent the returned pointer is the only owner, so the caller must hold it for
        // as long as the target is to exist.
        if (onStage)
            m_Overlay->addChild(sprite);
        return sprite;
    }

    rt::Point arrowAt() {
        // update() does the placing, so reading the position without it could give that of an
        // earlier state. With no active arrow the result is NaN, which equals nothing, so a
        // comparison fails instead of matching by chance.
        TutorialManager::update();
        const auto& arrow = TutorialManager::activeArrow();
        return arrow ? rt::Point(arrow->x(), arrow->y()) : rt::Point(NAN, NAN);
    }

    std::shared_ptr<vex::test::FakeEventPlayer> m_Player;
    std::shared_ptr<managers::EventPlayer> m_PreviousPlayer;
    std::shared_ptr<TargetTestServices> m_Services;
    std::shared_ptr<managers::TutorialServices> m_PreviousServices;
    std::shared_ptr<RecordingArrows> m_Arrows;
    std::shared_ptr<managers::TutorialArrowServices> m_PreviousArrows;
    std::shared_ptr<rt::NativeStage> m_NativeStage;
    std::shared_ptr<rt::Sprite> m_Overlay;
    std::shared_ptr<rt::Sprite> m_Layer;
    std::shared_ptr<gpu2d::display::Stage> m_World;
    double m_SavedScale = 1;
};

TEST_F(TutorialManagerTargetsTest, ARegistrationReplacesAndOnlyItsOwnObjectOrNoneRemovesIt) {
    // Neither button has a parent: registering a target and finding it again does not depend on
    // the stage.
    const auto first = button(false);
    const auto second = button(false);
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, first);
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, second);
    EXPECT_EQ(TutorialManager::registeredTarget("close dialog").native, second);
    // The first object has already been replaced, so its late removal must not take away the
    // second. Otherwise an old dialog closing after a new one opened would remove the new one's
    // target.
    TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, first);
    EXPECT_EQ(TutorialManager::registeredTarget("close dialog").native, second);
    // A null object removes whatever is registered under the name.
    TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, TutorialManager::NativePtr());
    EXPECT_FALSE(TutorialManager::hasRegisteredTarget("close dialog"));
    // A hidden close button is not shown.
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, first);
    first->setVisible(false);
    EXPECT_FALSE(TutorialManager::getTarget("close dialog"));
    first->setVisible(true);
    // The registry holds its objects weakly: one gone is no target.
    {
        // The end of this block drops the only strong reference, so the registry entry outlives
        // its object.
        auto gone = button(false);
        TutorialManager::addTarget(TutorialManager::kTargetConfirmButton, gone);
    }
    EXPECT_FALSE(TutorialManager::getTarget("confirm button"));
    EXPECT_EQ(TutorialManager::getTarget("close dialog").native, first);
}

TEST_F(TutorialManagerTargetsTest, AHiddenTargetParksTheArrowUntilItsEntryGoes) {
    // "bottom center" is the middle of the top edge, (10 + 100 / 2, 20) = (60, 20). The hidden
    // entry stands last, so it wins as soon as it is registered.
    run({{"campaign button", "bottom center", "", 5, -5}, {"pre battle hidden"}});
    const auto attack = button();
    TutorialManager::addTarget(TutorialManager::kTargetCampaignButton, attack);
    EXPECT_EQ(TutorialManager::activeArrow(), TutorialManager::tutorialArrow());
    EXPECT_EQ(TutorialManager::activeArrow()->parent(), m_Layer.get());
    // The anchor (60, 20) plus the offsets times the global scale 2.
    EXPECT_EQ(arrowAt(), rt::Point(70, 10));

    // A hidden target is registered with a null object. The presence of the entry is what counts,
    // so a null here must not be read as "not registered".
    TutorialManager::addTarget(TutorialManager::kTargetPreBattleHidden, TutorialManager::NativePtr());
    EXPECT_NE(TutorialManager::activeArrowTarget().native, attack);
    // Above the top edge: (width / 2, -height).
    EXPECT_EQ(arrowAt(), rt::Point(20, -60));

    // Removing the entry is enough to bring the arrow back; the button is not registered a second
    // time.
    TutorialManager::removeTarget(TutorialManager::kTargetPreBattleHidden, TutorialManager::NativePtr());
    EXPECT_EQ(TutorialManager::activeArrowTarget().native, attack);
    EXPECT_EQ(arrowAt(), rt::Point(70, 10));

    // Out of play, or with a dialog open, the button is not shown.
    m_Services->m_Mode = TutorialManager::GAME_MODE_MAP;
    TutorialManager::checkArrowDisplay();
    // The arrow stays the active one and is merely invisible, which is why activeArrow() can still
    // be dereferenced here.
    EXPECT_FALSE(TutorialManager::activeArrow()->visible());
    m_Services->m_Mode = TutorialManager::GAME_MODE_PLAY;
    // Play mode is restored first, so that the dialog pushed next is the only reason left to hide
    // the arrow.
    TutorialManager::checkArrowDisplay();
    EXPECT_TRUE(TutorialManager::activeArrow()->visible());
    managers::DialogManager::pushDialog(std::make_shared<NamedDialog>("PvePreBattleDialog"));
    TutorialManager::checkArrowDisplay();
    EXPECT_FALSE(TutorialManager::activeArrow()->visible());
}

TEST_F(TutorialManagerTargetsTest, TheGameCentreSaveChoiceHidesEveryTarget) {
    run({{"close dialog"}, {"spaceship pet"}});
    const auto close = button();
    const auto pet = button();
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, close);
    TutorialManager::addTarget(TutorialManager::kTargetSpaceshipPet, pet);
    // Shows that the arrow was visible before the dialog opened; without this the last check could
    // pass for another reason.
    ASSERT_TRUE(TutorialManager::activeArrow()->visible());
    managers::DialogManager::pushDialog(
        std::make_shared<NamedDialog>("ConfirmationDialogSelectWhichGameCenterSave"));
    TutorialManager::checkArrowDisplay();
    // Both buttons are still registered, visible and on the stage, so only the open dialog can
    // make them unavailable.
    EXPECT_FALSE(TutorialManager::getTarget("close dialog"));
    EXPECT_FALSE(TutorialManager::getTarget("spaceship pet"));
    EXPECT_FALSE(TutorialManager::activeArrow()->visible());
}

TEST_F(TutorialManagerTargetsTest, ATextEntryUsesTheTextArrowAndTakesThePlainOneOff) {
    // Both buttons have the same bounds, so the different positions below come from the directions
    // alone: "bottom left" gives (110, 20) and "top left" gives (10, 70). The text of the second
    // entry is what selects the other arrow.
    run({{"close dialog", "top left"}, {"confirm button", "bottom left", "tip_key"}});
    const auto close = button();
    TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, close);
    EXPECT_EQ(TutorialManager::tutorialArrow()->parent(), m_Layer.get());
    const auto confirm = button();
    TutorialManager::addTarget(TutorialManager::kTargetConfirmButton, confirm);
    EXPECT_EQ(TutorialManager::activeArrow(), TutorialManager::tutorialArrowText());
    EXPECT_EQ(TutorialManager::tutorialArrowText()->parent(), m_Layer.get());
    // The switch has to detach the old arrow, or two would show at once.
    EXPECT_EQ(TutorialManager::tutorialArrow()->parent(), nullptr);
    EXPECT_EQ(arrowAt(), rt::Point(110, 20));
    TutorialManager::removeTarget(TutorialManager::kTargetConfirmButton, confirm);
    EXPECT_EQ(TutorialManager::activeArrow(), TutorialManager::tutorialArrow());
    EXPECT_EQ(TutorialManager::tutorialArrowText()->parent(), nullptr);
    EXPECT_EQ(arrowAt(), rt::Point(10, 70));
    EXPECT_EQ(m_Arrows->made, 2);
    // The text is set before the direction. The plain arrow gets its direction again when it
    // returns, although it is the same object with the same entry.
    EXPECT_EQ(m_Arrows->calls,
              (std::vector<std::string>{"arrow direction top left", "text text tip_key",
                                        "text direction bottom left", "arrow direction top left"}));
    // The same object again changes nothing; the completion takes the arrow off.
    TutorialManager::checkArrowDisplay();
    EXPECT_EQ(m_Arrows->calls.size(), 4u);
    TutorialManager::completeTutorial();
    EXPECT_EQ(TutorialManager::tutorialArrow()->parent(), nullptr);
    EXPECT_EQ(TutorialManager::activeArrow(), nullptr);
}

TEST_F(TutorialManagerTargetsTest, AGlobalPositionIsAFractionOfTheStage) {
    // 1024 * 0.5 = 512 and 768 * 0.25 = 192. Neither the button's bounds nor the global scale of 2
    // enters into it, and the button needs no parent.
    run({{"store button", "none", "", 0.5, 0.25, true}});
    const auto shop = button(false);
    TutorialManager::addTarget(TutorialManager::kTargetStoreButton, shop);
    EXPECT_EQ(arrowAt(), rt::Point(512, 192));
}

TEST_F(TutorialManagerTargetsTest, NoTargetsShowNoArrow) {
    run({}, true);
    const auto shop = button();
    TutorialManager::addTarget(TutorialManager::kTargetStoreButton, shop);
    EXPECT_EQ(TutorialManager::activeArrow(), nullptr);
    // The arrows are made on demand, so a tutorial without targets builds none.
    EXPECT_EQ(m_Arrows->made, 0);
}

TEST_F(TutorialManagerTargetsTest, EveryDirectionHasItsAnchor) {
    const rt::Rectangle bounds(10, 20, 100, 50);
    struct Case {
        std::string_view direction;
        double x, y;
    };
    // "top" takes the bottom edge, y = 70, and "bottom" the top edge, y = 20. The match is
    // case-sensitive: "Top Left" falls back to the centre, (10 + 50, 20 + 25) = (60, 45), just as
    // "none" does.
    const Case cases[] = {{"top left", 10, 70},     {"top right", 10, 70},     {"top center", 60, 70},
                          {"bottom left", 110, 20}, {"bottom center", 60, 20}, {"bottom right", 10, 20},
                          {"none", 60, 45},         {"Top Left", 60, 45}};
    for (const Case& c : cases) {
        const rt::Point& p = TutorialManager::convertBounds(bounds, c.direction);
        EXPECT_EQ(p, rt::Point(c.x, c.y)) << c.direction;
    }
}

// The playfield's pans, as the camera reports them to its services.
class PanRecordingPlayfieldServices : public engine::PlayfieldServices {
public:
    // One pair per pan, so the length of the list is the number of pans. The third argument is
    // left out.
    void setPlayerPlanetPos(double x, double y, double) override { pans.emplace_back(x, y); }
    std::vector<std::pair<double, double>> pans;
};

TEST_F(TutorialManagerTargetsTest, ABuildingIsPlacedFromItsGameObjectAndItsSlotPansToIt) {
    auto services = std::make_shared<PanRecordingPlayfieldServices>();
    // Installed before the playfield is created and restored at the end of the test, because the
    // fixture does not handle this service.
    const auto previous = engine::PlayfieldServices::install(services);
    engine::Playfield::reset();
    const auto playfield = engine::Playfield::create();
    auto habitat = std::make_shared<engine::Tile>();
    habitat->pos.setFromScalars(4, 5, 0);
    habitat->setLuid(TutorialManager::kTargetStartingHabitatLuid);
    habitat->setMainModel(std::make_shared<gpu2d::display::Quad>(120, 90));
    // The target registered below is only the model, while the expected placement uses the tile's
    // position and size, so the model has to lead back to its tile.
    habitat->addToModelDictionary();
    const std::shared_ptr<gpu2d::display::DisplayObject> model = habitat->model();
    ASSERT_TRUE(model);
    const auto slot = button(false);
    run({{"starting habitat", "top center"}, {"habitat beast slot 1", "bottom center"}});

    TutorialManager::addTarget(TutorialManager::kTargetStartingHabitat, model);
    EXPECT_EQ(TutorialManager::activeArrowTarget().framework, model);
    // ASSERT and not EXPECT, because the next line indexes the list.
    ASSERT_EQ(services->pans.size(), 1u);
    EXPECT_EQ(services->pans[0], (std::pair<double, double>(4, 5)));
    const rt::Point p = playfield->getScreenCoordsFromIso(habitat->pos);
    const double w = habitat->width();
    const double h = habitat->height();
    // Half the on-screen height of one unit, by which the bottom edge lies below the tile's
    // projected point.
    const double foot = engine::Iso::heightOnScreen(1.0) * 0.5;
    const rt::Point at = arrowAt();
    ASSERT_TRUE(TutorialManager::arrowBounds());
    // The box is centred on p.x and stands on p.y + foot, so its left edge is half a width to the
    // left and its top a full height up.
    EXPECT_DOUBLE_EQ(TutorialManager::arrowBounds()->x, p.x - w / 2);
    EXPECT_DOUBLE_EQ(TutorialManager::arrowBounds()->y, p.y + foot - h);
    // "top center": the middle of the bottom edge.
    EXPECT_DOUBLE_EQ(at.x, p.x);
    // The height cancels out: (p.y + foot - h) + h.
    EXPECT_DOUBLE_EQ(at.y, p.y + foot);

    // The slot wins and pans to its habitat; the same object again does not pan.
    TutorialManager::addTarget(TutorialManager::kTargetHabitatBeastSlot1, slot);
    EXPECT_EQ(TutorialManager::activeArrowTarget().native, slot);
    ASSERT_EQ(services->pans.size(), 2u);
    EXPECT_EQ(services->pans[1], (std::pair<double, double>(4, 5)));
    // Repeated checks with an unchanged target must not pan, or the camera would be pulled back to
    // the habitat again and again.
    TutorialManager::checkArrowDisplay();
    TutorialManager::checkArrowDisplay();
    EXPECT_EQ(services->pans.size(), 2u);
    // Off the stage, the slot parks the arrow above the top edge.
    EXPECT_EQ(arrowAt(), rt::Point(20, -60));

    // The manager lets go of its targets first, then the tile goes, then the playfield. The
    // services are restored last, so they are still there for anything the earlier steps report.
    TutorialManager::reset();
    habitat.reset();
    engine::Playfield::reset();
    engine::PlayfieldServices::install(previous);
}

} // namespace
