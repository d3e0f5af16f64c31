/*
 * Plays one battle on a headless 2D stage under a manual clock and writes its layout, trace and
 * pictures. BattleRunScene::run opens the window, then holds a scope object whose constructor
 * points the process-wide managers at a local loader and whose destructor undoes that while the
 * GPU still stands. Each frame delivers due touches, moves the clock, updates the scene, pumps the
 * loader and then renders. Loads asked for during an update are therefore answered later in the
 * same frame, never inside the request itself. Failures after the window is up are kept as text
 * and thrown once everything is torn down.
 */
#include "battlerun/BattleRunScene.h"

#include "contentc/ArtCompiler.h"
#include "contentc/ReelCompiler.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"
#include "engine/app/Globals.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/vo/LoadArgumentsVO.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleAttackLine.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleMonsterHud.h"
#include "game/battle/BattleReadyText.h"
#include "game/battle/BattleStatChange.h"
#include "game/battle/BattleView.h"
#include "game/battle/TimeActiveSimulation.h"
#include "game/battle/ViewEntity.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/ITouchProcessor.h"
#include "gpu2d/text/TextField.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/ReelAssetManager.h"
#include "managers/assets/UIManager.h"
#include "probe_support/ProbeWindow.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Clock.h"
#include "rt/display/Bitmap.h"
#include "rt/image/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"
#include "rt/platform/Screenshot.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>

namespace battlerun {

namespace {

// Used both as the clock's step and, cast to a whole number, as the elapsed time handed to the
// managers; a fractional value would make the two drift apart.
constexpr double kBattleRunSceneFrameMs = 33;
constexpr uint32_t kBattleRunSceneClearColour = 0x000000;
// Without --frames a scene that never finishes stops here.
constexpr int64_t kBattleRunSceneMaxFrames = 20000;
// Frames a library build left running at the end may take to finish.
constexpr int kBattleRunSceneBuildFrames = 300;

// Loose art (the battle background, the effects' pictures, the creature and
// effect clips) comes at the next pump from the built content's assets when
// the build made them, else from the bundled content's assets; pictures are
// decoded as images, other files as art clips, as the game's loader does. The
// animation libraries named by serveReel (the countdown's) or by "reel/<name>.zip"
// of a bundled content/reel/<name> are compiled from there and built by the
// game's library cache, which delivers them as it does in the game. Every other
// load fails at the next pump, as a missing file does in the game.
class BattleRunSceneLoaders final : public managers::ModelManagerLoaders {
public:
    // Loads of `url` get the library compiled from `folder`.
    void serveReel(const std::string& url, const std::filesystem::path& folder) { m_Served[url] = folder; }

    // No texture is ever delivered: the request only queues its error for the next pump. The key
    // is still a fresh one, so the caller can keep it like any other.
    int32_t loadAtf(const std::string&, OnComplete, OnError onError) override {
        m_Pending.push_back(std::move(onError));
        return ++m_Keys;
    }
    // Texture keys own nothing here, so there is nothing to release.
    void unloadAtf(int32_t) override {}
    // Gives out this loader's own key and maps it to the library cache's id only when a load
    // really starts. A key whose load failed has no entry in m_CacheIds, which getLibrary and
    // unloadReel treat as "no library".
    int32_t loadReel(const std::string& url, OnComplete onComplete, OnError onError) override {
        const int32_t key = ++m_Keys;
        auto served = m_Served.find(url);
        // Folders named by serveReel win; the bundled folder is looked for only when the url is
        // not registered yet.
        if (served == m_Served.end())
            served = serveBundledReel(url);
        // The archive must be in the cache before ReelAssetManager::load below asks for the url. A
        // failure goes through the same queue as textures, so the error reaches the caller after
        // it has received its key.
        if (served == m_Served.end() || !cacheReel(url, served->second)) {
            m_Pending.push_back(std::move(onError));
            return key;
        }
        auto args =
            managers::loader::LoadArgumentsVO::create({}, [onError = std::move(onError)](rt::Event& event) {
                if (onError)
                    onError(event);
            });
        args->m_OnAssetComplete = [onComplete = std::move(onComplete)](const rt::ObjectPtr& library,
                                                                       const std::vector<rt::Value>&) {
            if (onComplete)
                onComplete(library);
        };
        m_CacheIds[key] = managers::ReelAssetManager::load(url, std::move(args));
        return key;
    }
    // Null for an unknown key, for a failed load and for a key already unloaded.
    std::shared_ptr<reel::display::Library> getLibrary(int32_t key) override {
        const auto found = m_CacheIds.find(key);
        return found == m_CacheIds.end() ? nullptr : managers::ReelAssetManager::getLibrary(found->second);
    }
    // Erasing the entry makes a second unload of the same key do nothing, so the cache's id is
    // given back only once.
    void unloadReel(int32_t key) override {
        if (const auto found = m_CacheIds.find(key); found != m_CacheIds.end()) {
            managers::ReelAssetManager::unload(found->second);
            m_CacheIds.erase(found);
        }
    }
    void uncreate(const std::shared_ptr<reel::display::Movie>& movie) override {
        managers::ReelAssetManager::uncreate(movie);
    }
    // Returns an empty clip at once, which the caller can already place; pump adds the art to it
    // as a child later.
    std::shared_ptr<rt::MovieClip> loadClip(const std::string& url, OnComplete onComplete,
                                            OnError onError) override {
        auto clip = rt::MovieClip::create();
        m_Pictures.push_back({url, clip, std::move(onComplete), std::move(onError)});
        return clip;
    }
    void unloadClip(const std::shared_ptr<rt::MovieClip>&) override {}

    // Answers everything queued since the last call: libraries first, then the loads that fail,
    // then pictures and clips. Run calls it after the scene's update in each frame and again
    // during teardown.
    void pump() {
        // As the game's asset step runs it each frame: unloads, then notices of built libraries.
        managers::ReelAssetManager::update(static_cast<int32_t>(kBattleRunSceneFrameMs));
        // The queue is emptied into a local before any callback runs. A callback may ask for
        // another load, which would otherwise grow the vector being walked; such a request waits
        // for the next pump.
        std::vector<OnError> pending;
        pending.swap(m_Pending);
        for (const OnError& onError : pending) {
            if (!onError)
                continue;
            rt::Event event("ioError");
            onError(event);
        }
        // Swapped out for the same reason as the errors above.
        std::vector<Picture> pictures;
        pictures.swap(m_Pictures);
        for (Picture& each : pictures) {
            // Only a plain relative name under assets/ is read.
            const std::filesystem::path name(each.url);
            // An absolute name would replace the asset folder when joined to it with "/", and a
            // ".." part would climb out of it. So "a/b.png" is read, while "", "/a.png" and
            // "a/../b.png" fail like missing files.
            const bool plain =
                !each.url.empty() && name.is_relative() &&
                std::none_of(name.begin(), name.end(), [](const auto& part) { return part == ".."; });
            std::shared_ptr<rt::DisplayObject> art = plain ? decodeAsset(name) : nullptr;
            if (!art) {
                if (each.onError) {
                    rt::Event event("ioError");
                    each.onError(event);
                }
                continue;
            }
            // Attached before onComplete, so the callback finds the clip already filled.
            each.clip->addChild(art);
            if (each.onComplete)
                each.onComplete(art);
        }
    }

private:
    // The built assets first (generated art lives only there), then the bundled ones.
    // A file is read and decoded once (a battle asks for the same effects again
    // and again); each request gets its own display object over it.
    std::shared_ptr<rt::DisplayObject> decodeAsset(const std::filesystem::path& name) {
        // Failed reads are stored too, as an empty Decoded, so a missing file is looked for once
        // in this loader's life and a file that appears later is not noticed.
        auto decoded = m_Decoded.find(name);
        if (decoded == m_Decoded.end())
            decoded = m_Decoded.emplace(name, readAsset(name)).first;
        const Decoded& art = decoded->second;
        if (art.bitmap)
            return rt::Bitmap::create(art.bitmap);
        // readAsset keeps a table only when its root symbol exists, so this lookup finds it.
        if (art.table)
            return art::SymbolInstance::create(art.table, art.table->find(art.table->root));
        return nullptr;
    }

    // At most one of the two is set; both null records that the name could not be read or decoded.
    struct Decoded {
        std::shared_ptr<rt::BitmapData> bitmap;
        std::shared_ptr<const art::SymbolTable> table;
    };

    // The error_code form of is_regular_file does not throw, so an absent built folder simply
    // leads to the bundled one.
    static Decoded readAsset(const std::filesystem::path& name) {
        std::filesystem::path path = std::filesystem::path(VEX_BATTLERUN_BUILT_ASSETS) / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            path = std::filesystem::path(VEX_BATTLERUN_CONTENT) / "assets" / name;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return {};
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The content decides the kind, not the file extension: whatever does not decode as an
        // image is tried as an art clip.
        const rt::ImageDecoder::Result image = rt::ImageDecoder::decode(bytes);
        if (image && image.bitmap)
            return {image.bitmap, nullptr};
        // Anything else must be an art clip; a file that is none fails as a missing one.
        std::string failure;
        auto table = art::ArtArchive::read(bytes, name.generic_string(), failure);
        // A table without a usable root is refused here because decodeAsset looks the root up
        // without checking.
        if (!table || table->root.empty() || !table->find(table->root))
            return {};
        return {nullptr, std::move(table)};
    }

    // "reel/<name>.zip" with a bundled content/reel/<name>/library.json.
    std::map<std::string, std::filesystem::path>::iterator serveBundledReel(const std::string& url) {
        // For "reel/foo.zip" the parent is "reel", the extension ".zip" and the stem "foo", giving
        // content/reel/foo. "reel/a/foo.zip" is refused, since its parent is "reel/a".
        const std::filesystem::path name(url);
        if (name.parent_path() != "reel" || name.extension() != ".zip")
            return m_Served.end();
        const std::string stem = name.stem().string();
        const std::filesystem::path folder = std::filesystem::path(VEX_BATTLERUN_CONTENT) / "reel" / stem;
        std::error_code error;
        // The dot names can really occur: "reel/...zip" has the extension ".zip" and the stem
        // "..", which would lead out of the reel folder.
        if (stem.empty() || stem == "." || stem == ".." ||
            !std::filesystem::is_regular_file(folder / "library.json", error))
            return m_Served.end();
        // A hit is remembered for later loads of the url; a miss is not, so it is checked again
        // each time.
        return m_Served.emplace(url, folder).first;
    }

    // Puts the library's archive into the cache once per path, so that the
    // load that follows joins its build; false when it does not compile.
    bool cacheReel(const std::string& url, const std::filesystem::path& folder) {
        // Skips the compile when an earlier load's library is still in the cache.
        if (managers::ReelAssetManager::isCached(url))
            return true;
        std::vector<uint8_t> archive;
        try {
            archive = contentc::ReelCompiler::compile(folder);
        } catch (const std::exception&) {
            // A folder that does not compile becomes an ordinary load error at the next pump
            // instead of ending the run.
            return false;
        }
        // The load's id holds the library from now on.
        managers::ReelAssetManager::unload(
            managers::ReelAssetManager::insertIntoCache(url, rt::ByteArray::create(std::move(archive))));
        return true;
    }

    // One loadClip request waiting for pump; the shared pointer keeps the clip alive until then,
    // even if the caller drops it.
    struct Picture {
        std::string url;
        std::shared_ptr<rt::MovieClip> clip;
        OnComplete onComplete;
        OnError onError;
    };
    std::vector<OnError> m_Pending;
    std::vector<Picture> m_Pictures;
    std::map<std::string, std::filesystem::path> m_Served;
    // Keyed by the name asked for, not by the folder the file was found in.
    std::map<std::filesystem::path, Decoded> m_Decoded;
    // This loader's keys of the loads the library cache answers, and the cache's ids.
    std::map<int32_t, int32_t> m_CacheIds;
    // Counts up before use, so the first key is 1. Textures and libraries share it, so their keys
    // never coincide.
    int32_t m_Keys = 0;
};

std::string battleRunSceneNumber(double value) {
    return rt::num::toString(value);
}

// Puts back what the scene changed of the process, whatever happens.
class BattleRunSceneScope {
public:
    // The order matters: the UI manager must be initialised before it is asked for the countdown's
    // file, and serveReel must run before the pointer is moved into ModelManager. Run keeps its
    // own reference to the loader for pumping.
    explicit BattleRunSceneScope(std::shared_ptr<BattleRunSceneLoaders> loaders) {
        managers::UIManager::reset();
        managers::UIManager::init();
        managers::ReelAssetManager::reset();
        // The countdown plays before the battle starts, as in the game. Only
        // the name of its archive picks the bundled library's folder.
        if (const auto countdown = managers::UIManager::getImageFile("battle_countdown", 0);
            countdown && countdown->isSet()) {
            const std::string url = countdown->getFilename();
            // Only the folder comes from the stem; the library is registered under the full url,
            // since loadReel looks up exactly that string.
            const std::filesystem::path name = std::filesystem::path(url).stem();
            if (!name.empty() && name != "." && name != "..")
                loaders->serveReel(url, std::filesystem::path(VEX_BATTLERUN_CONTENT) / "reel" / name);
        }
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(std::move(loaders));
        managers::ModelManager::init();
    }
    ~BattleRunSceneScope() {
        // The trace function refers to run's frame counter, a local declared after this scope and
        // so already gone here. Clearing it first keeps the teardown below from printing through
        // it.
        game::battle::BattleView::s_Trace = nullptr;
        game::battle::BattleView::s_IsLowMemory = nullptr;
        game::battle::BattleReadyText::destroyPool();
        game::battle::BattleMonsterHud::resetForTests();
        game::battle::BattleAttackLine::destroy();
        game::battle::BattleElementWheel::resetForTests();
        game::battle::BattleStatChange::resetForTests();
        game::battle::BattleView::resetForTests();
        game::battle::ViewEntity::setRandomSource(nullptr);
        for (const char* font :
             {game::battle::Battle::kCooldownFontName, game::battle::Battle::kStatChangeFontName,
              game::battle::Battle::kStatChangeCFontName})
            gpu2d::text::TextField::unregisterBitmapFont(font);
        art::ArtLibrary::reset();
        // The model manager is reset while it still has its loader, so whatever it releases can
        // reach the loader's unload methods.
        managers::ModelManager::reset();
        managers::ModelManager::setLoaders(nullptr);
        managers::ReelAssetManager::reset();
        managers::UIManager::reset();
        // These point into the window, which run closes right after this scope ends; left set,
        // they would dangle.
        game::Globals::nativeStage = nullptr;
        game::Globals::stage = nullptr;
        game::Globals::setGlobalStageScale(1024, 768);
    }
    // A copy would run the whole teardown a second time.
    BattleRunSceneScope(const BattleRunSceneScope&) = delete;
    BattleRunSceneScope& operator=(const BattleRunSceneScope&) = delete;
};

// Runs once, before the first frame. The cells and hits come from static BattleView functions and
// are printed even without a view; the item lines need one.
void battleRunScenePrintLayout(const BattleRunSceneOptions& options, const game::battle::Battle& scene,
                               std::ostream& output) {
    using game::battle::BattleView;
    for (const int32_t side : {1, 2}) {
        for (int32_t position = 0; position < 6; ++position) {
            const rt::Point point = BattleView::getScreenPosition(side, position);
            output << "cell " << side << ":" << position << " " << battleRunSceneNumber(point.x) << " "
                   << battleRunSceneNumber(point.y) << "\n";
        }
    }
    for (const auto& [x, y] : options.hits) {
        output << "hit " << battleRunSceneNumber(x) << " " << battleRunSceneNumber(y) << " -> "
               << BattleView::getSideAtScreenPosition(x, y) << " "
               << BattleView::getPositionAtScreenPosition(x, y) << "\n";
    }
    const BattleView* view = scene.view().get();
    if (!view)
        return;
    const auto& items = scene.simulation().getUsableItems();
    for (size_t index = 0; index < items.size(); ++index) {
        const rt::Point point = view->getScreenPositionForItemIndex(static_cast<int32_t>(index));
        output << "item " << index << " " << battleRunSceneNumber(point.x) << " "
               << battleRunSceneNumber(point.y) << "\n";
    }
    for (const auto& [x, y] : options.hits) {
        const auto item = view->getItemAtScreenPosition(x, y);
        // Turns the item back into its index in the list printed above, so an "itemhit" result can
        // be matched to an "item" line.
        const auto found = std::find(items.begin(), items.end(), item);
        output << "itemhit " << battleRunSceneNumber(x) << " " << battleRunSceneNumber(y) << " -> ";
        if (item && found != items.end())
            output << (found - items.begin());
        else
            output << "none";
        output << "\n";
    }
}

} // namespace

std::filesystem::path BattleRunScene::builtAssets() {
    return VEX_BATTLERUN_BUILT_ASSETS;
}

void BattleRunScene::run(const BattleRunSceneOptions& options, const MakeScene& makeScene,
                         const Hook& onStart, const Hook& afterUpdate, const Hook& beforeDestroy,
                         int32_t limit, const Hook& onLimit, std::ostream& output) {
    // One clock serves both the runtime and the window, and it moves only when run tells it to, so
    // battle timing does not depend on how fast the machine draws.
    auto clock = std::make_shared<probesupport::FrameClock>(kBattleRunSceneFrameMs, 1000);
    auto previousClock = rt::setClock(clock);
    auto windowOptions =
        probesupport::ProbeWindowOptions::headless("battlerun", options.stageWidth, options.stageHeight, clock);
    windowOptions.clearColour = kBattleRunSceneClearColour;
    probesupport::ProbeWindow window(windowOptions);
    std::string failure = window.failure();
    // Nothing but the clock and the window exists yet, so these two are all there is to undo.
    if (!failure.empty()) {
        window.close();
        rt::setClock(previousClock);
        throw std::runtime_error(failure);
    }
    {
        // The inner block ends the scope, and with it the managers and art, before window.close()
        // takes the GPU away.
        auto loaders = std::make_shared<BattleRunSceneLoaders>();
        const BattleRunSceneScope scope(loaders);
        const std::vector<uint8_t> library =
            contentc::ArtCompiler::compile(std::filesystem::path(VEX_BATTLERUN_CONTENT) / "art");
        // Does not return early: a set failure skips makeScene and the frame loop, and the normal
        // teardown still runs before the throw.
        if (!art::ArtLibrary::load(library, "bundled"))
            failure = "the bundled art library does not load";
        gpu2d::core::Gpu2D& gpu = *window.gpu();
        gpu2d::display::Stage& stage = *gpu.stage();
        game::Globals::nativeStage = window.nativeStage().get();
        game::Globals::stage = &stage;
        game::Globals::setGlobalStageScale(stage.stageWidth(), stage.stageHeight());
        game::battle::Battle::init();
        const bool lowMemory = options.lowMemory;
        game::battle::BattleView::s_IsLowMemory = [lowMemory] { return lowMemory; };
        // Declared ahead of the trace function, which holds a reference to it. Lines traced while
        // the scene is being made carry frame number 0.
        int64_t frame = 0;
        if (options.traceView) {
            game::battle::BattleView::s_Trace = [&output, &frame](const std::string& line) {
                output << frame << " " << line << "\n";
            };
        }
        auto& root = static_cast<gpu2d::display::Sprite&>(*gpu.root());
        std::shared_ptr<game::battle::Battle> scene;
        std::shared_ptr<game::battle::TimeActiveSimulation> simulation;
        if (failure.empty())
            scene = makeScene();
        if (scene) {
            simulation = scene->simulationPtr();
            root.addChild(scene->sprite());
            if (options.printLayout)
                battleRunScenePrintLayout(options, *scene, output);
        }
        bool started = false;
        // Without a frame count the cap of 20000 frames is 660 seconds of clock time at 33 ms
        // each.
        const int64_t lastFrame = options.frames > 0 ? options.frames : kBattleRunSceneMaxFrames;
        // Taken after the scene is made; the script's times count from here.
        const double scriptStart = clock->milliseconds();
        size_t nextTouch = 0;
        // A failed screenshot sets failure, which stops the loop before the next frame.
        for (frame = 1; scene && failure.empty() && frame <= lastFrame; ++frame) {
            // The frame's end is fixed before touches move the clock. A touch at 40 ms is not due
            // in frame 1, which ends at 33; in frame 2, ending at 66, the clock goes to 40 for the
            // touch and then on to 66.
            const double frameTime = clock->milliseconds() + kBattleRunSceneFrameMs;
            while (nextTouch < options.script.size() &&
                   scriptStart + static_cast<double>(options.script[nextTouch].ms) <= frameTime) {
                const BattleRunSceneTouch& touch = options.script[nextTouch++];
                clock->sleepUntil(scriptStart + static_cast<double>(touch.ms));
                if (const auto& touches = gpu.touchProcessor()) {
                    touches->enqueue(touch.id, touch.phase, touch.x, touch.y);
                    // Processes the touch at once, while the clock shows its own time; two touches
                    // due in one frame are thus handled one after the other.
                    touches->advanceTime(0);
                }
            }
            clock->sleepUntil(frameTime);
            managers::ModelManager::update(static_cast<int32_t>(kBattleRunSceneFrameMs));
            // Checked before the update, so a battle that has already reached the limit does not
            // advance in this frame. With a limit of 2700, a battle time of 2699 still gets its
            // update, and 2700 ends it.
            if (limit >= 0 && simulation->isBattleStarted() && !simulation->isBattleEnded() &&
                simulation->getBattleTime() >= limit) {
                // Called before endBattle, so the hook still sees the battle as unfinished.
                if (onLimit)
                    onLimit();
                simulation->endBattle();
            }
            scene->update();
            // One of two places that notice the start; the flag makes onStart run once. A start
            // seen here also gets afterUpdate in the same frame, while one seen after runFrame
            // gets it from the next frame on.
            if (!started && simulation->isBattleStarted()) {
                started = true;
                if (onStart)
                    onStart();
            }
            if (afterUpdate && started)
                afterUpdate();
            // Read right after the update but acted on at the end of the loop, so the last frame
            // is still drawn, traced and available for a screenshot.
            const bool finished = scene->isFinished();
            // What was asked for until now fails after this frame's update.
            loaders->pump();
            rt::Application::instance().runFrame();
            // The fade ends on the framework's clock, inside the frame.
            if (!started && simulation->isBattleStarted()) {
                started = true;
                if (onStart)
                    onStart();
            }
            if (options.traceView) {
                const auto* battleView = scene->view().get();
                output << "frame " << frame << " time " << simulation->getBattleTime() << " speed "
                       << simulation->getBattleSpeed() << " overlay "
                       << battleRunSceneNumber(battleView->overlayAlpha()) << " state "
                       << game::battle::BattleView::stateName(battleView->state()) << "\n";
            }
            // Runs after runFrame, so the back buffer holds this frame. Several entries may name
            // the same frame; one whose number is never reached writes nothing.
            for (const auto& [path, at] : options.screenshots) {
                if (at != frame)
                    continue;
                if (const rt::FileWriteResult written = rt::Screenshot::writeBackBuffer(*gpu.context(), path);
                    !written)
                    failure = written.error;
            }
            if (finished) {
                if (options.traceView)
                    output << frame << " finished\n";
                break;
            }
        }
        // Also reached when the frames ran out or a picture failed, so the hook can rely on being
        // called for any scene that was made.
        if (scene && beforeDestroy)
            beforeDestroy();
        if (scene) {
            // Detached before destroy, so that clearing the root below no longer reaches the
            // scene's sprite.
            scene->sprite()->removeFromParent(false);
            scene->destroy();
        }
        root.removeChildren(0, -1, true);
        // The libraries the scene let go of are disposed while the GPU stands.
        loaders->pump();
        // A library still being built when the frames ran out (a short
        // --frames) finishes first: its build's pieces hold each other and
        // would outlive the run.
        for (int wait = 0; wait < kBattleRunSceneBuildFrames && managers::ReelAssetManager::buildingCount() > 0;
             ++wait) {
            // Building goes on only while frames run, so the clock and the application are stepped
            // here without a scene. At most 300 rounds, 9.9 seconds of clock time, keep a build
            // that never ends from hanging the run.
            clock->sleepUntil(clock->milliseconds() + kBattleRunSceneFrameMs);
            rt::Application::instance().runFrame();
            loaders->pump();
        }
    }
    window.close();
    rt::setClock(previousClock);
    // Thrown last, when the window is closed and the previous clock is back in place.
    if (!failure.empty())
        throw std::runtime_error(failure);
}

} // namespace battlerun
