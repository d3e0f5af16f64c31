#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::battle {
class Battle;
class TimeActiveSimulation;
} // namespace game::battle

namespace battlerun {

// One line of a --script: a touch of the 2D stage at a time of the run.
struct BattleRunSceneTouch {
    // Milliseconds after the clock's value before the first frame.
    int64_t ms = 0;
    // "began", "moved" or "ended".
    std::string phase;
    double x = 0;
    double y = 0;
    int32_t id = 1;
};

struct BattleRunSceneOptions {
    int stageWidth = 1024;
    int stageHeight = 768;
    // 0: until the scene reports finished.
    int64_t frames = 0;
    bool lowMemory = false;
    // Pictures written after the frame of that number.
    std::vector<std::pair<std::string, int64_t>> screenshots;
    bool traceView = false;
    bool printLayout = false;
    std::vector<std::pair<double, double>> hits;
    // In non-decreasing ms.
    std::vector<BattleRunSceneTouch> script;
};

// battlerun --scene: the battle as the session runs it, on a headless 2D
// stage with the bundled art library: the caller makes the scene (a Battle
// holding its view, made before the beasts arrive, or a BattleReplay) and
// fills it, then each frame of
// a 33 ms manual clock runs the scene's update and then its isFinished, until
// it reports finished (or --frames), and is destroyed at the end. The
// countdown's animation library is compiled from the bundled content/reel
// and built by the game's library cache, so the start waits for it and the
// countdown plays; other model art than the art library's never arrives
// (each load fails at the next frame). --trace-view prints per frame
// "frame <n> time <t> speed <s> overlay <alpha> state <state>" and the view's
// presentation lines, each after the frame number; --print-layout the twelve
// cells, the item slots and the cell and item slot of each --hit point.
// Before the first frame whose clock reaches a script line's time, the clock
// is set to that time and the touch is delivered to the 2D stage.
class BattleRunScene {
public:
    BattleRunScene() = delete;

    // Where the scene reads the art the content build generates (the built content server's assets).
    static std::filesystem::path builtAssets();

    // Makes the filled scene once the stage exists (null: nothing to run).
    using MakeScene = std::function<std::shared_ptr<game::battle::Battle>()>;
    using Hook = std::function<void()>;

    // onStart runs in the frame the battle starts, afterUpdate after every
    // frame's update (item uses); a frame that starts at battle time >= limit
    // ends the battle, after onLimit. Throws std::runtime_error when no GPU comes up or a
    // picture cannot be written.
    // beforeDestroy runs once the frames are over, while the battle still stands.
    // A negative limit: none.
    static void run(const BattleRunSceneOptions& options, const MakeScene& makeScene, const Hook& onStart,
                    const Hook& afterUpdate, const Hook& beforeDestroy, int32_t limit, const Hook& onLimit,
                    std::ostream& output);
};

} // namespace battlerun
