#pragma once

#include "game/hud/dialog/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Bitmap;
class Event;
} // namespace rt

namespace game::hud::main {

// The full-screen loading display of the native layer: a splash picture made
// for the stage's size (shared by every loading screen of the run), the
// progress bar "gameLoad", the tip ("loadingTip") and a backdrop ("bg"). The
// art reads "loadingScreen$tip", "loadingScreen$getProgress" and
// "loadingScreen$getProgressMax". It never enters the dialog manager's
// queue: the factory puts it on the "loadingUi" layer.
class LoadingScreen : public dialog::Dialog {
    RT_DECLARE_CLASS(LoadingScreen)
public:
    static constexpr int32_t kStageSizeIphone4 = 960;
    static constexpr int32_t kStageSizeIphone5 = 1136;
    static constexpr int32_t kStageSizeIpad = 1024;
    static constexpr const char* kVariableName = "loadingScreen";

    // The level load as the screen reads it; empty while there is no game.
    struct GameProgress {
        bool initialLoad = true;
        double progress = 0;
        double cap = 1;
    };
    using GameProgressSource = std::function<std::optional<GameProgress>()>;
    // Replaces where the level load is read (tests, the probe); null: the game's.
    static void setGameProgressSource(GameProgressSource source);

    // A null display: the screen makes its own "LoadingScreenMC", named "loadingHud".
    explicit LoadingScreen(DisplayPtr display = nullptr);
    ~LoadingScreen() override;

    virtual bool isDone() const { return true; }
    // Redraws this element and every descendant once, a parent before its
    // children, the children taken last-visited first.
    virtual void frameUpdateDisplayRecursive();
    // 0 to 100: the start-up steps fill 30 and the level load 70 during the
    // first load; later loads use the level load alone.
    virtual double getProgress() const;
    virtual double getProgressMax() const { return 100; }
    // The shown tip: one of the loading-screen category, fetched once the tips
    // service has started, then kept.
    virtual std::string tip() const;

    // While the session start retries on its own, every loading screen's tip
    // line says "reconnecting_info" instead of its tip.
    static void setReconnecting(bool isReconnecting) { s_IsReconnecting = isReconnecting; }
    static bool isReconnecting() { return s_IsReconnecting; }

    // The splash shared by every loading screen; null until the first.
    static const std::shared_ptr<rt::Bitmap>& splash();
    // The picture chosen for the stage ("splash1136", "splash1024"); empty before.
    static const std::string& splashName() { return s_SplashName; }
    // Forgets the shared splash (tests).
    static void reset();

protected:
    void constructed() override;
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void positionDisplay() override;
    void constrainToStageSize() override {}

    mutable std::string m_Tip;
    // What the last redraw showed: the bar's fill in pixels and the tip.
    bool m_HasShown = false;
    int64_t m_ShownFill = 0;
    std::string m_ShownTip;

private:
    void onEnterFrame(rt::Event& event);
    void setSplash();
    void placeSplash();
    void releaseSplash();
    static void appendHudElement(HudElement* element, std::vector<HudElement*>& list);

    static inline bool s_IsReconnecting = false;
    static inline std::shared_ptr<rt::Bitmap> s_LoadingScreenSplashToSize;
    static inline std::string s_SplashName;
};

// The loading screen of a first-time player's initial load: it walks through
// the first-time tips in order, one every 4000 ms, and is done on the last.
class FirstTimePlayerInitialLoadingScreen : public LoadingScreen {
    RT_DECLARE_CLASS(FirstTimePlayerInitialLoadingScreen)
public:
    static constexpr uint32_t s_MilliSecondsPerTip = 4000;

    FirstTimePlayerInitialLoadingScreen();

    bool isDone() const override { return m_TipNumber == m_NumTips - 1; }
    std::string tip() const override;
    // The next tip's text (staying on the last); empty before the tips
    // service has started or when the category has no such tip.
    std::optional<std::string> getTip();

    int32_t tipNumber() const { return m_TipNumber; }
    int32_t numTips() const { return m_NumTips; }

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void onFirstTimeEnterFrame(rt::Event& event);

    uint32_t m_StartTick = 0;
    int32_t m_TipNumber = -1;
    int32_t m_NumTips = -1;
    std::optional<std::string> m_FirstTimeTip;
};

} // namespace game::hud::main
