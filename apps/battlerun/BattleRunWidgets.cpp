/*
 * Draws a sheet of battle widgets in a headless window, prints their measured values and saves the
 * result as a picture. draw owns the window and the clock and hands battleRunWidgetsSheet an empty
 * root; the sheet function builds the widgets from the simulation and passes most of them back, so
 * that draw can clean them up. Shared state lives in process-wide managers and game::Globals,
 * which a scope object sets up and puts back. The order matters: clock, window, scope, art, stage
 * scale, sheet, frames, picture, widget cleanup, scope end, window close.
 */
#include "battlerun/BattleRunWidgets.h"

#include "contentc/ArtCompiler.h"

#include "art/ArtLibrary.h"
#include "art/BitmapFonts.h"
#include "engine/app/Globals.h"
#include "engine/creatures/ElementManager.h"
#include "engine/display/Gpu2DUtils.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleGrid.h"
#include "game/battle/BattleMonster.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleReadyText.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleView.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/battle/ViewEntity.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/text/TextField.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/UIManager.h"
#include "probe_support/ProbeWindow.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Num.h"
#include "rt/platform/Screenshot.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace battlerun {

namespace {

// Milliseconds the clock moves per frame; with three frames the picture is taken 99 ms after the
// sheet is laid out.
constexpr double kBattleRunWidgetsFrameMs = 33;
constexpr uint32_t kBattleRunWidgetsClearColour = 0x1A2230;
// Frames drawn before the picture is read back.
constexpr int kBattleRunWidgetsFrames = 3;

// Art that never arrives: the sheet shows only what the art library draws.
class BattleRunNoArtLoaders final : public managers::ModelManagerLoaders {
public:
    // Neither callback is called, so a load stays pending for good. Textures and reels draw their
    // keys from one counter that starts at 1, so no two loads share a key.
    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return ++m_Keys; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return ++m_Keys; }
    // No reel ever finishes loading here, so there is no library to give for a key.
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    std::shared_ptr<rt::MovieClip> loadClip(const std::string&, OnComplete, OnError) override {
        // The caller gets a new clip with nothing loaded into it instead of null; its completion
        // callback stays uncalled as well.
        return rt::MovieClip::create();
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}

private:
    int32_t m_Keys = 0;
};

// Goes through rt::num instead of the stream's own number formatting, so the precision and flags
// set on the output stream do not change the printed doubles.
std::string battleRunWidgetsNumber(double value) {
    return rt::num::toString(value);
}

// An id without an element gives "none", so a report line keeps the same number of words.
std::string battleRunWidgetsElementName(int32_t elementId) {
    const auto element = managers::ElementManager::getElementById(elementId);
    return element ? element->m_Name : std::string("none");
}

// Puts back what the sheet changed of the process, whatever happens.
class BattleRunWidgetsScope {
public:
    // The loaders go in between reset and init, so the model manager already has the no-art
    // loaders when it initialises.
    BattleRunWidgetsScope() {
        managers::UIManager::reset();
        managers::UIManager::init();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(std::make_shared<BattleRunNoArtLoaders>());
        managers::ModelManager::init();
    }
    // Runs while the window is still open, after draw has cleaned up its widgets and emptied the
    // root. The widgets' shared state goes first, then the fonts and the art library, then the
    // managers.
    ~BattleRunWidgetsScope() {
        game::battle::BattleReadyText::destroyPool();
        game::battle::BattleMonsterHud::resetForTests();
        game::battle::BattleAttackLine::destroy();
        game::battle::BattleElementWheel::resetForTests();
        game::battle::BattleStatChange::resetForTests();
        game::battle::BattleView::resetForTests();
        // These names must match the fonts draw registers; a font added there needs its own line
        // here.
        gpu2d::text::TextField::unregisterBitmapFont("battleScroll");
        gpu2d::text::TextField::unregisterBitmapFont("battleScrollC");
        art::ArtLibrary::reset();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(nullptr);
        managers::UIManager::reset();
        // Both pointers lead into the window that draw closes next, so they are cleared before the
        // stage behind them goes away.
        game::Globals::nativeStage = nullptr;
        game::Globals::stage = nullptr;
        // Sets a fixed 1024 x 768 and not the size found on entry, which is not recorded.
        game::Globals::setGlobalStageScale(1024, 768);
    }
    // A copy would run the destructor a second time and reset the managers under the scope still
    // in use.
    BattleRunWidgetsScope(const BattleRunWidgetsScope&) = delete;
    BattleRunWidgetsScope& operator=(const BattleRunWidgetsScope&) = delete;
};

// The first three beasts of a side, in position order.
std::vector<std::shared_ptr<game::battle::BattleMonster>>
battleRunWidgetsBeasts(const game::battle::TimeActiveSimulation& simulation, int32_t side) {
    std::vector<std::shared_ptr<game::battle::BattleMonster>> beasts;
    // The limit of three matches the length of the share tables in battleRunWidgetsSheet, which
    // are indexed by place in this list. Raising it means extending kHealthShares and
    // kIntervalsBefore too.
    for (int32_t position = 0; position < game::battle::BattleGrid::kMaxSideCount && beasts.size() < 3;
         ++position) {
        // An empty position, or an entity that is not a BattleMonster, is passed over. The index
        // in the result is therefore a rank and not a grid position: beasts at positions 0, 2 and
        // 3 become 0, 1 and 2.
        if (auto beast = std::dynamic_pointer_cast<game::battle::BattleMonster>(
                simulation.getEntityPtr(side, position)))
            beasts.push_back(std::move(beast));
    }
    return beasts;
}

// Fills the caller's containers as it goes, so draw can clean up whatever was built. It expects
// the global scale, the fonts and the art library to be in place, and it changes the health of the
// simulation's own beasts.
void battleRunWidgetsSheet(const std::shared_ptr<game::battle::TimeActiveSimulation>& simulation,
                           gpu2d::display::Sprite& root, const gpu2d::display::Stage& stage,
                           std::ostream& output,
                           std::vector<std::shared_ptr<game::battle::ViewEntity>>& graphics,
                           std::vector<std::shared_ptr<game::battle::BattleMonsterHud>>& bars,
                           std::shared_ptr<game::battle::BattleElementWheel>& wheel,
                           std::shared_ptr<game::battle::BattleStatChange>& text) {
    using namespace game::battle;
    const double scale = game::Globals::s_GlobalScale;
    const double width = stage.stageWidth();
    const double height = stage.stageHeight();
    constexpr double kHealthShares[] = {1, 0.5, 0.25};
    constexpr double kIntervalsBefore[] = {1, 0.5, 0};
    // Highest time any bar was updated to, never below 0; the floating text at the end is timed
    // against it.
    int32_t latestTime = 0;
    for (const int32_t side : {BattleGrid::kSidePlayer, BattleGrid::kSideEnemy}) {
        const auto beasts = battleRunWidgetsBeasts(*simulation, side);
        for (size_t k = 0; k < beasts.size(); ++k) {
            const auto& beast = beasts[k];
            // In units of the 1024 x 768 screen, so a larger stage shows the same sheet.
            const double x = (150 + 250 * static_cast<double>(k)) * scale;
            // Sides count from 1: side 1 stands at 150 and side 2 at 480, before scaling.
            const double y = (150 + 330 * static_cast<double>(side - 1)) * scale;
            auto graphic = std::make_shared<ViewEntity>(beast);
            // A negative horizontal scale mirrors the enemy side, so the two rows face opposite
            // ways.
            graphic->setScaleX(side == BattleGrid::kSideEnemy ? -1 : 1);
            graphic->setX(x);
            graphic->setY(y);
            root.addChild(graphic);
            graphics.push_back(graphic);

            const int32_t maxHealth = beast->getMaxHealth();
            // adjustHealth is given a difference, not a target. With a maximum of 200 and full
            // health, the second beast gets 0.5 * 200 - 200 = -100 and ends at 100.
            beast->adjustHealth(kHealthShares[k] * maxHealth - beast->getHealth());
            auto bar = std::make_shared<BattleMonsterHud>(beast);
            // Multiplies the scale the bar already has, so a scale it set for itself is kept.
            bar->setScaleX(bar->scaleX() * scale);
            bar->setScaleY(bar->scaleY() * scale);
            // The width is read after scaling; read earlier, it would centre the bar wrongly at
            // any global scale other than 1.
            bar->setX(x - bar->width() * 0.5);
            bar->setY(y + 110 * scale);
            root.addChild(bar);
            bars.push_back(bar);
            // What getSpeed returns serves as the length of the beast's attack interval. With an
            // attack at 900 and an interval of 300, the three bars are updated at 600, 750 and
            // 900.
            const int32_t interval = beast->getSpeed();
            const int32_t attack = beast->getAttackTime();
            const auto time = static_cast<int32_t>(attack - interval * kIntervalsBefore[k]);
            latestTime = std::max(latestTime, time);
            bar->updateBar(time);
            // Measured in stage coordinates once the bar hangs under the root, so the printed quad
            // can be compared with the picture.
            const rt::Rectangle quad = bar->healthBar()->getBounds(&stage);
            output << "bar " << side << ":" << k << " element "
                   << battleRunWidgetsElementName(beast->getElementId()) << " health "
                   << battleRunWidgetsNumber(beast->getHealth()) << "/" << maxHealth << " time " << time
                   << " attack " << attack << " interval " << interval << " fill "
                   << battleRunWidgetsNumber(bar->elementFill()->scaleY()) << " healthScale "
                   << battleRunWidgetsNumber(bar->healthBar()->scaleX()) << " quad "
                   << battleRunWidgetsNumber(quad.x) << " " << battleRunWidgetsNumber(quad.y) << " "
                   << battleRunWidgetsNumber(quad.width) << " " << battleRunWidgetsNumber(quad.height)
                   << "\n";
        }
    }

    wheel = std::make_shared<BattleElementWheel>();
    // Centred by its own width. The global scale is not applied to the wheel here, and its top
    // margin is a plain 5.
    wheel->setX(width / 2 - wheel->width() / 2);
    wheel->setY(5);
    root.addChild(wheel);
    // Collected again because the lists above end with their loop pass. With no player beast, the
    // wheel keeps the selection it was built with.
    const auto players = battleRunWidgetsBeasts(*simulation, BattleGrid::kSidePlayer);
    if (!players.empty())
        wheel->addSelection(players.front()->getElementId());
    // Indexed by the wheel's selected element, so the order here must follow that numbering, from
    // 0 for "none" to 6 for "aquatic".
    constexpr const char* kWheelNames[] = {"none", "snow", "flame", "flora", "terra", "lightning", "aquatic"};
    output << "wheel selected " << kWheelNames[wheel->selectedElement()] << " alpha";
    for (const uint32_t element : {BattleElementWheel::kFloraElement, BattleElementWheel::kTerraElement,
                                   BattleElementWheel::kLightningElement, BattleElementWheel::kAquaticElement,
                                   BattleElementWheel::kFlameElement, BattleElementWheel::kSnowElement})
        output << " " << battleRunWidgetsNumber(wheel->elementImage(element)->alpha());
    output << "\n";

    // Unlike the wheel and the text, the line is not handed back to draw. It goes when the root is
    // emptied, and the scope then calls BattleAttackLine::destroy.
    auto line = std::make_shared<BattleAttackLine>();
    line->setX(100);
    line->setY(height - 60);
    line->setWidth(300);
    root.addChild(line);
    output << "line width 300 scale " << battleRunWidgetsNumber(scale) << " shaft "
           << battleRunWidgetsNumber(line->shaftBack()->width()) << "\n";

    text = std::make_shared<BattleStatChange>("-43", "");
    // The position is set before update runs, so the printed y shows where the text stands after
    // ten ticks.
    text->setX(width / 2);
    text->setY(height - 160 * scale);
    root.addChild(text);
    text->setStartTime(latestTime - 10);
    text->update(latestTime);
    output << "text \"-43\" alpha " << battleRunWidgetsNumber(text->alpha()) << " y "
           << battleRunWidgetsNumber(text->y()) << "\n";
}

} // namespace

void BattleRunWidgets::draw(const std::shared_ptr<game::battle::TimeActiveSimulation>& simulation,
                            const std::string& contentFolder, const std::string& picturePath, int stageWidth,
                            int stageHeight, std::ostream& output) {
    auto clock = std::make_shared<probesupport::FrameClock>(kBattleRunWidgetsFrameMs, 1000);
    // Installed before the window is made, and the same clock goes into the window's options, so
    // both run on one time.
    auto previousClock = rt::setClock(clock);
    auto windowOptions = probesupport::ProbeWindowOptions::headless("battlerun", stageWidth, stageHeight, clock);
    windowOptions.clearColour = kBattleRunWidgetsClearColour;
    probesupport::ProbeWindow window(windowOptions);
    // A non-empty text means the window did not come up. The scope does not exist yet, so closing
    // the window and restoring the clock is all there is to undo before throwing.
    std::string failure = window.failure();
    if (!failure.empty()) {
        window.close();
        rt::setClock(previousClock);
        throw std::runtime_error(failure);
    }
    {
        // Declared inside this block so that its destructor runs before window.close() below.
        const BattleRunWidgetsScope scope;
        const std::vector<uint8_t> library =
            contentc::ArtCompiler::compile(std::filesystem::path(contentFolder) / "art");
        // The failure is noted instead of thrown, so control still passes through the cleanup; the
        // sheet and the picture are then skipped.
        if (!art::ArtLibrary::load(library, "bundled"))
            failure = "the bundled art library does not load";
        gpu2d::core::Gpu2D& gpu = *window.gpu();
        gpu2d::display::Stage& stage = *gpu.stage();
        // The stage pointers, scale and layout come before the sheet, which reads the global scale
        // as soon as it starts.
        game::Globals::nativeStage = window.nativeStage().get();
        game::Globals::stage = &stage;
        game::Globals::setGlobalStageScale(stage.stageWidth(), stage.stageHeight());
        game::battle::BattleView::setLayoutFromStage(stage.stageWidth(), stage.stageHeight());
        for (const char* font : {"battleScroll", "battleScrollC"})
            art::BitmapFonts::registerPair(font, font);
        auto& root = static_cast<gpu2d::display::Sprite&>(*gpu.root());
        // Declared outside the condition below, so cleanup can go over them either way: after a
        // failed load the lists are empty and the pointers null.
        std::vector<std::shared_ptr<game::battle::ViewEntity>> graphics;
        std::vector<std::shared_ptr<game::battle::BattleMonsterHud>> bars;
        std::shared_ptr<game::battle::BattleElementWheel> wheel;
        std::shared_ptr<game::battle::BattleStatChange> text;
        if (failure.empty()) {
            battleRunWidgetsSheet(simulation, root, stage, output, graphics, bars, wheel, text);
            for (int frame = 0; frame < kBattleRunWidgetsFrames; ++frame) {
                // The clock steps first, so the frame that follows sees the new time.
                clock->nextFrame();
                rt::Application::instance().runFrame();
            }
            // Read back after the last frame and before any widget is taken down. A write error is
            // kept for the throw at the end.
            if (const rt::FileWriteResult written =
                    rt::Screenshot::writeBackBuffer(*gpu.context(), picturePath);
                !written)
                failure = written.error;
        }
        for (const auto& graphic : graphics)
            graphic->destroy();
        for (const auto& bar : bars)
            bar->cleanup();
        if (wheel)
            wheel->cleanup();
        if (text)
            text->cleanup();
        // The root is emptied after the widgets' own cleanup and before the scope resets the
        // managers.
        root.removeChildren(0, -1, true);
    }
    window.close();
    rt::setClock(previousClock);
    // Thrown last, so the window is closed and the earlier clock is back by the time the caller
    // sees the error.
    if (!failure.empty())
        throw std::runtime_error(failure);
}

} // namespace battlerun
