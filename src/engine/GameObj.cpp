#include "engine/GameObj.h"

#include "game/customTileClasses/CustomTileClass.h"

namespace engine {

namespace {

int32_t s_GameObjHighestLuid = 1;

} // namespace

GameObj::GameObj() = default;
GameObj::~GameObj() = default;

void GameObj::initLevelUIDs() {
    s_GameObjHighestLuid = 1;
}

int32_t GameObj::getNewLevelUID() {
    return ++s_GameObjHighestLuid;
}

int32_t GameObj::getNewBuildUID() {
    return getNewLevelUID() + LUID_BUILD_OFFSET;
}

int32_t GameObj::getHighestLevelUID() {
    return s_GameObjHighestLuid;
}

void GameObj::setHighestLevelUID(int32_t value) {
    s_GameObjHighestLuid = value;
}

void GameObj::setLuid(int32_t value) {
    m_Luid = value;
    const int32_t counterValue = isBuildUID(value) ? value - LUID_BUILD_OFFSET : value;
    if (counterValue > s_GameObjHighestLuid)
        s_GameObjHighestLuid = counterValue;
}

} // namespace engine
