#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class GameObj;
class Tile;
class TileTag;
} // namespace engine

// The records of a level file: one PlayfieldPriusVO holding its tiles and
// gameplay objects. Tile and object records keep their optional settings as
// dynamic members: a key that is absent differs from one present with null.
namespace engine::vo {

class TilePriusVO;
class GameObjPriusVO;

class AssetPriusVO : public rt::Object {
    RT_DECLARE_CLASS(AssetPriusVO)

public:
    rt::Value m_ByteArray = rt::Value::null();
    rt::Value m_Filename = rt::Value::null();
};

class PlayfieldPriusVO : public rt::Object {
    RT_DECLARE_CLASS(PlayfieldPriusVO)

public:
    static constexpr std::string_view kAlias = "com.vexmoor.engine.vo.PlayfieldPriusVO";

    int32_t m_Version = 2;
    int32_t m_HighestLuid = 0;
    // Lists as stored: Arrays or typed vectors of their record class.
    rt::Value m_AssetPriuses;
    rt::Value m_TilePriuses;
    rt::Value m_GameObjPriuses;
    rt::Value m_ColorChips;

    PlayfieldPriusVO();

    // The tile and object records; a field holding anything but a list of
    // them reads as empty after one error line. Null entries are dropped.
    std::vector<std::shared_ptr<TilePriusVO>> tilePriuses() const;
    std::vector<std::shared_ptr<GameObjPriusVO>> gameObjPriuses() const;
};

// Shared by tile and object records: the four sealed members and the access
// to the dynamic keys.
class LevelRecordPriusVO : public rt::Object {
    RT_DECLARE_CLASS(LevelRecordPriusVO)

public:
    int32_t col = 0;
    int32_t row = 0;
    int32_t id = 0;
    int32_t luid = 0;

    // A dynamic key's value (undefined when absent).
    rt::Value key(std::string_view name) const;
    bool hasKey(std::string_view name) const;
    void setKey(std::string_view name, rt::Value value);

protected:
    // Writes the keys shared by tiles and objects, by the writer's rules.
    void writeCommonKeys(const GameObj& obj);
};

class TilePriusVO : public LevelRecordPriusVO {
    RT_DECLARE_CLASS(TilePriusVO)

public:
    TilePriusVO() = default;
    // The record of a live tile; a tile with luid 0 throws "Unset luid!".
    explicit TilePriusVO(const Tile* tile);

    // Fills every absent key with its default; "depthPush" from the
    // definition (0 without one).
    void postReadObject(const TileTag* tag);
    // A key as postReadObject would leave it, without filling the record:
    // the stored value, else its default (undefined for keys without one).
    rt::Value keyOrDefault(std::string_view name, const TileTag* tag) const;
};

class GameObjPriusVO : public LevelRecordPriusVO {
    RT_DECLARE_CLASS(GameObjPriusVO)

public:
    int32_t type = 0;

    GameObjPriusVO() = default;
    // The record of a live gameplay object; a luid below 1 throws "luid unset!".
    explicit GameObjPriusVO(const GameObj* obj);

    void postReadObject();
    // A key as postReadObject would leave it, without filling the record.
    rt::Value keyOrDefault(std::string_view name) const;
};

} // namespace engine::vo
