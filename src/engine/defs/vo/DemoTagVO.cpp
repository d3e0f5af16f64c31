/*
 * Registers the demo preset and turns its loosely typed lists into plain records. Each of the four
 * getters passes its list through demoTagEntries, then reads the entries' properties by name. The
 * lists are converted afresh on every call, so editing a returned vector does not change the
 * preset.
 */
#include "engine/defs/vo/DemoTagVO.h"

#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

namespace game::vo {

RT_DEFINE_CLASS(DemoTagVO, "com.vexmoor.game.vo", rt::Object, [](auto& c) {
    c.field("name", &DemoTagVO::name);
    c.field("id", &DemoTagVO::id);
    c.field("levelID", &DemoTagVO::levelID);
    c.field("gameVarSettings", &DemoTagVO::gameVarSettings);
    c.field("playerVarSettings", &DemoTagVO::playerVarSettings);
    c.field("pets", &DemoTagVO::pets);
    c.field("loot", &DemoTagVO::loot);
    c.field("doAllTutorials", &DemoTagVO::doAllTutorials);
    c.field("tutorialIDs", &DemoTagVO::tutorialIDs);
    c.field("questIDs", &DemoTagVO::questIDs);
    c.field("gearIDs", &DemoTagVO::gearIDs);
    c.field("sectorUnlock", &DemoTagVO::sectorUnlock);
    c.field("planetUnlocks", &DemoTagVO::planetUnlocks);
})

namespace {

// The entries of a list restored from data (null ones skipped).
std::vector<rt::ObjectPtr> demoTagEntries(const rt::Value& list) {
    std::vector<rt::ObjectPtr> entries;
    // Points into the container found below. It stays valid after the if statement because the
    // list value itself still holds that container.
    const std::vector<rt::Value>* items = nullptr;
    // Either an untyped array or a typed vector is accepted; a value that is neither gives no
    // entries.
    if (const auto array = list.as<rt::Array>())
        items = &array->items();
    else if (const auto vector = list.as<rt::VectorObject>())
        items = &vector->items();
    if (!items)
        return entries;
    for (const rt::Value& item : *items) {
        // Entries that hold no object are dropped, so the result can be shorter than the list and
        // its indexes need not match: object, null, object gives two entries.
        if (const rt::ObjectPtr& object = item.asObject())
            entries.push_back(object);
    }
    return entries;
}

} // namespace

DemoTagVO::DemoTagVO()
    : gameVarSettings(rt::Array::create()), playerVarSettings(rt::Array::create()), pets(rt::Array::create()),
      loot(rt::Array::create()), tutorialIDs(rt::Vector<int32_t>::create()),
      questIDs(rt::Vector<int32_t>::create()), gearIDs(rt::Vector<int32_t>::create()),
      planetUnlocks(rt::Vector<int32_t>::create()) {}

std::vector<DemoTagVO::GameVarSettingVO> DemoTagVO::getGameVarSettings() const {
    std::vector<GameVarSettingVO> result;
    // A missing or null name is replaced by an empty string before toString() could turn it into
    // text. The value is converted to an int.
    for (const rt::ObjectPtr& entry : demoTagEntries(gameVarSettings))
        result.push_back({entry->get("gameVar").isNullish() ? "" : entry->get("gameVar").toString(),
                          entry->get("val").toInt32()});
    return result;
}

std::vector<DemoTagVO::PlayerVarSettingVO> DemoTagVO::getPlayerVarSettings() const {
    std::vector<PlayerVarSettingVO> result;
    // Here val stays an rt::Value, unconverted, so whoever applies the setting must handle its
    // type.
    for (const rt::ObjectPtr& entry : demoTagEntries(playerVarSettings))
        result.push_back({entry->get("playerVar").isNullish() ? "" : entry->get("playerVar").toString(),
                          entry->get("val")});
    return result;
}

std::vector<DemoTagVO::PetSettingVO> DemoTagVO::getPets() const {
    std::vector<PetSettingVO> result;
    // Both properties are converted to ints: an entry with id 12 and level 3 becomes {12, 3}.
    for (const rt::ObjectPtr& entry : demoTagEntries(pets))
        result.push_back({entry->get("id").toInt32(), entry->get("level").toInt32()});
    return result;
}

std::vector<DemoTagVO::LootSettingVO> DemoTagVO::getLoot() const {
    std::vector<LootSettingVO> result;
    // Entries keep their list order, and two with the same id stay separate instead of having
    // their counts added.
    for (const rt::ObjectPtr& entry : demoTagEntries(loot))
        result.push_back({entry->get("id").toInt32(), entry->get("count").toInt32()});
    return result;
}

} // namespace game::vo
