/*
 * Turns path text into a list of absolute drawing commands and plays that list into a Graphics. A
 * small reader splits the text into letters, numbers and flags, while parse keeps the current
 * point, the subpath start and the last control point, and resolves relative and smooth forms
 * against them. Arcs are converted to cubic curves on the way, so drawing has to handle only
 * moves, lines, quadratic and cubic curves. A fault ends the parse but keeps the commands already
 * read.
 */
#include "art/SvgPath.h"

#include "rt/app/Log.h"
#include "rt/display/Graphics.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

namespace art {

namespace {

// A cursor over the path text. It holds only a view, so the text must outlive the reader.
class SvgPathReader {
public:
    explicit SvgPathReader(std::string_view data) : m_Data(data) {}

    void skipSeparators() {
        while (m_Position < m_Data.size() &&
               (std::isspace(static_cast<unsigned char>(m_Data[m_Position])) || m_Data[m_Position] == ','))
            ++m_Position;
    }
    // Skips separators first, so trailing spaces or commas count as the end. It also leaves the
    // cursor on the character that command() will take.
    bool atEnd() {
        skipSeparators();
        return m_Position >= m_Data.size();
    }
    // Whether a number (rather than a command letter) comes next.
    bool atNumber() {
        skipSeparators();
        if (m_Position >= m_Data.size())
            return false;
        const char next = m_Data[m_Position];
        // A sign or a dot only suggests a number; number() decides whether one can really be read.
        return std::isdigit(static_cast<unsigned char>(next)) || next == '-' || next == '+' || next == '.';
    }
    // Has no bounds check: call it only after atEnd() has returned false.
    char command() { return m_Data[m_Position++]; }
    size_t position() const { return m_Position; }

    bool number(double& value) {
        skipSeparators();
        const char* begin = m_Data.data() + m_Position;
        const char* end = m_Data.data() + m_Data.size();
        const char* start = begin;
        // from_chars takes no leading '+'.
        if (start < end && *start == '+')
            ++start;
        // Reading stops at the first character that cannot belong to the number, so "10-5" gives
        // 10 and then -5, and "1.5.5" gives 1.5 and then .5. The finite check is needed because
        // from_chars also accepts "inf" and "nan".
        const auto [stop, error] = std::from_chars(start, end, value);
        if (error != std::errc() || !std::isfinite(value))
            return false;
        // Measured from begin rather than start, so a skipped '+' is counted too. On failure the
        // cursor stays at the number, where the error offset then points.
        m_Position += static_cast<size_t>(stop - begin);
        return true;
    }
    // Arc flags are one digit, with or without a separator after them.
    bool flag(bool& value) {
        skipSeparators();
        if (m_Position >= m_Data.size() || (m_Data[m_Position] != '0' && m_Data[m_Position] != '1'))
            return false;
        // Takes exactly one character, so "0110" in an arc reads as the flags 0 and 1 followed by
        // the number 10. number() would swallow all four digits.
        value = m_Data[m_Position++] == '1';
        return true;
    }

private:
    std::string_view m_Data;
    size_t m_Position = 0;
};

// Finds the centre of the ellipse from the two end points, then the start angle and the signed
// sweep, and appends one cubic curve per quarter turn or part of one. The angle is in degrees and
// the points are absolute.
void svgAppendArc(std::vector<SvgPath::Command>& out, double x0, double y0, double rx, double ry,
                  double angleDegrees, bool isLarge, bool isSweep, double x, double y) {
    using Command = SvgPath::Command;
    if (x0 == x && y0 == y)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // A flat ellipse becomes a straight line; this also keeps the divisions by rx and ry below
    // from dividing by zero.
    if (rx == 0 || ry == 0) {
        out.push_back({Command::Type::Line, 0, 0, 0, 0, x, y});
        return;
    }
    const double phi = angleDegrees * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (x0 - x) / 2;
    const double dy = (y0 - y) / 2;
    // Half the chord, turned into the ellipse's own axes: (x1, y1) is the start point seen from
    // the chord's middle, and (-x1, -y1) is the end point.
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // Radii too small for the end points grow until they fit.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // From (0, 0) to (20, 0) with both radii 5, x1 is -10 and lambda is 100 / 25 = 4, so both
    // radii double to 10 and just span the chord.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // When the radii only just reach, rounding can push the numerator slightly below zero; the
    // clamp keeps the square root from giving NaN.
    double factor = denominator == 0 ? 0 : std::sqrt(std::max(0.0, numerator / denominator));
    // Two ellipses of this size pass through both points, with centres on opposite sides of the
    // chord. The two flags together pick one by the sign.
    if (isLarge == isSweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    // Turns the centre back out of the ellipse's axes and adds the chord's middle, from which it
    // was measured.
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (x0 + x) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (y0 + y) / 2;
    // The signed angle from u to v, between -pi and pi.
    const auto angleOf = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta = angleOf(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angleOf((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The sign of delta must follow the sweep flag, so a full turn is added or taken away when it
    // does not: -90 degrees with the sweep flag set becomes 270.
    if (!isSweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (isSweep && delta < 0)
        delta += 2 * std::numbers::pi;

    // A sweep of 100 degrees needs two segments and 180 degrees also two. The tiny subtraction
    // keeps a quarter turn that rounding left just above 90 degrees from being split in two.
    const int segments =
        std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    // Handle length relative to the derivative, about 0.552 for a quarter turn. It is negative for
    // a negative step, which turns the handles into the direction of travel.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    const auto point = [&](double angle, double& px, double& py) {
        const double ex = rx * std::cos(angle);
        const double ey = ry * std::sin(angle);
        px = cosPhi * ex - sinPhi * ey + cx;
        py = sinPhi * ex + cosPhi * ey + cy;
    };
    // A direction rather than a position, so the centre is not added.
    const auto derivative = [&](double angle, double& px, double& py) {
        const double ex = -rx * std::sin(angle);
        const double ey = ry * std::cos(angle);
        px = cosPhi * ex - sinPhi * ey;
        py = sinPhi * ex + cosPhi * ey;
    };
    double startX = x0;
    double startY = y0;
    for (int index = 0; index < segments; ++index) {
        const double a0 = theta + step * index;
        const double a1 = a0 + step;
        double d0x, d0y, d1x, d1y, endX, endY;
        derivative(a0, d0x, d0y);
        derivative(a1, d1x, d1y);
        point(a1, endX, endY);
        // The last segment ends on the exact point asked for, so rounding leaves no gap before the
        // next command.
        if (index == segments - 1) {
            endX = x;
            endY = y;
        }
        out.push_back({Command::Type::Cubic, startX + k * d0x, startY + k * d0y, endX - k * d1x,
                       endY - k * d1y, endX, endY});
        startX = endX;
        startY = endY;
    }
}

} // namespace

// Each pass handles one command with one set of numbers. When a number follows where a letter
// could stand, the last letter is used again, so "L 1 1 2 2" gives two lines.
SvgPath::Result SvgPath::parse(std::string_view data) {
    Result result;
    SvgPathReader reader(data);
    double currentX = 0, currentY = 0, startX = 0, startY = 0;
    // The last control point, for the smooth forms S and T.
    double controlX = 0, controlY = 0;
    char previous = 0;
    char command = 0;
    // For a bad number the offset is that of the number; for an unknown letter it is one past it,
    // since the letter has already been taken.
    const auto fail = [&](const std::string& what) {
        result.error = what + " at offset " + std::to_string(reader.position());
        return result;
    };
    while (!reader.atEnd()) {
        if (!reader.atNumber()) {
            command = reader.command();
            // strchr also finds the terminating zero of the list, so a zero byte in the data needs
            // its own test.
            if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", command) || command == 0)
                return fail(std::string("unknown command '") + command + "'");
        } else if (command == 0) {
            return fail("a number before the first command");
        } else if (command == 'Z' || command == 'z') {
            // Z reads no numbers, so repeating it would leave the cursor in place and the loop
            // would not end.
            return fail("a number after Z");
        }
        if (result.commands.empty() && command != 'M' && command != 'm')
            return fail("a path must start with M");
        // The base is taken before the command moves the current point, so all points of one
        // relative curve are measured from where that curve starts.
        const bool isRelative = std::islower(static_cast<unsigned char>(command));
        const double baseX = isRelative ? currentX : 0;
        const double baseY = isRelative ? currentY : 0;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        double n[7];
        const auto read = [&](int count) {
            for (int index = 0; index < count; ++index) {
                if (!reader.number(n[index]))
                    return false;
            }
            return true;
        };
        switch (upper) {
        case 'Z':
            result.commands.push_back({Command::Type::Line, 0, 0, 0, 0, startX, startY});
            // A command that follows Z without a new M continues from the subpath's start.
            currentX = startX;
            currentY = startY;
            break;
        case 'M':
            if (!read(2))
                return fail("bad number");
            // "m 10 10 5 0" moves to (10, 10), and since the command then becomes 'l', the next
            // pair draws a line to (15, 10).
            currentX = startX = baseX + n[0];
            currentY = startY = baseY + n[1];
            result.commands.push_back({Command::Type::Move, 0, 0, 0, 0, currentX, currentY});
            // Further pairs are lines.
            command = isRelative ? 'l' : 'L';
            break;
        case 'L':
            if (!read(2))
                return fail("bad number");
            currentX = baseX + n[0];
            currentY = baseY + n[1];
            result.commands.push_back({Command::Type::Line, 0, 0, 0, 0, currentX, currentY});
            break;
        case 'H':
            if (!read(1))
                return fail("bad number");
            currentX = baseX + n[0];
            result.commands.push_back({Command::Type::Line, 0, 0, 0, 0, currentX, currentY});
            break;
        case 'V':
            if (!read(1))
                return fail("bad number");
            currentY = baseY + n[0];
            result.commands.push_back({Command::Type::Line, 0, 0, 0, 0, currentX, currentY});
            break;
        case 'C':
        case 'S': {
            const bool isSmooth = upper == 'S';
            if (!read(isSmooth ? 4 : 6))
                return fail("bad number");
            double c1x, c1y;
            const double* rest = n;
            if (isSmooth) {
                // After C or S the first control point mirrors the last one about the current
                // point: with the point at 50 and the control at 40 it lies at 60. After other
                // commands it is the current point itself.
                const bool follows = previous == 'C' || previous == 'S';
                c1x = follows ? 2 * currentX - controlX : currentX;
                c1y = follows ? 2 * currentY - controlY : currentY;
            } else {
                c1x = baseX + n[0];
                c1y = baseY + n[1];
                rest = n + 2;
            }
            // Kept in absolute coordinates for a following S, whatever the case of this command.
            controlX = baseX + rest[0];
            controlY = baseY + rest[1];
            currentX = baseX + rest[2];
            currentY = baseY + rest[3];
            result.commands.push_back(
                {Command::Type::Cubic, c1x, c1y, controlX, controlY, currentX, currentY});
            break;
        }
        case 'Q':
        case 'T': {
            const bool isSmooth = upper == 'T';
            if (!read(isSmooth ? 2 : 4))
                return fail("bad number");
            if (isSmooth) {
                const bool follows = previous == 'Q' || previous == 'T';
                // Must be worked out before the current point moves. The mirrored point is stored
                // in turn, so a run of T commands mirrors each control from the one before.
                controlX = follows ? 2 * currentX - controlX : currentX;
                controlY = follows ? 2 * currentY - controlY : currentY;
                currentX = baseX + n[0];
                currentY = baseY + n[1];
            } else {
                controlX = baseX + n[0];
                controlY = baseY + n[1];
                currentX = baseX + n[2];
                currentY = baseY + n[3];
            }
            result.commands.push_back({Command::Type::Quad, controlX, controlY, 0, 0, currentX, currentY});
            break;
        }
        case 'A': {
            bool isLarge = false, isSweep = false;
            // Read one by one instead of through read(), because the two flags in the middle are
            // single digits.
            if (!reader.number(n[0]) || !reader.number(n[1]) || !reader.number(n[2]) ||
                !reader.flag(isLarge) || !reader.flag(isSweep) || !reader.number(n[3]) ||
                !reader.number(n[4]))
                return fail("bad number");
            const double endX = baseX + n[3];
            const double endY = baseY + n[4];
            svgAppendArc(result.commands, currentX, currentY, n[0], n[1], n[2], isLarge, isSweep, endX, endY);
            // The current point moves even when the arc added no command.
            currentX = endX;
            currentY = endY;
            break;
        }
        default:
            break;
        }
        // Stored in upper case, so the smooth forms treat relative and absolute curves alike.
        previous = upper;
    }
    return result;
}

void SvgPath::draw(std::string_view data, rt::Graphics& graphics) {
    const Result result = parse(data);
    if (!result.ok())
        rt::Log::warning("SvgPath", "path ends early: " + result.error);
    draw(result.commands, graphics);
}

// Commands carry no start point; each one continues from where the previous call left the pen, so
// they must be played in order.
void SvgPath::draw(const std::vector<Command>& commands, rt::Graphics& graphics) {
    for (const Command& command : commands) {
        switch (command.type) {
        case Command::Type::Move:
            graphics.moveTo(command.x, command.y);
            break;
        case Command::Type::Line:
            graphics.lineTo(command.x, command.y);
            break;
        case Command::Type::Quad:
            graphics.curveTo(command.x1, command.y1, command.x, command.y);
            break;
        case Command::Type::Cubic:
            graphics.cubicCurveTo(command.x1, command.y1, command.x2, command.y2, command.x, command.y);
            break;
        }
    }
}

} // namespace art
