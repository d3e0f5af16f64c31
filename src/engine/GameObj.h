#pragma once

#include <cstdint>
#include <memory>

namespace game::customTileClasses {
class CustomTileClass;
}

namespace engine {

// The base of every playfield object, as far as the player model needs it:
// its local unique id (luid), the level it belongs to, its world position
// and its custom behaviour slot.
//
// One counter hands out luids in two ranges: level uids 1 .. LUID_BUILD_OFFSET
// for objects of a level, build uids above it for objects the player builds,
// so the two never share a counter value.
class GameObj {
public:
    static constexpr int32_t LUID_BUILD_OFFSET = 1073741824;

    GameObj();
    virtual ~GameObj();
    GameObj(const GameObj&) = delete;
    GameObj& operator=(const GameObj&) = delete;

    // The counter back to 1 (each level load).
    static void initLevelUIDs();
    // The same, for tests.
    static void reset() { initLevelUIDs(); }
    // The counter advanced; its new value.
    static int32_t getNewLevelUID();
    // The next counter value plus LUID_BUILD_OFFSET (for tiles the player places).
    static int32_t getNewBuildUID();
    static int32_t getHighestLevelUID();
    static void setHighestLevelUID(int32_t value);
    static bool isBuildUID(int32_t uid) { return uid > LUID_BUILD_OFFSET; }

    int32_t luid() const { return m_Luid; }
    // Also raises the counter to the uid's counter value, so later uids never repeat it.
    void setLuid(int32_t value);

    // The level the object belongs to.
    int32_t levelID = 0;
    // World position (column, row, height).
    double posX = 0;
    double posY = 0;
    double posZ = 0;
    // Behaviour attached by the definition; null unless one is named.
    std::unique_ptr<game::customTileClasses::CustomTileClass> customClassInstance;

private:
    int32_t m_Luid = 0;
};

} // namespace engine
