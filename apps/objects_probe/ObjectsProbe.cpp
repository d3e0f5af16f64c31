/*
 * Runs one command that sets up engine objects from numbers on the command line and prints what
 * they compute. ObjectsProbe::run binds the engine services, picks the command by name and
 * argument count, and resets the GameObj and Iso statics before any engine object is made. Two
 * commands work on models and use ObjectsProbeLoaders in place of real asset loading: art is
 * requested, delivered by hand, then passed on by the model manager's callbacks, in that order.
 * The scene command also brings up a headless window and a GPU context. Status 2 means a usage
 * error and 1 a failed run.
 */
#include "objects_probe/ObjectsProbe.h"

#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Model.h"
#include "engine/playfield/PlayfieldObjects.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/textures/AtfData.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/session/EngineBindings.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/platform/NativeStage.h"
#include "rt/platform/Screenshot.h"
#include "rt/platform/Window.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace objectsprobe {

namespace {

constexpr const char* kObjectsProbeUsage = "usage: objects_probe tint <r> <g> <b>\n"
                                           "       objects_probe depth <x> <y> <z> <push> <adj>\n"
                                           "       objects_probe rect <w> <h> <x> <y> <rot>\n"
                                           "       objects_probe model-size <sw> <sh> <tw> <th> <mode>\n"
                                           "       objects_probe atf <file>\n"
                                           "       objects_probe scene [--screenshot=<file.png>]\n"
                                           "       objects_probe tile-grid <w> <h> <x> <y> <z> <rot> <scale> "
                                           "[edgesOnly] [flattenZ] [noRound]\n"
                                           "       objects_probe tile-sort <type> <defpush> <push> <x> <y> <z>\n"
                                           "       objects_probe tile-size <w> <h> <rot> <scale>\n";

// White vector art of the asked size, delivered after the loads start (as
// the caches do); nothing else is ever loaded.
class ObjectsProbeLoaders final : public managers::ModelManagerLoaders {
public:
    // The one size applies to every clip these loaders deliver, whatever path was asked for.
    ObjectsProbeLoaders(double width, double height) : m_Width(width), m_Height(height) {}
    // Drops both callbacks, so such a load neither completes nor fails.
    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return 1; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return 1; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    // The clip is returned empty and its callback is kept until deliver(), so the requester has
    // its clip in hand before it hears that the load is complete.
    std::shared_ptr<rt::MovieClip> loadClip(const std::string&, OnComplete onComplete, OnError) override {
        auto clip = rt::MovieClip::create();
        m_Pending.emplace_back(clip, std::move(onComplete));
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}
    void deliver() {
        // The list is swapped for an empty one before the first callback runs. A load started
        // inside a callback then waits for the next deliver() instead of changing the vector being
        // walked, and no callback is called twice.
        for (auto& [clip, onComplete] : std::exchange(m_Pending, {})) {
            auto art = rt::Shape::create();
            art->graphics().beginFill(0xFFFFFF);
            art->graphics().drawRect(0, 0, m_Width, m_Height);
            art->graphics().endFill();
            // The art joins the clip that loadClip returned before the callback hears of it, so
            // both views of the load agree.
            clip->addChild(art);
            onComplete(art);
        }
    }

private:
    double m_Width;
    double m_Height;
    std::vector<std::pair<std::shared_ptr<rt::MovieClip>, OnComplete>> m_Pending;
};

// The numbers are the source width and height, the target width and height, and the mode, in that
// order. The source size becomes the size of the delivered art, and the scale printed is what the
// model chose to reach the target.
int objectsProbeModelSize(const std::vector<double>& n, std::ostream& output, std::ostream& errors) {
    managers::ModelManager::reset();
    auto loaders = std::make_shared<ObjectsProbeLoaders>(n[0], n[1]);
    managers::ModelManager::setLoaders(loaders);
    auto model = managers::ModelManager::getModel("probe/art.swf", "");
    // getModel only starts the load. deliver() finishes it and handleCallbacks passes that on to
    // the model; without both, the loaded check below fails.
    loaders->deliver();
    managers::ModelManager::handleCallbacks(0);
    if (!model->getIsLoaded()) {
        errors << "error: the model did not load\n";
        managers::ModelManager::reset();
        return 1;
    }
    model->setWidthHeight(n[2], n[3], rt::num::toUint32(n[4]), -1);
    // The scale is read back from the model's serialised parameters, so the output shows what the
    // model would store.
    const rt::Value params = model->serializeScaleParams();
    output << "scale " << rt::num::toString(params.get("scaleX").toNumber()) << " "
           << rt::num::toString(params.get("scaleY").toNumber()) << "\n";
    // The model is released while the manager that handed it out is still set up.
    model->dispose();
    managers::ModelManager::reset();
    return 0;
}

// An unreadable file and a rejected header both print an "error:" line to the output stream and
// give 1.
int objectsProbeAtf(const std::string& file, std::ostream& output) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        output << "error: cannot read " << file << "\n";
        return 1;
    }
    // The extra parentheres around the first iterator keep this from being parsed as a function
    // declaration. Binary mode above keeps every byte as stored.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    try {
        // The header reader the display model uses.
        const gpu2d::textures::AtfData header(rt::ByteArray::create(bytes));
        output << header.width() << "x" << header.height() << "\n";
        return 0;
    } catch (const rt::Error& error) {
        output << "error: " << error.message() << "\n";
        return 1;
    }
}

constexpr int kSceneWidth = 240;
constexpr int kSceneHeight = 180;
constexpr uint32_t kSceneStageColour = 0x181818;
// The layout below depends on this side. Drawn unscaled, the tinted art at 16,16 ends at 80, the
// selected art at 144 ends at 208, and the outline starts at y 96. All of it has to fit in the 240
// by 180 stage without overlapping.
constexpr double kSceneArtSide = 64;
// Enough for a software GPU context to come up.
constexpr int kSceneContextFrames = 100;
// Loaded art reaches the stage within a frame or two; a few more for the filter.
constexpr int kSceneDrawFrames = 4;

// Floor picks the pixel that contains the point, also left of or above the origin: 48.5 gives 48
// and -0.5 gives -1, where plain truncation would give 0.
std::string objectsProbePixel(const rt::Point& point) {
    return std::to_string(rt::num::toInt32(std::floor(point.x))) + "," +
           std::to_string(rt::num::toInt32(std::floor(point.y)));
}

// The scene on a GPU stage of its own window: the white art with the plain
// tint (0.5, 0.5, 0.5), a selected white model and a collision rectangle's
// outline; prints a stage pixel inside the tinted art and one on the middle of
// the outline's first line.
int objectsProbeScene(const std::string& screenshotPath, std::ostream& output, std::ostream& errors) {
    rt::WindowOptions windowOptions;
    windowOptions.width = kSceneWidth;
    windowOptions.height = kSceneHeight;
    windowOptions.title = "objects_probe";
    windowOptions.isHeadless = true;
    const rt::Window::CreateResult created = rt::Window::create(windowOptions);
    // Nothing has been attached yet, so this failure can return at once. Later failures set a
    // status instead, so that they pass through the teardown at the end.
    if (!created.window) {
        errors << "objects_probe: no window: " << created.error << "\n";
        return 1;
    }
    const std::shared_ptr<rt::Window>& window = created.window;
    rt::Application& application = rt::Application::instance();
    auto nativeStage = rt::NativeStage::create(window->frameWidth(), window->frameHeight(), window->contextFactory());
    nativeStage->setColor(kSceneStageColour);
    nativeStage->attachToApplication(application);
    window->attach(application, nativeStage);
    auto gpu = gpu2d::core::Gpu2D::create(gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"),
                                          nativeStage, std::nullopt, nullptr, "auto", std::string("auto"));
    gpu->start();
    // Stops at the first frame with both a valid context and a root, since drawing needs the two
    // together. The limit keeps a machine without a usable GPU from looping for ever.
    for (int frame = 0; frame < kSceneContextFrames && !(gpu->contextValid() && gpu->root()); ++frame)
        application.runFrame();
    int status = 0;
    // Asked again because the loop also ends when its frames run out.
    if (!gpu->contextValid() || !gpu->root()) {
        errors << "objects_probe: no GPU context came up: " << gpu->fatalErrorMessage() << "\n";
        status = 1;
    } else {
        // A plain pointer shared with the engine code. It does not keep the object alive, so it is
        // cleared below before the GPU object is disposed of.
        engine::Gpu2DUtils::gpu2d = gpu.get();
        // The cast holds because Sprite was given as the root class when the Gpu2D object was
        // created.
        auto& root = static_cast<gpu2d::display::Sprite&>(*gpu->root());
        managers::ModelManager::reset();
        auto loaders = std::make_shared<ObjectsProbeLoaders>(kSceneArtSide, kSceneArtSide);
        managers::ModelManager::setLoaders(loaders);
        managers::ModelManager::init();

        auto tinted = managers::ModelManager::getModel("probe/tinted.swf", "");
        auto selectedArt = managers::ModelManager::getModel("probe/selected.swf", "");
        // Both models are requested before this, so a single delivery completes the two loads.
        loaders->deliver();
        managers::ModelManager::handleCallbacks(0);
        tinted->setTint(0.5, 0.5, 0.5, 0, 0, 0);
        tinted->setX(16);
        tinted->setY(16);
        root.addChild(tinted);

        engine::GameObj selected;
        // The object needs its model before select() and before model() is used to place it.
        selected.setMainModel(selectedArt);
        selected.select();
        selected.model()->setX(144);
        selected.model()->setY(16);
        root.addChild(selected.model());

        engine::Rect collision;
        // The action and the size are set before draw(), which builds the outline from them.
        collision.rectGameData()->action = std::string(engine::vo::RectGameDataVO::ACTION_COLLISION);
        collision.rectGameData()->width = 2;
        collision.rectGameData()->height = 1;
        collision.draw();
        // Added to the root before it is measured, because the bounds below are taken in the
        // stage's coordinates.
        root.addChild(collision.model());
        // Wherever the cells fall on the screen, the outline goes below the art.
        const rt::Rectangle lines = collision.linesClip()->getBounds(gpu->stage().get());
        // Shifts the model by the gap between where the lines are and where they should be. If the
        // lines began at x -30 with the model at 0, the new x would be 0 + 16 + 30 = 46, which
        // puts their left edge at 16. The same is done for a top edge at 96.
        collision.model()->setX(collision.model()->x() + 16 - lines.x);
        collision.model()->setY(collision.model()->y() + 96 - lines.y);

        for (int frame = 0; frame < kSceneDrawFrames; ++frame) {
            // Callbacks are handled before each frame, so a load that has finished is part of the
            // frame drawn next.
            managers::ModelManager::handleCallbacks(0);
            application.runFrame();
        }
        const rt::Rectangle art = tinted->getBounds(gpu->stage().get());
        output << "tinted " << objectsProbePixel(rt::Point(art.x + art.width / 2, art.y + art.height / 2)) << "\n";
        // The middle is found in the line's own coordinates and then converted to the stage, so
        // the line's offset and any turn it has are accounted for.
        const auto& firstLine = collision.linesClip()->getChildAt(0);
        const rt::Rectangle line = firstLine->getBounds(firstLine.get());
        output << "outline "
               << objectsProbePixel(firstLine->localToGlobal(rt::Point(line.width / 2, line.height / 2))) << "\n";
        if (!screenshotPath.empty()) {
            // The condition is true when the write failed. That only changes the status; the
            // cleanup below still runs.
            if (const rt::FileWriteResult written = rt::Screenshot::writeBackBuffer(*gpu->context(), screenshotPath);
                !written) {
                errors << "objects_probe: " << written.error << "\n";
                status = 1;
            }
        }
        // The objects let go of their models before the manager is reset, and the loaders are
        // taken out last.
        collision.cleanup();
        selected.cleanup();
        tinted->dispose();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(nullptr);
        engine::Gpu2DUtils::gpu2d = nullptr;
    }
    // Undoes the setup in reverse: the GPU object, then the window's link to the stage, then the
    // stage's link to the application. It runs whether or not a context came up.
    gpu->dispose();
    window->detach();
    nativeStage->detachFromApplication();
    return status;
}

// The arguments after the command as numbers, or none when one is not a number.
std::optional<std::vector<double>> objectsProbeNumbers(const std::vector<std::string>& arguments, size_t count) {
    // The extra one is the command itself, so "tint 1 0.5 0" has four arguments for a count of 3.
    // Extra arguments are refused as well as missing ones.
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

void objectsProbeCell(std::ostream& output, const engine::IsoVec& cell) {
    output << rt::num::toString(cell.x) << "," << rt::num::toString(cell.y) << "," << rt::num::toString(cell.z)
           << "\n";
}

// A tile whose definition is W x H of an item type, with rotation and scale.
std::shared_ptr<engine::Tile> objectsProbeTile(double w, double h, int32_t itemType, double rot, double scale) {
    // The tag carries the unrotated, unscaled size and is filled in before the tile receives it.
    // Fractions of w, h and rot are lost in the conversion to integers, while the scale keeps its
    // fraction.
    auto tag = engine::TileTag::newTileTag(itemType, 1);
    tag->xTiles = rt::num::toInt32(w);
    tag->yTiles = rt::num::toInt32(h);
    auto tile = std::make_shared<engine::Tile>();
    tile->setTag(tag);
    tile->_rot = rt::num::toInt32(rot);
    tile->_scale = scale;
    return tile;
}

// tile-grid, tile-sort and tile-size; 2 on a usage error.
int objectsProbeTileCommand(std::string_view command, const std::vector<std::string>& arguments,
                            std::ostream& output) {
    if (command == "tile-grid") {
        // Eight is the command and its seven numbers; the three optional words bring the limit to
        // eleven.
        if (arguments.size() < 8 || arguments.size() > 11)
            return 2;
        // Only the first eight are passed on, because objectsProbeNumbers demands an exact count
        // and would reject the option words as not being numbers.
        const auto n = objectsProbeNumbers(std::vector<std::string>(arguments.begin(), arguments.begin() + 8), 7);
        if (!n)
            return 2;
        auto options = rt::Object::create();
        for (size_t i = 8; i < arguments.size(); ++i) {
            // The words are used unchanged as option keys, so a new one has to be spelled as the
            // tile code reads it. An unknown word ends the command before anything is printed.
            if (arguments[i] != "edgesOnly" && arguments[i] != "flattenZ" && arguments[i] != "noRound")
                return 2;
            options->set(arguments[i], rt::Value(true));
        }
        // The numbers run w, h, x, y, z, rot, scale, so the position is taken from indices 2 to 4
        // and the rotation and scale from 5 and 6.
        auto tile = objectsProbeTile((*n)[0], (*n)[1], engine::TileTag::ITEM_TYPE_NATURAL, (*n)[5], (*n)[6]);
        tile->pos = engine::IsoVec((*n)[2], (*n)[3], (*n)[4]);
        for (const engine::IsoVec& cell : tile->getPosGrid(rt::Value(options)))
            objectsProbeCell(output, cell);
        return 0;
    }
    if (command == "tile-sort") {
        const auto n = objectsProbeNumbers(arguments, 6);
        if (!n)
            return 2;
        auto tile = objectsProbeTile(1, 1, rt::num::toInt32((*n)[0]), 0, 1);
        // The two pushes go to different places: the second number to the definition and the third
        // to the tile itself. The tile is 1 by 1, unrotated and at scale 1, so its size adds
        // nothing of its own to vary.
        tile->tag()->depthPush = (*n)[1];
        tile->depthPush = rt::num::toInt32((*n)[2]);
        objectsProbeCell(output, tile->getAdjustedTileSortPos(engine::IsoVec((*n)[3], (*n)[4], (*n)[5]),
                                                             rt::Value::null()));
        return 0;
    }
    // What remains is tile-size, since run() passes in only the three tile commands. A further
    // command needs its own branch above this point.
    const auto n = objectsProbeNumbers(arguments, 4);
    if (!n)
        return 2;
    auto tile = objectsProbeTile((*n)[0], (*n)[1], engine::TileTag::ITEM_TYPE_NATURAL, (*n)[2], (*n)[3]);
    // Asked of the tile and not of the tag, because the rotation and scale are set on the tile.
    output << "xTiles " << tile->xTiles() << " yTiles " << tile->yTiles() << "\n";
    return 0;
}

} // namespace

const char* ObjectsProbe::usage() {
    return kObjectsProbeUsage;
}

int ObjectsProbe::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    // The objects and their models reach the managers as in the game.
    managers::bindEngineServices();
    // With no arguments the command is empty, matches nothing and ends in the usage message. The
    // view points into the caller's vector, which outlives it.
    const std::string_view command = arguments.empty() ? std::string_view() : std::string_view(arguments[0]);
    if (command == "atf" && arguments.size() == 2)
        return objectsProbeAtf(arguments[1], output);
    if (command == "scene" && arguments.size() <= 2) {
        constexpr std::string_view kScreenshot = "--screenshot=";
        const std::string_view option = arguments.size() == 2 ? std::string_view(arguments[1]) : std::string_view();
        // Accepts no option, or the prefix with a name after it. A bare "--screenshot=" is
        // refused, and like any other mismatch it falls through to the usage message at the end.
        if (option.empty() || (option.rfind(kScreenshot, 0) == 0 && option.size() > kScreenshot.size())) {
            engine::GameObj::reset();
            engine::Iso::reset();
            return objectsProbeScene(std::string(option.substr(option.empty() ? 0 : kScreenshot.size())), output,
                                     errors);
        }
    }
    if (command == "tile-grid" || command == "tile-sort" || command == "tile-size") {
        engine::GameObj::reset();
        engine::Iso::reset();
        const int status = objectsProbeTileCommand(command, arguments, output);
        // The tile commands receive no error stream, so the usage text for their status 2 is
        // printed here.
        if (status == 2)
            errors << kObjectsProbeUsage;
        return status;
    }
    // A count of 0 marks a command that is not handled here, including "atf" or "scene" with
    // unsuitable arguments. No numbers are read then, and the usage message follows.
    const size_t count =
        command == "tint" ? 3 : command == "depth" || command == "rect" || command == "model-size" ? 5 : 0;
    const auto numbers = count ? objectsProbeNumbers(arguments, count) : std::nullopt;
    if (!numbers) {
        errors << kObjectsProbeUsage;
        return 2;
    }
    const std::vector<double>& n = *numbers;
    // Clears state shared between objects, so that the result depends only on the numbers given.
    engine::GameObj::reset();
    engine::Iso::reset();
    if (command == "model-size")
        return objectsProbeModelSize(n, output, errors);
    if (command == "tint") {
        engine::GameObj obj;
        obj.setTint(n[0], n[1], n[2], rt::Value::null());
        output << obj.tintStr.toString() << "\n";
    } else if (command == "depth") {
        engine::GameObj obj;
        // The position and both adjustments are in place before setDepth, which works the depth
        // out from them.
        obj.pos = engine::IsoVec(n[0], n[1], n[2]);
        obj.depthPush = rt::num::toInt32(n[3]);
        obj.depthAdj = rt::num::toInt32(n[4]);
        obj.setDepth(true);
        output << obj.depth << "\n";
    } else {
        engine::Rect rect;
        // The size is set in the game data and the position and rotation on the object, all before
        // getPosGrid lists the cells. The command takes no z, so the rectangle lies at level 0.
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
