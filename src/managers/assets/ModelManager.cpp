/*
 * Creates models, lets models of one path share a single loaded source, and spreads the costly
 * work over frame steps. getModel sets up a model, finds or starts its source and registers it;
 * once the source arrives, loadComplete queues a load for each waiting model. handleCallbacks then
 * runs that queue, the load notices, the delayed reloads and the clean-ups, in that order and
 * against time budgets. A source counts its models and is unloaded when the last one is removed.
 * Failed loads pass through loadError, and named pools hold idle models for reuse.
 */
#include "managers/assets/ModelManager.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/Model.h"
#include "engine/objects/vo/ModelHitTestDataVO.h"
#include "engine/objects/vo/ModelSourceVO.h"
#include "engine/objects/vo/ModelTextureVO.h"
#include "engine/util/Utils.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ModelManagerLoaders.h"
#include "managers/assets/UIManager.h"
#include "managers/assets/vo/FunctionKeyPair.h"
#include "managers/session/InitManager.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Clock.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/events/Event.h"
#include "rt/filters/BitmapFilter.h"
#include "rt/image/BitmapData.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <set>

namespace managers {

namespace {

constexpr std::string_view kModelManagerLog = "ModelManager";

// Models whose source failed to load and that had no error callback: they
// stay registered, and count as settled for allLoaded.
std::set<const engine::Model*>& modelManagerFailedModels() {
    // The addresses serve as identities and are not dereferenced. removeModel erases the entry of
    // a registered model, because a new model created at the same address would otherwise count as
    // failed.
    static std::set<const engine::Model*> failed;
    return failed;
}

void modelManagerRequireModel(const void* model, std::string_view operation) {
    if (!model)
        throw rt::ReferenceError("ModelManager." + std::string(operation) + ": model is null", 1009);
}

// Accepts an array or a vector and keeps the order. Entries that are not filters are skipped, so
// filter, null, filter gives two; a value of another type, null included, gives an empty list.
ModelManager::Filters modelManagerFilters(const rt::Value& value) {
    ModelManager::Filters filters;
    if (auto array = value.as<rt::Array>()) {
        for (uint32_t index = 0; index < array->length(); ++index) {
            if (auto filter = array->at(index).as<rt::BitmapFilter>())
                filters.push_back(std::move(filter));
        }
    } else if (auto vector = value.as<rt::VectorObject>()) {
        for (const rt::Value& item : vector->items()) {
            if (auto filter = item.as<rt::BitmapFilter>())
                filters.push_back(std::move(filter));
        }
    }
    return filters;
}

// The reverse of modelManagerFilters: cloneModel passes filters through an options object, and
// getModel unpacks them again.
rt::Value modelManagerFilterArray(const ModelManager::Filters& filters) {
    auto array = rt::Array::create();
    for (const auto& filter : filters)
        array->push(rt::Value(filter));
    return rt::Value(array);
}

// Tells an absent key from one that is present but null, so a caller of cloneModel can override a
// setting with null.
bool modelManagerHasKey(const rt::Value& params, std::string_view key) {
    return params.isObject() && params.asObject()->hasOwnProperty(key);
}

// Runs one frame-step call; a throw is logged and ends only that call, so
// the queues stay as they were left before it.
template <typename Call> void modelManagerGuarded(std::string_view what, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        rt::Log::error(kModelManagerLog, "ModelManager: " + std::string(what) + " failed: " + error.what());
    }
}

} // namespace

// ---- life cycle --------------------------------------------------------------------------------

void ModelManager::init() {
    // Empties the load queue and the clean-up queue but leaves sources, models, pools and
    // scheduled reloads in place; reset is the one that drops them all.
    s_Inited = true;
    engine::Model::initDefaultTexture();
    s_BestStageQualityCallbacks.clear();
    s_DeferredUnloads.clear();
}

void ModelManager::registerStep() {
    InitManager::registerFunction(kStepName, &ModelManager::init, &ModelManager::inited);
}

void ModelManager::reset() {
    // Forgets the state without calling cleanup on models or unloading sources through the
    // loaders. Keys start over too, so the first one handed out afterwards is 1.
    s_Inited = false;
    s_SourceArray.clear();
    s_ModelArray.clear();
    s_BestStageQualityCallbacks.clear();
    s_KeyGenerator = 0;
    s_ModelLoadedCallbacks.clear();
    s_DeferredReloads.clear();
    s_DeferredUnloads.clear();
    s_SimplePools.clear();
    s_ImageToTextureVO.clear();
    s_EnableImageSharing = true;
    s_RescaleIncrementalItr = 0;
    s_BmdDrawnRegion = rt::Rectangle();
    s_Loaders.reset();
    modelManagerFailedModels().clear();
    engine::Model::resetDefaultTexture();
}

void ModelManager::setLoaders(std::shared_ptr<ModelManagerLoaders> loaders) {
    s_Loaders = std::move(loaders);
}

// The default loaders are made on first use, so setLoaders has to come before the first request to
// serve it. Setting null brings the default back at the next use.
ModelManagerLoaders& ModelManager::loaders() {
    if (!s_Loaders)
        s_Loaders = ModelManagerLoaders::createDefault();
    return *s_Loaders;
}

// ---- models ------------------------------------------------------------------------------------

// Options of params, each with its default: "frame" (1), "onLoadCallback" and
// "onErrorCallback" (null), "scaleParams" (null), "scaleX" and "scaleY" (1),
// "bakeScaleTolerance" (NaN), "targetWidth" and "targetHeight" (NaN),
// "targetScaleMode" (0), "offsetX" and "offsetY" (0), "looping" (true),
// "filters" (null), and for a new source "antiSeamingPixels" and
// "borderPixels" (0), "mipMapped" and "opaque" (false).
ModelManager::ModelPtr ModelManager::getModel(std::string_view urlStr, std::string_view movieName,
                                              const rt::Value& params) {
    // Owned copies, because the fallback may replace both and the load callbacks keep the path
    // after the caller's views are gone.
    std::string path(urlStr);
    std::string movie(movieName);
    if (path.empty()) {
        rt::Log::error(kModelManagerLog, "ModelManager::getModel called with no urlStr");
        if (auto tag = UIManager::getImageFile("unspecified_url", 0)) {
            path = tag->getFilename();
            movie = tag->getMovieName();
        }
    }
    const auto option = [&params](std::string_view key, const rt::Value& fallback) {
        return engine::Utils::getObjectVal(params, key, fallback);
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int32_t frame = option("frame", 1).toInt32();

    auto model = engine::Model::create();
    model->m_UrlStr = path;
    model->movieName = movie;
    model->initFrame = frame;
    model->onLoadCallback = option("onLoadCallback", nullptr).as<rt::Function>();
    model->onErrorCallback = option("onErrorCallback", nullptr).as<rt::Function>();
    model->m_IsLooping = option("looping", kModelManagerLoopingDefault).toBoolean();
    model->setOffset(option("offsetX", 0).toNumber(), option("offsetY", 0).toNumber());
    model->setBakeScaleTolerance(option("bakeScaleTolerance", nan).toNumber());

    // Three ways to size the model, the first that applies winning: scaleParams, then a non-zero
    // targetScaleMode with the target size, then scaleX and scaleY. With targetScaleMode 2 and
    // scaleX 3, for example, scaleX is ignored.
    const rt::Value scaleParams = option("scaleParams", nullptr);
    const uint32_t targetScaleMode = option("targetScaleMode", 0).toUint32();
    if (scaleParams.toBoolean())
        model->deserializeScaleParams(scaleParams);
    else if (targetScaleMode != 0)
        model->setWidthHeight(option("targetWidth", nan).toNumber(), option("targetHeight", nan).toNumber(),
                              targetScaleMode, -1);
    else
        model->setScale(option("scaleX", 1).toNumber(), option("scaleY", 1).toNumber());
    model->setBakeInFilters(modelManagerFilters(option("filters", nullptr)));

    SourcePtr source;
    if (auto found = s_SourceArray.find(path); found != s_SourceArray.end()) {
        // The source keeps the texture options of the request that made it.
        source = found->second;
        // Queues the load when the source has already arrived. While it is still loading this call
        // does nothing, and loadComplete picks the model up later from s_ModelArray.
        loadModelFromSource(source, model, frame);
    } else {
        source = std::make_shared<vo::ModelSourceVO>();
        source->m_UrlStr = path;
        source->m_AntiSeamingPixels = option("antiSeamingPixels", 0).toNumber();
        source->m_BorderPixels = option("borderPixels", 0).toNumber();
        source->m_MipMapped = option("mipMapped", false).toBoolean();
        source->m_IsOpaque = option("opaque", false).toBoolean();
        // Filed before the loader starts, since both callbacks accept a delivery only while the
        // path maps to this very source. Requests for the path made from now on join it instead of
        // loading again.
        s_SourceArray[path] = source;

        // A delivery for a source that has since been dropped is not for the
        // path's current source.
        std::weak_ptr<vo::ModelSourceVO> weakSource = source;
        auto onComplete = [weakSource, path, frame](const rt::ObjectPtr& asset) {
            // Two tests are needed: lock() fails once the source is gone, and the comparison with
            // the map catches a source that is still held somewhere after its path was dropped or
            // given to another one.
            auto current = weakSource.lock();
            auto found = s_SourceArray.find(path);
            if (current && found != s_SourceArray.end() && found->second == current)
                loadComplete(asset, path, frame);
        };
        auto onError = [weakSource, path](rt::Event& event) {
            auto current = weakSource.lock();
            auto found = s_SourceArray.find(path);
            if (current && found != s_SourceArray.end() && found->second == current)
                loadError(path, event);
        };
        // The asset type decides which field of the source is filled, and loadModelFromSource and
        // unloadBackingAsset later tell the kind of source from those fields. They are set as soon
        // as the load starts, so m_IsLoaded, not a filled field, says that the asset is ready.
        switch (AssetManager::getAssetTypeFromUrlStr(path)) {
        case AssetManager::kAssetTypeAtf:
            source->m_AtfAssetId = loaders().loadAtf(path, onComplete, onError);
            break;
        case AssetManager::kAssetTypeReel:
            source->m_ReelAssetId = loaders().loadReel(path, onComplete, onError);
            break;
        default:
            source->m_FlashSource = loaders().loadClip(path, onComplete, onError);
            break;
        }
    }
    // Registers the model and counts it on the source. loadComplete serves only models in
    // s_ModelArray, so for a new source the delivery has to come after this point.
    addModel(source, model);
    return model;
}

ModelManager::ModelPtr
ModelManager::getModelByFilenameTag(const std::shared_ptr<engine::vo::FilenameTagVO>& tag,
                                    const rt::Value& params) {
    if (!tag)
        throw rt::ReferenceError("ModelManager.getModelByFilenameTag: tag is null", 1009);
    // A copy, so that forcing "opaque" does not alter the caller's object. Params that are not an
    // object are replaced by an empty one, which leaves the defaults of getModel in force.
    rt::Value options = engine::Utils::shallowCopy(params);
    if (!options.isObject())
        options = rt::Value(rt::Object::create());
    // The tag can only switch the option on: without the flag, an "opaque" given in params stands.
    if (tag->m_IsOpaque)
        options.set("opaque", true);
    return getModel(tag->getFilename(), tag->getMovieName(), options);
}

ModelManager::ModelPtr ModelManager::cloneModel(const ModelPtr& model, const rt::Value& params) {
    modelManagerRequireModel(model.get(), "cloneModel");
    // Each copied setting comes from params if the key is there, otherwise from the model. A model
    // on frame 7 is cloned on frame 7, or on frame 2 when params holds "frame" 2. Keys of params
    // not handled here are not passed on.
    auto options = rt::Object::create();
    const auto fromParams = [&](std::string_view key, const rt::Value& fallback) {
        options->set(key, modelManagerHasKey(params, key) ? params.get(key) : fallback);
    };
    fromParams("frame", model->curFrame());
    fromParams("looping", model->m_IsLooping);
    fromParams("filters", modelManagerFilterArray(model->getBakeInFilters()));
    fromParams("offsetX", model->getOffsetX());
    fromParams("offsetY", model->getOffsetY());
    // getModel prefers scaleParams over scaleX and scaleY, so the model's own scale is left out
    // once either key is given. The axis not given then falls back to 1, not to the model's scale:
    // scaleX 2 alone yields 2 by 1.
    if (modelManagerHasKey(params, "scaleX") || modelManagerHasKey(params, "scaleY")) {
        for (std::string_view key : {"scaleX", "scaleY"}) {
            if (modelManagerHasKey(params, key))
                options->set(key, params.get(key));
        }
    } else {
        fromParams("scaleParams", model->serializeScaleParams());
    }
    // Callbacks are not inherited from the model, so a clone reports to someone only when params
    // says so.
    for (std::string_view key : {"onLoadCallback", "onErrorCallback"}) {
        if (modelManagerHasKey(params, key))
            options->set(key, params.get(key));
    }
    return getModel(model->m_UrlStr, model->movieName, rt::Value(options));
}

void ModelManager::addModel(const SourcePtr& source, const ModelPtr& model) {
    modelManagerRequireModel(model.get(), "addModel");
    if (!source)
        throw rt::ReferenceError("ModelManager.addModel: source is null", 1009);
    // Each registered model adds exactly one to the count, which unloadBackingAsset takes off
    // again. Both checks come first, so a rejected call changes nothing.
    model->sourceObj = source;
    ++source->m_RefCount;
    s_ModelArray.push_back(model);
}

void ModelManager::loadModelFromSource(const SourcePtr& source, const ModelPtr& model, int32_t frame) {
    // Nothing is lost by returning here: loadComplete calls again for each waiting model after
    // setting m_IsLoaded.
    if (!source->m_IsLoaded)
        return;
    // Weak, so that a queued load does not keep a dropped model alive; if the model is gone when
    // its turn comes, the entry does nothing.
    std::weak_ptr<engine::Model> weakModel = model;
    // A queued load that throws leaves its model settled as failed, so that
    // nothing polls it for ever.
    const auto queue = [&](std::function<void(engine::Model&)> load) {
        auto function = rt::Function::create(
            [weakModel, load = std::move(load)](const std::vector<rt::Value>&) -> rt::Value {
                auto target = weakModel.lock();
                if (!target)
                    return {};
                try {
                    load(*target);
                } catch (...) {
                    // Recorded for allLoaded, then thrown on so that modelManagerGuarded logs it
                    // in the frame step.
                    modelManagerFailedModels().insert(target.get());
                    throw;
                }
                return {};
            },
            0);
        // The key lets the pending load be taken out of the queue again through
        // removeBestStageQualityCallback.
        model->m_BestStageQualityKey = addBestStageQualityCallback(function, source->m_UrlStr);
    };
    if (source->m_ReelAssetId >= 0) {
        if (auto library = loaders().getLibrary(source->m_ReelAssetId)) {
            queue([library, frame](engine::Model& target) {
                target.loadReel(library, target.movieName, frame);
            });
        }
    } else if (source->m_FlashSource) {
        // The queued function holds its own shared pointer to the clip, as the branch below does
        // for the bytes, so it does not depend on the source's field still being set when it runs.
        auto clip = source->m_FlashSource;
        queue([clip, frame](engine::Model& target) { target.loadMovieClip(clip, frame); });
    } else if (source->m_AtfData) {
        auto bytes = source->m_AtfData;
        queue([bytes, frame](engine::Model& target) { target.loadAtf(bytes, frame); });
    }
}

void ModelManager::loadComplete(const rt::ObjectPtr& asset, const std::string& urlStr, int32_t frame) {
    auto found = s_SourceArray.find(urlStr);
    if (found == s_SourceArray.end())
        return;
    // Marked as loaded before any model is served, because loadModelFromSource returns at once for
    // a source without the mark.
    SourcePtr source = found->second;
    source->m_IsLoaded = true;
    // The bytes are kept even when no model waits, for the models that come later.
    if (source->m_AtfAssetId != vo::ModelSourceVO::kAssetIdNone) {
        // The fetch is over, so the id is retired and unloadBackingAsset will not try to abort it.
        // The other two kinds ignore the asset passed in: they are reached through the id or clip
        // stored by getModel.
        source->m_AtfAssetId = vo::ModelSourceVO::kAssetIdReleased;
        source->m_AtfData = std::dynamic_pointer_cast<rt::ByteArray>(asset);
    }
    // A copy, so the walk does not depend on the list staying unchanged, and each model in it
    // stays alive.
    const std::vector<ModelPtr> models = s_ModelArray;
    for (const ModelPtr& model : models) {
        // Models left over from an earlier, failed source of the path keep theirs.
        if (model->m_UrlStr == urlStr && !model->getIsLoaded() && model->sourceObj == source)
            loadModelFromSource(source, model, frame);
    }
}

void ModelManager::loadError(const std::string& urlStr, rt::Event& event) {
    auto found = s_SourceArray.find(urlStr);
    // Null when the path is no longer registered; the source test is then skipped and each
    // unloaded model of the path is treated as failed.
    const SourcePtr source = found == s_SourceArray.end() ? nullptr : found->second;
    // Collected first and called later, because a callback may add or remove models while
    // s_ModelArray is being walked. With three waiting models of which one has a callback, that
    // one is called and cleaned up, and the other two stay registered as failed.
    std::vector<ModelPtr> withCallback;
    for (const ModelPtr& model : s_ModelArray) {
        if (model->m_UrlStr != urlStr || model->getIsLoaded() || (source && model->sourceObj != source))
            continue;
        if (model->onErrorCallback)
            withCallback.push_back(model);
        else
            // A battle polls allLoaded: these models will never load, so they count as settled.
            modelManagerFailedModels().insert(model.get());
    }
    // All callbacks run before the first clean-up, so none of them is handed a model that this
    // function has already cleaned up.
    for (const ModelPtr& model : withCallback)
        model->onErrorCallback->call({rt::Value(model)});
    for (const ModelPtr& model : withCallback)
        model->cleanup();
    // Looked up afresh, since the callbacks and clean-ups may have removed the entry or put a new
    // source in its place. Erasing the failed source lets the next getModel for the path start a
    // new load.
    found = s_SourceArray.find(urlStr);
    if (found != s_SourceArray.end() && (!source || found->second == source))
        s_SourceArray.erase(found);
    (void)event;
}

// ---- the queue of pending model loads and the frame step ------------------------------------------

uint32_t ModelManager::addBestStageQualityCallback(FunctionPtr fn, std::string_view,
                                                   std::vector<rt::Value> params) {
    if (!fn)
        throw rt::ReferenceError("ModelManager.addBestStageQualityCallback: function is null", 1009);
    // Incremented before use, so keys begin at 1 and a fresh counter never gives out 0.
    const uint32_t key = ++s_KeyGenerator;
    s_BestStageQualityCallbacks.push_back(
        std::make_shared<vo::FunctionKeyPair>(key, std::move(fn), std::move(params)));
    return key;
}

// A key that is no longer queued, for instance because its entry has already run, removes nothing.
void ModelManager::removeBestStageQualityCallback(int64_t key) {
    auto found = std::find_if(s_BestStageQualityCallbacks.begin(), s_BestStageQualityCallbacks.end(),
                              [key](const auto& entry) { return entry->m_Key == key; });
    if (found != s_BestStageQualityCallbacks.end())
        s_BestStageQualityCallbacks.erase(found);
}

void ModelManager::addModelLoadedCallback(FunctionPtr fn, const ModelPtr& model) {
    modelManagerRequireModel(model.get(), "addModelLoadedCallback");
    for (LoadedCallback& entry : s_ModelLoadedCallbacks) {
        // An address alone is not proof of identity, as a new model may occupy the place of a
        // destroyed one. A live entry gets the new function, so a model has at most one notice
        // waiting; a dead entry with this address is swept out below.
        if (entry.key == model.get() && !entry.model.expired()) {
            entry.function = std::move(fn);
            return;
        }
    }
    std::erase_if(s_ModelLoadedCallbacks,
                  [&model](const LoadedCallback& entry) { return entry.key == model.get(); });
    s_ModelLoadedCallbacks.push_back({model, model.get(), std::move(fn)});
}

void ModelManager::removeModelLoadedCallback(const engine::Model* model) {
    std::erase_if(s_ModelLoadedCallbacks,
                  [model](const LoadedCallback& entry) { return entry.key == model; });
}

void ModelManager::update(int32_t elapsedMs) {
    handleCallbacks(elapsedMs);
}

bool ModelManager::handleCallbacks(int32_t elapsedMs) {
    // One start time serves all stages, so time spent on queued loads also counts against the
    // reloads and clean-ups that follow.
    const int startTime = rt::getTimer();
    bool didWork = false;
    bool isOverTime = false;
    runBestStageQualityCallbacks(startTime, didWork, isOverTime);
    // Load notices go out even in a frame that is over its budget.
    runModelLoadedCallbacks(didWork);
    // The notices may have used up the budget too, so the clock is read again before the optional
    // work.
    if (rt::getTimer() - startTime > kMaxTimeDeferredWorkMs)
        isOverTime = true;
    runDeferredReloads(elapsedMs, startTime, didWork, isOverTime);
    // Clean-ups wait for a frame that is still within budget. Each model leaves the queue before
    // its clean-up, so one that throws is not tried again next frame, and the local pointer keeps
    // it alive during the call.
    while (!isOverTime && !s_DeferredUnloads.empty()) {
        ModelPtr model = s_DeferredUnloads.front();
        s_DeferredUnloads.pop_front();
        modelManagerGuarded("a deferred clean-up of " + model->m_UrlStr, [&model] { model->cleanup(); });
    }
    // True when a load entry, a notice or a reload was run; a frame that only cleaned up reports
    // false.
    return didWork;
}

void ModelManager::runBestStageQualityCallbacks(int startTime, bool& didWork, bool& isOverTime) {
    // At least one entry runs per frame; the one that crosses the budget finishes first.
    while (!s_BestStageQualityCallbacks.empty()) {
        // Taken off the queue before the call, because the function may queue more entries or
        // remove some. Entries added meanwhile go to the back and may still run in this frame.
        const std::shared_ptr<vo::FunctionKeyPair> entry = s_BestStageQualityCallbacks.front();
        s_BestStageQualityCallbacks.pop_front();
        didWork = true;
        modelManagerGuarded("a queued model load", [&entry] { entry->m_Function->call(entry->m_Params); });
        // Checked after each call. If the limit were 5 ms and each load took 3 ms, the second
        // would end at 6 ms and the rest would wait for the next frame.
        if (rt::getTimer() - startTime > kMaxTimeBestQualityCallbacksMs) {
            isOverTime = true;
            break;
        }
    }
}

void ModelManager::runModelLoadedCallbacks(bool& didWork) {
    // Notices filed while these run wait for the next frame step.
    const std::vector<LoadedCallback> notices = std::move(s_ModelLoadedCallbacks);
    s_ModelLoadedCallbacks.clear();
    for (const LoadedCallback& notice : notices) {
        // A notice is used up whether or not it runs: one whose model is gone or whose function is
        // empty is dropped silently, and a further notice has to be filed anew.
        ModelPtr model = notice.model.lock();
        if (!model || !notice.function)
            continue;
        didWork = true;
        modelManagerGuarded("a model-loaded notice of " + model->m_UrlStr,
                            [&] { notice.function->call({rt::Value(model)}); });
    }
}

void ModelManager::runDeferredReloads(int32_t elapsedMs, int startTime, bool& didWork, bool& isOverTime) {
    for (auto& [path, waiting] : s_DeferredReloads) {
        std::vector<ModelPtr> due;
        for (DeferredReload& entry : waiting) {
            // The countdown goes on in frames that are over budget, so an entry held back stays
            // below zero and runs in the first frame with time left.
            entry.remainingMs -= elapsedMs;
            // Due only below zero: a delay of 100 with steps of 50 goes to 50, 0 and -50, and so
            // runs in the third step.
            if (isOverTime || entry.remainingMs >= 0)
                continue;
            if (ModelPtr model = entry.model.lock())
                due.push_back(std::move(model));
            // Marks the entry as taken, so the sweep below removes it together with those whose
            // model is gone.
            entry.key = nullptr;
        }
        // Forgotten models leave the map here too.
        std::erase_if(waiting,
                      [](const DeferredReload& entry) { return !entry.key || entry.model.expired(); });
        // The list has been tidied before the first reload, so a reload that schedules its model
        // again files a fresh entry that is not swept away.
        for (const ModelPtr& model : due) {
            didWork = true;
            modelManagerGuarded("a re-bake of " + model->m_UrlStr, [&model] { model->reload(); });
        }
        // The clock is read once per path, so all due models of one path are reloaded together,
        // and the paths after it wait if that took too long.
        if (!due.empty() && rt::getTimer() - startTime > kMaxTimeDeferredWorkMs)
            isOverTime = true;
    }
}

void ModelManager::scheduleDeferredReload(const ModelPtr& model, int32_t delayMs) {
    modelManagerRequireModel(model.get(), "scheduleDeferredReload");
    // Reloads at once, after dropping a waiting entry that would otherwise reload the model a
    // second time.
    if (delayMs < 1) {
        unscheduleDeferredReload(model);
        model->reload();
        return;
    }
    // Entries are grouped by path, and unscheduleDeferredReload searches only the list of the
    // model's current path, so m_UrlStr must not change while a reload is waiting.
    std::vector<DeferredReload>& waiting = s_DeferredReloads[model->m_UrlStr];
    for (DeferredReload& entry : waiting) {
        if (entry.key == model.get() && !entry.model.expired()) {
            // A new request restarts the countdown rather than adding an entry: with 20 ms left, a
            // call with 200 waits 200 ms again. A burst of changes thus ends in a single reload.
            entry.remainingMs = delayMs;
            return;
        }
    }
    waiting.push_back({model, model.get(), delayMs});
}

void ModelManager::unscheduleDeferredReload(const ModelPtr& model) {
    modelManagerRequireModel(model.get(), "unscheduleDeferredReload");
    auto found = s_DeferredReloads.find(model->m_UrlStr);
    if (found != s_DeferredReloads.end())
        std::erase_if(found->second,
                      [&model](const DeferredReload& entry) { return entry.key == model.get(); });
}

void ModelManager::deferredUnload(const ModelPtr& model) {
    // Null is accepted here, unlike in the other model calls. A model already waiting is not
    // queued twice, and the queue's shared pointer keeps it alive until its clean-up.
    if (!model)
        return;
    if (std::find(s_DeferredUnloads.begin(), s_DeferredUnloads.end(), model) == s_DeferredUnloads.end())
        s_DeferredUnloads.push_back(model);
}

// ---- releasing ------------------------------------------------------------------------------------

void ModelManager::removeModel(const ModelPtr& model) {
    modelManagerRequireModel(model.get(), "removeModel");
    // These three steps run even for a model that is not registered.
    unscheduleDeferredReload(model);
    removeModelLoadedCallback(model.get());
    freeImageData(model);
    auto found = std::find(s_ModelArray.begin(), s_ModelArray.end(), model);
    // Keeps the source's count right: a model that has already been removed stops here and is not
    // subtracted twice.
    if (found == s_ModelArray.end())
        return;
    decModelSourceObjRefCount(model);
    engine::Utils::removeChildren(static_cast<engine::Utils::GpuContainer*>(model.get()),
                                  engine::Utils::kDefaultMaxRemovals);
    // The source's release may have run callbacks that changed the list.
    found = std::find(s_ModelArray.begin(), s_ModelArray.end(), model);
    if (found != s_ModelArray.end())
        s_ModelArray.erase(found);
    modelManagerFailedModels().erase(model.get());
}

void ModelManager::decModelSourceObjRefCount(const ModelPtr& model) {
    // False means that other models still use the source; this model then keeps its link to it.
    // Only the release by the last user drops the hit-test data and cuts the link.
    if (!unloadBackingAsset(model))
        return;
    if (model->sourceObj)
        model->sourceObj->m_HitTestData.reset();
    model->sourceObj.reset();
}

bool ModelManager::unloadBackingAsset(const ModelPtr& model) {
    modelManagerRequireModel(model.get(), "unloadBackingAsset");
    // A shared pointer of its own keeps the source alive while its map entry and assets are taken
    // away.
    const SourcePtr source = model->sourceObj;
    if (!source)
        return true;
    // With two models the first release goes from 2 to 1 and returns false, and the second reaches
    // 0 and unloads. The path is then unregistered before the assets are released, so a late
    // delivery is turned away by the callbacks made in getModel.
    --source->m_RefCount;
    if (source->m_RefCount != 0)
        return false;
    // A later source of the same path is not this one's to remove.
    if (auto found = s_SourceArray.find(source->m_UrlStr);
        found != s_SourceArray.end() && found->second == source)
        s_SourceArray.erase(found);
    // Ids from 0 up are live handles. Overwriting the id afterwards keeps it from being unloaded
    // twice.
    if (source->m_ReelAssetId >= 0) {
        loaders().unloadReel(source->m_ReelAssetId);
        source->m_ReelAssetId = vo::ModelSourceVO::kAssetIdReleased;
    }
    if (source->m_FlashSource) {
        const std::shared_ptr<rt::MovieClip> clip = source->m_FlashSource;
        // The pixels are disposed only when Gpu2D is not set to handle a lost context, and only if
        // the clip's first child is a bitmap that has data.
        if (!gpu2d::core::Gpu2D::handleLostContext() && clip->numChildren() > 0) {
            if (auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(clip->getChildAt(0));
                bitmap && bitmap->bitmapData())
                bitmap->bitmapData()->dispose();
        }
        // The field is cleared before the loader is called; the local pointer keeps the clip alive
        // for unloadClip.
        source->m_FlashSource.reset();
        loaders().unloadClip(clip);
    }
    if (source->m_AtfAssetId >= 0) {
        // Still being fetched.
        loaders().unloadAtf(source->m_AtfAssetId);
        source->m_AtfAssetId = vo::ModelSourceVO::kAssetIdReleased;
    }
    // Drops only the source's reference: a queued load that captured the bytes still has its own.
    source->m_AtfData.reset();
    releaseTextureTable(*source);
    return true;
}

void ModelManager::freeMovieData(const ModelPtr& model) {
    modelManagerRequireModel(model.get(), "freeMovieData");
    // Only a display object that is a reel movie is handed back; for anything else, or none at
    // all, the call does nothing.
    if (auto movie = std::dynamic_pointer_cast<reel::display::Movie>(model->getDisplayObject()))
        loaders().uncreate(movie);
}

// ---- state ---------------------------------------------------------------------------------------

bool ModelManager::allLoaded() {
    // True for an empty list. This only reads state, so a caller that polls it must let update run
    // in between, or the queued loads never get their turn.
    const auto& failed = modelManagerFailedModels();
    return std::all_of(s_ModelArray.begin(), s_ModelArray.end(), [&failed](const ModelPtr& model) {
        return model->getIsLoaded() || failed.contains(model.get());
    });
}

void ModelManager::dump() {
    for (const ModelPtr& model : s_ModelArray) {
        const int32_t refCount = model->sourceObj ? model->sourceObj->m_RefCount : 0;
        // The source by what identifies it (its file and state), not by an address.
        const std::string source = model->sourceObj ? model->sourceObj->m_UrlStr +
                                                          (model->sourceObj->m_IsLoaded ? " (loaded)" : " (loading)")
                                                    : std::string("null");
        rt::Log::info(kModelManagerLog, "dump image:" + engine::Utils::address(rt::Value(model)).toString() +
                                            " sourceObj:" + source + " ref:" + std::to_string(refCount) +
                                            " urlStr: " + model->m_UrlStr);
    }
}

// ---- simple pools --------------------------------------------------------------------------------

std::string ModelManager::getModelHash(std::string_view urlStr, std::string_view movieName) {
    // For example "a.swf" and "Hero" give "a.swf:Hero". Taking from a pool and returning to it
    // must build the key the same way, or returned models are not found again.
    return std::string(urlStr) + ":" + std::string(movieName);
}

ModelManager::Pool& ModelManager::getPool(std::string_view poolName) {
    auto found = s_SimplePools.find(poolName);
    // Creates the pool on first use; getModelPool is the lookup that creates nothing, so asking
    // for a size or trying to acquire leaves no empty pools behind.
    if (found == s_SimplePools.end())
        found = s_SimplePools.emplace(std::string(poolName), Pool()).first;
    return found->second;
}

std::vector<ModelManager::ModelPtr>& ModelManager::createModelPool(std::string_view poolName,
                                                                   const std::string& hash) {
    return getPool(poolName)[hash];
}

std::vector<ModelManager::ModelPtr>* ModelManager::getModelPool(std::string_view poolName,
                                                                const std::string& hash) {
    auto pool = s_SimplePools.find(poolName);
    if (pool == s_SimplePools.end())
        return nullptr;
    auto list = pool->second.find(hash);
    return list == pool->second.end() ? nullptr : &list->second;
}

ModelManager::ModelPtr ModelManager::acquireModelFromSimplePool(std::string_view poolName,
                                                                std::string_view urlStr,
                                                                std::string_view movieName,
                                                                const rt::Value& params) {
    // The model released last is taken first. It comes back in the state it was released in:
    // params applies only when the pool has none and a new model is made.
    if (auto* list = getModelPool(poolName, getModelHash(urlStr, movieName)); list && !list->empty()) {
        ModelPtr model = list->back();
        list->pop_back();
        return model;
    }
    return getModel(urlStr, movieName, params);
}

void ModelManager::releaseModelToSimplePool(std::string_view poolName, const ModelPtr& model) {
    modelManagerRequireModel(model.get(), "releaseModelToSimplePool");
    // The key comes from the model's own path and movie name, so a model made with the fallback
    // names is filed under those. It stays registered and counted while idle, which keeps its
    // source loaded. Release a model once per use, as the list is not checked for duplicates.
    createModelPool(poolName, getModelHash(model->m_UrlStr, model->movieName)).push_back(model);
}

void ModelManager::addModelToSimplePool(std::string_view poolName, std::string_view urlStr,
                                        std::string_view movieName, const rt::Value& params) {
    // Fills a pool ahead of need: getModel makes a new model each time, so calling this three
    // times adds three.
    releaseModelToSimplePool(poolName, getModel(urlStr, movieName, params));
}

int32_t ModelManager::getPoolSize(std::string_view poolName, std::string_view urlStr,
                                  std::string_view movieName) {
    // Counts idle models only; those handed out are not tracked by the pool.
    const auto* list = getModelPool(poolName, getModelHash(urlStr, movieName));
    return list ? static_cast<int32_t>(list->size()) : 0;
}

void ModelManager::destroyPool(std::string_view poolName) {
    auto pool = s_SimplePools.find(poolName);
    if (pool == s_SimplePools.end())
        return;
    // Taken out first: a clean-up may reach the pools again.
    Pool models = std::move(pool->second);
    s_SimplePools.erase(pool);
    for (auto& [hash, list] : models) {
        while (!list.empty()) {
            // Taken off the list before its clean-up and held by the local pointer during it.
            // Models that are in use at this time are not in the list, so they stay untouched.
            ModelPtr model = list.back();
            list.pop_back();
            model->cleanup();
        }
    }
}

} // namespace managers
