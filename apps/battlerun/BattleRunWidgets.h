#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace game::battle {
class TimeActiveSimulation;
}

namespace battlerun {

// battlerun --widgets=<png> [--stage=WxH]: the battle's pictures on a
// headless GPU over the bundled art, at the global scale s the client sets
// for the stage (default 1024 x 768). From the started battle's first three
// beasts of each side it lays out a sheet in units of a 1024 x 768 screen
// (times s): beast k of side d as a view entity at (150 + 250 k,
// 150 + 330 (d - 1)) with its bar 110 below (health 1, 0.5 and 0.25 of the
// maximum, the bar updated one, a half and no interval before the beast's
// attack), the element wheel at the top with side 1's first element
// selected, an aiming line of width 300 at (100, H - 60) and a floating
// "-43" started ten ticks before. It prints a line per bar, the wheel, the
// line and the text, and writes the picture. Beast, shadow and status art
// stays unloaded: only art-library pictures show.
class BattleRunWidgets {
public:
    BattleRunWidgets() = delete;

    // Throws std::runtime_error when no GPU context comes up or the picture cannot be written.
    static void draw(const std::shared_ptr<game::battle::TimeActiveSimulation>& simulation,
                     const std::string& contentFolder, const std::string& picturePath, int stageWidth,
                     int stageHeight, std::ostream& output);
};

} // namespace battlerun
