// playfield_probe [--level=<id> | --file=<level.sno>] [--home] [--iso=x,y,z --scale=s]
//
// Loads a level onto a playfield, headless, with the bundled definitions and a
// first-time player, and prints what the load built:
//
//   level assets/xml/levels/home_world.sno
//   highestLuid 31
//   tiles region 0 layer 0 count 5
//   objects classType 5 count 2
//
// --home applies the home-world rules (build table, expansions, islands) and
// prints "buildTable <n>", "locked <n>" and "islands region <r> count <n>".
// --iso prints the projection of a point at a scale. The default level is the
// player's home. Bad arguments exit with 2, a level that does not load with 1.
// What the load refuses (a level past its budget, skipped records) is said
// on stderr.
// --server=<url> fetches the level file from a server's content folder
// (apps/standin: "<url>/assets/xml/levels/home_world.sno") instead of
// compiling the bundled one.
//
// With a window ([--headless] [--windowWidth=<n> --windowHeight=<n>]
// [--zoom=<z>] [--frames=<n>] [--screenshotPath=<file.png>]) the probe plays
// the session's part: the playfield joins a layer stack as "playfield", the
// level loads, the player's build table joins the home level, the camera
// centres on the player and --frames frames run (updateGameplay, update, the
// framework's frame). Then it prints the stage, the focus, the camera, the
// clear colour, a "tile" line for every tile shown (its model's stage bounds,
// its placeholder picture's colour) and an "object" line for every shown
// object; --screenshotPath writes the last frame. --headless uses SDL's
// offscreen driver (Mesa's software renderer where there is no GPU). --art
// draws the tiles' own pictures (content/assets, through the model cache)
// instead of the placeholders; the printed colours stay the placeholders'.
//
// --placement=<tile id or building type> [--start=c,r] computes the building
// islands and the nearest valid cell as the store does (from the cell under
// the stage centre unless a start is given) and prints "building <w> <h>",
// one "island <col> <row> <w> <h> region <r> locked <0|1> inSet <0|1>" per
// player island, "start <col> <row> valid <0|1>" and "nearest <col> <row>".
//
// --use=<luid> has the player use that tile (a teleport pad warps it to the
// pad it links) and prints "use <luid> region <playfield's region> player
// region <r> at <x>,<y>,<z>".
//
// --script=<file> plays native-stage pointer events on a fixed 1/30 s step of
// the runtime clock: lines "<frame> down|move|up|wheel <x> <y> [delta]", a
// frame's events at its start. It prints "frame <n> camera <x> <y> zoom <z>"
// for frame 0 and after each frame that moved the camera or the zoom; a long
// press on a movable tile takes it up ("frame <n> moving <luid> at <col>
// <row>" whenever its cell changes), a tap puts it down ("frame <n>
// placement ended", then "frame <n> tile <luid> at <col> <row>" for a tile
// that now stands elsewhere). The tiles have their placeholder pictures, so
// presses hit them as touches do in the game. In a window run (--headless
// included) the script takes the place of --frames and the framework's
// frames step the camera's tweens on the same clock, so it prints the same
// frames (the tweens' values may differ in the last digits: the framework
// measures whole milliseconds); the window's lines follow.

#include "contentc/ContentError.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "contentc/LevelCompiler.h"
#include "tool_support/ToolHelp.h"

#include "ProbeOverlays.h"
#include "probe_support/ProbeWindow.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/LevelTag.h"
#include "engine/defs/WorldDefsNeighbours.h"
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/display/Display.h"
#include "engine/iso/Iso.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/tiles/TileTag.h"
#include "game/player/Player.h"
#include "game/session/PlayfieldBindings.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/geom/Rectangle.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/net/URLLoader.h"
#include "rt/net/URLRequest.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Screenshot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct ProbeOptions {
    std::optional<int32_t> level;
    std::optional<std::string> file;
    std::optional<std::string> server;
    bool home = false;
    std::optional<std::string> iso;
    double scale = 1;
    // The window run.
    bool window = false;
    bool headless = false;
    int32_t windowWidth = 1024;
    int32_t windowHeight = 768;
    std::optional<double> zoom;
    int32_t frames = 3;
    std::string screenshotPath;
    std::optional<std::string> placement;
    std::optional<std::pair<int32_t, int32_t>> start;
    std::optional<std::string> script;
    std::optional<int32_t> use;
    // The window run draws the tiles' own art instead of placeholder pictures.
    bool art = false;
    // The HUD's overlays (ProbeOverlays.h).
    probeoverlays::Options overlays;
};

constexpr const char* kProbeUsage =
    "usage: playfield_probe [--level=<id> | --file=<level.sno> | --server=<url>] [--home]\n"
    "       [--iso=x,y,z --scale=s]\n"
    "       [--placement=<tile id | building type> [--start=c,r]] [--script=<file>] [--use=<luid>]\n"
    "       [--headless] [--windowWidth=<n> --windowHeight=<n>] [--zoom=<z>] [--frames=<n>]\n"
    "       [--screenshotPath=<file.png>] [--art]\n"
    "       [--timer=<luid|first>:<remaining>/<duration>] [--footprint=<x>x<y>]\n"
    "       [--burst=<amount>[:dust][:explode]@<x>,<y>] [--language=<n>] [--print-overlays]\n";

int probeUsage() {
    std::cerr << kProbeUsage;
    return 2;
}

std::optional<ProbeOptions> probeParse(int argc, char** argv) {
    ProbeOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&](std::string_view prefix) { return argument.substr(prefix.size()); };
        if (argument.rfind("--level=", 0) == 0) {
            const double id = rt::num::toNumber(value("--level="));
            if (std::isnan(id))
                return std::nullopt;
            options.level = rt::num::toInt32(id);
        } else if (argument.rfind("--file=", 0) == 0 && argument.size() > 7) {
            options.file = value("--file=");
        } else if (argument.rfind("--server=", 0) == 0 && argument.size() > 9) {
            options.server = value("--server=");
        } else if (argument == "--art") {
            options.art = options.window = true;
        } else if (argument == "--home") {
            options.home = true;
        } else if (argument.rfind("--iso=", 0) == 0) {
            options.iso = value("--iso=");
        } else if (argument == "--headless") {
            options.window = options.headless = true;
        } else if (argument.rfind("--windowWidth=", 0) == 0 || argument.rfind("--windowHeight=", 0) == 0) {
            const bool wide = argument.rfind("--windowWidth=", 0) == 0;
            const double side = rt::num::toNumber(value(wide ? "--windowWidth=" : "--windowHeight="));
            if (!(side >= 32 && side <= 8192) || side != std::floor(side))
                return std::nullopt;
            (wide ? options.windowWidth : options.windowHeight) = static_cast<int32_t>(side);
            options.window = true;
        } else if (argument.rfind("--zoom=", 0) == 0) {
            options.zoom = rt::num::toNumber(value("--zoom="));
            if (!(*options.zoom > 0))
                return std::nullopt;
            options.window = true;
        } else if (argument.rfind("--frames=", 0) == 0) {
            const double frames = rt::num::toNumber(value("--frames="));
            if (!(frames >= 1 && frames <= 100000) || frames != std::floor(frames))
                return std::nullopt;
            options.frames = static_cast<int32_t>(frames);
            options.window = true;
        } else if (argument.rfind("--screenshotPath=", 0) == 0 && argument.size() > 17) {
            options.screenshotPath = value("--screenshotPath=");
            options.window = true;
        } else if (argument.rfind("--placement=", 0) == 0 && argument.size() > 12) {
            options.placement = value("--placement=");
        } else if (argument.rfind("--script=", 0) == 0 && argument.size() > 9) {
            options.script = value("--script=");
        } else if (argument.rfind("--use=", 0) == 0) {
            const double luid = rt::num::toNumber(value("--use="));
            if (std::isnan(luid) || luid != std::floor(luid))
                return std::nullopt;
            options.use = rt::num::toInt32(luid);
        } else if (argument.rfind("--start=", 0) == 0) {
            const std::string text = value("--start=");
            const size_t comma = text.find(',');
            if (comma == std::string::npos)
                return std::nullopt;
            const double c = rt::num::toNumber(text.substr(0, comma));
            const double r = rt::num::toNumber(text.substr(comma + 1));
            if (std::isnan(c) || std::isnan(r))
                return std::nullopt;
            options.start = std::make_pair(rt::num::toInt32(c), rt::num::toInt32(r));
        } else if (argument.rfind("--scale=", 0) == 0) {
            options.scale = rt::num::toNumber(value("--scale="));
            if (!(options.scale > 0))
                return std::nullopt;
        } else if (const int overlay = probeoverlays::parse(argument, options.overlays); overlay != 0) {
            if (overlay < 0)
                return std::nullopt;
            options.window = true;
        } else {
            return std::nullopt;
        }
    }
    if ((options.level && options.file) || (options.file && options.server) || (options.start && !options.placement))
        return std::nullopt;
    return options;
}

// A file of a server's content folder, through the runtime's loader and its
// frame pump; a failed or unanswered request (ten seconds) throws.
std::vector<uint8_t> probeFetch(std::string url, const std::string& name) {
    if (url.back() != '/')
        url += '/';
    url += name;
    auto loader = rt::URLLoader::create();
    loader->setDataFormat(rt::URLLoader::kBinary);
    enum class State { Waiting, Done, Failed } state = State::Waiting;
    loader->addEventListener(rt::Event::kComplete, [&](rt::Event&) { state = State::Done; });
    loader->addEventListener(rt::Event::kIoError, [&](rt::Event&) { state = State::Failed; });
    loader->addEventListener(rt::Event::kSecurityError, [&](rt::Event&) { state = State::Failed; });
    loader->load(rt::URLRequest(url));
    rt::Application& application = rt::Application::instance();
    for (int i = 0; i < 1000 && state == State::Waiting; ++i) {
        application.runFrame();
        if (state == State::Waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto bytes = state == State::Done ? loader->data().as<rt::ByteArray>() : nullptr;
    loader->close();
    if (!bytes)
        throw contentc::ContentError(url + ": not served");
    return bytes->bytes();
}

// The tiles' still art from the bundled content's assets folder, delivered
// as the art cache does (the picture becomes the placeholder clip's child),
// at the next deliver(); animation libraries and GPU textures are not served.
class ProbeArtLoaders final : public managers::ModelManagerLoaders {
public:
    int32_t loadAtf(const std::string& urlStr, OnComplete, OnError onError) override {
        m_Failures.push_back({urlStr, std::move(onError)});
        return 0;
    }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string& urlStr, OnComplete, OnError onError) override {
        m_Failures.push_back({urlStr, std::move(onError)});
        return 0;
    }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    std::shared_ptr<rt::MovieClip> loadClip(const std::string& urlStr, OnComplete onComplete,
                                            OnError onError) override {
        auto clip = rt::MovieClip::create();
        m_Pending.push_back({urlStr, clip, std::move(onComplete), std::move(onError)});
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}

    // Delivers every request made so far; true when there were any.
    bool deliver() {
        auto pending = std::exchange(m_Pending, {});
        auto failures = std::exchange(m_Failures, {});
        for (Pending& each : pending) {
            std::filesystem::path path = std::filesystem::path(VEX_PLAYFIELD_PROBE_CONTENT) / "assets" / each.url;
            const rt::ImageDecoder::Result image = rt::ImageDecoder::decodeFile(path);
            if (!image) {
                std::cerr << "playfield_probe: no art " << each.url << ": " << image.error << "\n";
                rt::Event event(rt::Event::kIoError);
                each.onError(event);
                continue;
            }
            auto picture = rt::Bitmap::create(image.bitmap);
            each.clip->addChild(picture);
            each.onComplete(picture);
        }
        for (auto& [url, onError] : failures) {
            std::cerr << "playfield_probe: no art " << url << "\n";
            rt::Event event(rt::Event::kIoError);
            onError(event);
        }
        return !pending.empty() || !failures.empty();
    }

private:
    struct Pending {
        std::string url;
        std::shared_ptr<rt::MovieClip> clip;
        OnComplete onComplete;
        OnError onError;
    };
    std::vector<Pending> m_Pending;
    std::vector<std::pair<std::string, OnError>> m_Failures;
};

// Level files: the named file, or the bundled level the request names
// (content/levels/<name>.json compiled here).
class ProbeServices : public game::GamePlayfieldServices {
public:
    std::optional<std::string> file;
    std::optional<std::string> server;
    std::string requested;
    // The window run: the framework stage's size, and a placeholder picture per tile.
    bool pictures = false;
    double stageW = 1024;
    double stageH = 768;

    double stageWidth() override { return stageW; }
    double stageHeight() override { return stageH; }
    double initStageWidth() override { return stageW; }
    double initStageHeight() override { return stageH; }

    // Without --art no tile art is loaded: every tile gets its placeholder picture.
    bool art = false;
    std::shared_ptr<engine::Model> getModel(const std::string& url, const std::string& movieName,
                                            const rt::Value& options) override {
        return art ? GamePlayfieldServices::getModel(url, movieName, options) : nullptr;
    }

    // With no art to wait for, a tile's load ends at once: it is counted in
    // and out, so the level's loaded stages run as after real loads.
    void loadTileArt(const std::shared_ptr<engine::Tile>& tile) override {
        if (!tile)
            return;
        auto playfield = engine::Playfield::getInstance();
        if (playfield)
            playfield->incPendingTileLoads(tile.get());
        if (pictures && tile->id() != engine::Playfield::DUMMY_SORT_TILE_ID)
            tile->setMainModel(probePicture(*tile));
        // A tile whose art has arrived joins the grids, as in the game.
        if (playfield && playfield->isActiveTile(*tile))
            playfield->updateTilePosition(tile, tile->layer, rt::Value::null());
        if (playfield)
            playfield->tileLoadComplete(tile.get());
    }

    // The colour of a tile's placeholder picture: one per item type.
    static uint32_t pictureColour(const engine::Tile& tile) {
        static constexpr uint32_t kColours[] = {0x5E8C4A, 0x8C7A5E, 0x7A6A5A, 0xB05A3C, 0xC8A040, 0x4A78B0,
                                                0x9A5AB0, 0x888888, 0x40A0A0, 0xA0A040, 0x606060, 0xD07090};
        const int32_t type = tile.tag() ? tile.tag()->itemType : -1;
        return type >= 0 && type < 12 ? kColours[type] : 0xFFFFFF;
    }

private:
    // A flat diamond per footprint cell, at scale 1 around the tile's own cell.
    static std::shared_ptr<gpu2d::display::Sprite> probePicture(const engine::Tile& tile) {
        auto picture = std::make_shared<gpu2d::display::Sprite>();
        const double side = 58 * std::sqrt(2.0);
        for (const engine::IsoVec& cell : tile.getPosGridSimple()) {
            const double dc = cell.x - tile.pos.x;
            const double dr = cell.y - tile.pos.y;
            auto squash = std::make_shared<gpu2d::display::Sprite>();
            squash->setX((dc - dr) * 58);
            squash->setY((dc + dr) * 29);
            squash->setScaleY(0.5);
            auto quad = std::make_shared<gpu2d::display::Quad>(side, side);
            quad->setColor(pictureColour(tile));
            quad->setPivotX(side / 2);
            quad->setPivotY(side / 2);
            quad->setRotation(std::numbers::pi / 4);
            squash->addChild(quad);
            picture->addChild(squash);
        }
        return picture;
    }

    int32_t loadLevelFile(const std::string& name, LevelBytesCallback onLoaded) override {
        requested = name;
        std::vector<uint8_t> plain;
        if (file || server) {
            rt::ByteArray bytes;
            bytes.bytes() = file ? contentc::FileIo::readBytes(*file) : probeFetch(*server, name);
            managers::loader::scramble(bytes.bytes(), contentc::DataCompiler::scrambling());
            bytes.setPosition(0u);
            bytes.inflate();
            plain = bytes.bytes();
        } else {
            const std::filesystem::path source = std::filesystem::path(VEX_PLAYFIELD_PROBE_CONTENT) / "levels" /
                                                 (std::filesystem::path(name).stem().string() + ".json");
            rt::ByteArray bytes;
            bytes.writeObject(contentc::LevelCompiler::build(source));
            plain = bytes.bytes();
        }
        auto bytes = std::make_shared<rt::ByteArray>();
        bytes->bytes() = std::move(plain);
        onLoaded(bytes);
        return 0;
    }
    std::shared_ptr<std::vector<std::shared_ptr<engine::Tile>>> getBuildingTiles(std::string_view type) override {
        const auto& player = game::Player::player();
        if (!player)
            return nullptr;
        auto tiles = player->getBuildingTiles(type.empty() ? std::nullopt : std::optional<std::string_view>(type));
        return tiles ? std::make_shared<std::vector<std::shared_ptr<engine::Tile>>>(std::move(*tiles)) : nullptr;
    }
};

// The building catalogue as the tile definitions ask it.
class ProbeDefsNeighbours : public engine::WorldDefsNeighbours {
public:
    explicit ProbeDefsNeighbours(std::shared_ptr<ProbeServices> services) : m_Services(std::move(services)) {}
    bool hasBuildingTag(int32_t buildingId) override { return m_Services->getTag(buildingId) != nullptr; }

private:
    std::shared_ptr<ProbeServices> m_Services;
};

void probeCatalogues() {
    const rt::Value table(contentc::DataCompiler::buildTable(VEX_PLAYFIELD_PROBE_CONTENT));
    rt::ByteArray bytes;
    bytes.writeObject(table);
    bytes.setPosition(0u);
    managers::GlobalDataManager::readByteArray(bytes);
    managers::LocalizationManager::init();
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

void probePrintIso(const std::string& text, double scale) {
    auto pos = engine::IsoVec::nodeStrToPos(text);
    std::vector<double> parts;
    size_t start = 0;
    while (parts.size() < 3) {
        const size_t comma = text.find(',', start);
        parts.push_back(rt::num::toNumber(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                                         : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    parts.resize(3, 0);
    const engine::IsoVec p(parts[0], parts[1], parts[2]);
    engine::Iso::setScale(scale);
    const auto number = [](double v) { return rt::num::toString(v); };
    std::cout << "iso " << number(p.x) << "," << number(p.y) << "," << number(p.z) << " scale " << number(scale)
              << " screen " << number(engine::Iso::screenX(p.x, p.y, p.z)) << " "
              << number(engine::Iso::screenY(p.x, p.y, p.z)) << " depth " << engine::Iso::getDepth(p.x, p.y)
              << " node2dKey " << p.node2dKey() << " uintKey " << p.uintKey() << " nodeStr " << p.nodeStr() << "\n";
}

// The session's part of applying the player's data to a level, as far as the
// playfield needs it: on the player's home level, the build table's tiles join
// the foreground.
void probeApplyPlayerDataToLevel(engine::Playfield& playfield, ProbeServices& services, const game::Player& player) {
    if (services.getCurLevel() != player.homeLevelID)
        return;
    for (const auto& tile : player.buildTable) {
        playfield.addTile(tile, engine::Playfield::LAYER_FOREGROUND);
        tile->load();
    }
}

std::string probeNumber(double v) {
    return rt::num::toString(v);
}

std::string probeColour(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
    return text;
}

std::string probeBounds(const gpu2d::display::DisplayObject& model, gpu2d::display::DisplayObject* space) {
    const rt::Rectangle b = model.getBounds(space);
    return probeNumber(b.x) + " " + probeNumber(b.y) + " " + probeNumber(b.width) + " " + probeNumber(b.height);
}

constexpr uint32_t kProbeClearColour = 0x1A2230;

// What a script frame runs after its events: windowless the camera's tweens
// step by hand, in a window the framework's frame steps them.
using ProbeScriptFrame = std::function<void()>;
int probeScript(engine::Playfield& playfield, const std::string& file, probesupport::FrameClock& clock,
                const ProbeScriptFrame& step);

int probeWindowRun(const ProbeOptions& options, const std::shared_ptr<ProbeServices>& services,
                   const game::Player& player, const std::string& fileName) {
    probesupport::ProbeWindowOptions windowOptions;
    windowOptions.window.width = options.windowWidth;
    windowOptions.window.height = options.windowHeight;
    windowOptions.window.title = "playfield_probe";
    windowOptions.window.isHeadless = options.headless;
    windowOptions.clearColour = kProbeClearColour;
    // The run goes on whole frames of the runtime clock from the start: the
    // framework's frames measure the same steps a script counts, and what moves
    // by the clock (the camera's tweens, wandering creatures) lands where it
    // would on any machine, however loaded, so the picture matches the printed bounds.
    windowOptions.clock = std::make_shared<probesupport::FrameClock>(1000.0 / 30, 0, 1577836800000.0);
    struct ClockBack {
        std::shared_ptr<rt::Clock> previous;
        ~ClockBack() { rt::setClock(previous); }
    } clockBack{rt::setClock(windowOptions.clock)};
    probesupport::ProbeWindow probeWindow(windowOptions);
    if (!probeWindow.hasWindow())
        throw contentc::ContentError("no window: " + probeWindow.error());
    rt::Application& application = rt::Application::instance();
    const auto runFrame = [&] {
        if (windowOptions.clock)
            windowOptions.clock->nextFrame();
        application.runFrame();
    };
    const std::shared_ptr<rt::NativeStage>& nativeStage = probeWindow.nativeStage();
    const std::shared_ptr<gpu2d::core::Gpu2D>& gpu = probeWindow.gpu();
    const auto finish = [&](int status) {
        probeWindow.close();
        return status;
    };
    if (!probeWindow.isReady()) {
        std::cerr << "playfield_probe: no GPU context came up: " << probeWindow.error() << "\n";
        return finish(1);
    }
    auto& stage = *gpu->stage();
    services->stageW = stage.stageWidth();
    services->stageH = stage.stageHeight();
    services->pictures = true;
    std::shared_ptr<ProbeArtLoaders> art;
    if (options.art) {
        art = std::make_shared<ProbeArtLoaders>();
        managers::ModelManager::setLoaders(art);
        managers::ModelManager::init();
        services->art = true;
    }
    // The art cache's deliveries and the model cache's queue, as a game frame runs them.
    const auto artFrame = [&] {
        if (!art)
            return;
        art->deliver();
        for (int budget = 1000; budget > 0 && managers::ModelManager::handleCallbacks(0); --budget) {
        }
    };

    // INIT: the playfield joins the GPU layer stack.
    auto display = engine::Display::create();
    display->setName("Main");
    static_cast<gpu2d::display::Sprite&>(*gpu->root()).addChild(display);
    auto playfield = engine::Playfield::create();
    display->addLayer(playfield, std::string(engine::Display::LAYER_PLAYFIELD));
    probeoverlays::prepare(options.overlays, *gpu);
    // LOAD, then LOADING0 with the player's data, LOADING1 and 2 polling, LOADING6.
    playfield->loadLevel(fileName);
    if (!playfield->xmlDataReady())
        throw contentc::ContentError(fileName + ": the level did not load");
    probeApplyPlayerDataToLevel(*playfield, *services, player);
    for (int i = 0; i < 100 && (playfield->getNumTilesLoading() > 0 || !playfield->areTilesLoaded() ||
                                playfield->hasTriggeredEvents());
         ++i) {
        artFrame();
        playfield->handleTriggeredEvents();
        runFrame();
    }
    playfield->centerOnPlayerPos();
    // The pan lands in the framework's next frame; the zoom keeps what is then centred.
    for (int i = 0; i < 100 && playfield->m_AutoPanning; ++i)
        runFrame();
    if (options.zoom)
        playfield->setZoomFactor(*options.zoom);
    probeoverlays::Overlays overlays(options.overlays, *playfield, player, *gpu);
    if (!overlays.ok())
        return finish(1);
    // PLAY: the script's frames, else --frames of them.
    if (options.script) {
        const int status = probeScript(*playfield, *options.script, *windowOptions.clock, [&] {
            artFrame();
            application.runFrame();
            playfield->update();
        });
        if (status != 0)
            return finish(status);
    }
    for (int32_t frame = 0; !options.script && frame < options.frames; ++frame) {
        artFrame();
        playfield->updateGameplay();
        playfield->update();
        runFrame();
    }

    const std::shared_ptr<engine::IsoVec> focus = services->playerPlanetPos();
    std::cout << "stage " << stage.stageWidth() << " " << stage.stageHeight() << "\n";
    if (focus)
        std::cout << "focus " << probeNumber(focus->x) << " " << probeNumber(focus->y) << " "
                  << probeNumber(focus->z) << "\n";
    std::cout << "camera " << probeNumber(playfield->x()) << " " << probeNumber(playfield->y()) << " zoom "
              << probeNumber(playfield->zoomFactor()) << " scale " << probeNumber(engine::Iso::getScale()) << "\n";
    std::cout << "clear " << probeColour(nativeStage->color()) << "\n";
    for (size_t layer = 0; layer < playfield->layerClips.size(); ++layer) {
        const auto& clip = playfield->layerClips[layer];
        if (!clip->stage())
            continue;
        std::map<const gpu2d::display::DisplayObject*, const engine::Tile*> tiles;
        for (const auto& tile : *playfield->layerTiles[layer])
            tiles[tile->model().get()] = tile.get();
        for (int32_t i = 0; i < clip->numChildren(); ++i) {
            const auto& child = clip->getChildAt(i);
            auto found = tiles.find(child.get());
            if (found == tiles.end())
                continue;
            const engine::Tile* tile = found->second;
            std::cout << "tile " << tile->luid() << " item " << (tile->tag() ? tile->tag()->itemType : -1)
                      << " layer " << tile->layer << " col " << probeNumber(tile->pos.x) << " row "
                      << probeNumber(tile->pos.y) << " z " << probeNumber(tile->pos.z) << " foot "
                      << tile->xTiles() << " " << tile->yTiles() << " colour "
                      << probeColour(ProbeServices::pictureColour(*tile)) << " bounds "
                      << probeBounds(*child, &stage) << "\n";
        }
    }
    for (const auto& obj : playfield->gameplayObjects) {
        const auto& model = obj->model();
        if (model && model->stage() && model->visible())
            std::cout << "object " << obj->luid() << " class " << obj->classType() << " bounds "
                      << probeBounds(*model, &stage) << "\n";
    }
    overlays.print(std::cout);
    if (!options.screenshotPath.empty()) {
        if (const rt::FileWriteResult written =
                rt::Screenshot::writeBackBuffer(*gpu->context(), options.screenshotPath);
            !written) {
            std::cerr << "playfield_probe: " << written.error << "\n";
            return finish(1);
        }
    }
    return finish(0);
}

// The tile definition of an id or of the first building of a type.
std::shared_ptr<engine::TileTag> probeTileTag(engine::PlayfieldServices& services, const std::string& what) {
    const double id = rt::num::toNumber(what);
    if (!std::isnan(id))
        return engine::TileTag::getTagByID(rt::num::toInt32(id));
    for (int32_t type = 0; type < engine::TileTag::TOTAL_ITEM_TYPES; ++type) {
        const auto* tags = engine::TileTag::tagsOfType(type);
        if (!tags)
            continue;
        for (const auto& tag : *tags) {
            if (!tag || tag->buildingID == 0)
                continue;
            if (auto building = services.getTag(tag->buildingID); building && building->type == what)
                return tag;
        }
    }
    return nullptr;
}

int probePlacement(engine::Playfield& playfield, engine::PlayfieldServices& services, const std::string& what,
                   const std::optional<std::pair<int32_t, int32_t>>& start) {
    auto tag = probeTileTag(services, what);
    if (!tag) {
        std::cerr << "playfield_probe: no tile or building " << what << "\n";
        return 1;
    }
    playfield.calcValidBuildingPlacementIslands(*tag, nullptr);
    std::cout << "building " << tag->xTiles << " " << tag->yTiles << "\n";
    std::vector<std::shared_ptr<engine::Tile>> islands;
    for (const auto& [key, weak] : playfield.m_PlayerIslands)
        if (auto island = weak.lock())
            islands.push_back(island);
    std::sort(islands.begin(), islands.end(), [](const auto& a, const auto& b) {
        return std::make_tuple(a->region, a->row(), a->col()) < std::make_tuple(b->region, b->row(), b->col());
    });
    for (const auto& island : islands) {
        const bool inSet = playfield.m_ValidBuildingPlacementIslands->count(island.get()) > 0;
        std::cout << "island " << island->col() << " " << island->row() << " " << island->xTiles() << " "
                  << island->yTiles() << " region " << island->region << " locked "
                  << (island->getPlayfieldMode() == engine::Tile::kPlayfieldModeLocked ? 1 : 0) << " inSet "
                  << (inSet ? 1 : 0) << "\n";
    }
    rt::Point point(services.stageWidth() * 0.5, services.stageHeight() * 0.5);
    if (start)
        point = playfield.getScreenCoordsFromIso(engine::IsoVec(start->first, start->second, 0));
    const int32_t sx = rt::num::toInt32(point.x), sy = rt::num::toInt32(point.y);
    const auto cell = playfield.screenToIso(sx, sy, true);
    std::cout << "start " << cell->col() << " " << cell->row() << " valid "
              << (playfield.validBuildingPlacement(*tag, *cell, nullptr) ? 1 : 0) << "\n";
    const auto nearest = playfield.nearestValidBuildingPlacement(*tag, sx, sy);
    std::cout << "nearest " << nearest->col() << " " << nearest->row() << "\n";
    playfield.resetValidBuildingPlacementIslands();
    return 0;
}

int probeScript(engine::Playfield& playfield, const std::string& file, probesupport::FrameClock& clock,
                const ProbeScriptFrame& step) {
    struct ScriptEvent {
        int32_t frame = 0;
        std::string kind;
        double x = 0, y = 0, delta = 0;
    };
    std::ifstream in(file);
    if (!in) {
        std::cerr << "playfield_probe: cannot read " << file << "\n";
        return 1;
    }
    std::vector<ScriptEvent> events;
    std::string line;
    int32_t lastFrame = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        ScriptEvent e;
        if (!(words >> e.frame >> e.kind >> e.x >> e.y))
            continue;
        words >> e.delta;
        if (e.frame < 0 || (e.kind != "down" && e.kind != "move" && e.kind != "up" && e.kind != "wheel")) {
            std::cerr << "playfield_probe: bad script line: " << line << "\n";
            return 1;
        }
        lastFrame = std::max(lastFrame, e.frame);
        events.push_back(e);
    }
    // Once per playfield: a window run's playfield did it when it joined the stage.
    playfield.registerInput();
    const auto print = [&](int32_t frame) {
        std::cout << "frame " << frame << " camera " << rt::num::toString(playfield.x()) << " "
                  << rt::num::toString(playfield.y()) << " zoom " << rt::num::toString(playfield.zoomFactor())
                  << "\n";
    };
    // Where the player's tiles stand, to print those that moved.
    std::map<int32_t, std::pair<int32_t, int32_t>> cells;
    const auto cellsNow = [&] {
        std::map<int32_t, std::pair<int32_t, int32_t>> now;
        for (const auto& tile : *playfield.layerTiles[engine::Playfield::LAYER_FOREGROUND])
            if (tile->getSaveData())
                now[tile->luid()] = {tile->col(), tile->row()};
        return now;
    };
    cells = cellsNow();
    std::string placing;
    // A second of quiet after the last event lets glides and zooms finish.
    const int32_t frames = lastFrame + 31;
    for (int32_t frame = 0; frame <= frames; ++frame) {
        const double x0 = playfield.x(), y0 = playfield.y(), z0 = playfield.zoomFactor();
        for (const ScriptEvent& e : events) {
            if (e.frame != frame)
                continue;
            if (e.kind == "down")
                engine::PlayfieldInputManager::mouseDown(e.x, e.y);
            else if (e.kind == "move")
                engine::PlayfieldInputManager::mouseMove(e.x, e.y);
            else if (e.kind == "up")
                engine::PlayfieldInputManager::mouseUp(e.x, e.y);
            else
                engine::PlayfieldInputManager::mouseWheel(e.delta);
        }
        engine::PlayfieldInputManager::update();
        step();
        if (frame == 0 || playfield.x() != x0 || playfield.y() != y0 || playfield.zoomFactor() != z0)
            print(frame);
        // A tile being moved, the cell it would go to, and where tiles went.
        std::string nowPlacing;
        if (playfield.isPlacementInProgress() && playfield.placementIso) {
            // The tile moved is the one taken up to the drag layer.
            const auto& dragged = *playfield.layerTiles[engine::Playfield::LAYER_DRAG];
            nowPlacing = "moving " + std::to_string(dragged.empty() ? -1 : dragged.front()->luid()) + " at " +
                         std::to_string(playfield.placementIso->col()) + " " +
                         std::to_string(playfield.placementIso->row());
        }
        if (nowPlacing != placing) {
            std::cout << "frame " << frame << " " << (nowPlacing.empty() ? "placement ended" : nowPlacing)
                      << "\n";
            placing = nowPlacing;
        }
        if (!playfield.isPlacementInProgress()) {
            for (const auto& [luid, cell] : cellsNow()) {
                if (std::exchange(cells[luid], cell) != cell)
                    std::cout << "frame " << frame << " tile " << luid << " at " << cell.first << " "
                              << cell.second << "\n";
            }
        }
        clock.nextFrame();
    }
    return 0;
}

int probeRun(const ProbeOptions& options) {
    // The models and catalogues reach the managers as in the game.
    managers::bindEngineServices();
    contentc::registerContentClasses();
    probeCatalogues();
    auto services = std::make_shared<ProbeServices>();
    services->file = options.file;
    services->server = options.server;
    engine::PlayfieldServices::install(services);
    engine::WorldDefsNeighbours::install(std::make_shared<ProbeDefsNeighbours>(services));
    // Tiles learn their building from the catalogue when made: without it no
    // tile is a habitat or a booster, and no per-island limit counts them.
    engine::Tile::setBuildingTagLookup([services](int32_t buildingId) { return services->getTag(buildingId); });
    game::PlayerServices::install(std::make_shared<game::PlayfieldPlayerServices>());

    game::Globals::playerID = 1;
    auto playerOptions = rt::Object::create();
    playerOptions->set("loadBlobData", false);
    playerOptions->set("mainPlayer", true);
    auto player = game::Player::create(rt::Value(playerOptions));
    game::Player::setPlayer(player);
    // Placement, scripts and the window run start where a new player stands.
    if (options.placement || options.script || options.window || options.use)
        player->initFirstTimePlayerData();

    const int32_t levelId = options.level.value_or(player->homeLevelID);
    // --home asks for the home-world rules whatever the level.
    services->setCurLevel(options.home ? player->homeLevelID : (levelId == player->homeLevelID ? -1 : levelId));
    std::string fileName;
    if (options.file) {
        fileName = *options.file;
    } else {
        auto tag = engine::LevelTag::getTagByID(levelId);
        if (!tag)
            throw contentc::ContentError("no level " + std::to_string(levelId));
        fileName = tag->getFilename();
    }

    if (options.window)
        return probeWindowRun(options, services, *player, fileName);

    // A script's presses hit tiles by their models, as touches do in the
    // game: headless the tiles get their placeholder pictures (no GPU needed).
    services->pictures = options.script.has_value();
    auto playfield = engine::Playfield::create();
    playfield->loadLevel(fileName);
    if (!playfield->xmlDataReady())
        throw contentc::ContentError(fileName + ": the level did not load");
    if (options.home)
        probeApplyPlayerDataToLevel(*playfield, *services, *player);
    for (int i = 0; i < 3 && playfield->hasTriggeredEvents(); ++i)
        playfield->handleTriggeredEvents();

    std::cout << "level " << (options.file ? *options.file : services->requested) << "\n";
    std::cout << "highestLuid " << engine::GameObj::getHighestLevelUID() << "\n";
    for (int32_t region = 0; region < engine::Playfield::MAX_REGIONS; ++region) {
        for (int32_t layer = 0; layer < engine::Playfield::TOTAL_LAYERS; ++layer) {
            size_t count = 0;
            for (const auto& tile : *playfield->layerTiles[static_cast<size_t>(layer)])
                count += tile->region == region && tile->m_InWorldBuilderData && !tile->getSaveData();
            if (count)
                std::cout << "tiles region " << region << " layer " << layer << " count " << count << "\n";
        }
    }
    std::map<int32_t, size_t> classes;
    for (const auto& obj : playfield->gameplayObjects)
        ++classes[obj->classType()];
    for (const auto& [classType, count] : classes)
        std::cout << "objects classType " << classType << " count " << count << "\n";
    if (options.home) {
        std::cout << "buildTable " << player->buildTable.size() << "\n";
        size_t locked = 0;
        for (const auto& region : playfield->regionTiles)
            for (const auto& tile : region)
                locked += tile->getPlayfieldMode() == engine::Tile::kPlayfieldModeLocked;
        std::cout << "locked " << locked << "\n";
        std::map<int32_t, size_t> islands;
        for (const auto& [key, tile] : playfield->m_PlayerIslands)
            ++islands[key->region];
        for (const auto& [region, count] : islands)
            std::cout << "islands region " << region << " count " << count << "\n";
    }
    if (options.iso)
        probePrintIso(*options.iso, options.scale);
    // Headless there is no framework juggler: the load's pan to the player lands here.
    if (playfield->m_AutoPanning)
        playfield->panTween()->advanceTime(playfield->panTween()->totalTime());
    if (options.use) {
        // The player uses the tile (a teleport pad takes it to the linked one).
        const auto tile = playfield->getTileByLuid(*options.use);
        if (!tile) {
            std::cerr << "playfield_probe: no tile " << *options.use << "\n";
            return 1;
        }
        tile->doAction();
        const auto& at = player->planetPos;
        std::cout << "use " << *options.use << " region " << playfield->curRegion << " player region "
                  << player->m_PlanetRegion << " at "
                  << (at ? probeNumber(at->x) + "," + probeNumber(at->y) + "," + probeNumber(at->z) : "none")
                  << "\n";
        return 0;
    }
    if (options.placement)
        return probePlacement(*playfield, *services, *options.placement, options.start);
    if (options.script) {
        // Under a root, as under the framework's stage: the playfield's own
        // transform (the camera) maps stage points onto its tiles.
        auto root = std::make_shared<gpu2d::display::Sprite>();
        root->addChild(playfield);
        // The runtime clock of a script: it moves only by whole frames, from 2020-01-01.
        auto clock = std::make_shared<probesupport::FrameClock>(1000.0 / 30, 0, 1577836800000.0);
        auto previous = rt::setClock(clock);
        constexpr double kStep = 1.0 / 30;
        const int status = probeScript(*playfield, *options.script, *clock, [&] {
            // Headless there is no framework juggler: the camera's tweens step here.
            if (playfield->m_AutoPanning)
                playfield->panTween()->advanceTime(kStep);
            if (playfield->m_AutoZooming)
                playfield->zoomTween()->advanceTime(kStep);
            if (playfield->placementGuiTween)
                playfield->placementGuiTween->advanceTime(kStep);
            playfield->tileSelectJuggler->advanceTime(kStep);
            playfield->update();
        });
        rt::setClock(previous);
        root->removeChild(playfield.get());
        return status;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto answered = toolhelp::answerHelpOrUnknown("playfield_probe", kProbeUsage,
                                                            std::vector<std::string>(argv + 1, argv + argc),
                                                            std::cout, std::cerr))
        return *answered;
    const std::optional<ProbeOptions> options = probeParse(argc, argv);
    if (!options)
        return probeUsage();
    rt::Log::setConsoleOutput(false);
    // What the load refused (the level's budget, bad records) goes to stderr.
    rt::Log::setSink([](rt::LogLevel level, std::string_view channel, std::string_view message) {
        if (level >= rt::LogLevel::Error && channel == "Playfield")
            std::cerr << "playfield_probe: " << message << "\n";
    });
    try {
        return probeRun(*options);
    } catch (const contentc::ContentError& failure) {
        std::cerr << "playfield_probe: " << failure.what() << "\n";
    } catch (const rt::Error& failure) {
        std::cerr << "playfield_probe: " << failure.what() << "\n";
    }
    return 1;
}
