#pragma once

#include "rt/events/ScopedListener.h"

#include "game/session/GameServices.h"
#include "gpu2d/display/Sprite.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class EventDispatcher;
}
namespace engine {
class NativeDisplay;
}

namespace game {

class Game;

// One named start-up step as the start-up sequence registers it.
struct StartupStep {
    std::string name;
    std::function<void()> init;
    std::function<bool()> inited;
    std::vector<std::string> dependencies;
    // No manager owns the step yet: GameServices answers it at once.
    bool isStandIn = false;
};

// The root object of the GPU framework: runs the client's start-up (the
// free-space check, the environment, the native layers and the loading
// screen, the ordered start-up steps, the frame driver) and, once every step
// is complete and the player may log in, creates the player, the HUD
// managers and the Game and hands it to the frame driver.
class Main : public gpu2d::display::Sprite {
public:
    static constexpr int32_t kFreeSpaceTestBytes = 65536;
    static constexpr std::string_view kFreeSpaceTag = "need_additional_free_space_tag";
    // Exit code of a run without its bundled content.
    static constexpr int32_t kExitNoContent = 5;

    // Registers doMain0 for "addedToStage".
    Main();
    ~Main() override;

    // The frame driver listens to this dispatcher's "enterFrame" (the native
    // stage when null).
    void setFrameSource(std::shared_ptr<rt::EventDispatcher> frameSource) { m_FrameSource = std::move(frameSource); }
    // Runs the start-up at once (what "addedToStage" does).
    void doMain0();
    void doMain1();

    // ---- the start-up step table ----
    // The steps this client registers, in registration order: a first-time
    // player adds "WaitForLoadingScreen", a debug build "DummyPlayerTags".
    static std::vector<StartupStep> startupSteps(bool firstTimePlayer, bool debugBuild);
    // Registers them with InitManager.
    static void registerStartupSteps(const std::vector<StartupStep>& steps);
    // The index of a runtime language code (seven languages; others 0).
    static int32_t languageIndex(std::string_view code);
    // Applied to every step at registration (tests and tools replace steps).
    static inline std::function<void(StartupStep&)> s_StepFilter;
    static void waitForLoadingScreenInit() {}
    static bool waitForLoadingScreenInited() { return GameServices::get().isLoadingScreenDone(); }

    const std::shared_ptr<Game>& game() const { return m_Game; }
    int32_t startTime() const { return m_StartTime; }
    bool isWaitingDialogShown() const { return m_WaitingDialog != nullptr; }
    // The stages reached, in order (tests and the start-up log).
    const std::vector<std::string>& stages() const { return m_Stages; }

private:
    void onAddedToStage(gpu2d::events::Event& event);
    void testSpace();
    void doMain0b();
    void initStage();
    void onStageResize(rt::Event& event);
    void initComplete();
    void onAddGameWaiting(int32_t endTime);
    void addGame();

    std::shared_ptr<engine::NativeDisplay> m_NativeDisplay;
    std::shared_ptr<Game> m_Game;
    int32_t m_StartTime = 0;
    std::shared_ptr<GameServices::WaitingDialog> m_WaitingDialog;
    std::shared_ptr<rt::EventDispatcher> m_FrameSource;
    std::vector<std::string> m_Stages;
    rt::ScopedListener m_StageResize;
    bool m_Started = false;
};

} // namespace game
