/*
 * Runs one path finder query on a playfield built from a text map and prints the answer.
 * NavProbe::run checks the whole command line first, then builds a NavProbeMap, which encodes a
 * tile catalogue and a level record into byte arrays and feeds them through the global data
 * manager and the level loader. The query itself goes to the static engine::Nav, which works on
 * the playfield set there. Because Nav, Playfield and the services are shared statics, the map
 * resets them before it loads and again when it is destroyed.
 */
#include "nav_probe/NavProbe.h"

#include "engine/defs/Defs.h"
#include "engine/iso/IsoVec.h"
#include "engine/nav/Nav.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/PlayfieldPriusVO.h"
#include "engine/tiles/TileTag.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace navprobe {

namespace {

// The same ids go into the tags of probeCatalogue and the records of probeLevel. They are what
// pairs a map cell with its tile definition, so both places must keep using these constants.
constexpr int32_t kFloorId = 1;
constexpr int32_t kWallId = 2;
constexpr int32_t kLeftRampId = 3;
constexpr int32_t kRightRampId = 4;

// What one map character stands for before it becomes a tile record. z is the level: 0 to 9 for a
// floor, 0 or 1 for a ramp and 0 for a wall.
struct ProbeCell {
    int32_t type;
    int32_t id;
    int32_t z;
};

// The item type and the collision type are separate settings and have to be given as a matching
// pair. The footprint is 1 by 1 so that one map character covers exactly one cell.
std::shared_ptr<engine::TileTag> probeTag(int32_t id, int32_t itemType, int32_t collision) {
    auto tag = engine::TileTag::newTileTag(itemType, id);
    tag->name = "nav_probe_" + std::to_string(id);
    tag->collision = collision;
    tag->xTiles = 1;
    tag->yTiles = 1;
    tag->depthPush = 0;
    return tag;
}

// The probe's level file arrives at once.
class ProbeServices : public engine::PlayfieldServices {
public:
    std::shared_ptr<rt::ByteArray> level;
    // The path is ignored, so the level name given to loadLevel needs no file on disk. The
    // callback runs before this returns, which is why the map can ask whether the level is ready
    // straight after loadLevel.
    int32_t loadLevelFile(const std::string&, LevelBytesCallback onLoaded) override {
        onLoaded(level);
        return 0;
    }
};

// Accepts exactly three numbers, so "1,2", "1,2,3,4" and "1,,3" all give none.
std::optional<engine::IsoVec> probeVec(const std::string& text) {
    double parts[3];
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        // The first two pieces must be followed by a comma and the third must not be. With "1,2"
        // the second piece finds no comma and fails; with "1,2,3,4" the third finds one and fails.
        if ((i < 2) == (comma == std::string::npos))
            return std::nullopt;
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Checked before the conversion, so an empty piece is refused whatever toNumber makes of
        // empty text.
        if (piece.empty())
            return std::nullopt;
        parts[i] = rt::num::toNumber(piece);
        if (std::isnan(parts[i]))
            return std::nullopt;
        // After the third piece comma is npos and this wraps to 0, but the loop has ended and
        // start is not read again.
        start = comma + 1;
    }
    return engine::IsoVec(parts[0], parts[1], parts[2]);
}

// Only the length of the prefix is used here; the caller has already matched its text. A bare
// "--distThresh=" gives none, and so does a value that is not a number. Ranges are not checked.
std::optional<double> probeNumber(const std::string& argument, std::string_view prefix) {
    if (argument.size() <= prefix.size())
        return std::nullopt;
    const double value = rt::num::toNumber(argument.substr(prefix.size()));
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

// A readable file wins over the literal map. A name that cannot be opened is taken as map text, so
// a mistyped "maps/a.txt" is reported by probeLevel as the unknown map character 'm'.
std::string probeMapText(const std::string& map) {
    std::ifstream file(map, std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    return map;
}

// The level record of the map: one tile per cell that holds one.
std::optional<std::string> probeLevel(const std::string& text, rt::ByteArray& bytes) {
    // The returned text is a failure, and an empty optional means success. On failure the bytes
    // have not been written to. For "01/#" the records are a floor at column 0, row 0, z 0, a
    // floor at column 1, row 0, z 1, and a wall at column 0, row 1, with luids 1, 2 and 3.
    auto level = std::make_shared<engine::vo::PlayfieldPriusVO>();
    auto tiles = level->m_TilePriuses.as<rt::VectorObject>();
    int32_t x = 0, y = 0, luid = 1;
    for (const char c : text) {
        if (c == '/' || c == '\n') {
            ++y;
            x = 0;
            continue;
        }
        // Skipped without moving the column, so a file with CRLF line ends gives the same map as
        // one with plain newlines.
        if (c == '\r')
            continue;
        std::optional<ProbeCell> cell;
        if (c >= '0' && c <= '9')
            cell = ProbeCell{engine::TileTag::ITEM_TYPE_FLOOR, kFloorId, c - '0'};
        else if (c == '#')
            cell = ProbeCell{engine::TileTag::ITEM_TYPE_LWALL, kWallId, 0};
        else if (c == 'L' || c == 'l')
            cell = ProbeCell{engine::TileTag::ITEM_TYPE_LRAMP, kLeftRampId, c == 'l' ? 1 : 0};
        else if (c == 'R' || c == 'r')
            cell = ProbeCell{engine::TileTag::ITEM_TYPE_RRAMP, kRightRampId, c == 'r' ? 1 : 0};
        else if (c != '.')
            return std::string("unknown map character '") + c + "'";
        // A "." leaves the cell empty: no record is added and no luid is used up, but the column
        // still advances below.
        if (cell) {
            auto record = std::make_shared<engine::vo::TilePriusVO>();
            record->col = x;
            record->row = y;
            record->id = cell->id;
            record->luid = luid++;
            record->setKey("type", cell->type);
            record->setKey("z", cell->z);
            tiles->push(record);
        }
        ++x;
    }
    bytes.writeObject(rt::Value(level));
    // Writing leaves the position at the end of the data, so it is put back for the reader to
    // start at the first byte.
    bytes.setPosition(0u);
    return std::nullopt;
}

// The order matters. The class aliases are registered before anything is written, because AMF
// names a typed object by its alias. The tags then make a round trip through bytes, since the
// global data manager takes its data in that form, and TileTag::init comes last, when the table
// has been read.
void probeCatalogue() {
    managers::bindEngineServices();
    managers::RegisterClassAliases::registerClassAliases();
    auto tags = rt::VectorObject::create("com.vexmoor.engine.TileTag");
    tags->push(probeTag(kFloorId, engine::TileTag::ITEM_TYPE_FLOOR, engine::GameObj::COLL_TYPE_FLOOR));
    tags->push(probeTag(kWallId, engine::TileTag::ITEM_TYPE_LWALL, engine::GameObj::COLL_TYPE_SOLID));
    tags->push(probeTag(kLeftRampId, engine::TileTag::ITEM_TYPE_LRAMP, engine::GameObj::COLL_TYPE_LEFT_RAMP));
    tags->push(probeTag(kRightRampId, engine::TileTag::ITEM_TYPE_RRAMP, engine::GameObj::COLL_TYPE_RIGHT_RAMP));
    auto table = rt::Object::create();
    table->set("TileTag.allTags", tags);
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(table));
    bytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(bytes);
    engine::TileTag::init();
}

// Sends the path finder's log lines to the error stream while a run lasts.
class ProbeLog {
public:
    // Holds a reference to the stream, which must outlive this object. The sink replaces the
    // previous one instead of adding to it, so lines of other channels, and Nav lines below Info,
    // are dropped until the destructor puts the old sink back.
    explicit ProbeLog(std::ostream& errors) {
        m_PreviousSink = rt::Log::setSink([&errors](rt::LogLevel level, std::string_view channel,
                                                    std::string_view message) {
            if (channel == "Nav" && level >= rt::LogLevel::Info)
                errors << message << "\n";
        });
    }
    ~ProbeLog() { rt::Log::setSink(m_PreviousSink); }
    // A copy would restore the previous sink a second time, possibly while the other object was
    // still in use.
    ProbeLog(const ProbeLog&) = delete;
    ProbeLog& operator=(const ProbeLog&) = delete;

private:
    rt::Log::Sink m_PreviousSink;
};

constexpr const char* kNavProbeUsage =
    "usage: nav_probe MAP path SX,SY,SZ GX,GY,GZ [--shortRange] [--maxIterations=N] "
    "[--maxTileLookups=N] [--distThresh=D] [--ignoreGoalPosCollision]\n"
    "       nav_probe MAP ground X,Y,Z [--currentGroundZ=V]\n"
    "       nav_probe MAP walk AX,AY,AZ BX,BY,BZ\n"
    "       (MAP: rows of cells joined by \"/\", see NavProbe.h)\n";

// Returns the usage status so that callers can print and leave in one statement.
int probeUsage(std::ostream& errors) {
    errors << kNavProbeUsage;
    return 2;
}

std::string probeNumberText(double v) {
    return rt::num::toString(v);
}

} // namespace

// A bad map is recorded in m_Failure rather than thrown, so the object still counts as constructed
// and its destructor undoes the setup. The bytes are complete before the services that hand them
// out are installed, and the services are installed before loadLevel asks for them.
NavProbeMap::NavProbeMap(const std::string& text) {
    probeCatalogue();
    auto services = std::make_shared<ProbeServices>();
    services->level = std::make_shared<rt::ByteArray>();
    if (auto failure = probeLevel(text, *services->level)) {
        m_Failure = *failure;
        return;
    }
    engine::PlayfieldServices::install(services);
    // Clears what an earlier map may have left in the statics before the new playfield is created.
    engine::Playfield::reset();
    engine::GameObj::reset();
    engine::Nav::reset();
    engine::Nav::init();
    m_Playfield = engine::Playfield::create();
    m_Playfield->loadLevel("levels/nav_probe.sno");
    // Valid directly after loadLevel only because ProbeServices delivers the bytes during the
    // call.
    if (!m_Playfield->xmlDataReady()) {
        m_Failure = "the map did not load";
        return;
    }
    engine::Nav::setPlayfield(m_Playfield);
}

NavProbeMap::~NavProbeMap() {
    // This object's own reference goes first, then Nav, which was given the playfield, and only
    // then the playfield statics and the services beneath them.
    m_Playfield.reset();
    engine::Nav::reset();
    engine::Playfield::reset();
    engine::PlayfieldServices::install(nullptr);
    engine::Defs::current().reset();
    managers::GlobalDataManager::reset();
}

const char* NavProbe::usage() {
    return kNavProbeUsage;
}

// The arguments are the map, the command, its positions, then options. All of them are checked
// before any engine state is touched, so a usage error builds nothing.
int NavProbe::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    // Three is the shortest valid line, a map with "ground" and one position. It also guarantees
    // that arguments[1] exists; the need for a fourth with "path" and "walk" is checked below.
    if (arguments.size() < 3)
        return probeUsage(errors);
    const std::string& command = arguments[1];
    const size_t positions = command == "ground" ? 1 : 2;
    if ((command != "path" && command != "ground" && command != "walk") || arguments.size() < 2 + positions)
        return probeUsage(errors);
    std::vector<engine::IsoVec> points;
    for (size_t i = 0; i < positions; ++i) {
        auto point = probeVec(arguments[2 + i]);
        if (!point)
            return probeUsage(errors);
        points.push_back(*point);
    }
    auto options = rt::Object::create();
    for (size_t i = 2 + positions; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Gives a value only when the prefix matches and the rest is a number.
        // "--maxIterations=abc" therefore matches no branch and ends as a usage error, as does any
        // option after "walk".
        const auto number = [&](std::string_view prefix) -> std::optional<double> {
            return argument.rfind(prefix, 0) == 0 ? probeNumber(argument, prefix) : std::nullopt;
        };
        if (command == "path" && (argument == "--shortRange" || argument == "--ignoreGoalPosCollision")) {
            // Dropping the two dashes gives the option's key, so "--shortRange" sets "shortRange".
            options->set(argument.substr(2), true);
        } else if (command == "path" && number("--maxIterations=")) {
            options->set("maxIterations", *number("--maxIterations="));
        } else if (command == "path" && number("--maxTileLookups=")) {
            options->set("maxTileLookups", *number("--maxTileLookups="));
        } else if (command == "path" && number("--distThresh=")) {
            options->set("distThresh", *number("--distThresh="));
        } else if (command == "ground" && number("--currentGroundZ=")) {
            options->set("currentGroundZ", *number("--currentGroundZ="));
        } else {
            return probeUsage(errors);
        }
    }

    // Declared outside the try block so that it outlives the map and also catches Nav lines logged
    // while the map is built or torn down.
    ProbeLog log(errors);
    try {
        NavProbeMap map(probeMapText(arguments[0]));
        if (!map.failure().empty()) {
            errors << "nav_probe: " << map.failure() << "\n";
            return 1;
        }
        if (command == "path") {
            auto path = engine::Nav::makeNavPath(points[0], points[1], nullptr, rt::Value(options));
            if (path) {
                output << "path " << path->size() << "\n";
                for (const auto& pos : *path)
                    output << probeNumberText(pos->x) << "," << probeNumberText(pos->y) << ","
                           << probeNumberText(pos->z) << "\n";
            } else {
                // Finding no path is a result, not an error: the status stays 0 and the lookup
                // count is still printed.
                output << "null\n";
            }
            output << "lookups " << engine::Nav::tileLookUpCnt() << "\n";
        } else if (command == "ground") {
            output << probeNumberText(engine::Nav::getGroundZ(points[0], rt::Value(options))) << "\n";
        } else {
            output << (engine::Nav::pointsAreWalkable(points[0], points[1], nullptr, rt::Value()) ? "true" : "false")
                   << "\n";
        }
    } catch (const rt::Error& failure) {
        // The map has already been destroyed by stack unwinding when this runs. Only rt::Error is
        // turned into status 1; other exceptions pass through.
        errors << "nav_probe: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace navprobe
