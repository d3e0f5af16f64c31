#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace engine::vo {

// A plain description of one reward as data ("loot item", "loot table",
// "game var" or "monster").
class LootRewardVO : public rt::Object {
    RT_DECLARE_CLASS(LootRewardVO)

public:
    static constexpr const char* kAlias = "com.vexmoor.managers.vo.LootRewardVO";

    // A record of that type from the entries "gameVar" (""), "val" (0),
    // "id" (-1), "count" (0), "monsterLevel" (1), "monsterSellable" (true).
    static std::shared_ptr<LootRewardVO> create(std::string_view type, const rt::Value& values);

    // "loot item": count; "game var": val; "loot table", "monster": 1; else -1.
    int32_t amount() const;
    // The name of what it gives; "" for another type or an unknown id.
    std::string getRewardLocName() const;
    // Nothing for a type without a tooltip (and for an unknown id).
    std::optional<std::string> getTooltip() const;
    // "type", then by type "id"/"count", "id", "gameVar"/"val" or
    // "id"/"monsterLevel"/"monsterSellable"; numbers as decimal text.
    rt::ObjectPtr toObject() const;
    // The same pairs, every value as a string, in one line of JSON.
    std::string toJsonString() const;
    std::shared_ptr<rt::MovieClip> loadIcon(double width, double height) const { return nullptr; }
    // Fits the clip into width x height (uniformly), at 0, 0.
    std::shared_ptr<rt::MovieClip> onIconLoaded(double width, double height,
                                                const std::shared_ptr<rt::MovieClip>& clip) const;
    // Unloads the icons it loaded.
    void destroy();

    std::string type;
    std::string gameVar;
    int32_t val = 0;
    int32_t id = 0;
    int32_t count = 1;
    int32_t monsterLevel = 1;
    bool monsterSellable = true;
    std::vector<std::shared_ptr<rt::MovieClip>> loadedIcons;

private:
    // The (key, text) pairs of toObject in their order.
    std::vector<std::pair<std::string, std::string>> pairs() const;
};

} // namespace engine::vo
