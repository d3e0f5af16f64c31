#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Graphics;
}

namespace art {

// SVG path data ("M 0 0 L 10 0 ...": M L H V C S Q T A Z, absolute and
// relative) turned into the drawing calls of rt::Graphics. Arcs become cubic
// segments of at most a quarter turn; Z draws a line back to the subpath's
// start.
class SvgPath {
public:
    struct Command {
        enum class Type { Move, Line, Quad, Cubic };
        Type type = Type::Move;
        // Control points (x1, y1 for quadratic curves; both for cubic ones), then the end point.
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        double x = 0;
        double y = 0;
    };

    struct Result {
        // The commands read up to the first fault.
        std::vector<Command> commands;
        // Empty when the whole text was read; otherwise what is wrong and where.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    SvgPath() = delete;

    static Result parse(std::string_view data);
    // Draws the commands read; a fault ends the path there and is logged once.
    static void draw(std::string_view data, rt::Graphics& graphics);
    static void draw(const std::vector<Command>& commands, rt::Graphics& graphics);
};

} // namespace art
