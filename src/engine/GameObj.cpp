/*
 * Keeps the state that playfield objects share: the uid counter, the map from display models to
 * their owners, and the screen position and depth worked out from pos. The map holds raw pointers,
 * so setModel, cleanup and the destructor keep it in step with m_Model.
 */
#include "engine/GameObj.h"

#include "engine/Iso.h"
#include "game/customTileClasses/CustomTileClass.h"
#include "gpu2d/display/Sprite.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"

namespace engine {

namespace {

int32_t s_GameObjHighestLuid = 1;

} // namespace

GameObj::GameObj() = default;
GameObj::GameObj(int32_t classType) : m_ClassType(classType) {}

// The entry goes only if it still names this object; another one may have registered the same
// model since.
GameObj::~GameObj() {
    if (m_Model) {
        auto& owners = modelToGameObj();
        auto found = owners.find(m_Model.get());
        if (found != owners.end() && found->second == this)
            owners.erase(found);
    }
}

void GameObj::initLevelUIDs() {
    s_GameObjHighestLuid = 1;
}

int32_t GameObj::getNewLevelUID() {
    return ++s_GameObjHighestLuid;
}

// Draws on the same counter as level uids: right after a reset it gives 2 + 1073741824 =
// 1073741826.
int32_t GameObj::getNewBuildUID() {
    return getNewLevelUID() + LUID_BUILD_OFFSET;
}

int32_t GameObj::getHighestLevelUID() {
    return s_GameObjHighestLuid;
}

void GameObj::setHighestLevelUID(int32_t value) {
    s_GameObjHighestLuid = value;
}

std::unordered_map<const gpu2d::display::DisplayObject*, GameObj*>& GameObj::modelToGameObj() {
    static std::unordered_map<const gpu2d::display::DisplayObject*, GameObj*> s_ModelToGameObj;
    return s_ModelToGameObj;
}

// A build uid is first brought back to its counter value: 1073741834 raises the counter to 10, and
// a lower value leaves it alone.
void GameObj::setLuid(int32_t value) {
    m_Luid = value;
    const int32_t counterValue = isBuildUID(value) ? value - LUID_BUILD_OFFSET : value;
    if (counterValue > s_GameObjHighestLuid)
        s_GameObjHighestLuid = counterValue;
}

// The old entry is erased while m_Model still holds its key. Passing the same model again simply
// enters it anew.
void GameObj::setModel(std::shared_ptr<gpu2d::display::Sprite> model) {
    auto& owners = modelToGameObj();
    if (m_Model)
        owners.erase(m_Model.get());
    m_Model = std::move(model);
    if (m_Model)
        owners[m_Model.get()] = this;
}

void GameObj::igRender(double) {
    if (!m_Model)
        return;
    x = Iso::getXSimple(pos);
    y = Iso::getYSimple(pos);
    m_Model->setX(x);
    m_Model->setY(y);
}

void GameObj::cleanup() {
    if (!m_Model)
        return;
    m_Model->removeFromParent(false);
    setModel(nullptr);
}

std::vector<IsoVec> GameObj::getPosGrid(const rt::Value&) const {
    return {IsoVec(pos.col(), pos.row(), pos.zGrid())};
}

// Rounding applies to the projection only; the last term uses pos.z as it is. With depthAdj 5,
// screenY 12, depthPush 1 and z 2 the depth is 5 + 120 + 500 + 2000 = 2625.
void GameObj::setDepth(bool gridCoords) {
    double screenY;
    if (gridCoords)
        screenY = Iso::screenYSimple(rt::num::round(pos.x), rt::num::round(pos.y), rt::num::round(pos.z), Iso::TILE_H, 0.5);
    else
        screenY = Iso::screenYSimple(pos.x, pos.y, pos.z, Iso::TILE_H, 0.5);
    depth = rt::num::toInt32(depthAdj + 10 * screenY + 500.0 * depthPush + 1000 * pos.z);
}

void GameObj::setGameDataField(std::string_view fieldName, const rt::Value& value) {
    if (gameData)
        gameData->set(fieldName, value);
}

// The default is read from a new instance of the record's class, made on each call, so gameData
// itself is not changed.
rt::Value GameObj::getGameDataFieldDefaultVal(std::string_view fieldName) const {
    if (!gameData || !gameData->classInfo())
        return rt::Value();
    const rt::ObjectPtr fresh = gameData->classInfo()->createInstance();
    return fresh ? fresh->get(fieldName) : rt::Value();
}

void GameObj::setTintWithStr(const rt::Value& text) {
    tintStr = text;
}

void GameObj::setVisible(bool value) {
    visible = value;
    if (m_Model)
        m_Model->setVisible(value);
}

} // namespace engine
