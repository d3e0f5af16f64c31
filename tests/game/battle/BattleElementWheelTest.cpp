// The element wheel: the selected element glows, its two neighbours on the
// ring are dimmed a little and the rest a lot; the first selection stays;
// the HUD manager's start-up makes the glow through the session's services.

#include "game/GameServicesScope.h"
#include "game/battle/BattlePicturesFixture.h"

#include "engine/creatures/Pet.h"
#include "engine/objects/ModelServices.h"
#include "engine/objects/SoundServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "game/battle/BattleServices.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/player/PlayerServices.h"
#include "game/session/GameInstall.h"
#include "game/session/GameServices.h"
#include "gpu2d/display/Image.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/SessionServices.h"
#include "rt/app/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using game::battle::BattleElementWheel;

// Reads a wheel's whole look as one value, so that tests can compare two states with a single ==.
class BattleElementWheelTest : public vex::test::BattlePicturesFixture {
protected:
    // Each wheel element's alpha and whether it glows.
    static std::map<std::string, std::pair<double, bool>> picture(const BattleElementWheel& wheel) {
        std::map<std::string, std::pair<double, bool>> result;
        // These are the wheel's own numbers, as elementImage takes them. addSelection takes the
        // ids that elementNamed returns, so the two must not be mixed.
        const std::pair<const char*, uint32_t> names[] = {{"snow", 1},  {"flame", 2},     {"flora", 3},
                                                          {"terra", 4}, {"lightning", 5}, {"aquatic", 6}};
        for (const auto& [name, number] : names) {
            const auto image = wheel.elementImage(number);
            // An image glows when it carries a filter, whichever filter that is.
            result[name] = {image->alpha(), image->filter() != nullptr};
        }
        return result;
    }
};

TEST_F(BattleElementWheelTest, EveryElementDimsAllButItsTwoNeighbours) {
    struct Row {
        const char* selected;
        const char* two;
        const char* three;
    };
    // Read as a ring, the rows give snow, flora, terra, lightning, aquatic, flame and back to
    // snow. With flame selected, flame has alpha 1, snow and aquatic have the adjacent alpha, and
    // the other three have the non-selected one. The order of the two neighbours in a row does not
    // matter.
    const Row ring[] = {{"snow", "flora", "flame"},        {"flame", "snow", "aquatic"},
                        {"flora", "snow", "terra"},        {"terra", "flora", "lightning"},
                        {"lightning", "terra", "aquatic"}, {"aquatic", "lightning", "flame"}};
    for (const Row& row : ring) {
        // Each row needs a new wheel, because a wheel that already has a selection ignores the
        // next one.
        auto wheel = std::make_shared<BattleElementWheel>();
        wheel->addSelection(elementNamed(row.selected));
        for (const auto& [name, look] : picture(*wheel)) {
            const double expected = name == row.selected ? 1
                                    : name == row.two || name == row.three
                                        ? BattleElementWheel::kAdjacentAlpha
                                        : BattleElementWheel::kNonselectedAlpha;
            EXPECT_DOUBLE_EQ(look.first, expected) << row.selected << ": " << name;
            EXPECT_EQ(look.second, name == row.selected) << row.selected << ": " << name;
        }
        // The last child is drawn on top, so the selected image must have moved to the end of the
        // list.
        EXPECT_EQ(wheel->getChildAt(wheel->numChildren() - 1), wheel->selectionOne())
            << "brought to the front";
        wheel->cleanup();
    }
}

TEST_F(BattleElementWheelTest, TheFirstSelectionStaysUntilRemovedAndMysterySelectsNothing) {
    auto wheel = std::make_shared<BattleElementWheel>();
    // Six elements and the background, which sits at index 0 beneath them.
    EXPECT_EQ(wheel->numChildren(), 7);
    EXPECT_EQ(wheel->getChildAt(0), wheel->backgroundImage());
    wheel->addSelection(elementNamed("snow"));
    const auto before = picture(*wheel);
    // Ignored while snow is selected: alphas, glow and selectionOne all stay as they were.
    wheel->addSelection(elementNamed("terra"));
    EXPECT_EQ(picture(*wheel), before);
    EXPECT_EQ(wheel->selectionOne(), wheel->elementImage(BattleElementWheel::kSnowElement));

    // Removal puts every element back to full alpha with no glow, and only then can terra be
    // selected.
    wheel->removeSelections();
    for (const auto& [name, look] : picture(*wheel))
        EXPECT_EQ(look, std::make_pair(1.0, false)) << name;
    wheel->addSelection(elementNamed("terra"));
    EXPECT_EQ(wheel->selectionOne(), wheel->elementImage(BattleElementWheel::kTerraElement));

    auto other = std::make_shared<BattleElementWheel>();
    const int32_t mystery = elementNamed("mystery");
    // One wheel serves all three ids, since a refused id leaves it unselected. The mystery element
    // has an id but no place on the wheel; the other two stand for ids that match no element.
    for (const int32_t id : {mystery, -1, 987654}) {
        other->addSelection(id);
        EXPECT_FALSE(other->selectionOne()) << id;
        EXPECT_EQ(other->selectedElement(), BattleElementWheel::kInvalidElement) << id;
    }
}

TEST_F(BattleElementWheelTest, CleanupDisposesTheSevenImagesOnce) {
    auto wheel = std::make_shared<BattleElementWheel>();
    wheel->addSelection(elementNamed("flora"));
    // Gathered before cleanup, which empties the lists they are read from. The six elements and
    // the background make seven.
    std::vector<std::shared_ptr<gpu2d::textures::Texture>> textures;
    for (const auto& image : wheel->elementsImages())
        textures.push_back(image->texture());
    textures.push_back(wheel->backgroundImage()->texture());
    ASSERT_EQ(textures.size(), 7u);
    wheel->cleanup();
    EXPECT_EQ(wheel->numChildren(), 0);
    EXPECT_TRUE(wheel->elementsImages().empty());
    EXPECT_FALSE(wheel->backgroundImage());
    EXPECT_FALSE(wheel->selectionOne());
    // Cleaning an already emptied wheel must do nothing.
    wheel->cleanup();
}

TEST_F(BattleElementWheelTest, TheSessionsHudServicesMakeTheGlowAtTheHudsStartUp) {
    // Clears the wheel's static state first, so that a glow filter found at the end was made by
    // the HUD's start-up and not by an earlier test.
    BattleElementWheel::resetForTests();
    std::vector<std::string> lines;
    // The sink writes into lines by reference, so it must be taken off before lines goes away.
    // Each message is copied into a string because a string_view does not own its text.
    const rt::Log::Sink previous = rt::Log::setSink(
        [&lines](rt::LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
    {
        // Order matters in this block: the scope comes before the game's services so that it can
        // take them off again, and the HUD manager is reset while they are still bound.
        const vex::test::GameServicesScope services;
        game::installGameServices();
        game::hud::HudManager::init();
        // Put back before the reset, so lines holds only what was logged while installing and
        // starting up.
        rt::Log::setSink(previous);
        game::hud::HudManager::reset();
    }
    // The filter is static and outlives the scope that supplied the services.
    EXPECT_TRUE(BattleElementWheel::hardGlowFilter());
    // An empty slot falls back to a logging default, so a message naming this call would mean the
    // HUD had reached that default instead of the installed service.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("initBattleElementWheel"), std::string::npos) << line;
}

} // namespace
