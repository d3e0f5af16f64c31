/*
 * Sends random gifts to other players, and fetches, claims and grants those received. Giving
 * checks the limits, draws a gift from roll tables and queues it; if the server refuses, the local
 * mark for the recipient is taken back. Receiving starts with getGiftsToClaim, which filters the
 * server's list, and goes on to giveThisGift, which grants through unboxGift once the server has
 * confirmed the claim. The day's limits live in GiftServices, while the state here covers the
 * polling that onGameLoadComplete starts and reset ends.
 */
#include "managers/loot/GiftManager.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "managers/loot/GiftServices.h"
#include "managers/loot/LootManager.h"
#include "managers/loot/vo/GiftVO.h"
#include "managers/session/RequestId.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "utils/RollTable.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kGiftManagerLog = "GiftManager";

struct GiftManagerState {
    double lastPollTime = 0;
    bool listening = false;
};

GiftManagerState& giftState() {
    static GiftManagerState state;
    return state;
}

// The delegate is built from the handler of the first call, and later arguments are ignored.
// Adding and removing therefore use the same object; a second handler would need a listener of its
// own.
const rt::Delegate<void(rt::Event&)>& giftTimerListener(void (*handler)(rt::Event&)) {
    static const rt::Delegate<void(rt::Event&)> listener(handler);
    return listener;
}

int32_t giftInt(const rt::Value& object, std::string_view key) {
    return engine::Utils::getObjectVal(object, key, rt::Value(0)).toInt32();
}

double giftNow() {
    return TimeManager::getServerTime();
}

void giftInfoDialog(std::string_view title, std::string_view text) {
    GiftServices::get().infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text));
}

// The row of a by-level table for the level; nothing when the table has none.
// A star-gem or lunar amount from the server, at most the largest gift the catalogue offers.
int32_t giftBoundedAmount(const vo::GiftVO& gift) {
    const auto largest = GiftManager::largestGift(gift.m_GiftType);
    // Types without a catalogue maximum keep their value. With a maximum of 50, a value of 500
    // grants 50 and a value of 20 grants 20. unboxGift has already turned away values of 0 or
    // less.
    if (!largest || gift.m_GiftValue <= *largest)
        return gift.m_GiftValue;
    rt::Log::info(kGiftManagerLog, "a gift of type " + std::to_string(gift.m_GiftType) + " and value " +
                                       std::to_string(gift.m_GiftValue) + " grants the largest gift, " +
                                       std::to_string(*largest));
    return *largest;
}

std::optional<std::vector<double>> giftRowByLevel(const game::Macro::Rows& table, int32_t level,
                                                  size_t columns) {
    if (table.empty())
        return std::nullopt;
    const int32_t row = game::Macro::getPositionOfClosestValueWithoutGoingOver(level, table, 0);
    // Covers a position before the table, one past its end and a row that is too short, so callers
    // may read any column below the count they asked for.
    if (row < 0 || static_cast<size_t>(row) >= table.size() ||
        table[static_cast<size_t>(row)].size() < columns)
        return std::nullopt;
    return table[static_cast<size_t>(row)];
}

void onGiftInsertComplete(const rt::ArrayPtr& entry) {
    // The status is at index 1 and the recipient at index 2. A missing entry, a short one or a
    // status that is not a string counts as a refusal.
    const rt::Value status = entry && entry->length() > 1 ? entry->at(1) : rt::Value::null();
    if (status.isString() && status.toString() == GiftManager::kOkay)
        return;
    const int32_t recipient = entry && entry->length() > 2 ? entry->at(2).toInt32() : 0;
    rt::Log::info(kGiftManagerLog, "the server refused the gift to player " + std::to_string(recipient));
    // Takes back the mark that queueGiveGiftToPlayer set before the answer was known; without this
    // the refused gift would still count as given.
    GiftServices::get().removeGivenGiftToPlayer(recipient);
    giftInfoDialog("give_gift_limit_reached_title", "give_gift_general_error_info");
}

} // namespace

// Compares the whole value and does not test single bits, so a friend known from two sources at
// once, with both flags set, is reported as "social".
std::string_view GiftManager::friendType(uint32_t flags) {
    if (flags == kFriendSourceFlagAlliance)
        return "alliance";
    if (flags == kFriendSourceFlagFacebook)
        return "facebook";
    if (flags == kFriendSourceFlagGameCenter)
        return "gamecenter";
    return "social";
}

// Interpolates between the limits and rounds to the nearest hundred, halves upwards. From 100 to
// 500, a draw of 0.37 gives 248 and so 200, and a draw of 0.4 gives 260 and so 300. An amount
// under 50 becomes 0, which createRandomGift treats as no gift.
int32_t GiftManager::lunarQuantity(int32_t minimum, int32_t maximum, double draw) {
    const double amount = minimum + (static_cast<double>(maximum) - minimum) * draw;
    return static_cast<int32_t>(std::floor(amount / 100.0 + 0.5) * 100.0);
}

std::optional<int32_t> GiftManager::largestGift(int32_t type) {
    // Converting a double outside the int32 range is undefined in C++, so the value is clamped
    // first; NaN and infinity become 0.
    const auto whole = [](double value) {
        return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, 0.0, 2147483647.0)) : 0;
    };
    // Stays empty for a type without a table here, or a table without a usable row, which callers
    // can tell from a maximum of 0.
    std::optional<int32_t> largest;
    if (type == vo::GiftVO::kGiftTypeStargem) {
        for (const std::vector<double>& row : game::Macro::getStargemGiftValues()) {
            if (row.size() >= 2)
                largest = std::max(largest.value_or(0), whole(row[1]));
        }
    } else if (type == vo::GiftVO::kGiftTypeLunar) {
        // The draw rounds to a hundred: the top of a row may round up.
        for (const std::vector<double>& row : game::Macro::getLunarGiftValues()) {
            if (row.size() < 3)
                continue;
            // Takes the larger of the two limits, so a row with its limits in reverse order still
            // yields its true top.
            const int32_t top = std::max(whole(row[1]), whole(row[2]));
            // Equal limits leave just the rounding: a top of 1250 counts as 1300, the most a draw
            // from that row can give.
            largest = std::max(largest.value_or(0), lunarQuantity(top, top, 0));
        }
    }
    return largest;
}

// The checks run before the draw, so a refused attempt queues nothing. True means that the gift
// was queued, not that the server took it; a refusal arrives later in onGiftInsertComplete.
bool GiftManager::queueGiveGiftToPlayer(int32_t receiverLevel, int32_t recipientId,
                                        uint32_t friendSourceFlags) {
    GiftServices& player = GiftServices::get();
    if (!player.canGiveGift(-1)) {
        giftInfoDialog("give_gift_limit_reached_title", "give_gift_limit_reached_info");
        return false;
    }
    if (player.hasSentGiftToPlayer(recipientId)) {
        giftInfoDialog("give_gift_same_person_title", "give_gift_same_person_info");
        return false;
    }
    const GiftPtr gift = createRandomGift(receiverLevel);
    // A failed draw ends without a dialog; createRandomGift has logged the reason.
    if (!gift)
        return false;
    TransactionManager::queue(kQueueThisGift, &onGiftInsertComplete, recipientId, gift->m_GiftType,
                              gift->m_GiftValue, rt::Value(newRequestId()));
    // Marked at once, without waiting for the server, so that a second attempt for the same player
    // is turned away while the first is still under way.
    player.addGivenGiftToPlayer(recipientId);
    auto params = rt::Object::create();
    params->set("friendType", rt::Value(std::string(friendType(friendSourceFlags))));
    params->set("receipientId", rt::Value(recipientId));
    StatsManager::event(kStatGiftGive, params);
    return true;
}

GiftManager::GiftPtr GiftManager::createRandomGift(int32_t receiverLevel) {
    utils::RollTable table;
    // Column 0 is the gift type and column 1 its weight in the draw; shorter rows are skipped.
    for (const auto& row : game::Macro::getGiftRandomChances()) {
        if (row.size() >= 2)
            table.addElem(static_cast<int32_t>(row[0]), 0, row[1]);
    }
    if (table.length() == 0) {
        rt::Log::info(kGiftManagerLog, "no gift types to draw from");
        return nullptr;
    }
    table.buildTable();
    auto gift = std::make_shared<vo::GiftVO>();
    gift->m_GiftType = table.roll();
    // The value's meaning depends on the type: a loot id for a rune, an amount for the currencies.
    gift->m_GiftValue = gift->m_GiftType == vo::GiftVO::kGiftTypeRune
                            ? rollGiftRuneId(receiverLevel)
                            : rollGiftGameVarQuantity(receiverLevel, gift->m_GiftType);
    // The roll methods return 0 when they find no row, rarity or rune, so one test covers every
    // failure and a returned gift always has a positive value.
    if (gift->m_GiftValue <= 0) {
        rt::Log::info(kGiftManagerLog, "no gift of type " + std::to_string(gift->m_GiftType) + " for level " +
                                           std::to_string(receiverLevel));
        return nullptr;
    }
    return gift;
}

// Draws a rarity, then an element, and looks up the rune for the pair. The result is a loot id, or
// 0 when the level has no rarity, there are no elements or the pair has no rune.
int32_t GiftManager::rollGiftRuneId(int32_t level) {
    const auto rarity = MonsterRarityManager::getHighestRarityByPlayerLevel(level);
    if (!rarity)
        return 0;
    const double cap = rarity->getBreedingCapAtPlayerLevel(level);
    utils::RollTable rarities;
    // The two weights add up to 100: a cap of 30 gives the level's highest rarity 30 and the next
    // lower one 70.
    rarities.addElem(rarity->m_Id, 0, cap);
    rarities.addElem(MonsterRarityManager::getLessRareId(rarity->m_Id), 0, 100 - cap);
    rarities.buildTable();
    const int32_t rarityId = rarities.roll();
    const std::vector<int32_t> elements = ElementManager::getAllIds(false);
    if (elements.empty())
        return 0;
    utils::RollTable elementTable;
    // Every element gets an equal share, such as 25 each for four elements; the empty list was
    // ruled out above, so the division is by at least 1.
    for (int32_t element : elements)
        elementTable.addElem(element, 0, 100.0 / static_cast<double>(elements.size()));
    elementTable.buildTable();
    const auto rune = LootManager::getEvoRuneByElementAndRarity(elementTable.roll(), rarityId);
    return rune ? rune->id : 0;
}

int32_t GiftManager::rollGiftGameVarQuantity(int32_t level, int32_t type) {
    if (type == vo::GiftVO::kGiftTypeStargem) {
        const auto row = giftRowByLevel(game::Macro::getStargemGiftValues(), level, 2);
        // The cast drops any fraction, and a level without a row yields 0.
        return row ? static_cast<int32_t>((*row)[1]) : 0;
    }
    if (type == vo::GiftVO::kGiftTypeLunar) {
        const auto row = giftRowByLevel(game::Macro::getLunarGiftValues(), level, 3);
        return row ? lunarQuantity(static_cast<int32_t>((*row)[1]), static_cast<int32_t>((*row)[2]),
                                   engine::MathUtils::random())
                   : 0;
    }
    // Other types have no table here; the value 1 passes createRandomGift's test for a positive
    // value.
    return 1;
}

// Builds a gift from one entry of the server's list. Absent numbers fall back to 0 and an absent
// time to "?", so a partial entry still gives an object, and the status filter in sortFetchedGifts
// then decides whether it is kept.
GiftManager::GiftPtr GiftManager::giftInfoFromObject(const rt::Value& object) {
    auto gift = std::make_shared<vo::GiftVO>();
    const rt::ArrayPtr giver =
        engine::Utils::getObjectVal(object, "givingPlayerInfo", rt::Value::null()).as<rt::Array>();
    // The giver comes as an array, of which the first element is read. Without one m_TheGiver is
    // not set here, so later code has to test it.
    if (giver && giver->length() > 0)
        gift->m_TheGiver = PlayerInfoManager::playerInfoFromObject(giver->at(0));
    gift->m_GiftStatus = giftInt(object, "giftStatus");
    gift->m_GiftType = giftInt(object, "giftType");
    gift->m_GiftValue = giftInt(object, "giftValue");
    // Kept as text, because giveThisGift hands it back to the server with the claim.
    gift->m_TimeGiven = engine::Utils::getObjectVal(object, "timeGiven", rt::Value("?")).toString();
    return gift;
}

// Leaves in gifts what may be claimed now and moves the surplus to dropped. When there is too
// little room, the end of the list wins: with a capacity of 2 and claimable gifts A to E, D and E
// stay, and dropped receives C, B, A in that order.
void GiftManager::sortFetchedGifts(std::vector<GiftPtr>& gifts, int32_t capacity, bool stargemsCapped,
                                   std::vector<GiftPtr>& dropped) {
    int32_t kept = 0;
    // Walks backwards, so erasing an entry shifts just those already visited.
    for (size_t i = gifts.size(); i-- > 0;) {
        const vo::GiftVO& gift = *gifts[i];
        if (gift.m_GiftStatus != vo::GiftVO::kGiftStatusGiven &&
            gift.m_GiftStatus != vo::GiftVO::kGiftStatusAdmin) {
            // Neither given nor from an admin, so it is not open to claim; it leaves the list
            // without entering dropped and is not reported to the server.
            gifts.erase(gifts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A star gem past the cap is dropped before the count goes up, so it takes no room from
        // other gifts. A capacity of 0 drops every claimable gift.
        if ((gift.m_GiftType == vo::GiftVO::kGiftTypeStargem && stargemsCapped) || kept >= capacity) {
            dropped.push_back(gifts[i]);
            gifts.erase(gifts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++kept;
    }
}

rt::ObjectPtr GiftManager::giftRecord(const vo::GiftVO& gift) {
    auto record = rt::Object::create();
    record->set("m_GiftType", rt::Value(gift.m_GiftType));
    record->set("m_GiftValue", rt::Value(gift.m_GiftValue));
    record->set("m_GiftStatus", rt::Value(gift.m_GiftStatus));
    // A gift without a giver gets an empty object here, not null, so the record has the same keys
    // either way.
    auto giver = rt::Object::create();
    if (gift.m_TheGiver) {
        giver->set("m_Id", rt::Value(gift.m_TheGiver->m_Id));
        giver->set("m_Name", rt::Value(gift.m_TheGiver->m_Name));
        giver->set("m_Level", rt::Value(gift.m_TheGiver->m_Level));
        giver->set("m_FriendSource", rt::Value(gift.m_TheGiver->m_FriendSource));
    }
    record->set("m_TheGiver", rt::Value(giver));
    record->set("m_TimeGiven", rt::Value(gift.m_TimeGiven));
    return record;
}

void GiftManager::getGiftsToClaim(GiftsCallback callback) {
    TransactionManager::queue(
        kGetGiftsForPlayerId,
        [callback = std::move(callback)](const rt::ArrayPtr& entry) {
            const rt::ArrayPtr list = entry && entry->length() > 1 ? entry->at(1).as<rt::Array>() : nullptr;
            std::vector<GiftPtr> gifts;
            if (list) {
                for (const rt::Value& object : list->items())
                    gifts.push_back(giftInfoFromObject(object));
            }
            // Stays null when the server sent no list or an empty one. If gifts came but none
            // survived the filter, the callback gets an empty array instead, so it must cope with
            // both.
            rt::ArrayPtr result;
            if (!gifts.empty()) {
                std::vector<GiftPtr> dropped;
                GiftServices& player = GiftServices::get();
                // The limits are read when the answer arrives, not when the request was queued, so
                // gifts claimed in between are taken into account.
                sortFetchedGifts(gifts, player.giftsToReceiveCount(),
                                 player.hasReceivedMaxStargemsFromGifts(), dropped);
                if (!dropped.empty()) {
                    auto records = rt::Array::create();
                    for (const GiftPtr& gift : dropped)
                        records->push(rt::Value(giftRecord(*gift)));
                    // Tells the server which gifts were dropped. No handler is passed, so nothing
                    // here reacts to the outcome.
                    TransactionManager::queue(kNullifyGiftsReceived, nullptr, rt::Value(records));
                }
                result = rt::Array::create();
                for (const GiftPtr& gift : gifts)
                    result->push(rt::Value(std::static_pointer_cast<rt::Object>(gift)));
            }
            if (callback)
                callback(result);
        },
        GiftServices::get().playerId());
}

// Claims one gift: the server is asked first, and the grant happens in the answer's handler. The
// callback receives the status, kCapped or kRefused when the claim stops here, or the server's own
// text. A null gift returns without calling it.
void GiftManager::giveThisGift(const GiftPtr& gift, ClaimCallback callback) {
    if (!gift)
        return;
    GiftServices& player = GiftServices::get();
    // The day's cap may have been reached since the gifts were fetched.
    if (gift->m_GiftType == vo::GiftVO::kGiftTypeStargem && player.hasReceivedMaxStargemsFromGifts()) {
        rt::Log::info(kGiftManagerLog, "a star-gem gift past the day's cap is not claimed");
        if (callback)
            callback(std::string(kCapped));
        return;
    }
    // The server answers a claim it received again as the first time (a
    // re-send after a lost reply): a gift granted here is granted once.
    if (gift->m_Granted) {
        rt::Log::info(kGiftManagerLog, "a gift granted already is not claimed again");
        if (callback)
            callback(std::string(kRefused));
        return;
    }
    TransactionManager::queue(
        kVerifyGiftReceived,
        [gift, callback = std::move(callback)](const rt::ArrayPtr& entry) {
            std::string status = entry && entry->length() > 1 ? entry->at(1).toString() : std::string();
            // Two claims of one gift can both be queued before either is answered. The first okay
            // grants it, and the second, finding m_Granted set, is reported as refused.
            if (status == kOkay && gift->m_Granted)
                status = std::string(kRefused);
            if (status == kOkay) {
                // Set before unboxGift runs, so a claim of the same gift made during the grant
                // already finds it marked.
                gift->m_Granted = true;
                gift->m_GiftStatus = vo::GiftVO::kGiftStatusReceived;
                unboxGift(*gift);
                GiftServices::get().unboxOneGift();
            }
            if (callback)
                callback(status);
        },
        gift->m_TheGiver ? gift->m_TheGiver->m_Id : 0, player.playerId(), gift->m_TimeGiven, gift->m_GiftType,
        gift->m_GiftValue);
}

// Turns a confirmed gift into loot or currency according to its type. giveThisGift has marked the
// gift as granted before calling, so a path that returns early is not tried again for that object.
void GiftManager::unboxGift(const vo::GiftVO& gift) {
    GiftServices& player = GiftServices::get();
    // The server's record is outside input: a non-positive amount grants nothing.
    if (gift.m_GiftValue <= 0) {
        rt::Log::info(kGiftManagerLog, "a gift of type " + std::to_string(gift.m_GiftType) + " and value " +
                                           std::to_string(gift.m_GiftValue) + " grants nothing");
        return;
    }
    switch (gift.m_GiftType) {
    case vo::GiftVO::kGiftTypeRune: {
        const auto tag = LootManager::getTagById(gift.m_GiftValue);
        if (!tag) {
            rt::Log::info(kGiftManagerLog, "a rune gift names no loot " + std::to_string(gift.m_GiftValue));
            return;
        }
        LootManager::giveLoot(*tag, 1, kSource);
        return;
    }
    case vo::GiftVO::kGiftTypeStargem: {
        // One bounded amount feeds both the balance and the day's star-gem count, which keeps the
        // two in step with each other.
        const int32_t amount = giftBoundedAmount(gift);
        player.adjustGameVar("currency2", amount, kSource);
        player.addReceivedStargemsFromGiftsCount(amount);
        return;
    }
    case vo::GiftVO::kGiftTypeLunar:
        player.adjustGameVar("currency", giftBoundedAmount(gift), kSource);
        return;
    case vo::GiftVO::kGiftTypeCrystal: {
        // For a crystal the element, attack and defense are read through the gift's own accessors;
        // an index without an element grants nothing.
        const auto element = ElementManager::getElementByIndex(gift.crystalElementIndex());
        if (!element) {
            rt::Log::info(kGiftManagerLog,
                          "a crystal gift names no element " + std::to_string(gift.crystalElementIndex()));
            return;
        }
        // The crystal's attributes travel inside a reward of count 1, so it is handed out by
        // LootManager like other rewards, with the same source label.
        auto crystal = std::make_shared<game::tracked::CrystalDataVO>();
        crystal->setElementId(element->m_Id);
        crystal->setAttack(gift.crystalAttack());
        crystal->setDefense(gift.crystalDefense());
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeCrystal;
        reward->m_CrystalData = crystal;
        reward->setCount(1);
        LootManager::giveReward(reward, kSource);
        return;
    }
    default:
        return;
    }
}

// Builds the text for a gift without granting anything. A rune whose loot is unknown and a type
// without a text of its own, crystals included, are shown as "?".
std::string GiftManager::describeGift(const vo::GiftVO& gift) {
    switch (gift.m_GiftType) {
    case vo::GiftVO::kGiftTypeRune: {
        const auto tag = LootManager::getTagById(gift.m_GiftValue);
        return tag ? tag->name : std::string("?");
    }
    case vo::GiftVO::kGiftTypeStargem:
        return std::to_string(gift.m_GiftValue) + " " + LocalizationManager::msg("currency2");
    case vo::GiftVO::kGiftTypeLunar:
        return engine::Utils::numberWithCommas(gift.m_GiftValue) + " " + LocalizationManager::msg("currency");
    default:
        return "?";
    }
}

void GiftManager::onGameLoadComplete() {
    GiftManagerState& state = giftState();
    // Starting the clock at load puts the first poll a full period later.
    state.lastPollTime = giftNow();
    // A repeated call restarts the period but must not add a second listener.
    if (state.listening)
        return;
    // Without a timer the flag stays false, so a later call can still attach the listener.
    if (const auto& timer = TimeManager::minuteTimer()) {
        timer->addEventListener(rt::Event::kTimer, giftTimerListener(&GiftManager::onMinuteTimer));
        state.listening = true;
    }
}

void GiftManager::onMinuteTimer(rt::Event&) {
    GiftManagerState& state = giftState();
    const double now = giftNow();
    // The timer ticks more often than a poll is wanted; ticks inside the period do nothing.
    if (now - state.lastPollTime < kGiftPollPeriodSecs)
        return;
    // Recorded before the request goes out, so a slow or lost answer does not cause another
    // request at the next tick.
    state.lastPollTime = now;
    getGiftsToClaim([](const rt::ArrayPtr& gifts) { GiftServices::get().giftsToClaimCounted(gifts); });
}

double GiftManager::lastGiftPollTime() {
    return giftState().lastPollTime;
}

void GiftManager::reset() {
    GiftManagerState& state = giftState();
    // The listener has to go before the state is cleared, since the flag is the record that it is
    // attached; otherwise the next onGameLoadComplete would attach it again.
    if (state.listening) {
        if (const auto& timer = TimeManager::minuteTimer())
            timer->removeEventListener(rt::Event::kTimer, giftTimerListener(&GiftManager::onMinuteTimer));
    }
    state = GiftManagerState{};
}

} // namespace managers
