#include "objects_probe/ObjectsProbe.h"

#include "engine/GameObj.h"
#include "engine/Iso.h"
#include "engine/PlayfieldObjects.h"
#include "engine/vo/LevelGameDataVO.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <string_view>

namespace objectsprobe {

namespace {

constexpr const char* kObjectsProbeUsage = "usage: objects_probe tint <r> <g> <b>\n"
                                           "       objects_probe depth <x> <y> <z> <push> <adj>\n"
                                           "       objects_probe rect <w> <h> <x> <y> <rot>\n";

// The arguments after the command as numbers, or none when one is not a number.
std::optional<std::vector<double>> objectsProbeNumbers(const std::vector<std::string>& arguments, size_t count) {
    if (arguments.size() != count + 1)
        return std::nullopt;
    std::vector<double> numbers;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const double value = rt::num::toNumber(arguments[i]);
        if (std::isnan(value))
            return std::nullopt;
        numbers.push_back(value);
    }
    return numbers;
}

} // namespace

int ObjectsProbe::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    const std::string_view command = arguments.empty() ? std::string_view() : std::string_view(arguments[0]);
    const size_t count = command == "tint" ? 3 : command == "depth" || command == "rect" ? 5 : 0;
    const auto numbers = count ? objectsProbeNumbers(arguments, count) : std::nullopt;
    if (!numbers) {
        errors << kObjectsProbeUsage;
        return 2;
    }
    const std::vector<double>& n = *numbers;
    engine::GameObj::reset();
    engine::Iso::reset();
    if (command == "tint") {
        engine::GameObj obj;
        obj.setTint(n[0], n[1], n[2], rt::Value::null());
        output << obj.tintStr.toString() << "\n";
    } else if (command == "depth") {
        engine::GameObj obj;
        obj.pos = engine::IsoVec(n[0], n[1], n[2]);
        obj.depthPush = rt::num::toInt32(n[3]);
        obj.depthAdj = rt::num::toInt32(n[4]);
        obj.setDepth(true);
        output << obj.depth << "\n";
    } else {
        engine::Rect rect;
        rect.rectGameData()->width = n[0];
        rect.rectGameData()->height = n[1];
        rect.pos = engine::IsoVec(n[2], n[3], 0);
        rect.setRot(rt::num::toInt32(n[4]));
        for (const engine::IsoVec& cell : rect.getPosGrid(rt::Value::null()))
            output << rt::num::toString(cell.x) << "," << rt::num::toString(cell.y) << ","
                   << rt::num::toString(cell.z) << "\n";
    }
    return 0;
}

} // namespace objectsprobe
