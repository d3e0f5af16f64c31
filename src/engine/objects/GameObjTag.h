#pragma once

#include "engine/defs/DefsTag.h"

namespace engine {

// A definition of something placed on the playfield (tiles, loot, creatures).
// Built in code without data it has id 1; restored from the data file it
// keeps the stored id.
class GameObjTag : public DefsTag {
    RT_DECLARE_CLASS(GameObjTag)

public:
    GameObjTag() { id = 1; }
    // The id is data's "id" (1 when data is null or lacks it).
    explicit GameObjTag(const rt::Value& data);

    // The same as id; older data may name it "ID".
    int32_t getID() const { return id; }
    void setID(int32_t value) { id = value; }
};

} // namespace engine
