/*
 * Holds a battle as teams, moves, item uses and start actions, and turns it into text and back.
 * During a battle the setters and add methods fill the lists; toString serialises the object,
 * compresses the bytes and encodes them as Base64. toRecord takes the same steps in reverse and
 * passes the result through normalise, which refuses values out of range and rebuilds the lists
 * before a caller gets the record. The class aliases must be registered before a record is written
 * or read, and init registers the full set.
 */
#include "game/battle/BattleRecordData.h"

#include "engine/creatures/Monster.h"
#include "engine/util/FastBase64.h"
#include "game/battle/BattleEntity.h"
#include "game/battle/BattleGrid.h"
#include "managers/combat/vo/StartBattleActionVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <exception>

namespace game::battle {

RT_DEFINE_CLASS(BattlePlayerMove, "com.vexmoor.game.battle", rt::Object, [](auto& c) {
    c.field("m_AttackerSide", &BattlePlayerMove::m_AttackerSide);
    c.field("m_AttackerPos", &BattlePlayerMove::m_AttackerPos);
    c.field("m_DefenderSide", &BattlePlayerMove::m_DefenderSide);
    c.field("m_DefenderPos", &BattlePlayerMove::m_DefenderPos);
    c.field("m_Time", &BattlePlayerMove::m_Time);
})

RT_DEFINE_CLASS(BattlePlayerItem, "com.vexmoor.game.battle", rt::Object, [](auto& c) {
    c.field("m_ItemId", &BattlePlayerItem::m_ItemId);
    c.field("m_ItemUpgrade", &BattlePlayerItem::m_ItemUpgrade);
    c.field("m_TargetSide", &BattlePlayerItem::m_TargetSide);
    c.field("m_TargetPos", &BattlePlayerItem::m_TargetPos);
    c.field("m_Time", &BattlePlayerItem::m_Time);
})

RT_DEFINE_CLASS(BattleRecordData, "com.vexmoor.game.battle", rt::Object, [](auto& c) {
    c.field("m_BattleVersion", &BattleRecordData::m_BattleVersion);
    c.field("m_Seed", &BattleRecordData::m_Seed);
    c.field("m_AiDifficulty", &BattleRecordData::m_AiDifficulty);
    c.field("m_Outcome", &BattleRecordData::m_Outcome);
    c.field("m_Attacks", &BattleRecordData::m_Attacks);
    c.field("m_Items", &BattleRecordData::m_Items);
    c.field("m_EndTime", &BattleRecordData::m_EndTime);
    c.field("m_PlayerMonsters", &BattleRecordData::m_PlayerMonsters);
    c.field("m_EnemyMonsters", &BattleRecordData::m_EnemyMonsters);
    c.field("m_LunarJack", &BattleRecordData::m_LunarJack);
    c.field("m_ChestOptions", &BattleRecordData::m_ChestOptions);
    c.field("m_StartActions", &BattleRecordData::m_StartActions);
    c.field("m_BackgroundId", &BattleRecordData::m_BackgroundId);
})

namespace {

using StartAction = managers::vo::StartBattleActionVO;

constexpr std::string_view kBattleRecordLog = "BattleRecordData";

std::shared_ptr<rt::VectorObject> battleRecordVector(const char* alias) {
    return rt::VectorObject::create(alias);
}

// The items of a read list: a vector or an array; nullopt for anything else.
std::optional<std::vector<rt::Value>> battleRecordItems(const rt::Value& value) {
    // The items are returned as a copy, so a caller can cut or change the result without touching
    // the record.
    if (const auto vector = value.as<rt::VectorObject>())
        return vector->items();
    if (const auto array = value.as<rt::Array>())
        return array->items();
    return std::nullopt;
}

bool battleRecordSide(int32_t side) {
    return side == BattleGrid::kSidePlayer || side == BattleGrid::kSideEnemy;
}

bool battleRecordPosition(int32_t position) {
    return position >= 0 && position < BattleGrid::kMaxSideCount;
}

// A list of ids as Vector.<int>; false when it is neither null nor a list of numbers.
bool battleRecordIds(rt::Value& value) {
    // After success the value is either null or an integer vector, so later readers need to handle
    // just these two forms.
    if (value.isNullish()) {
        value = rt::Value::null();
        return true;
    }
    if (value.as<rt::VectorInt>())
        return true;
    const auto array = value.as<rt::Array>();
    if (!array)
        return false;
    auto ids = rt::VectorInt::create();
    // The new list replaces the value only after every item has passed, so a refused list is left
    // as it was.
    for (const rt::Value& item : array->items()) {
        if (!item.isNumber())
            return false;
        ids->push(item.toInt32());
    }
    value = rt::Value(ids);
    return true;
}

// Static and without a lock, so toString must not run on two threads at once.
std::vector<uint8_t>& battleRecordScratch() {
    static std::vector<uint8_t> s_TempBytes;
    return s_TempBytes;
}

} // namespace

void BattleRecordData::registerClassAliases() {
    rt::registerClassAlias(kAlias, staticClassInfo());
    rt::registerClassAlias(BattlePlayerMove::kAlias, BattlePlayerMove::staticClassInfo());
    rt::registerClassAlias(BattlePlayerItem::kAlias, BattlePlayerItem::staticClassInfo());
}

// Adds the alias of the start actions, which registerClassAliases leaves out. A record with start
// actions needs it.
void BattleRecordData::init() {
    registerClassAliases();
    rt::registerClassAlias(StartAction::kAlias, StartAction::staticClassInfo());
}

// Moves and item uses get vectors typed by class alias, while the two teams get vectors without
// one, as their entries are whatever object an entity creates.
BattleRecordData::BattleRecordData()
    : m_Attacks(battleRecordVector(BattlePlayerMove::kAlias)), m_Items(battleRecordVector(BattlePlayerItem::kAlias)),
      m_PlayerMonsters(rt::VectorObject::create()), m_EnemyMonsters(rt::VectorObject::create()) {}

BattleRecordData::~BattleRecordData() = default;

// Stores each fighter's object at the index of its position, so the index carries the place on the
// field. A lone fighter at position 2 gives a list of three whose first two entries are null.
void BattleRecordData::setEntities(const BattleEntityList& entities) {
    for (const auto& entity : entities) {
        if (!entity)
            continue;
        const int32_t side = entity->getSide();
        const int32_t position = entity->getPosition();
        // Entities outside the two sides or the grid are left out; a negative position would
        // otherwise become a huge index in the casts below.
        if (!battleRecordSide(side) || !battleRecordPosition(position))
            continue;
        const auto list = (side == BattleGrid::kSidePlayer ? m_PlayerMonsters : m_EnemyMonsters).as<rt::VectorObject>();
        if (!list)
            continue;
        auto& items = list->items();
        // The list grows only as far as the position needs. A second entity at the same place
        // replaces the first.
        if (items.size() <= static_cast<size_t>(position))
            items.resize(static_cast<size_t>(position) + 1, rt::Value::null());
        const rt::ObjectPtr object = entity->createObject();
        items[static_cast<size_t>(position)] = object ? rt::Value(object) : rt::Value::null();
    }
}

void BattleRecordData::setStartActions(const std::optional<StartActionList>& actions) {
    // No list is stored as null and an empty list as an empty vector, so startActions can tell the
    // two apart when reading back.
    if (!actions) {
        m_StartActions = rt::Value::null();
        return;
    }
    auto list = battleRecordVector(StartAction::kAlias);
    for (const auto& action : *actions)
        list->push(action ? rt::Value(action) : rt::Value::null());
    m_StartActions = rt::Value(list);
}

void BattleRecordData::addMove(int32_t attackerSide, int32_t attackerPos, int32_t defenderSide, int32_t defenderPos,
                               int32_t time) {
    auto move = makeBattleShared<BattlePlayerMove>();
    move->m_AttackerSide = attackerSide;
    move->m_AttackerPos = attackerPos;
    move->m_DefenderSide = defenderSide;
    move->m_DefenderPos = defenderPos;
    move->m_Time = time;
    // The move is dropped when the field does not hold a vector; both the constructor and
    // normalise leave one there.
    if (const auto list = m_Attacks.as<rt::VectorObject>())
        list->push(rt::Value(move));
}

// Makes room ahead of a run of addMove calls. The request is capped at the number of moves
// normalise accepts, so a large count cannot force a larger allocation.
void BattleRecordData::reserveMoves(size_t count) {
    if (const auto list = m_Attacks.as<rt::VectorObject>())
        list->items().reserve(std::min(count, kMaxMoves));
}

void BattleRecordData::addItem(int32_t itemId, int32_t itemUpgrade, int32_t targetSide, int32_t targetPos,
                               int32_t time) {
    auto use = std::make_shared<BattlePlayerItem>();
    use->m_ItemId = itemId;
    use->m_ItemUpgrade = itemUpgrade;
    use->m_TargetSide = targetSide;
    use->m_TargetPos = targetPos;
    use->m_Time = time;
    if (const auto list = m_Items.as<rt::VectorObject>())
        list->push(rt::Value(use));
}

// Any side other than the player's reads the enemy team. Null entries are kept, because the index
// is the position, and entries past the limit are cut from the copy only.
std::vector<rt::Value> BattleRecordData::beastObjects(int32_t side) const {
    const rt::Value& list = side == BattleGrid::kSidePlayer ? m_PlayerMonsters : m_EnemyMonsters;
    std::vector<rt::Value> beasts = battleRecordItems(list).value_or(std::vector<rt::Value>{});
    if (beasts.size() > kMaxBeastsPerSide)
        beasts.resize(kMaxBeastsPerSide);
    return beasts;
}

namespace {

std::vector<std::shared_ptr<engine::Monster>> battleRecordMonsters(const std::vector<rt::Value>& beasts,
                                                                   const rt::Value& options) {
    // The result has kMaxBeastsPerSide entries whatever the length of the input, with null for
    // empty places. Beasts at indexes 0 and 2 stay at 0 and 2, with null at 1 and after 2.
    std::vector<std::shared_ptr<engine::Monster>> monsters(BattleRecordData::kMaxBeastsPerSide);
    for (size_t position = 0; position < beasts.size() && position < monsters.size(); ++position) {
        if (beasts[position].isObject())
            monsters[position] = engine::Monster::objectConstructor(beasts[position], options);
    }
    return monsters;
}

} // namespace

std::vector<std::shared_ptr<engine::Monster>> BattleRecordData::getPlayerMonsters(const rt::Value& options) const {
    return battleRecordMonsters(beastObjects(BattleGrid::kSidePlayer), options);
}

std::vector<std::shared_ptr<engine::Monster>> BattleRecordData::getEnemyMonsters(const rt::Value& options) const {
    return battleRecordMonsters(beastObjects(BattleGrid::kSideEnemy), options);
}

// Keeps the recorded order and skips entries of another class. The moves are shared with the
// record, so changing one changes the record too.
BattleRecordData::MoveList BattleRecordData::moves() const {
    MoveList list;
    for (const rt::Value& item : battleRecordItems(m_Attacks).value_or(std::vector<rt::Value>{})) {
        if (auto move = item.as<BattlePlayerMove>())
            list.push_back(std::move(move));
    }
    return list;
}

BattleRecordData::ItemList BattleRecordData::items() const {
    ItemList list;
    for (const rt::Value& item : battleRecordItems(m_Items).value_or(std::vector<rt::Value>{})) {
        if (auto use = item.as<BattlePlayerItem>())
            list.push_back(std::move(use));
    }
    return list;
}

std::optional<BattleRecordData::StartActionList> BattleRecordData::startActions() const {
    const auto items = battleRecordItems(m_StartActions);
    if (!items)
        return std::nullopt;
    StartActionList list;
    // Unlike moves and items, an entry of another class is kept as a null pointer, so the count
    // and the indexes match the stored list and callers must test each entry.
    for (const rt::Value& item : *items)
        list.push_back(item.as<StartAction>());
    return list;
}

// ---- the text form ----

std::string BattleRecordData::toString(BattleRecordData& record) {
    // The version is stamped on the record itself, which is why the method takes it by non-const
    // reference.
    record.m_BattleVersion = s_CurrentVersion;
    // One scratch buffer for every call: its storage is reused, and only the
    // bytes of this record are compressed.
    rt::ByteArray buffer(std::move(battleRecordScratch()));
    // Writing starts over the bytes left by the previous call.
    buffer.setPosition(0);
    // The record must be owned by a shared_ptr, as shared_from_this is used to hand it to the
    // writer.
    buffer.writeObject(rt::Value(std::static_pointer_cast<BattleRecordData>(record.shared_from_this())));
    // Cuts off what remains of a longer earlier record: after one of 900 bytes, a record of 500
    // would otherwise carry 400 old bytes.
    buffer.setLength(buffer.position());
    const std::vector<uint8_t> compressed = rt::ByteArray::compressBytes(buffer.data(), buffer.length());
    // Gives the storage back only once the compressed copy has been made.
    battleRecordScratch() = std::move(buffer.bytes());
    return engine::FastBase64::encode(compressed.data(), compressed.size());
}

// Returns null for text it cannot accept and logs the reason. The steps run from cheap to costly:
// character check, Base64, inflation, object reading, class check and range checks.
std::shared_ptr<BattleRecordData> BattleRecordData::toRecord(std::string_view text) {
    const auto refuse = [](const std::string& reason) {
        rt::Log::warning(kBattleRecordLog, "unreadable battle record: " + reason);
        return std::shared_ptr<BattleRecordData>();
    };
    try {
        if (text.empty())
            return refuse("empty text");
        // Blanks and line breaks are refused too, so the text has to arrive without wrapping.
        for (const char c : text) {
            const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '/' || c == '=';
            if (!base64)
                return refuse("not Base64");
        }
        const rt::ByteArrayPtr compressed = engine::FastBase64::decode(text);
        std::vector<uint8_t> bytes;
        // A small text can inflate to a very large size, so the output is limited. The inner
        // handler gives this step its own message instead of the general one at the end.
        try {
            bytes = rt::ByteArray::uncompressBytes(compressed->data(), compressed->length(),
                                                   rt::CompressionAlgorithm::Zlib, kMaxInflatedBytes);
        } catch (const std::exception& failure) {
            return refuse(std::string("not a zlib stream of at most 1 MiB (") + failure.what() + ")");
        }
        rt::ByteArray buffer(std::move(bytes));
        const rt::Value value = buffer.readObject();
        // The object must use up the stream; anything left over means the text is not exactly one
        // record.
        if (buffer.bytesAvailable() != 0)
            return refuse("bytes after the record");
        // Null when the stream held some other value, or when its class was not recognised as this
        // one.
        auto record = value.as<BattleRecordData>();
        if (!record)
            return refuse("not a battle record");
        std::string reason;
        if (!record->normalise(reason))
            return refuse(reason);
        // Reached only after normalise has accepted the record, so the caller can rely on its
        // ranges and list types.
        return record;
    } catch (const std::exception& failure) {
        return refuse(failure.what());
    }
}

// Checks the record and brings its lists to one form, with the cause in reason on failure. The
// teams and start actions are replaced along the way, but moves and items only at the end, so a
// refused record can be partly changed and should be discarded, as toRecord does.
bool BattleRecordData::normalise(std::string& reason) {
    if (m_EndTime < 0) {
        reason = "a negative end tick";
        return false;
    }
    // The limit itself is still accepted.
    if (m_EndTime > kMaxEndTicks) {
        reason = "an end tick past " + std::to_string(kMaxEndTicks);
        return false;
    }
    // Null fields end up here as well: without a list there is no value, and the record is
    // refused.
    const auto attacks = battleRecordItems(m_Attacks);
    const auto uses = battleRecordItems(m_Items);
    if (!attacks || !uses) {
        reason = "moves or item uses are not lists";
        return false;
    }
    // The counts are checked before the loops, which bounds the work done on the entries.
    if (attacks->size() > kMaxMoves || uses->size() > kMaxItemUses) {
        reason = "too many moves or item uses";
        return false;
    }
    // A new vector is filled even when the input already was one, so a plain array and a vector
    // end in the same form.
    auto moveList = battleRecordVector(BattlePlayerMove::kAlias);
    for (const rt::Value& item : *attacks) {
        const auto move = item.as<BattlePlayerMove>();
        // One bad move refuses the whole record instead of being skipped. The null test comes
        // first because the rest read through the pointer.
        if (!move || !battleRecordSide(move->m_AttackerSide) || !battleRecordSide(move->m_DefenderSide) ||
            !battleRecordPosition(move->m_AttackerPos) || !battleRecordPosition(move->m_DefenderPos) ||
            move->m_Time < 0) {
            reason = "a move outside the battlefield or before the start";
            return false;
        }
        moveList->push(item);
    }
    auto itemList = battleRecordVector(BattlePlayerItem::kAlias);
    for (const rt::Value& item : *uses) {
        const auto use = item.as<BattlePlayerItem>();
        if (!use || !battleRecordSide(use->m_TargetSide) || !battleRecordPosition(use->m_TargetPos) ||
            use->m_Time < 0) {
            reason = "an item use outside the battlefield or before the start";
            return false;
        }
        itemList->push(item);
    }
    for (rt::Value* team : {&m_PlayerMonsters, &m_EnemyMonsters}) {
        const auto beasts = battleRecordItems(*team);
        if (!beasts) {
            reason = "a team is not a list";
            return false;
        }
        if (beasts->size() > kMaxBeastsPerSide) {
            reason = "more than six beasts on a side";
            return false;
        }
        auto list = rt::VectorObject::create();
        for (const rt::Value& beast : *beasts) {
            // A null or undefined entry marks an empty place and is allowed; numbers, strings and
            // the like are not.
            if (!beast.isNullish() && !beast.isObject()) {
                reason = "a beast that is not an object";
                return false;
            }
            // Empty places are pushed too, as dropping one would move the later beasts to other
            // positions.
            list->push(beast.isNullish() ? rt::Value::null() : beast);
        }
        *team = rt::Value(list);
    }
    // Start actions are optional: a missing list is stored as null and passes, while a value that
    // is not a list is refused.
    if (!m_StartActions.isNullish()) {
        const auto actions = battleRecordItems(m_StartActions);
        if (!actions) {
            reason = "start actions are not a list";
            return false;
        }
        auto list = battleRecordVector(StartAction::kAlias);
        for (const rt::Value& item : *actions) {
            const auto action = item.as<StartAction>();
            // The bounds are wider than for moves: position -1 is accepted here. The id lists are
            // tested last because the test also rewrites them in place, and the short circuit
            // keeps it from running on an action already refused.
            if (!action || action->m_Type < StartAction::kTypeNone ||
                action->m_Type > StartAction::kTypeLimitElements || action->m_Side < 0 || action->m_Side > 2 ||
                action->m_Position < -1 || action->m_Position >= BattleGrid::kMaxSideCount ||
                !battleRecordIds(action->m_Statuses) || !battleRecordIds(action->m_Skills) ||
                !battleRecordIds(action->m_Elements)) {
                reason = "a start action of unknown type or place";
                return false;
            }
            list->push(item);
        }
        m_StartActions = rt::Value(list);
    } else {
        m_StartActions = rt::Value::null();
    }
    // Both lists have passed in full by now, and the later checks can no longer fail, so they
    // replace the originals together.
    m_Attacks = rt::Value(moveList);
    m_Items = rt::Value(itemList);
    return true;
}

} // namespace game::battle
