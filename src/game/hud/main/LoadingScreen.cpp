/*
 * Draws the loading screen, with a progress bar, a tip line and a splash picture that is shared
 * between screens. Construction places the splash behind the art and lays out the bar, tip and
 * background from the stage size. While the screen is up, an enter-frame listener compares the
 * bar's fill and the tip with what was last drawn and redraws on a change. The splash, its name,
 * the reconnecting flag and the progress source outlive a screen and are cleared by reset. The
 * first-time variant replaces the tip with a timed sequence of its own.
 */
#include "game/hud/main/LoadingScreen.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/session/Game.h"
#include "managers/session/InitManager.h"
#include "engine/app/LocalizationManager.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/app/Clock.h"
#include "rt/display/Bitmap.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game::hud::main {

RT_DEFINE_CLASS(LoadingScreen, "com.vexmoor.game.hud.main", dialog::Dialog,
                [](rt::ClassBuilder<LoadingScreen>& c) {
                    c.reader("tip", &LoadingScreen::tip)
                        .reader("getProgress", &LoadingScreen::getProgress)
                        .reader("getProgressMax", &LoadingScreen::getProgressMax);
                })
RT_DEFINE_CLASS(FirstTimePlayerInitialLoadingScreen, "com.vexmoor.game.hud.main", LoadingScreen,
                [](rt::ClassBuilder<FirstTimePlayerInitialLoadingScreen>&) {})

namespace {

constexpr const char* kLoadingScreenSymbol = "LoadingScreenMC";
constexpr const char* kLoadingScreenDisplayName = "loadingHud";
constexpr double kLoadingScreenStartupShare = 30;
constexpr double kLoadingScreenLevelShare = 70;

// A function-local static is built on first use, so a source can be set at any time; the reference
// lets the setter and reset write to it.
LoadingScreen::GameProgressSource& loadingScreenProgressSource() {
    static LoadingScreen::GameProgressSource source;
    return source;
}

std::optional<LoadingScreen::GameProgress> loadingScreenGameProgress() {
    // A source that was set replaces the game entirely, even when it returns nothing.
    if (const auto& source = loadingScreenProgressSource())
        return source();
    const auto& game = Game::getInstance();
    if (!game)
        return std::nullopt;
    return LoadingScreen::GameProgress{game->isInitialLoad(), game->getLoadingProgress(),
                                       game->getLoadingProgressCap()};
}

LoadingScreen::DisplayPtr loadingScreenArt(LoadingScreen::DisplayPtr display) {
    if (display)
        return display;
    auto art = dialog::Dialog::createArt(kLoadingScreenSymbol);
    art->setName(kLoadingScreenDisplayName);
    return art;
}

double loadingScreenScale() {
    // A scale that is NaN, infinite, zero or negative becomes 1, so the layout keeps a usable
    // size.
    const double scale = Globals::s_GlobalScale;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace

void LoadingScreen::setGameProgressSource(GameProgressSource source) {
    loadingScreenProgressSource() = std::move(source);
}

LoadingScreen::LoadingScreen(DisplayPtr display) : Dialog(loadingScreenArt(std::move(display)), nullptr) {}

LoadingScreen::~LoadingScreen() {
    // Covers a screen destroyed without cleanup; after cleanup the splash no longer has this
    // display as its parent and nothing happens.
    releaseSplash();
}

const std::shared_ptr<rt::Bitmap>& LoadingScreen::splash() {
    return s_LoadingScreenSplashToSize;
}

void LoadingScreen::reset() {
    if (s_LoadingScreenSplashToSize && s_LoadingScreenSplashToSize->parent())
        s_LoadingScreenSplashToSize->parent()->removeChild(s_LoadingScreenSplashToSize.get());
    s_LoadingScreenSplashToSize.reset();
    s_SplashName.clear();
    s_IsReconnecting = false;
    loadingScreenProgressSource() = nullptr;
}

void LoadingScreen::constructed() {
    Dialog::constructed();
    // After the walk, so the splash is never made an element and "gameLoad" is found.
    setSplash();
}

void LoadingScreen::initVariablesInternal() {
    addVariable(rt::Value(shared_from_this()), kVariableName);
    Dialog::initVariablesInternal();
    addEventListener(rt::Event::kEnterFrame, rt::bind(this, &LoadingScreen::onEnterFrame));
}

// The parent check leaves the splash alone when another screen has already taken it over.
void LoadingScreen::releaseSplash() {
    // The splash outlives this screen: it must not keep pointing at our display.
    if (s_LoadingScreenSplashToSize && m_Display && s_LoadingScreenSplashToSize->parent() == m_Display.get())
        getDisplayAsContainer()->removeChild(s_LoadingScreenSplashToSize.get());
}

void LoadingScreen::cleanupInternal() {
    releaseSplash();
    removeVariable(kVariableName);
    removeEventListener(rt::Event::kEnterFrame, rt::bind(this, &LoadingScreen::onEnterFrame));
    Dialog::cleanupInternal();
}

void LoadingScreen::positionDisplay() {
    m_Display->setX(0);
    m_Display->setY(0);
}

void LoadingScreen::onEnterFrame(rt::Event&) {
    // Redrawn only when what it shows changes: the bar's fill by a whole
    // pixel, or the tip line.
    const double maximum = getProgressMax();
    double width = 100;
    if (const auto bar = getChildElementByName("gameLoad"))
        width = std::max(1.0, bar->getDisplay()->width());
    const double progress = maximum > 0 ? width * getProgress() / maximum : 0;
    // With a bar 200 wide and a maximum of 100, progress 45.2 gives 90.4 and fill 90; at 45.3 it
    // is 90.6, so fill 91 and a redraw.
    const int64_t fill = std::isfinite(progress) ? std::llround(progress) : 0;
    std::string shownTip = tip();
    if (m_HasShown && fill == m_ShownFill && shownTip == m_ShownTip)
        return;
    m_HasShown = true;
    m_ShownFill = fill;
    m_ShownTip = std::move(shownTip);
    updateDisplay();
}

std::string LoadingScreen::tip() const {
    if (s_IsReconnecting)
        return managers::LocalizationManager::msg("reconnecting_info");
    // The tip is picked once and kept in m_Tip. While the tips are not ready it stays empty and
    // later calls try again; the reconnecting line above is not stored, so the tip returns
    // afterwards.
    if (m_Tip.empty() && managers::TipsManager::inited()) {
        if (auto found = managers::TipsManager::getTipFromCategory(
                managers::TipsManager::kCategoryLoadingScreens, false))
            m_Tip = found->getTipText();
    }
    return m_Tip;
}

double LoadingScreen::getProgress() const {
    const auto game = loadingScreenGameProgress();
    const auto levelShare = [&game] { return game->cap > 0 ? game->progress / game->cap : 0.0; };
    if (!game || game->initialLoad) {
        // A first load joins two parts: with percentComplete() at 0.5 and the game at 20 of 40,
        // 0.5 * 30 + 0.5 * 70 = 50. Without a game the startup part stands alone.
        double progress = managers::InitManager::percentComplete() * kLoadingScreenStartupShare;
        if (game)
            progress += levelShare() * kLoadingScreenLevelShare;
        return progress;
    }
    // Reached only with a game present, as levelShare needs; a cap of 0 counts as no progress.
    return levelShare() * 100;
}

void LoadingScreen::appendHudElement(HudElement* element, std::vector<HudElement*>& list) {
    list.insert(list.begin(), element);
}

void LoadingScreen::frameUpdateDisplayRecursive() {
    std::vector<HudElement*> work{this};
    while (!work.empty()) {
        HudElement* element = work.front();
        work.erase(work.begin());
        // New entries go to the front, so the walk is depth first: for children A and B the list
        // starts with B, A, and B with all below it is updated before A. The list holds raw
        // pointers, so an update must not destroy an element still waiting.
        element->forEachChildElement([&work](HudElement& child) { appendHudElement(&child, work); });
        element->frameUpdateDisplay();
    }
}

void LoadingScreen::setSplash() {
    // A splash from an earlier screen is reused with its size and position, so the stage is not
    // measured for it again.
    if (s_LoadingScreenSplashToSize) {
        placeSplash();
        return;
    }
    const auto* stage = Globals::nativeStage;
    const int width = stage ? stage->stageWidth() : kStageSizeIpad;
    const int height = stage ? stage->stageHeight() : 768;
    const bool wide = width == kStageSizeIphone5 || width == kStageSizeIphone4;
    s_SplashName = wide ? "splash1136" : "splash1024";
    // The splashes are picture (BitmapData) symbols, made at their design size.
    const int splashWidth = wide ? 1136 : 1024;
    const int splashHeight = wide ? 640 : 768;
    auto bitmap = rt::Bitmap::create(art::ArtLibrary::createBitmapData(s_SplashName, splashWidth, splashHeight));
    // A library without the picture still lays out as if it were there.
    if (!bitmap->bitmapData())
        bitmap->setBitmapData(rt::BitmapData::create(splashWidth, splashHeight, true, 0));
    bitmap->setPixelSnapping("auto");
    bitmap->setSmoothing(false);
    s_LoadingScreenSplashToSize = bitmap;
    // This stage width gets the wide picture at full size, shifted left. Widths that match none of
    // the three constants get the 1024 by 768 picture stretched to the stage, without keeping its
    // proportions.
    if (width == kStageSizeIphone4) {
        bitmap->setX(bitmap->x() - 88);
    } else if (!wide && width != kStageSizeIpad) {
        bitmap->setWidth(width);
        bitmap->setHeight(height);
    }
    placeSplash();
}

void LoadingScreen::placeSplash() {
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    container->addChildAt(s_LoadingScreenSplashToSize, 0);
    auto gameLoad = getChildElementByName("gameLoad");
    if (!gameLoad)
        return;
    const double s = loadingScreenScale();
    const auto* stage = Globals::nativeStage;
    const double width = stage ? stage->stageWidth() : kStageSizeIpad;
    const double height = stage ? stage->stageHeight() : 768;
    const auto& bar = gameLoad->getDisplay();
    // Scaled before its size is read for the layout. On a 1024 by 768 stage, a bar of 400 by 40
    // lands at x = 512 - 200 = 312 and y = 768 - 40 - 5 = 723.
    bar->setScaleX(s);
    bar->setScaleY(s);
    bar->setX(width / 2 - bar->width() / 2);
    bar->setY(height - bar->height() - 5);
    if (auto tipText = container->getChildByName("loadingTip")) {
        tipText->setScaleX(s);
        tipText->setScaleY(s);
        tipText->setX(width / 2);
        tipText->setY(bar->y() - tipText->height());
    }
    if (auto bg = container->getChildByName("bg")) {
        // Multiplies the scale the art already has, where the bar and tip have theirs replaced; a
        // second pass over the same display would scale it again.
        bg->setScaleX(bg->scaleX() * s);
        bg->setScaleY(bg->scaleY() * s);
        bg->setX(width / 2 - bg->width() / 2);
        bg->setY(bar->y() - bg->height());
    }
}

// ---- first-time screen ----

FirstTimePlayerInitialLoadingScreen::FirstTimePlayerInitialLoadingScreen()
    : LoadingScreen(nullptr), m_StartTick(static_cast<uint32_t>(rt::getTimer())) {}

void FirstTimePlayerInitialLoadingScreen::initVariablesInternal() {
    LoadingScreen::initVariablesInternal();
    addEventListener(rt::Event::kEnterFrame,
                     rt::bind(this, &FirstTimePlayerInitialLoadingScreen::onFirstTimeEnterFrame));
}

void FirstTimePlayerInitialLoadingScreen::cleanupInternal() {
    removeEventListener(rt::Event::kEnterFrame,
                        rt::bind(this, &FirstTimePlayerInitialLoadingScreen::onFirstTimeEnterFrame));
    LoadingScreen::cleanupInternal();
}

std::string FirstTimePlayerInitialLoadingScreen::tip() const {
    if (isReconnecting())
        return managers::LocalizationManager::msg("reconnecting_info");
    return m_FirstTimeTip.value_or(std::string());
}

std::optional<std::string> FirstTimePlayerInitialLoadingScreen::getTip() {
    using managers::TipsManager;
    if (!TipsManager::inited())
        return std::nullopt;
    if (m_NumTips == -1)
        m_NumTips = TipsManager::getNumTipsByCategory(TipsManager::kCategoryFirstTime);
    // Steps forward and stays on the last tip: with 3 tips, index 1 goes to 2 and then remains 2.
    // With no tips the result is -1 and nothing is returned.
    m_TipNumber = std::min(m_NumTips - 1, m_TipNumber + 1);
    if (m_TipNumber < 0)
        return std::nullopt;
    auto found = TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryFirstTime,
                                                       static_cast<uint32_t>(m_TipNumber));
    if (!found)
        return std::nullopt;
    return found->getTipText();
}

void FirstTimePlayerInitialLoadingScreen::onFirstTimeEnterFrame(rt::Event&) {
    // had is true while there is no tip, so the test at the end redraws when a tip appears or
    // disappears, not when one follows another.
    const bool had = !m_FirstTimeTip.has_value();
    const auto now = static_cast<uint32_t>(rt::getTimer());
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps: from
    // 4294967290 to 4 it is 10.
    if (!m_FirstTimeTip || m_FirstTimeTip->empty() || now - m_StartTick >= s_MilliSecondsPerTip) {
        m_FirstTimeTip = getTip();
        // An absent or empty tip does not restart the clock, and the next frame asks again.
        if (m_FirstTimeTip && !m_FirstTimeTip->empty())
            m_StartTick = now;
    }
    if (had != !m_FirstTimeTip.has_value())
        updateDisplay();
}

} // namespace game::hud::main
