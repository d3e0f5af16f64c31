/*
 * Gives an object of the playfield its ids, depth, state, tint and selection, along with a small
 * display tree that can be built at once or on first need. The root m_Model holds an optional
 * underlay container at the bottom, the main model or an empty placeholder above it, and an
 * optional overlay container; HUD overlays sit in a separate container on the playfield's HUD
 * layer. Id counter, selection colour and the table from models to owners are shared by all
 * objects through context(). Around each movement saveLastPos() comes first and postUpdate() after
 * it, and cleanup() takes the tree apart for good.
 */
#include "engine/objects/GameObj.h"

#include "engine/iso/Iso.h"
#include "engine/playfield/Playfield.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/tiles/CustomTileClass.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Profiler.h"
#include "engine/util/Utils.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/filters/ColorMatrixFilter.h"
#include "rt/app/Log.h"
#include "rt/geom/ColorTransform.h"
#include "rt/geom/Point.h"
#include "rt/lang/BlockPool.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

constexpr std::string_view kGameObjInstanceType = "GameObj";
// Indexed by rotation step, each step going back a quarter turn: 1 gives 270, 2 gives 180, 3 gives
// 90.
constexpr std::array<int32_t, 4> kGameObjRotToDegrees = {0, 270, 180, 90};
constexpr double kGameObjDepthPushStep = 500;

// Writes the diagonal (with alpha) and the three colour offsets of a fresh
// identity matrix.
std::vector<double> gameObjColorMatrix(double r, double g, double b, double a, double rOfs, double gOfs,
                                       double bOfs) {
    std::vector<double> m(gpu2d::filters::ColorMatrixFilter::IDENTITY.begin(),
                          gpu2d::filters::ColorMatrixFilter::IDENTITY.end());
    // The matrix is stored in rows of five, one row per output channel: four factors and then an
    // offset. That puts the diagonal at 0, 6, 12 and 18 and the colour offsets at 4, 9 and 14.
    m[0] = r;
    m[6] = g;
    m[12] = b;
    m[18] = a;
    m[4] = rOfs;
    m[9] = gOfs;
    m[14] = bOfs;
    return m;
}

// Splits at every single blank; one part stands for all three channels.
std::vector<std::string> gameObjTintParts(const std::string& text) {
    // Two blanks in a row yield an empty part between them, so callers that need three channels
    // must check the size. "0.5" becomes three parts of "0.5".
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t blank = text.find(' ', start);
        parts.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    if (parts.size() == 1)
        parts = {parts[0], parts[0], parts[0]};
    return parts;
}

// A negative index counts from the top: -1 appends, -2 goes under the topmost.
void gameObjInsertAt(gpu2d::display::Sprite& container, const std::shared_ptr<gpu2d::display::DisplayObject>& object,
                     int32_t index) {
    const int32_t n = container.numChildren();
    // With three children, -1 gives 3 (append), -2 gives 2 and -9 is clamped to 0; a positive
    // index of 7 is cut to 3.
    const int32_t at = index >= 0 ? std::min(index, n)
                                  : std::clamp(rt::num::toInt32(static_cast<double>(index) + n + 1), 0, n);
    container.addChildAt(object, at);
}

std::shared_ptr<gpu2d::display::Sprite> gameObjContainer(const char* name) {
    auto container = std::make_shared<gpu2d::display::Sprite>();
    container->setName(name);
    return container;
}

} // namespace

void GameObjContext::reset() {
    // The models still held drop their tags with the table.
    for (const auto& [model, owner] : modelToGameObj) {
        // The tag is cleared only where it still names the owner in the table, so a tag set by
        // another object stays.
        if (model->ownerTag() == owner)
            const_cast<gpu2d::display::DisplayObject*>(model)->setOwnerTag(nullptr);
    }
    *this = GameObjContext();
}

GameObjContext& GameObj::context() {
    // Never destroyed: objects held by other statics (a playfield) may be
    // destroyed at exit after this function's statics.
    static GameObjContext& s_GameObjContext = *new GameObjContext();
    return s_GameObjContext;
}

GameObj::GameObj() : GameObj(CLASS_UNDEFINED) {}

// Shares the set-up of the deferred constructor and then builds the tree at once, which also
// clears the deferred flag.
GameObj::GameObj(int32_t classType) : GameObj(classType, DeferredModel{}) {
    makeModel();
}

GameObj::GameObj(int32_t classType, DeferredModel) : m_ClassType(classType), m_ModelDeferred(true) {
    // cleanup() treats a count of zero or more as still registered with the profiler and sets it
    // to -1 once it has been given back.
    instanceCount = Profiler::addInstanceCountByType(kGameObjInstanceType);
    levelID = PlayfieldServices::get().getCurLevel();
    if (const auto playfield = Playfield::getInstance())
        region = playfield->curRegion;
}

void GameObj::makeModel() const {
    // Made once, as the constructor would have: the object is never const
    // itself, only the accessor that first needs the tree.
    auto& self = const_cast<GameObj&>(*this);
    self.m_ModelDeferred = false;
    // Dense like the objects: walks over thousands of models (the depth
    // sort) then stay within a few pages.
    self.m_Model = rt::makeDense<gpu2d::display::Sprite>();
    self.m_Model->setName("");
    // The empty placeholder fills the main model's place while there is no art, so the place in
    // the child order is kept. hasMainModel() tells the two apart by comparing with this pointer.
    self.m_NullMainModel = rt::makeDense<gpu2d::display::Sprite>();
    self.m_MainModel = m_NullMainModel;
    self.m_Model->addChild(m_MainModel);
}

// The table and the model's owner tag hold plain pointers to this object. A model can outlive it
// through other shared pointers, so both must be cleared here or ownerOfModel() would return a
// dangling pointer.
GameObj::~GameObj() {
    if (m_Model)
        removeFromModelDictionary();
}

// ---- identity ----

void GameObj::initLevelUIDs() {
    // getNewLevelUID() increments before it returns, so the first id handed out after this is 2.
    context().highestLuid = 1;
}

int32_t GameObj::getNewLevelUID() {
    // Level ids stay below the build offset, so a build id (level id plus
    // offset) still fits in 32 bits and the two ranges stay apart.
    if (context().highestLuid >= kMaxLevelUID)
        throw rt::RangeError("GameObj: no level id is left after " + std::to_string(context().highestLuid));
    return ++context().highestLuid;
}

int32_t GameObj::getNewBuildUID() {
    // Build ids draw on the same counter as level ids, so a number used for one kind is not handed
    // out again for the other.
    return getNewLevelUID() + LUID_BUILD_OFFSET;
}

int32_t GameObj::getHighestLevelUID() {
    return context().highestLuid;
}

void GameObj::setHighestLevelUID(int32_t value) {
    context().highestLuid = value;
}

void GameObj::setLuid(int32_t value) {
    m_Luid = value;
    // Raises the counter to cover an id assigned from outside, so that new ids cannot repeat it:
    // with the counter at 12, setting 40 makes the next new id 41. A build id is first brought
    // back to its level number. The counter is never lowered here.
    const int32_t counterValue = isBuildUID(value) ? value - LUID_BUILD_OFFSET : value;
    if (counterValue > context().highestLuid)
        context().highestLuid = counterValue;
}

// ---- place ----

int32_t GameObj::rotToDegrees(int32_t rot) {
    // A rotation outside the range gives 0 degrees instead of reading past the table.
    return rot >= 0 && rot < MAX_ANGLES ? kGameObjRotToDegrees[static_cast<size_t>(rot)] : 0;
}

int32_t GameObj::getAngleByName(std::string_view name) {
    // Names match in either case; an unknown name falls back to FRONT_RIGHT, the same as "front".
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "front" || lower == "front_right")
        return FRONT_RIGHT;
    if (lower == "front_left")
        return FRONT_LEFT;
    if (lower == "back" || lower == "back_right")
        return BACK_RIGHT;
    if (lower == "back_left")
        return BACK_LEFT;
    return FRONT_RIGHT;
}

int32_t GameObj::parseCollision(std::string_view text) {
    // The match is exact, case included, and any other text means no collision.
    if (text == "1" || text == "solid")
        return COLL_TYPE_SOLID;
    if (text == "left ramp")
        return COLL_TYPE_LEFT_RAMP;
    if (text == "right ramp")
        return COLL_TYPE_RIGHT_RAMP;
    return COLL_TYPE_NONE;
}

std::vector<IsoVec> GameObj::getPosGrid(const rt::Value& options) const {
    // Reports the object's own cell only. For a position of (5, 4, 2), flattenZ gives (3, 2, 0),
    // shifting x and y by the height, while zeroZ gives (5, 4, 0) and leaves them alone.
    IsoVec cell = pos;
    if (Utils::getObjectVal(options, "flattenZ", false).toBoolean()) {
        cell.x -= cell.z;
        cell.y -= cell.z;
        cell.z = 0;
    }
    if (Utils::getObjectVal(options, "zeroZ", false).toBoolean())
        cell.z = 0;
    return {cell};
}

// ---- depth and state ----

void GameObj::setDepth(bool useIsoPos) {
    double v;
    if (useIsoPos)
        v = Iso::screenYSimple(MathUtils::round(pos.x, 0), MathUtils::round(pos.y, 0), MathUtils::round(pos.z, 0),
                               Iso::TILE_H, 0.5);
    else
        v = model() ? m_Model->y() : y;
    // Height outweighs screen position: one unit of z counts as much as 100 units of v, and one
    // unit of depthPush as much as 50. With v = 120, depthPush = 1, z = 2 and no adjustment the
    // depth is 1200 + 500 + 2000 = 3700.
    depth = rt::num::toInt32(depthAdj + v * 10 + depthPush * kGameObjDepthPushStep + pos.z * 1000);
}

void GameObj::setState(int32_t newState, const rt::Value& options) {
    // A subState of -1 means none was asked for. From state 3 with subState 2, setting 3 again
    // without a subState changes nothing and keeps the trigger, while setting 4 gives subState 0
    // and clears the trigger.
    const int32_t sub = Utils::getObjectVal(options, "subState", -1).toInt32();
    if (newState != state || (sub != -1 && sub != subState)) {
        state = newState;
        subState = std::max(sub, 0);
        clearTrigger();
    }
}

// ---- hooks ----

void GameObj::saveLastPos() {
    makeDeferredModel();
    if (!m_Model)
        return;
    // postUpdate() measures the model's movement from this point, so this must run before each
    // move; otherwise hitched objects would be shifted by the same distance again.
    lastX = m_Model->x();
    lastY = m_Model->y();
}

void GameObj::postUpdate() {
    if (model()) {
        // Hitched objects are moved by the model's own step, so they keep their distance from it
        // and any movement of their own.
        const double dx = m_Model->x() - lastX;
        const double dy = m_Model->y() - lastY;
        for (const auto& hitched : hitchedObjects) {
            if (!hitched)
                continue;
            hitched->setX(hitched->x() + dx);
            hitched->setY(hitched->y() + dy);
        }
    }
    // The limit applies to the squared distance, so it is a distance of 0.1. m_LastPos moves on
    // only when the limit is passed; slow drift therefore adds up over several calls until it is
    // reported.
    if (IsoVec::dist2DSqr(&m_LastPos, &pos) > 0.01) {
        m_LastPos.copy(pos);
        positionUpdated = true;
    } else {
        positionUpdated = false;
    }
}

void GameObj::hitchObject(const std::shared_ptr<gpu2d::display::DisplayObject>& object) {
    // An object listed twice would be moved twice by postUpdate().
    if (std::find(hitchedObjects.begin(), hitchedObjects.end(), object) == hitchedObjects.end())
        hitchedObjects.push_back(object);
}

void GameObj::unhitchObject(const std::shared_ptr<gpu2d::display::DisplayObject>& object) {
    auto found = std::find(hitchedObjects.begin(), hitchedObjects.end(), object);
    if (found != hitchedObjects.end())
        hitchedObjects.erase(found);
}

bool GameObj::hitTest(int32_t px, int32_t py) const {
    // Only the main model is tested, so a point on an underlay or overlay alone is not a hit.
    if (!getMainModel())
        return false;
    return m_MainModel->hitTest(rt::Point(px, py), true) != nullptr;
}

void GameObj::traceDebugInfo() const {
    const auto num = [](double v) { return rt::num::toString(v); };
    rt::Log::info("GameObj", "    luid: " + std::to_string(m_Luid));
    rt::Log::info("GameObj", "    region: " + std::to_string(region));
    rt::Log::info("GameObj", "    pos: (" + num(MathUtils::round(pos.x, 1)) + "," + num(MathUtils::round(pos.y, 0)) +
                                 "," + num(MathUtils::round(pos.z, 0)) + ")");
    rt::Log::info("GameObj", "    rot: " + std::to_string(_rot));
    rt::Log::info("GameObj", "    sortIndex: " + std::to_string(sortIndex));
    rt::Log::info("GameObj", "    state: " + std::to_string(state));
    rt::Log::info("GameObj", "    subState: " + std::to_string(subState));
}

void GameObj::cleanup() {
    if (instanceCount >= 0)
        Profiler::removeInstanceCountByType(kGameObjInstanceType);
    // Marks the count as given back, so a second cleanup() does not remove it twice.
    instanceCount = -1;
    // A tree never made stays unmade.
    m_ModelDeferred = false;
    // While other art is the main model the placeholder is outside the tree, so disposing of
    // m_Model would not reach it.
    if (m_NullMainModel && m_NullMainModel != m_MainModel)
        m_NullMainModel->dispose();
    if (m_Model) {
        // Must come before m_Model is reset, because the table entry is found by that pointer.
        removeFromModelDictionary();
        // A disposed model left in a layer would still be drawn.
        m_Model->removeFromParent(false);
        m_Model->dispose();
        m_Model = nullptr;
    }
    // This container hangs in the playfield's HUD layer and not under m_Model, so it has to be
    // taken out on its own or it would stay there.
    if (m_HudOverlayContainer)
        m_HudOverlayContainer->removeFromParent(false);
    m_MainModel = nullptr;
    m_NullMainModel = nullptr;
    m_UnderlayContainer = nullptr;
    m_OverlayContainer = nullptr;
    m_HudOverlayContainer = nullptr;
    selectionGlow = nullptr;
    colorTransform = nullptr;
    deleted = true;
}

// ---- display model ----

void GameObj::setModel(std::shared_ptr<gpu2d::display::Sprite> model) {
    // makeModel() overwrites m_Model, so a deferred tree has to be made before the new model goes
    // in. The old entry is then removed while m_Model still points to the old model.
    makeDeferredModel();
    if (m_Model)
        removeFromModelDictionary();
    m_Model = std::move(model);
    if (m_Model)
        addToModelDictionary();
}

void GameObj::addToModelDictionary() {
    makeDeferredModel();
    if (!m_Model)
        return;
    // The key is a plain pointer that does not keep the model alive, so the entry has to go before
    // the model does. The table and the tag are written together and cleared together.
    context().modelToGameObj[m_Model.get()] = this;
    m_Model->setOwnerTag(this);
}

GameObj* GameObj::ownerOfModel(const gpu2d::display::DisplayObject& model) {
    // Reads the tag directly, without a table lookup. The cast relies on addToModelDictionary()
    // storing a GameObj pointer as the tag.
    return static_cast<GameObj*>(model.ownerTag());
}

void GameObj::removeFromModelDictionary() {
    auto& owners = context().modelToGameObj;
    auto found = owners.find(m_Model.get());
    // Another object may have registered the same model since; its entry and tag are then left as
    // they are.
    if (found != owners.end() && found->second == this)
        owners.erase(found);
    if (m_Model && m_Model->ownerTag() == this)
        m_Model->setOwnerTag(nullptr);
}

void GameObj::setMainModel(std::shared_ptr<gpu2d::display::DisplayObject> mainModel) {
    makeDeferredModel();
    if (!m_Model)
        return;
    // Passing null takes the art off and puts the placeholder back.
    if (!mainModel)
        mainModel = m_NullMainModel;
    // The placeholder already in place (a tile without art unloading):
    // taking it out and putting it back at its index would change nothing.
    if (mainModel && mainModel == m_NullMainModel && mainModel == m_MainModel &&
        mainModel->parent() == m_Model.get())
        return;
    // The index is read before the removal so that the new model takes the same place between
    // underlay and overlay. With underlay, main model and overlay it is 1; two children remain
    // after the removal, and inserting at 1 restores the order.
    int32_t index = m_MainModel ? m_Model->getChildIndex(m_MainModel.get()) : -1;
    if (m_MainModel)
        Utils::safeRemovaleOfDisplayObject(m_MainModel.get());
    // Without a usable old place the model goes directly above the underlay, or to the bottom when
    // there is none.
    if (index < 0 || index > m_Model->numChildren())
        index = m_UnderlayContainer && m_Model->contains(m_UnderlayContainer.get()) ? 1 : 0;
    m_MainModel = std::move(mainModel);
    if (m_MainModel)
        m_Model->addChildAt(m_MainModel, std::min(index, m_Model->numChildren()));
}

bool GameObj::hasMainModel() const {
    makeDeferredModel();
    return m_MainModel && m_MainModel != m_NullMainModel;
}

void GameObj::setX(double value) {
    x = value;
    // The field keeps the value even without a model. The HUD container is not a child of the
    // model and has to be moved separately.
    if (model())
        m_Model->setX(value);
    if (m_HudOverlayContainer)
        m_HudOverlayContainer->setX(value);
}

void GameObj::setY(double value) {
    y = value;
    if (model())
        m_Model->setY(value);
    if (m_HudOverlayContainer)
        m_HudOverlayContainer->setY(value);
}

double GameObj::alpha() const {
    // Without a model the object counts as fully opaque, and its width and height are 0.
    return model() ? m_Model->alpha() : 1;
}

void GameObj::setAlpha(double value) {
    if (model())
        m_Model->setAlpha(value);
}

void GameObj::setVisible(bool value) {
    // Unlike alpha, visibility is also kept in a field, so it is not lost when there is no model.
    visible = value;
    if (model())
        m_Model->setVisible(value);
}

double GameObj::width() const {
    return model() ? m_Model->width() : 0;
}

double GameObj::height() const {
    return model() ? m_Model->height() : 0;
}

double GameObj::getScreenXCenter() const {
    // The distance that would bring the object to the middle of the stage: on a stage 800 wide, an
    // object at screen x 300 gives 100.
    return PlayfieldServices::get().stageWidth() / 2 - Iso::getScreenCoords(pos).x;
}

double GameObj::getScreenYCenter() const {
    return PlayfieldServices::get().stageHeight() / 2 - Iso::getScreenCoords(pos).y;
}

// ---- tint and selection ----

void GameObj::setTint(double red, double green, double blue, const rt::Value& options) {
    const bool updateTintStr = Utils::getObjectVal(options, "updateTintStr", true).toBoolean();
    const double rOfs = Utils::getObjectVal(options, "rOfs", 0).toNumber();
    const double gOfs = Utils::getObjectVal(options, "gOfs", 0).toNumber();
    const double bOfs = Utils::getObjectVal(options, "bOfs", 0).toNumber();
    if (updateTintStr) {
        tintStr = rt::Value(rt::num::toString(MathUtils::round(red, 2)) + " " +
                            rt::num::toString(MathUtils::round(green, 2)) + " " +
                            rt::num::toString(MathUtils::round(blue, 2)));
    }
    if (red == 1 && green == 1 && blue == 1 && rOfs == 0 && gOfs == 0 && bOfs == 0) {
        if (tintFilter) {
            // The main model may carry the selection glow at this moment; only the tint's own
            // filter is taken off. With tintFilter null, deselect() later leaves the model without
            // a filter.
            if (getMainModel() && m_MainModel->filter() == tintFilter)
                m_MainModel->setFilter(nullptr);
            tintFilter->dispose();
            tintFilter = nullptr;
        }
        return;
    }
    if (!tintFilter)
        tintFilter = std::make_shared<gpu2d::filters::ColorMatrixFilter>();
    const double a = alpha();
    tintFilter->setMatrix(gameObjColorMatrix(red, green, blue, a, rOfs, gOfs, bOfs));
    if (getMainModel())
        m_MainModel->setFilter(tintFilter);
    if (!colorTransform)
        colorTransform = std::make_shared<rt::ColorTransform>();
    *colorTransform = rt::ColorTransform(red, green, blue, a, rOfs, gOfs, bOfs, 0);
}

void GameObj::setTintWithStr(const rt::Value& text) {
    tintStr = text;
    const std::string value = text.isNullish() ? std::string() : text.toString();
    if (value.empty()) {
        setTint(1, 1, 1, rt::Value::null());
        return;
    }
    // One number tints all three channels alike. Any other count than one or three leaves the tint
    // as it is, although tintStr has already taken the text.
    const std::vector<std::string> parts = gameObjTintParts(value);
    if (parts.size() != 3)
        return;
    setTint(rt::num::toNumber(parts[0]), rt::num::toNumber(parts[1]), rt::num::toNumber(parts[2]),
            rt::Value::null());
}

std::array<double, 3> GameObj::getTint() const {
    if (!colorTransform)
        return {1, 1, 1};
    return {colorTransform->redMultiplier, colorTransform->greenMultiplier, colorTransform->blueMultiplier};
}

void GameObj::lerpTint(double red, double green, double blue, double maxStep, const rt::Value& options) {
    // The base is either the tint in effect, so repeated calls walk towards the target, or the
    // tint named by tintStr, so each call starts from the same colour. An empty or unreadable
    // count of parts in tintStr leaves the base at 1, 1, 1.
    std::array<double, 3> base = {1, 1, 1};
    if (Utils::getObjectVal(options, "useTintStrAsBase", false).toBoolean()) {
        const std::string text = tintStr.isNullish() ? std::string() : tintStr.toString();
        if (!text.empty()) {
            const std::vector<std::string> parts = gameObjTintParts(text);
            if (parts.size() == 3)
                base = {rt::num::parseFloat(parts[0]), rt::num::parseFloat(parts[1]), rt::num::parseFloat(parts[2])};
        }
    } else {
        base = getTint();
    }
    const std::array<double, 3> target = {red, green, blue};
    // Each channel moves by at most maxStep and cannot overshoot: from 1 towards 0.4 with a step
    // of 0.25 it goes to 0.75, then 0.5, then 0.4.
    for (size_t i = 0; i < 3; ++i)
        base[i] += MathUtils::clamp(target[i] - base[i], -maxStep, maxStep);
    const auto options2 = rt::Object::create();
    // Keeps tintStr unchanged, since it may be the base for the next call.
    options2->set("updateTintStr", false);
    setTint(base[0], base[1], base[2], rt::Value(options2));
}

void GameObj::setSelectionTint(double redMultiplier, double greenMultiplier, double blueMultiplier,
                               double redOffset, double greenOffset, double blueOffset) {
    // Slot 3 is the alpha that select() reads, and it is left untouched here. The colour is
    // shared, and objects already selected show it only after their next select().
    auto& c = context().selectionColor;
    c[0] = redMultiplier;
    c[1] = greenMultiplier;
    c[2] = blueMultiplier;
    c[4] = redOffset;
    c[5] = greenOffset;
    c[6] = blueOffset;
}

void GameObj::select() {
    // A new filter is built each time, so that it picks up the present selection colour.
    if (selectionGlow) {
        selectionGlow->dispose();
        selectionGlow = nullptr;
    }
    const auto& c = context().selectionColor;
    auto glow = std::make_shared<gpu2d::filters::ColorMatrixFilter>();
    glow->setMatrix(gameObjColorMatrix(c[0], c[1], c[2], c[3], c[4], c[5], c[6]));
    selectionGlow = glow;
    // The glow takes the place of the tint filter; tintFilter itself is kept so that deselect()
    // can put it back.
    if (getMainModel())
        m_MainModel->setFilter(selectionGlow);
    selected = true;
}

void GameObj::deselect() {
    // The tint returns only if the glow is still the active filter; a filter set in the meantime
    // stays.
    if (getMainModel() && selectionGlow && m_MainModel->filter() == selectionGlow)
        m_MainModel->setFilter(tintFilter);
    selected = false;
}

void GameObj::toggleSelect() {
    if (selected)
        deselect();
    else
        select();
}

// ---- containers ----

void GameObj::addUnderlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, int32_t index) {
    if (!model() || !object)
        return;
    if (!m_UnderlayContainer) {
        m_UnderlayContainer = gameObjContainer("underlayContainer");
        // Index 0 keeps the container behind the main model, and setMainModel() relies on this
        // when it falls back to index 1.
        m_Model->addChildAt(m_UnderlayContainer, 0);
    }
    gameObjInsertAt(*m_UnderlayContainer, object, index);
}

void GameObj::addOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, int32_t index) {
    if (!model() || !object)
        return;
    if (!m_OverlayContainer) {
        m_OverlayContainer = gameObjContainer("overlayContainer");
        // Added last, so at this point it lies above the main model; setMainModel() keeps that
        // order by reusing the old index.
        m_Model->addChild(m_OverlayContainer);
    }
    gameObjInsertAt(*m_OverlayContainer, object, index);
}

void GameObj::addHudOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, int32_t index) {
    if (!object)
        return;
    if (!m_HudOverlayContainer) {
        m_HudOverlayContainer = gameObjContainer("hudOverlayContainer");
        // The container starts at the object's place, and setX() and setY() keep it there from
        // then on. No model is needed for it.
        m_HudOverlayContainer->setX(x);
        m_HudOverlayContainer->setY(y);
    }
    gameObjInsertAt(*m_HudOverlayContainer, object, index);
    // The container joins the HUD layer when its first object arrives, which is also how it
    // returns after removeHudOverlay() has emptied and detached it.
    if (m_HudOverlayContainer->numChildren() == 1) {
        if (const auto playfield = Playfield::getInstance(); playfield && playfield->hudLayer)
            playfield->hudLayer->addChild(m_HudOverlayContainer);
    }
}

namespace {
bool gameObjRemoveFrom(const std::shared_ptr<gpu2d::display::Sprite>& container,
                       const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool dispose) {
    // An object that sits in another parent is neither removed nor disposed of, even when dispose
    // is true. The result tells removeHudOverlay() whether anything left the container.
    if (!container || !object || object->parent() != container.get())
        return false;
    container->removeChild(object, dispose);
    return true;
}
} // namespace

void GameObj::removeUnderlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool dispose) {
    gameObjRemoveFrom(m_UnderlayContainer, object, dispose);
}

void GameObj::removeOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool dispose) {
    gameObjRemoveFrom(m_OverlayContainer, object, dispose);
}

void GameObj::removeHudOverlay(const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool dispose) {
    if (!gameObjRemoveFrom(m_HudOverlayContainer, object, dispose))
        return;
    // An empty container leaves the layer but stays in the member for the next addHudOverlay().
    if (m_HudOverlayContainer->numChildren() == 0 && Playfield::getInstance())
        m_HudOverlayContainer->removeFromParent(false);
}

// ---- editor game data ----

rt::ObjectPtr GameObj::getGameDataFormatObj(std::string_view fieldName) const {
    // Null stands for three cases: no table, no entry for the field, or an entry whose condition
    // is not met. setGameDataField() treats them alike and stores the value unchecked.
    const rt::ObjectPtr table = getGameDataFormatArray();
    if (!table)
        return nullptr;
    const rt::Value format = table->get(fieldName);
    if (!format.isObject())
        return nullptr;
    return formatObjConditionValid(format.asObject()) ? format.asObject() : nullptr;
}

bool GameObj::conditionHolds(const rt::ObjectPtr& format, std::string_view key) const {
    if (!format)
        return true;
    const rt::Value raw = format->get(key);
    const std::string text = raw.isNullish() ? std::string() : raw.toString();
    if (text.empty())
        return true;
    // A condition has the form "field=value" with exactly one equals sign: "kind=2" asks whether
    // the game data's kind loosely equals the text "2". Text with no sign or with several counts
    // as met, as does a missing condition.
    const size_t eq = text.find('=');
    if (eq == std::string::npos || text.find('=', eq + 1) != std::string::npos)
        return true;
    // Without game data the lookup would fail; a failed check counts as met.
    if (!gameData)
        return true;
    return gameData->get(std::string_view(text).substr(0, eq)).looseEquals(rt::Value(text.substr(eq + 1)));
}

bool GameObj::formatObjConditionValid(const rt::ObjectPtr& format) const {
    return conditionHolds(format, "condition");
}

bool GameObj::formatObjFieldVisible(const rt::ObjectPtr& format) const {
    return conditionHolds(format, "visCon");
}

rt::Value GameObj::getGameDataFieldDefaultVal(std::string_view fieldName) const {
    const rt::ObjectPtr format = getGameDataFormatObj(fieldName);
    if (!format)
        return rt::Value("");
    const rt::Value typeValue = format->get("type");
    // A format without a type is taken as "int", so its default is 0 unless it names one of its
    // own.
    const std::string type = typeValue.isNullish() ? std::string("int") : typeValue.toString();
    // Tests for the presence of the key and not its value, so a defaultVal of 0 or an empty text
    // is still used.
    if (format->hasOwnProperty("defaultVal"))
        return format->get("defaultVal");
    return type == "int" || type == "number" ? rt::Value(0) : rt::Value("");
}

void GameObj::setGameDataField(std::string_view fieldName, const rt::Value& value) {
    if (!gameData)
        return;
    const rt::ObjectPtr format = getGameDataFormatObj(fieldName);
    if (!format) {
        gameData->set(fieldName, value);
        return;
    }
    const rt::Value typeValue = format->get("type");
    const std::string type = typeValue.isNullish() ? std::string("int") : typeValue.toString();
    rt::Value stored = value;
    // An empty input is replaced by the field's default before the number check: for an int field
    // with a defaultVal of 5, "" stores 5.
    if (stored.looseEquals(rt::Value("")))
        stored = getGameDataFieldDefaultVal(fieldName);
    // A value that is not numeric is dropped and the old one stays. One that passes is stored in
    // the type it came in, without conversion.
    if ((type == "int" || type == "number") && !Utils::isNumeric(stored))
        return;
    gameData->set(fieldName, stored);
}

} // namespace engine
