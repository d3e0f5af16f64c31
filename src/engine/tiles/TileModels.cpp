/*
 * Requests a tile's models, picks the one to show for the current animation and rotation, and
 * scales, places and filters it. load writes one entry per model file into m_DeferredLoadInfo, and
 * loadTagIndex puts the requested model at the same index in m_Models, so the two lists must stay
 * aligned. Callbacks from the models count m_PendingModelLoads down, and at zero the load is
 * finished. playAnim leads through updateCurModelFromAnimAndRot, getModel and setCurModel to
 * setMainModel; a model that is not loaded yet waits in m_NextModel until its callback.
 */
#include "engine/defs/vo/BuildingTagVO.h"
#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/defs/vo/TileUpgradeVO.h"
#include "engine/display/Gpu2DUtils.h"
#include "engine/iso/Iso.h"
#include "engine/objects/Model.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/playfield/vo/LevelGameDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "engine/util/MathUtils.h"
#include "generated/io2/TileSaveData.h"
#include "gpu2d/animation/Juggler.h"
#include "gpu2d/animation/Tween.h"
#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Sprite.h"
#include "rt/app/Log.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kTileModelsLog = "Tile";

// Model files are held to at most this many per tile, whatever a definition lists.
constexpr size_t kTileMaxModelFiles = 4096;

// Accepts a vector or an array and gives an empty list for other values. Items are not filtered,
// so callers test each pointer for null.
std::vector<std::shared_ptr<vo::FilenameTagVO>> tileFileEntries(const rt::Value& list) {
    std::vector<std::shared_ptr<vo::FilenameTagVO>> files;
    if (auto vector = list.as<rt::VectorObject>()) {
        for (const rt::Value& item : vector->items())
            files.push_back(item.as<vo::FilenameTagVO>());
    } else if (auto array = list.as<rt::Array>()) {
        for (uint32_t i = 0; i < array->length(); ++i)
            files.push_back(array->at(i).as<vo::FilenameTagVO>());
    }
    return files;
}

// Keeps null items on purpose of position: the index in the result is the upgrade level.
std::vector<std::shared_ptr<vo::TileUpgradeVO>> tileUpgrades(const rt::Value& list) {
    std::vector<std::shared_ptr<vo::TileUpgradeVO>> upgrades;
    if (auto vector = list.as<rt::VectorObject>()) {
        for (const rt::Value& item : vector->items())
            upgrades.push_back(item.as<vo::TileUpgradeVO>());
    } else if (auto array = list.as<rt::Array>()) {
        for (uint32_t i = 0; i < array->length(); ++i)
            upgrades.push_back(array->at(i).as<vo::TileUpgradeVO>());
    }
    return upgrades;
}

bool tileHasUpgradeList(const rt::Value& list) {
    return list.as<rt::VectorObject>() || list.as<rt::Array>();
}

// The rotation is passed in because upgrade files are recorded with rotation 0, while the tag's
// own files bring theirs.
vo::DeferredLoadInfoVO tileEntryOf(const vo::FilenameTagVO& f, int32_t rot) {
    vo::DeferredLoadInfoVO info;
    info.m_Filename = f.getFilename();
    info.m_MovieName = f.getMovieName();
    info.m_AnimationName = f.animName;
    info.m_Rot = rot;
    info.m_Frame = f.frame.toInt32();
    info.m_OnDemand = f.m_OnDemand;
    info.m_WidthScale = f.m_WidthScale;
    info.m_HeightScale = f.m_HeightScale;
    info.m_OffsetX = f.m_OffsetX;
    info.m_OffsetY = f.m_OffsetY;
    return info;
}

double tileDefScale(const TileTag* tag) {
    // An unset definition scale reads as 1.
    return tag && !std::isnan(tag->scale) ? tag->scale : 1.0;
}

} // namespace

// ---- loading ---------------------------------------------------------------------------------------

rt::Value Tile::modelOptions(const vo::DeferredLoadInfoVO* info) const {
    auto options = rt::Object::create();
    // The tag's offset applies to every model of the tile; a file's own offset is added after
    // division by its scale, so 10 at a width scale of 0.5 adds 20. Without an entry, frame and
    // scale are left out of the options.
    double offsetX = m_Tag ? m_Tag->m_ModelOffsetX : 0;
    double offsetY = m_Tag ? m_Tag->m_ModelOffsetY : 0;
    if (info) {
        const double s = getInstanceScale(0);
        options->set("frame", rt::Value(info->m_Frame));
        options->set("scaleX", rt::Value(s));
        options->set("scaleY", rt::Value(s));
        offsetX += info->m_OffsetX / info->m_WidthScale;
        offsetY += info->m_OffsetY / info->m_HeightScale;
    }
    options->set("offsetX", rt::Value(offsetX));
    options->set("offsetY", rt::Value(offsetY));
    if (auto filters = getBakeInFilters()) {
        auto list = rt::Array::create();
        for (const auto& filter : *filters)
            list->push(rt::Value(filter));
        options->set("filters", rt::Value(list));
    } else {
        options->set("filters", rt::Value::null());
    }
    options->set("antiSeamingPixels", rt::Value(kTileAntiSeamingPixels));
    // The callbacks hold the tile weakly: one that arrives after the tile is gone does nothing,
    // and a waiting model does not keep the tile alive. The const cast is needed because the
    // callbacks change the tile.
    std::weak_ptr<Tile> weak = std::const_pointer_cast<Tile>(std::static_pointer_cast<const Tile>(weak_from_this().lock()));
    options->set("onErrorCallback", rt::Value(rt::Function::create(
                                        [weak](const std::vector<rt::Value>& args) {
                                            auto tile = weak.lock();
                                            if (tile && !args.empty())
                                                tile->errorCallback(args[0].as<Model>());
                                            return rt::Value();
                                        },
                                        1)));
    options->set("onLoadCallback", rt::Value(rt::Function::create(
                                       [weak](const std::vector<rt::Value>& args) {
                                           auto tile = weak.lock();
                                           if (tile && !args.empty())
                                               tile->onModelLoaded(args[0].as<Model>());
                                           return rt::Value();
                                       },
                                       1)));
    return rt::Value(options);
}

void Tile::load(std::string_view filename, int32_t loadRot) {
    // A second call during a running load is ignored rather than queued. Once nothing is pending,
    // a new call unloads the earlier models first.
    if (m_PendingModelLoads != 0)
        return;
    if (m_Models)
        unload();
    m_Models = std::make_unique<std::vector<std::shared_ptr<Model>>>();
    addToModelDictionary();
    PlayfieldServices& services = PlayfieldServices::get();
    // A new load describes the tile afresh; it never appends to an earlier one's entries.
    m_DeferredLoadInfo.clear();
    m_AnimNameArray.clear();
    // A tile loaded from one file gets no entry and no animation name. getModel then matches by
    // rotation alone.
    if (!filename.empty()) {
        auto m = services.getModel(std::string(filename), "idle", modelOptions(nullptr));
        // The one file keeps its model in slot 0.
        m_Models->push_back(m);
        if (m)
            m->rot = loadRot;
        setRot(loadRot);
        if (m) {
            m_PendingModelLoads = 1;
            if (auto playfield = Playfield::getInstance())
                playfield->incPendingTileLoads(this);
        }
        return;
    }
    if (!m_Tag)
        return;
    m_PendingModelLoads = 0;
    for (const auto& f : tileFileEntries(m_Tag->filenames)) {
        if (!f || m_DeferredLoadInfo.size() >= kTileMaxModelFiles)
            continue;
        addAnimName(f->animName);
        const int32_t index = saveDeferredInfo(tileEntryOf(*f, f->rot));
        // On-demand files are recorded but not requested, unless playAnim was called before the
        // load and is waiting for this very animation.
        if ((!m_NextAnim.empty() && f->animName == m_NextAnim) || !f->m_OnDemand)
            loadTagIndex(index);
    }
    if (tileHasUpgradeList(m_Tag->upgrades)) {
        // Files of all levels get an entry, but just those of the current level are requested.
        // Without building data the level stays -1 and matches none.
        int32_t level = -1;
        if (m_BuildingTag && buildingData())
            level = buildingData()->upgrade();
        const auto upgrades = tileUpgrades(m_Tag->upgrades);
        for (size_t k = 0; k < upgrades.size(); ++k) {
            if (!upgrades[k])
                continue;
            for (const auto& f : tileFileEntries(upgrades[k]->filenames)) {
                if (!f || m_DeferredLoadInfo.size() >= kTileMaxModelFiles)
                    continue;
                addAnimName(f->animName);
                const int32_t index = saveDeferredInfo(tileEntryOf(*f, 0));
                if (static_cast<int32_t>(k) == level && !f->m_OnDemand)
                    loadTagIndex(index);
            }
        }
    }
    // Entries not requested so far need a null slot, so that both lists have the same length.
    m_Models->resize(m_DeferredLoadInfo.size());
    const bool anyModel =
        std::any_of(m_Models->begin(), m_Models->end(), [](const auto& model) { return model != nullptr; });
    // Nothing was requested, so the art is left to the services.
    if (!anyModel) {
        if (auto me = self())
            services.loadTileArt(me);
    }
}

void Tile::loadTagIndex(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= m_DeferredLoadInfo.size())
        return;
    if (!m_Models)
        m_Models = std::make_unique<std::vector<std::shared_ptr<Model>>>();
    // Taken by value, so the rest of the method does not depend on the list staying unchanged
    // during the calls below.
    const vo::DeferredLoadInfoVO info = m_DeferredLoadInfo[static_cast<size_t>(index)];
    if (m_Models->size() < static_cast<size_t>(index) + 1)
        m_Models->resize(static_cast<size_t>(index) + 1);
    auto m = PlayfieldServices::get().getModel(info.m_Filename, info.m_MovieName, modelOptions(&info));
    (*m_Models)[static_cast<size_t>(index)] = m;
    if (!m)
        return;
    m->setName(info.m_Filename + "_" + m->name());
    m->movieName = info.m_MovieName;
    // getModel compares this rotation, so it has to be set before playAnim below looks for the
    // model.
    m->rot = info.m_Rot;
    // The waiting name is cleared before playAnim runs, so a request made from inside it does not
    // start the same animation again. The model is in its slot already and is found there instead
    // of being requested twice.
    if (!m_NextAnim.empty() && info.m_AnimationName == m_NextAnim) {
        const std::string next = m_NextAnim;
        m_NextAnim.clear();
        playAnim(next);
    }
    // The tile counts its models, the playfield counts the tile: just the step from 0 to 1 is
    // reported.
    m_PendingModelLoads += 1;
    if (m_PendingModelLoads == 1) {
        if (auto playfield = Playfield::getInstance())
            playfield->incPendingTileLoads(this);
    }
}

// The returned index is also the model's slot in m_Models.
int32_t Tile::saveDeferredInfo(const vo::DeferredLoadInfoVO& info) {
    const auto index = static_cast<int32_t>(m_DeferredLoadInfo.size());
    m_DeferredLoadInfo.push_back(info);
    return index;
}

// Names are kept once, in order of first appearance. The first one is what playAnim and getModel
// fall back on, and incAnim and decAnim step through this order.
void Tile::addAnimName(std::string_view animName) {
    if (std::find(m_AnimNameArray.begin(), m_AnimNameArray.end(), animName) == m_AnimNameArray.end())
        m_AnimNameArray.emplace_back(animName);
}

// A scale of 0 stands for the current iso scale. With that at 0.5, a definition scale of 2 and
// _scale 1 the result is 1.
double Tile::getInstanceScale(double scale) const {
    if (scale == 0)
        scale = Iso::getScale();
    return scale * tileDefScale(m_Tag.get()) * _scale;
}

void Tile::onModelLoaded(const std::shared_ptr<Model>& model) {
    // unload sets the count to 0, so callbacks of models it gave up end here.
    if (!model || m_PendingModelLoads <= 0)
        return;
    // This model was chosen while still loading; it can be shown now that its data is there.
    if (model == m_NextModel) {
        setCurModel(model);
        if (model->getIsAnimated())
            model->gotoAndPlay(model->initFrame);
        igRender(0);
        m_NextModel = nullptr;
    }
    if (auto main = std::dynamic_pointer_cast<Model>(m_MainModel); main && main->totalFrames() > 1) {
        // A start frame of 1 or more is used as given. Otherwise the frame is drawn at random, for
        // 12 frames from the range 0 to 11, so tiles with the same art need not move in step.
        const int32_t fixed = tileGameData()->animStartFrame;
        const int32_t start =
            fixed >= 1 ? fixed
                       : rt::num::toInt32(MathUtils::randInRange(0, main->totalFrames() - 1, false));
        main->gotoFrame(rt::Value(start));
    }
    m_PendingModelLoads -= 1;
    if (m_PendingModelLoads != 0)
        return;
    // The position is the tile's own, so nothing moves and no slide starts; the call draws the art
    // that has just arrived.
    renderAt(pos.x, pos.y, pos.z, _rot);
    checkSetInfoTip();
    auto playfield = Playfield::getInstance();
    auto me = self();
    if (playfield && me && playfield->isActiveTile(*this))
        playfield->updateTilePosition(me, layer, rt::Value::null());
    // Waits for the last model, as the return above leaves while others are pending.
    if (m_Tag && m_Tag->m_IsUnique && m_Models) {
        for (const auto& m : *m_Models) {
            if (m)
                m->unloadBackingAsset();
        }
    }
    onLoadComplete();
}

void Tile::errorCallback(const std::shared_ptr<Model>& model) {
    if (m_Models) {
        auto found = std::find(m_Models->begin(), m_Models->end(), model);
        if (found != m_Models->end()) {
            const auto i = static_cast<size_t>(found - m_Models->begin());
            m_Models->erase(found);
            // The entry goes with its model to keep both lists aligned: if slot 1 of three fails,
            // slot 2 becomes slot 1. Indices taken before a failure are therefore no longer valid.
            if (i < m_DeferredLoadInfo.size())
                m_DeferredLoadInfo.erase(m_DeferredLoadInfo.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (m_PendingModelLoads <= 0)
        return;
    // A failed model counts as finished, or the tile would wait for it forever. When the last one
    // fails the load completes without the render step of onModelLoaded.
    m_PendingModelLoads -= 1;
    if (m_PendingModelLoads == 0)
        onLoadComplete();
}

void Tile::onLoadComplete() {
    // A filter set during the load could not be applied then; this makes up for it.
    if (m_BakeInFiltersDirty)
        applyBakeInFilters();
    // Large art sorts one step further forward, once per tile.
    if (!m_DepthAdjRaised && m_Models) {
        const bool large = std::any_of(m_Models->begin(), m_Models->end(), [](const auto& m) {
            return m && (m->width() > 145 || m->height() > 72.5);
        });
        if (large) {
            depthAdj += 1;
            m_DepthAdjRaised = true;
        }
    }
    if (auto playfield = Playfield::getInstance())
        playfield->tileLoadComplete(this);
}

// Releases models, info icons and the overlay and resets the choice of animation. The entries and
// animation names stay until load clears them.
void Tile::unload() {
    if (m_Models) {
        for (const auto& m : *m_Models) {
            if (m)
                m->cleanup();
        }
        m_Models->clear();
    }
    // Icon names in the list mean that setInfosByFilename registered the click handler, so it has
    // to go before the list is emptied.
    if (!m_InfoIds.empty())
        PlayfieldServices::get().removeInputHandler(this);
    m_InfoHandlerRegistered = false;
    m_InfoIds.clear();
    for (auto* list : {&m_InfoBkgds, &m_InfoModels}) {
        for (const auto& m : *list) {
            if (!m)
                continue;
            removeHudOverlay(m, false);
            m->cleanup();
        }
        list->clear();
    }
    // Models were still on their way. Setting the count to 0 makes onModelLoaded ignore them, and
    // the playfield is told to stop waiting for this tile.
    if (m_PendingModelLoads != 0) {
        m_PendingModelLoads = 0;
        if (auto playfield = Playfield::getInstance())
            playfield->decPendingTileLoads(this);
    }
    curAnimIndex = 0;
    curAnimName.clear();
    m_NextModel = nullptr;
    m_NextAnim.clear();
    if (m_OverlayAnimModel)
        removeOverlay(m_OverlayAnimModel, false);
    m_OverlayAnimModel = nullptr;
    m_OverlayAnimName.clear();
    // Comes after m_Models is emptied: setMainModel then sees no on-demand model and does not
    // clean up the old one a second time.
    setMainModel(nullptr);
}

// ---- model choice ----------------------------------------------------------------------------------

std::shared_ptr<Model> Tile::getModel(int32_t wantedRot, std::string_view anim) {
    std::string wanted(anim);
    // An empty name asks for the current animation, and a tile that has none yet takes its first
    // name.
    if (wanted.empty()) {
        if (!m_AnimNameArray.empty() && curAnimName.empty())
            curAnimName = m_AnimNameArray.front();
        wanted = curAnimName;
    }
    if (m_Models) {
        for (size_t i = 0; i < m_Models->size(); ++i) {
            const auto& m = (*m_Models)[i];
            // With no name wanted, rotation alone decides. Otherwise the entry at the same index
            // supplies the animation name.
            if (m && m->rot == wantedRot &&
                (wanted.empty() || (i < m_DeferredLoadInfo.size() && m_DeferredLoadInfo[i].m_AnimationName == wanted)))
                return m;
        }
    }
    // An entry of this animation and rotation whose model is not requested yet.
    for (size_t i = 0; i < m_DeferredLoadInfo.size(); ++i) {
        const auto& info = m_DeferredLoadInfo[i];
        if (info.m_AnimationName != wanted || info.m_Rot != wantedRot)
            continue;
        if (m_Models && i < m_Models->size() && (*m_Models)[i])
            continue;
        loadTagIndex(static_cast<int32_t>(i));
        // Read again from the list, because loadTagIndex may have resized it. The model can still
        // be loading, and it is null if the request gave nothing.
        return m_Models && i < m_Models->size() ? (*m_Models)[i] : nullptr;
    }
    return nullptr;
}

std::shared_ptr<Model> Tile::updateCurModelFromAnimAndRot() {
    // _rot indexes RotTable below, so values outside 0 to 3 must stop here.
    if (_rot < 0 || _rot > 3)
        return nullptr;
    // Art drawn for this very rotation is used unmirrored. Otherwise the table's candidates are
    // tried in order, with the signs that mirror them; if none fits, the present model stays.
    if (auto m = getModel(_rot, "")) {
        setCurModel(m);
        setSignXY(1, 1);
        return m;
    }
    for (const RotFallback& candidate : RotTable[static_cast<size_t>(_rot)]) {
        if (auto m = getModel(candidate.rot, "")) {
            setCurModel(m);
            setSignXY(candidate.signX, candidate.signY);
            return m;
        }
    }
    return nullptr;
}

void Tile::setCurModel(const std::shared_ptr<Model>& model) {
    if (!model || model == m_MainModel)
        return;
    if (!model->getIsLoaded()) {
        // The old model stays on screen until this one has loaded. There is one waiting place, so
        // a later choice replaces an earlier one.
        m_NextModel = model;
        return;
    }
    setMainModel(model);
    // NaN marks a size that is not known; width() and height() read it as 0.
    _width = m_MainModel ? m_MainModel->width() : std::numeric_limits<double>::quiet_NaN();
    _height = m_MainModel ? m_MainModel->height() : std::numeric_limits<double>::quiet_NaN();
    setTintWithStr(tintStr);
    checkSetInfoTip();
    PlayfieldServices& services = PlayfieldServices::get();
    // The model the game object is found by.
    const std::shared_ptr<gpu2d::display::DisplayObject> modelTarget = m_Model;
    if (luid() == 24)
        services.addTutorialTarget("starting habitat", modelTarget);
    else if (luid() == 5)
        services.addTutorialTarget("starting incubator", modelTarget);
    else if (luid() == 10)
        services.addTutorialTarget("space ship", modelTarget);
    // Independent of the luid tests above, so one tile can be registered under two names.
    if (m_BuildingTag && m_BuildingTag->type == "breeding")
        services.addTutorialTarget("first breeder", modelTarget);
}

void Tile::setMainModel(std::shared_ptr<gpu2d::display::DisplayObject> mainModel) {
    // Only a tile holding models can be showing an on-demand one.
    auto old = m_Models && !m_Models->empty() ? std::dynamic_pointer_cast<Model>(m_MainModel) : nullptr;
    // The slot is looked up before the base class replaces m_MainModel, and its model is cleaned
    // up afterwards, once it is no longer shown.
    int32_t n = -1;
    if (old && m_Models) {
        for (size_t i = 0; i < m_Models->size() && i < m_DeferredLoadInfo.size(); ++i) {
            if ((*m_Models)[i] == old && m_DeferredLoadInfo[i].m_OnDemand) {
                n = static_cast<int32_t>(i);
                break;
            }
        }
    }
    GameObj::setMainModel(std::move(mainModel));
    if (n >= 0 && (*m_Models)[static_cast<size_t>(n)] != m_MainModel) {
        // An on-demand model is kept only while shown; its entry stays for the next request.
        rt::Log::info(kTileModelsLog, "Unloading " + m_DeferredLoadInfo[static_cast<size_t>(n)].m_Filename);
        (*m_Models)[static_cast<size_t>(n)]->cleanup();
        (*m_Models)[static_cast<size_t>(n)] = nullptr;
    }
}

// A main model that is not a Model, or none at all, counts as animated.
bool Tile::isAnimated() const {
    auto m = std::dynamic_pointer_cast<Model>(m_MainModel);
    return !m || m->getIsAnimated();
}

// ---- animation -------------------------------------------------------------------------------------

void Tile::playAnim(std::string_view animName) {
    // Without names there is nothing to choose from yet, so the wish is kept for loadTagIndex to
    // carry out.
    if (m_AnimNameArray.empty()) {
        m_NextAnim = std::string(animName);
        return;
    }
    auto found = std::find(m_AnimNameArray.begin(), m_AnimNameArray.end(), animName);
    animCycles = 0;
    std::string name(animName);
    int32_t i = 0;
    // An unknown name plays the first animation, and curAnimName records what is really played,
    // not what was asked for.
    if (found == m_AnimNameArray.end())
        name = m_AnimNameArray.front();
    else
        i = static_cast<int32_t>(found - m_AnimNameArray.begin());
    curAnimIndex = i;
    curAnimName = name;
    auto m = updateCurModelFromAnimAndRot();
    // A model still loading is started later by onModelLoaded.
    if (!m || !m->getIsLoaded())
        return;
    if (auto main = std::dynamic_pointer_cast<Model>(m_MainModel); main && main->getIsAnimated())
        main->gotoAndPlay(main->initFrame);
    igRender(0);
}

bool Tile::hasAnim(std::string_view animName) const {
    return std::find(m_AnimNameArray.begin(), m_AnimNameArray.end(), animName) != m_AnimNameArray.end();
}

void Tile::incAnim() {
    if (m_AnimNameArray.empty())
        return;
    const auto n = static_cast<int32_t>(m_AnimNameArray.size());
    curAnimIndex = (curAnimIndex + 1) % n;
    playAnim(m_AnimNameArray[static_cast<size_t>(curAnimIndex)]);
}

void Tile::decAnim() {
    if (m_AnimNameArray.empty())
        return;
    const auto n = static_cast<int32_t>(m_AnimNameArray.size());
    // In C++ the remainder of a negative number is negative, so n is added: from index 0 of 3, -1
    // becomes 2.
    curAnimIndex = ((curAnimIndex - 1) % n + n) % n;
    playAnim(m_AnimNameArray[static_cast<size_t>(curAnimIndex)]);
}

void Tile::enterFrame() {
    if (auto m = std::dynamic_pointer_cast<Model>(m_MainModel))
        animCycles = m->getCompleteCount();
}

// The old overlay is removed even if no new one is found. The name is stored after success, so
// gotoBuildingAnimation asks again for an overlay that was missing.
void Tile::setOverlayAnim(std::string_view animName) {
    if (m_OverlayAnimModel) {
        removeOverlay(m_OverlayAnimModel, false);
        m_OverlayAnimModel = nullptr;
        m_OverlayAnimName.clear();
    }
    // Looks for the tile's exact rotation; the mirrored fallbacks of RotTable are not tried for
    // overlays.
    m_OverlayAnimModel = getModel(_rot, animName);
    if (!m_OverlayAnimModel)
        return;
    const double s = getInstanceScale(0);
    m_OverlayAnimModel->setScaleWithBakeDelay(s * signScaleX, s * signScaleY, 1);
    addOverlay(m_OverlayAnimModel, -1);
    m_OverlayAnimName = std::string(animName);
}

std::string Tile::buildingAnimationName(int32_t level, std::string_view base, bool lowerForConstruction) const {
    const auto upgrades = m_Tag ? tileUpgrades(m_Tag->upgrades) : std::vector<std::shared_ptr<vo::TileUpgradeVO>>{};
    const auto count = static_cast<int32_t>(upgrades.size());
    // A level past the list falls back to the highest one: level 5 with three upgrades becomes 2.
    // With no upgrades there is no name to give.
    if (level >= count) {
        rt::Log::warning(kTileModelsLog, "Tile " + (m_Tag ? m_Tag->name : std::string()) +
                                             " not configured for upgrade level " + std::to_string(level));
        level = count - 1;
        if (level < 0)
            return {};
    }
    // Shows the level before the one being built, with 0 as the floor.
    if (lowerForConstruction)
        level = MathUtils::maxi(0, level - 1);
    // The numbered name is preferred, then the plain one: level 2 of "idle" tries "idle2", then
    // "idle", then gives an empty string.
    const std::string candidate = std::string(base) + std::to_string(level);
    if (hasAnim(candidate))
        return candidate;
    if (hasAnim(base))
        return std::string(base);
    return {};
}

// Kind 1 asks for "working" and the others for "idle"; kind 2 also goes down one level. The
// matching overlay for kind 2 is "construct".
std::string Tile::getUpgradeAnimationName(int32_t level, int32_t kind) const {
    return buildingAnimationName(level, kind == 1 ? "working" : "idle", kind == 2);
}

std::string Tile::getOverlayAnimationName(int32_t level, int32_t kind) const {
    return buildingAnimationName(level, kind == 2 ? "construct" : "overlay", false);
}

void Tile::gotoBuildingAnimation(int32_t level, int32_t kind) {
    const std::string a = getUpgradeAnimationName(level, kind);
    // Playing just on a change lets repeated calls with the same level leave the running animation
    // alone.
    if (a != curAnimName)
        playAnim(a);
    const std::string b = getOverlayAnimationName(level, kind);
    if (b != m_OverlayAnimName)
        setOverlayAnim(b);
}

// ---- placement on screen ---------------------------------------------------------------------------

void Tile::setSignXY(double signX, double signY) {
    // Turns a stored sign over when the resulting scale points the other way from the wanted sign.
    // At a scale of 0.5, sign 1 and wanted -1 it becomes -1; a zero changes nothing. Nothing is
    // scaled here, setScale uses the signs.
    const double s = getInstanceScale(0);
    const auto opposite = [](double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); };
    if (opposite(s * signScaleX, signX))
        signScaleX = -signScaleX;
    if (opposite(s * signScaleY, signY))
        signScaleY = -signScaleY;
}

void Tile::setScale(double scaleX, double scaleY, int32_t bakeDelay) {
    if (auto m = std::dynamic_pointer_cast<Model>(m_MainModel))
        m->setScaleWithBakeDelay(signScaleX * scaleX, signScaleY * scaleY, bakeDelay);
    else if (m_MainModel) {
        m_MainModel->setScaleX(scaleX);
        m_MainModel->setScaleY(scaleY);
    }
    if (m_OverlayAnimModel)
        m_OverlayAnimModel->setScaleWithBakeDelay(signScaleX * scaleX, signScaleY * scaleY, bakeDelay);
    if (m_MainModel) {
        _width = m_MainModel->width();
        _height = m_MainModel->height();
    }
}

void Tile::setXY(double sx, double sy) {
    // Compared with the last target, so a repeated call during a slide does not restart it.
    if (sx == _x && sy == _y)
        return;
    _x = sx;
    _y = sy;
    if (m_MovementTween && m_Model && m_MovementTweenDuration != 0 && !std::isnan(m_MovementTweenDuration)) {
        // The display slides; the object's position is the target at once.
        m_MovementTween->reset(m_Model, m_MovementTweenDuration, "easeInOut");
        m_MovementTween->moveTo(sx, sy);
        if (Gpu2DUtils::gpu2d)
            Gpu2DUtils::gpu2d->juggler().add(m_MovementTween);
        // Used up by this slide: the next call jumps unless setPosition has set a duration again.
        m_MovementTweenDuration = 0;
        // The fields are written directly because setX and setY are the route for moving without a
        // slide. The HUD overlays go to the target at once.
        x = sx;
        y = sy;
        if (m_HudOverlayContainer) {
            m_HudOverlayContainer->setX(sx);
            m_HudOverlayContainer->setY(sy);
        }
        return;
    }
    setX(sx);
    setY(sy);
}

void Tile::setPosition(double newX, double newY, double newZ, double newRot) {
    // Has to run before pos is overwritten, since it compares the new position with the old one.
    if ((m_MovementTween && newX != pos.x) || newY != pos.y || newZ != pos.z)
        m_MovementTweenDuration = kMovementTweenDuration;
    pos.setFromScalars(newX, newY, newZ);
    // A tile being dragged does not touch its record until it is placed.
    if (m_PlayfieldMode != kPlayfieldModeMoving && m_SaveData) {
        m_SaveData->setX(rt::num::toInt32(newX));
        m_SaveData->setY(rt::num::toInt32(newY));
        m_SaveData->setZ(rt::num::toInt32(newZ));
    }
    // A rotation of -1 keeps the present one.
    if (newRot != -1)
        setRot(rt::num::toInt32(newRot));
}

void Tile::renderAt(double newX, double newY, double newZ, double newRot) {
    setPosition(newX, newY, newZ, newRot);
    igRender(0);
}

void Tile::savePos() {
    oldRow = row();
    oldCol = col();
    oldZ = pos.z;
    oldRot = _rot;
    oldDepthAdj = depthAdj;
}

void Tile::restorePos() {
    depthAdj = oldDepthAdj;
    // Column goes in as x and row as y. The tile is not rendered here.
    setPosition(oldCol, oldRow, oldZ, oldRot);
}

void Tile::setName(std::string_view newName) {
    if (!newName.empty()) {
        name = rt::Value(std::string(newName));
        return;
    }
    // An empty name is built from tag and cell: type 2, id 7, column 3, row 4 give
    // "tile_t2_i7_c3_r4", and without a tag "tile_c3_r4". It is fixed at this moment and does not
    // follow later moves.
    std::string built = m_Tag ? "tile_t" + std::to_string(m_Tag->itemType) + "_i" + std::to_string(m_Tag->id) + "_c"
                              : std::string("tile_c");
    built += std::to_string(col()) + "_r" + std::to_string(row());
    name = rt::Value(built);
}

void Tile::onMove() {
    // Without this, getPosGridSimple would keep giving the cells of the old position.
    calcPosGridSimple();
}

// ---- bake-in filters -------------------------------------------------------------------------------

void Tile::setBakedInGreyscale(bool on, double amount) {
    m_GreyscaleFilter = nullptr;
    if (on) {
        // Each colour becomes the same weighted sum: at amount 1, red 90, green 60 and blue 30 all
        // turn into 60.
        const double g = amount / 3;
        m_GreyscaleFilter = rt::ColorMatrixFilter::create({g, g, g, 0, 0, g, g, g, 0, 0, g, g, g, 0, 0, g, g, g, 1, 0});
    }
    // Set before applying, because applyBakeInFilters returns early while models are loading. The
    // flag then stays up and onLoadComplete applies the filters.
    m_BakeInFiltersDirty = true;
    applyBakeInFilters();
}

void Tile::setBakedInSilhouette(bool on, double red, double green, double blue, double alphaOffset,
                                double alphaMultiplier) {
    // The colour rows ignore the art's own colours and just add the given one, so the arguments
    // run from 0 to 1: 0.5 adds 127.5. The shape survives through alpha, scaled by
    // alphaMultiplier.
    m_SilhouetteFilter = nullptr;
    if (on)
        m_SilhouetteFilter = rt::ColorMatrixFilter::create({0, 0, 0, 0, red * 255, 0, 0, 0, 0, green * 255, 0, 0, 0,
                                                            0, blue * 255, 0, 0, 0, alphaMultiplier, alphaOffset * 255});
    m_BakeInFiltersDirty = true;
    applyBakeInFilters();
}

std::shared_ptr<std::vector<std::shared_ptr<rt::BitmapFilter>>> Tile::getBakeInFilters() const {
    // Null stands for no filters, which modelOptions passes on as null and applyBakeInFilters
    // turns into an empty list. With both set, greyscale comes before the silhouette.
    if (!m_GreyscaleFilter && !m_SilhouetteFilter)
        return nullptr;
    auto filters = std::make_shared<std::vector<std::shared_ptr<rt::BitmapFilter>>>();
    if (m_GreyscaleFilter)
        filters->push_back(m_GreyscaleFilter);
    if (m_SilhouetteFilter)
        filters->push_back(m_SilhouetteFilter);
    return filters;
}

void Tile::applyBakeInFilters() {
    if (!m_Models || m_PendingModelLoads != 0)
        return;
    const auto filters = getBakeInFilters();
    for (const auto& m : *m_Models) {
        // Models get the list even when it is empty, which is how a filter switched off disappears
        // from them.
        if (m)
            m->setBakeInFilters(filters ? *filters : Model::Filters{});
    }
    m_BakeInFiltersDirty = false;
}

void Tile::setModelAsGreyscale(bool on) {
    // The file order decides: the locked animation must belong to the second file and the unlocked
    // one to the first. Otherwise the call changes nothing.
    const auto files = m_Tag ? tileFileEntries(m_Tag->filenames) : std::vector<std::shared_ptr<vo::FilenameTagVO>>{};
    if (on && files.size() >= 2 && files[1] && files[1]->animName == kLockedAnimationName)
        playAnim(kLockedAnimationName);
    else if (!on && !files.empty() && files[0] && files[0]->animName == kUnlockedAnimationName)
        playAnim(kUnlockedAnimationName);
}

} // namespace engine
