#include "objects_probe/ObjectsProbe.h"

#include "engine/GameObj.h"
#include "engine/Iso.h"
#include "engine/Model.h"
#include "engine/PlayfieldObjects.h"
#include "engine/Tile.h"
#include "engine/TileTag.h"
#include "rt/lang/Object.h"
#include "engine/vo/LevelGameDataVO.h"
#include "gpu2d/textures/AtfData.h"
#include "managers/ModelManager.h"
#include "managers/ModelManagerLoaders.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

namespace objectsprobe {

namespace {

constexpr const char* kObjectsProbeUsage = "usage: objects_probe tint <r> <g> <b>\n"
                                           "       objects_probe depth <x> <y> <z> <push> <adj>\n"
                                           "       objects_probe rect <w> <h> <x> <y> <rot>\n"
                                           "       objects_probe model-size <sw> <sh> <tw> <th> <mode>\n"
                                           "       objects_probe atf <file>\n"
                                           "       objects_probe tile-grid <w> <h> <x> <y> <z> <rot> <scale> "
                                           "[edgesOnly] [flattenZ] [noRound]\n"
                                           "       objects_probe tile-sort <type> <defpush> <push> <x> <y> <z>\n"
                                           "       objects_probe tile-size <w> <h> <rot> <scale>\n";

// Vector art of the asked size, delivered after the load starts (as the
// caches do); nothing else is ever loaded.
class ObjectsProbeLoaders final : public managers::ModelManagerLoaders {
public:
    ObjectsProbeLoaders(double width, double height) : m_Width(width), m_Height(height) {}
    int32_t loadAtf(const std::string&, OnComplete, OnError) override { return 1; }
    void unloadAtf(int32_t) override {}
    int32_t loadReel(const std::string&, OnComplete, OnError) override { return 1; }
    std::shared_ptr<reel::display::Library> getLibrary(int32_t) override { return nullptr; }
    void unloadReel(int32_t) override {}
    void uncreate(const std::shared_ptr<reel::display::Movie>&) override {}
    std::shared_ptr<rt::MovieClip> loadClip(const std::string&, OnComplete onComplete, OnError) override {
        m_Clip = rt::MovieClip::create();
        m_OnComplete = std::move(onComplete);
        return m_Clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}
    void deliver() {
        auto art = rt::Shape::create();
        art->graphics().beginFill(0xFFFFFF);
        art->graphics().drawRect(0, 0, m_Width, m_Height);
        art->graphics().endFill();
        m_Clip->addChild(art);
        m_OnComplete(art);
    }

private:
    double m_Width;
    double m_Height;
    std::shared_ptr<rt::MovieClip> m_Clip;
    OnComplete m_OnComplete;
};

int objectsProbeModelSize(const std::vector<double>& n, std::ostream& output, std::ostream& errors) {
    managers::ModelManager::reset();
    auto loaders = std::make_shared<ObjectsProbeLoaders>(n[0], n[1]);
    managers::ModelManager::setLoaders(loaders);
    auto model = managers::ModelManager::getModel("probe/art.swf", "");
    loaders->deliver();
    managers::ModelManager::handleCallbacks(0);
    if (!model->getIsLoaded()) {
        errors << "error: the model did not load\n";
        managers::ModelManager::reset();
        return 1;
    }
    model->setWidthHeight(n[2], n[3], rt::num::toUint32(n[4]), -1);
    const rt::Value params = model->serializeScaleParams();
    output << "scale " << rt::num::toString(params.get("scaleX").toNumber()) << " "
           << rt::num::toString(params.get("scaleY").toNumber()) << "\n";
    model->dispose();
    managers::ModelManager::reset();
    return 0;
}

int objectsProbeAtf(const std::string& file, std::ostream& output) {
    std::ifstream input(file, std::ios::binary);
    if (!input) {
        output << "error: cannot read " << file << "\n";
        return 1;
    }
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

void objectsProbeCell(std::ostream& output, const engine::IsoVec& cell) {
    output << rt::num::toString(cell.x) << "," << rt::num::toString(cell.y) << "," << rt::num::toString(cell.z)
           << "\n";
}

// A tile whose definition is W x H of an item type, with rotation and scale.
std::shared_ptr<engine::Tile> objectsProbeTile(double w, double h, int32_t itemType, double rot, double scale) {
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
        if (arguments.size() < 8 || arguments.size() > 11)
            return 2;
        const auto n = objectsProbeNumbers(std::vector<std::string>(arguments.begin(), arguments.begin() + 8), 7);
        if (!n)
            return 2;
        auto options = rt::Object::create();
        for (size_t i = 8; i < arguments.size(); ++i) {
            if (arguments[i] != "edgesOnly" && arguments[i] != "flattenZ" && arguments[i] != "noRound")
                return 2;
            options->set(arguments[i], rt::Value(true));
        }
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
        tile->tag()->depthPush = (*n)[1];
        tile->depthPush = rt::num::toInt32((*n)[2]);
        objectsProbeCell(output, tile->getAdjustedTileSortPos(engine::IsoVec((*n)[3], (*n)[4], (*n)[5]),
                                                             rt::Value::null()));
        return 0;
    }
    const auto n = objectsProbeNumbers(arguments, 4);
    if (!n)
        return 2;
    auto tile = objectsProbeTile((*n)[0], (*n)[1], engine::TileTag::ITEM_TYPE_NATURAL, (*n)[2], (*n)[3]);
    output << "xTiles " << tile->xTiles() << " yTiles " << tile->yTiles() << "\n";
    return 0;
}

} // namespace

int ObjectsProbe::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    const std::string_view command = arguments.empty() ? std::string_view() : std::string_view(arguments[0]);
    if (command == "atf" && arguments.size() == 2)
        return objectsProbeAtf(arguments[1], output);
    if (command == "tile-grid" || command == "tile-sort" || command == "tile-size") {
        engine::GameObj::reset();
        engine::Iso::reset();
        const int status = objectsProbeTileCommand(command, arguments, output);
        if (status == 2)
            errors << kObjectsProbeUsage;
        return status;
    }
    const size_t count =
        command == "tint" ? 3 : command == "depth" || command == "rect" || command == "model-size" ? 5 : 0;
    const auto numbers = count ? objectsProbeNumbers(arguments, count) : std::nullopt;
    if (!numbers) {
        errors << kObjectsProbeUsage;
        return 2;
    }
    const std::vector<double>& n = *numbers;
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
