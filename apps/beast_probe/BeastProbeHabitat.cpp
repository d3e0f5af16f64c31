#include "beast_probe/BeastProbeHabitat.h"

#include "contentc/ReelCompiler.h"
#include "probe_support/ProbeWindow.h"

#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/iso/Iso.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/Model.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileDeco.h"
#include "engine/tiles/TileDecoPet.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/EventDispatcher.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/MovieClipAssetManager.h"
#include "managers/assets/ReelAssetManager.h"
#include "managers/assets/UIManager.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/app/Config.h"
#include "rt/lang/Object.h"
#include "rt/platform/Screenshot.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace beastprobe {

namespace {

constexpr int kHabitatWidth = 320;
constexpr int kHabitatHeight = 240;
constexpr uint32_t kHabitatClearColour = 0x101820;
constexpr int32_t kHabitatTagId = 9040;
constexpr int32_t kHabitatSide = 4;
// The species drawn by the bundled creature libraries.
constexpr int32_t kHabitatSpecies = 21;
constexpr double kHabitatZoom = 0.5;
// At 33.33 ms a frame, the 60 frames below come to two seconds.
constexpr double kHabitatFrameMs = 1000.0 / 30.0;
// The art's loads, the drop from above, the squash and the fade: two seconds.
constexpr int kHabitatFrames = 60;

// The main player as far as the habitat asks: its pets, and the events it sends.
class HabitatPlayer final : public gpu2d::events::EventDispatcher, public managers::CreaturePlayer {
public:
    // The pets are the one thing this player really holds; the party questions are answered with 0
    // and null.
    const std::vector<PetPtr>& pets() const override { return petList; }
    int32_t getNumPetsInParty(int32_t) const override { return 0; }
    PetPtr getPartyPetByPartyIndex(int32_t, int32_t) const override { return nullptr; }
    std::vector<PetPtr> petList;
};

// The same draws on every run (a linear congruential sequence).
class HabitatDraws {
public:
    // Unsigned arithmetic wraps at 64 bits, which serves as the generator's modulus. The shift
    // keeps the upper 53 bits, as many as a double holds exactly, and dividing by 2^53 gives a
    // value from 0 up to but not including 1.
    double operator()() {
        m_State = m_State * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_State >> 11) / 9007199254740992.0;
    }

private:
    // The fixed start makes the sequence the same for each new object.
    uint64_t m_State = 20261218;
};

// The package folder the asset caches read: the bundled creature libraries
// compiled, and the pets' shadow and drop pictures.
void habitatPackage(const std::filesystem::path& content, const std::filesystem::path& package) {
    contentc::ReelCompiler::compileAll(content / "reel", package / "assets" / "reel");
    // copy_file does not create folders, so the target has to exist first.
    std::filesystem::create_directories(package / "assets" / "ui");
    for (const char* picture : {"pet_drop.png", "pet_shadow.png", "pet_shadow_1.png", "pet_shadow_2.png"})
        std::filesystem::copy_file(content / "assets" / "ui" / picture, package / "assets" / "ui" / picture,
                                   std::filesystem::copy_options::overwrite_existing);
}

// Rounds down before the cast, which alone would round towards zero: -0.5 becomes -1 and not 0.
std::string habitatPixel(double x, double y) {
    return std::to_string(static_cast<int>(std::floor(x))) + "," + std::to_string(static_cast<int>(std::floor(y)));
}

// A stage pixel the figure's art covers: the middle of its bounds, else the
// nearest point of them its art answers a hit test at.
std::string habitatFigurePixel(engine::Model& model, const gpu2d::display::Stage& stage) {
    // Searches outwards from the centre in square rings two pixels apart. Around (100, 80), ring 0
    // tries the centre itself and ring 1 the eight points from (98, 78) to (102, 82). Ring 63 is
    // the last and reaches 126 pixels each way.
    const rt::Rectangle bounds = model.getBounds(&stage);
    const double cx = bounds.x + bounds.width / 2;
    const double cy = bounds.y + bounds.height / 2;
    for (int ring = 0; ring < 64; ++ring) {
        for (int dy = -ring; dy <= ring; ++dy) {
            for (int dx = -ring; dx <= ring; ++dx) {
                // Skips the inside of the square, which smaller rings have already tried.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                const double x = cx + dx * 2, y = cy + dy * 2;
                // Points off the stage are ruled out before the hit test, since the picture has no
                // such pixel.
                if (x >= 0 && y >= 0 && x < stage.stageWidth() && y < stage.stageHeight() && model.hitTestModel(x, y))
                    return habitatPixel(x, y);
            }
        }
    }
    // No point answered, so the centre is returned even though the art may not cover it.
    return habitatPixel(cx, cy);
}

// Steps the clock before anything reads it. Model callbacks follow the asset update, so a load
// that ends there can be reported in the same frame, before the decorations are rendered. The two
// managers take whole milliseconds, so 33.33 is passed as 33.
void habitatFrame(rt::Application& application, probesupport::FrameClock& clock, engine::Tile& tile) {
    clock.nextFrame();
    application.runFrame();
    managers::AssetManager::update(static_cast<int32_t>(kHabitatFrameMs), managers::AssetManager::kUpdateFlagNone);
    managers::ModelManager::handleCallbacks(static_cast<int32_t>(kHabitatFrameMs));
    tile.igRenderDecos();
}

// Shows the habitat on the GPU stage and prints its pixels; content and the
// framework are up.
int habitatScene(int32_t pets, const std::string& screenshotPath, gpu2d::core::Gpu2D& gpu,
                 rt::Application& application, probesupport::FrameClock& clock, std::ostream& output,
                 std::ostream& errors) {
    auto& root = static_cast<gpu2d::display::Sprite&>(*gpu.root());
    const auto species = managers::MonsterManager::getTagById(kHabitatSpecies);
    // Leaves before the player is installed or the tile is built, so there is nothing to take
    // down.
    if (!species) {
        errors << "beast_probe: no species " << kHabitatSpecies << " in the content\n";
        return 1;
    }
    // Runs before any pet exists, so the models are requested ahead of the figures.
    engine::TileDecoPet::cacheModels();

    auto player = std::make_shared<HabitatPlayer>();
    auto noAnims = rt::Object::create();
    noAnims->set("noAnims", true);
    for (int32_t index = 0; index < pets; ++index)
        player->petList.push_back(std::make_shared<engine::Pet>(species, 5, rt::Value(noAnims), 1));
    // In place before the tile receives its pets, and removed again at the end of the scene.
    managers::CreaturePlayer::install(player);

    auto tag = engine::TileTag::newTileTag(engine::TileTag::ITEM_TYPE_FLOOR, kHabitatTagId);
    tag->collision = engine::GameObj::COLL_TYPE_FLOOR;
    tag->xTiles = kHabitatSide;
    tag->yTiles = kHabitatSide;
    auto tile = std::make_shared<engine::Tile>();
    tile->setTag(tag);
    // The middle of the four inner cells at the middle of the stage.
    const double middle = -(kHabitatSide - 1) / 2.0;
    // middle is -1.5 for a side of 4. Subtracting that point's projected position puts it at (160,
    // 144), 144 being 0.6 of the height. The projection is read after runHabitat has set the zoom.
    tile->model()->setX(kHabitatWidth / 2.0 - engine::Iso::screenX(middle, middle, 0));
    tile->model()->setY(kHabitatHeight * 0.6 - engine::Iso::screenY(middle, middle, 0));
    root.addChild(tile->model());
    // A vector of Pet pointers does not convert to one of GameObj pointers, so the list is built
    // anew from the iterators.
    std::vector<std::shared_ptr<engine::GameObj>> shown(player->petList.begin(), player->petList.end());
    tile->setDecoGameObjs(shown);
    for (int frame = 0; frame < kHabitatFrames; ++frame)
        habitatFrame(application, clock, *tile);

    const gpu2d::display::Stage& stage = *gpu.stage();
    for (const auto& deco : tile->decos()) {
        auto figure = std::dynamic_pointer_cast<engine::TileDecoPet>(deco);
        // Figures that are hidden, off the tile or still without a loaded model print no line, so
        // there can be fewer lines than pets.
        if (!figure || !figure->visible() || !figure->posOnTile() || !figure->petModel() ||
            !figure->petModel()->getIsLoaded())
            continue;
        output << "figure " << habitatFigurePixel(*figure->petModel(), stage) << "\n";
    }
    // The stage's corner: nothing is drawn there.
    output << "clear 1,1\n";
    int status = 0;
    if (!screenshotPath.empty()) {
        // Written while the figures are still up. A failure changes the status but does not skip
        // the cleanup below.
        if (const rt::FileWriteResult written = rt::Screenshot::writeBackBuffer(*gpu.context(), screenshotPath);
            !written) {
            errors << "beast_probe: " << written.error << "\n";
            status = 1;
        }
    }
    // The decorations go before their tile, and the player stays installed until both are done.
    tile->cleanupDecos();
    tile->cleanup();
    managers::CreaturePlayer::install(nullptr);
    return status;
}

} // namespace

int runHabitat(int32_t pets, const std::string& screenshotPath, const std::filesystem::path& content,
               std::ostream& output, std::ostream& errors) {
    std::error_code ignored;
    // The process id in the name keeps runs at the same time apart.
    const std::filesystem::path package =
        std::filesystem::temp_directory_path() / ("beast_probe_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; the error code form does not
    // throw when the folder is absent.
    std::filesystem::remove_all(package, ignored);
    habitatPackage(content, package / "package");
    std::filesystem::create_directories(package / "storage");
    rt::Config& config = rt::Config::instance();
    // Set before the asset managers start below, as contentDir is where they find the package.
    config.set("contentDir", (package / "package").string());
    config.set("storageDir", (package / "storage").string());

    // Frames step a clock of their own: the drop-in ends after the same frames on every run.
    auto clock = std::make_shared<probesupport::FrameClock>(kHabitatFrameMs, 1000);
    // The same clock goes to the window's options, so the window and the rest of the program share
    // one time.
    auto previousClock = rt::setClock(clock);
    probesupport::ProbeWindowOptions windowOptions;
    windowOptions.window.width = kHabitatWidth;
    windowOptions.window.height = kHabitatHeight;
    windowOptions.window.title = "beast_probe";
    windowOptions.window.isHeadless = true;
    windowOptions.clearColour = kHabitatClearColour;
    windowOptions.clock = clock;
    probesupport::ProbeWindow window(windowOptions);
    // Stays 1 unless the scene runs and gives its own status; both window errors fall through to
    // the common closing steps.
    int status = 1;
    if (!window.hasWindow()) {
        errors << "beast_probe: no window: " << window.error() << "\n";
    } else if (!window.isReady()) {
        errors << "beast_probe: no GPU context came up: " << window.error() << "\n";
    } else {
        // Clears state from any earlier use, then sets up. The loaders are installed between the
        // model manager's reset and its init, so they are there when it starts.
        engine::GameObj::reset();
        engine::Iso::setScale(kHabitatZoom);
        managers::AssetManager::reset();
        managers::ReelAssetManager::reset();
        managers::MovieClipAssetManager::reset();
        managers::MovieClipAssetManager::init();
        managers::UIManager::reset();
        managers::UIManager::init();
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(managers::ModelManagerLoaders::createDefault());
        managers::ModelManager::init();
        engine::TileDecoPet::reset();
        HabitatDraws draws;
        // The lambda refers to draws, which lives only in this block, so the earlier source must
        // be back before the block ends.
        const auto previousDraws = engine::MathUtils::setRandomSource([&draws] { return draws(); });
        status = habitatScene(pets, screenshotPath, *window.gpu(), rt::Application::instance(), *clock,
                              output, errors);
        engine::MathUtils::setRandomSource(previousDraws);
        engine::TileDecoPet::reset();
        // Goes over a copy of the list, so the loop holds even if dispose changes the manager's
        // own.
        for (const auto& model : std::vector(managers::ModelManager::modelArray()))
            model->dispose();
        // Largely the setup in reverse: models first, then the asset managers beneath them, all
        // while the window is still open.
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(nullptr);
        managers::UIManager::reset();
        managers::MovieClipAssetManager::reset();
        managers::ReelAssetManager::reset();
        managers::AssetManager::reset();
        engine::Iso::reset();
    }
    window.close();
    rt::setClock(previousClock);
    // Removed last, once the managers that read from the folder have been reset.
    std::filesystem::remove_all(package, ignored);
    return status;
}

} // namespace beastprobe
