/*
 * Runs two commands against a loaded player: a scripted run of the promotions and a lookup of one
 * daily bonus. For promotions, the options are read first, then a scope installs a stopped clock,
 * a fixed time zone and printing services, and the script is fed line by line to one step
 * function. That function sets the server time, calls the managers and prints the results, so the
 * output mixes its own lines with those the services print when the managers call back. The
 * managers are reached through static calls and share what is installed, so what a command
 * replaces is put back afterwards.
 */
#include "playerload/PlayerLoadPromotions.h"

#include "contentc/ContentError.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLArray.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Rand.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/PromotionSaveData.h"
#include "managers/events/EventPlayer.h"
#include "managers/loot/DailyBonusManager.h"
#include "managers/loot/vo/DailyBonusVO.h"
#include "managers/session/TimeManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/store/StorePurchaseServices.h"
#include "managers/store/vo/StoreItemVO.h"
#include "playerload/PlayerLoadTool.h"
#include "rt/app/Clock.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/TimeZone.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

namespace playerload {

namespace {

// The dialogs and the HUD button, printed.
class PlayerLoadPromotionServices final : public managers::PromotionServices {
public:
    // The stream is kept by reference, so it must outlive this object, which is shared with
    // whatever holds the installed services.
    explicit PlayerLoadPromotionServices(std::ostream& output) : m_Output(output) {}
    void promotionDialog(const ItemPtr& first, const ItemPtr& second) override {
        m_Output << "dialog pair " << (first ? first->id : 0) << " " << (second ? second->id : 0) << "\n";
    }
    // The dialog handle is simply the item's id in a shared int32_t, with 0 for a null item.
    // closeDialog casts it back without a check, so both methods must agree on that type.
    DialogPtr promotionDialogSingle(const ItemPtr& item) override {
        const int32_t id = item ? item->id : 0;
        m_Output << "dialog single " << id << "\n";
        return std::make_shared<int32_t>(id);
    }
    void closeDialog(const DialogPtr& dialog) override {
        m_Output << "dialog close " << (dialog ? *std::static_pointer_cast<int32_t>(dialog) : 0) << "\n";
    }
    void switchPromoButton(bool show) override { m_Output << "button " << (show ? "on" : "off") << "\n"; }

private:
    std::ostream& m_Output;
};

// The purchase's bookkeeping on the loaded player.
class PlayerLoadPromotionPurchases final : public managers::StorePurchaseServices {
public:
    explicit PlayerLoadPromotionPurchases(game::Player& player) : m_Player(player) {}
    std::shared_ptr<io2::PromotionSaveData> getPromotionSaveData(int32_t id) override {
        return m_Player.getPromotionSaveData(id);
    }
    void setRegularStartSts(uint32_t sts) override { m_Player.setRegularStartSts(sts); }
    void setRegularNextSts(uint32_t sts) override { m_Player.setRegularNextSts(sts); }
    void setLastPromotionPurchased(int32_t level) override { m_Player.setLastPromotionPurchased(level); }
    void setLastPromotionPurchasedSts(uint32_t sts) override { m_Player.setLastPromotionPurchasedSts(sts); }
    // Deliberately does nothing: a purchase changes the player in memory, and this service writes
    // no save.
    void saveNow() override {}

private:
    game::Player& m_Player;
};

void playerLoadPromotionsRecord(const io2::PromotionSaveData& record, std::ostream& output) {
    output << "record " << record.getId() << " eligible " << record.getEligibleStartingSts() << " expired "
           << record.getExpiredSts() << " purchased " << (record.getPurchased() ? 1 : 0) << "\n";
}

// Prints the records ordered by id, so the output doesn't depend on their order in the save data;
// records with equal ids keep their list order. Entries for which recordAt yields nothing are left
// out. The player must have save data and a promotions list, since both are dereferenced
// unchecked.
void playerLoadPromotionsRecords(const game::Player& player, std::ostream& output) {
    std::vector<std::shared_ptr<io2::PromotionSaveData>> records;
    const auto& list = *player.m_PlayerSaveData->m_Promotions;
    for (int32_t i = 0; i < list.length(); ++i)
        if (auto record = list.recordAt<io2::PromotionSaveData>(i))
            records.push_back(std::move(record));
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->getId() < b->getId(); });
    for (const auto& record : records)
        playerLoadPromotionsRecord(*record, output);
}

void playerLoadPromotionsStamps(const game::Player& player, std::ostream& output) {
    output << "regular-stamps start " << player.getRegularStartSts() << " next " << player.getRegularNextSts()
           << "\n";
}

// Runs one script line, which must already be trimmed and not blank. The word count, time and step
// name are checked before anything is echoed or changed; the argument of level and buy is checked
// later, so a bad one is echoed first and then throws. The caller keeps the loaded flag across
// lines.
void playerLoadPromotionsStep(game::Player& player, const std::string& line, bool& loaded,
                              std::ostream& output) {
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string w; words >> w;)
        word.push_back(w);
    const auto bad = [&line] { return contentc::ContentError("promotions: bad line " + line); };
    // Testing for two words first also makes the read of word[1] below valid.
    const auto seconds = word.size() >= 2
                             ? playerLoadInteger(word[0], 0, std::numeric_limits<uint32_t>::max())
                             : std::nullopt;
    if (!seconds)
        throw bad();
    const std::string& step = word[1];
    // Steps with an argument need exactly three words and the others exactly two, so both "10 buy"
    // and "10 tick 5" are bad lines.
    const size_t expected = step == "level" || step == "setback" || step == "buy" ? 3 : 2;
    if (word.size() != expected || (step != "evaluate" && step != "button" && step != "level" &&
                                    step != "setback" && step != "tick" && step != "buy"))
        throw bad();
    // Drops the time and one separator: for "100 level 5" the first word has 3 characters, so the
    // echo takes the text from index 4, "level 5". This relies on the line starting with its first
    // word.
    output << "at " << *seconds << " " << line.substr(word[0].size() + 1) << "\n";
    // The time is set before the load hooks below, so on the first line they already run at that
    // line's time.
    managers::TimeManager::setServerTime(static_cast<double>(*seconds));
    if (!loaded) {
        loaded = true;
        managers::StoreManager::onGameLoadComplete();
        managers::PromotionManager::onGameLoadComplete();
    }
    if (step == "evaluate") {
        // The cached pair is read only after this call, so that it reflects the evaluation at the
        // current time.
        managers::PromotionManager::displayPlayerPromotions();
        const auto one = managers::PromotionManager::cachePromoOne();
        const auto two = managers::PromotionManager::cachePromoTwo();
        if (one && two)
            output << "pair " << one->id << " " << two->id << "\n";
        else
            output << "pair none\n";
        playerLoadPromotionsRecords(player, output);
    } else if (step == "button") {
        managers::PromotionManager::displayPlayerPromosFromButton();
    } else if (step == "level") {
        // Levels outside 1 to 1000 are refused before the player is touched.
        const auto level = playerLoadInteger(word[2], 1, 1000);
        if (!level)
            throw bad();
        player.setLevel(static_cast<int32_t>(*level));
        // Both keys carry the level, read back from the player after setLevel rather than taken
        // from the script.
        auto data = rt::Object::create();
        data->set("id", rt::Value(player.getLevel()));
        data->set("level", rt::Value(player.getLevel()));
        game::CustomEvent leveledUp{std::string(game::Player::EVENT_LEVELED_UP), rt::Value(data)};
        player.dispatchEvent(leveledUp);
        output << "regular " << player.getRegularPromotionId() << "\n";
    } else if (step == "setback") {
        // The script's word is used as the event name unchanged and unchecked, with -1 as its
        // data.
        game::CustomEvent setback{word[2], rt::Value(-1)};
        player.dispatchEvent(setback);
    } else if (step == "tick") {
        managers::PromotionManager::regularPromotionUpdate();
        output << "regular " << player.getRegularPromotionId() << "\n";
        playerLoadPromotionsStamps(player, output);
    } else {
        // An id that is malformed or out of range becomes a null item, so it ends in the same
        // error as an id the store doesn't know.
        const auto id = playerLoadInteger(word[2], 0, std::numeric_limits<int32_t>::max());
        const auto item = id ? managers::StoreManager::getItemById(static_cast<int32_t>(*id)) : nullptr;
        if (!item)
            throw contentc::ContentError("promotions: no store item " + word[2]);
        managers::StoreManager::buyOtherComplete(item);
        // Read after the purchase, so the line shows the updated record. An item without a record
        // prints no record line, but the stamps are still printed.
        if (const auto record = player.getPromotionSaveData(item->id))
            playerLoadPromotionsRecord(*record, output);
        playerLoadPromotionsStamps(player, output);
    }
}

// Everything the promotions command installs, restored however it ends.
struct PlayerLoadPromotionsScope {
    // Each install returns what it replaced, and that is kept for the destructor. Members are
    // initialised in the order they are declared below, whatever the order written here, so a
    // reordering there changes the order of installation.
    PlayerLoadPromotionsScope(game::Player& player, std::ostream& output, double zoneHours)
        : previousClock(rt::setClock(rt::StoppedClock::now())),
          previousServices(
              managers::PromotionServices::install(std::make_shared<PlayerLoadPromotionServices>(output))),
          previousPurchases(managers::StorePurchaseServices::install(
              std::make_shared<PlayerLoadPromotionPurchases>(player))),
          previousZone(rt::TimeZone::install(rt::TimeZone::fixed(zoneHours))) {}
    // The manager is reset first, while the scope's clock, zone and services are still installed.
    // The rest is then undone in the reverse order of installation.
    ~PlayerLoadPromotionsScope() {
        managers::PromotionManager::reset();
        rt::TimeZone::install(previousZone);
        managers::StorePurchaseServices::install(previousPurchases);
        managers::PromotionServices::install(previousServices);
        rt::setClock(previousClock);
    }
    // A copy would reset and restore a second time when destroyed, so copying is ruled out.
    PlayerLoadPromotionsScope(const PlayerLoadPromotionsScope&) = delete;
    PlayerLoadPromotionsScope& operator=(const PlayerLoadPromotionsScope&) = delete;

    std::shared_ptr<rt::Clock> previousClock;
    std::shared_ptr<managers::PromotionServices> previousServices;
    std::shared_ptr<managers::StorePurchaseServices> previousPurchases;
    std::shared_ptr<rt::TimeZone> previousZone;
};

// The day's record after the crystals rule, as the manager applies it.
std::shared_ptr<managers::vo::DailyBonusVO> playerLoadDailyDay(int32_t day, bool crystallizer) {
    // Without a crystallizer, a day whose gift is the crystal one is swapped for the default
    // gift's record. If no default record is found, the crystal one stays; a day without a record
    // gives null.
    auto bonus = managers::DailyBonusManager::getDailyBonusByDay(day);
    if (bonus && bonus->m_ItemName == managers::DailyBonusManager::kCrystalGiftString && !crystallizer) {
        if (auto lunar = managers::DailyBonusManager::getDailyBonusByName(
                managers::DailyBonusManager::kDefaultDailyGiftString))
            bonus = std::move(lunar);
    }
    return bonus;
}

// A player for the daily bonus alone: the level and the crystallizer asked.
class PlayerLoadDailyPlayer final : public managers::EventPlayer {
public:
    PlayerLoadDailyPlayer(int32_t level, bool crystallizer) : m_Level(level), m_Crystallizer(crystallizer) {}
    std::shared_ptr<gpu2d::events::EventDispatcher> eventDispatcher() override { return nullptr; }
    int32_t level() const override { return m_Level; }
    // Having a value is the answer here, not the list's length: an empty list means the building
    // exists, and nullopt means it doesn't. playerLoadDaily tests the real player the same way,
    // with has_value.
    std::optional<std::vector<TilePtr>> getBuildingTiles(std::string_view type) const override {
        if (type == "crystallizer" && m_Crystallizer)
            return std::vector<TilePtr>{};
        return std::nullopt;
    }

private:
    int32_t m_Level;
    bool m_Crystallizer;
};

} // namespace

void playerLoadPromotions(game::Player& player, const std::vector<std::string>& arguments,
                          std::ostream& output) {
    std::optional<std::string> script;
    double zone = 0;
    std::optional<uint32_t> seed;
    // Index 0 is skipped as the command's own name. All options are read before anything is
    // installed, so a bad one throws with the shared state untouched.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A --script without a file after it, or a second --script, fails this test and falls
        // through to the usage error. A repeated --tz or --seed is accepted, and the last one
        // counts.
        if (argument == "--script" && i + 1 < arguments.size() && !script) {
            script = arguments[++i];
        } else if (argument.rfind("--tz=", 0) == 0) {
            const auto hours = playerLoadInteger(argument.substr(5), -14, 14);
            if (!hours)
                throw contentc::ContentError("promotions: bad option " + argument);
            zone = static_cast<double>(*hours);
        } else if (argument.rfind("--seed=", 0) == 0) {
            const auto value =
                playerLoadInteger(argument.substr(7), 0, std::numeric_limits<uint32_t>::max());
            if (!value)
                throw contentc::ContentError("promotions: bad option " + argument);
            seed = static_cast<uint32_t>(*value);
        } else {
            throw contentc::ContentError(
                "promotions: usage promotions --script <file> [--tz=<hours>] [--seed=<n>]");
        }
    }
    if (!script)
        throw contentc::ContentError(
            "promotions: usage promotions --script <file> [--tz=<hours>] [--seed=<n>]");
    std::ifstream file(*script);
    if (!file)
        throw contentc::ContentError("promotions: cannot read " + *script);
    // The unseeded draws (recurrence, dependents, the regular pick) from the seed.
    std::optional<engine::MathUtils::RandomSource> previousSource;
    // The generator sits behind a shared pointer, so copies of this function draw from one
    // sequence instead of each restarting it. previousSource is filled only when a seed was given,
    // and so also tells the code below whether there is a source to restore.
    if (seed)
        previousSource = engine::MathUtils::setRandomSource(
            [source = std::make_shared<engine::Rand>(*seed)] { return source->random(); });
    try {
        // The scope lives inside the try block, so it is destroyed before the catch body or the
        // code after it runs. The manager's reset therefore happens while the seeded source is
        // still in place.
        PlayerLoadPromotionsScope scope(player, output, zone);
        bool loaded = false;
        for (std::string line; std::getline(file, line);) {
            // Blank lines and those whose first visible character is '#' are skipped. Trimming
            // also removes the '\r' of Windows line ends and gives the step function the
            // unindented line it needs.
            const size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos || line[first] == '#')
                continue;
            const size_t last = line.find_last_not_of(" \t\r");
            playerLoadPromotionsStep(player, line.substr(first, last - first + 1), loaded, output);
        }
    } catch (...) {
        if (previousSource)
            engine::MathUtils::setRandomSource(*previousSource);
        throw;
    }
    if (previousSource)
        engine::MathUtils::setRandomSource(*previousSource);
}

void playerLoadDaily(game::Player& player, const std::vector<std::string>& arguments, std::ostream& output) {
    const auto usage = [] {
        return contentc::ContentError("daily: usage daily <count> [--level=<n>] [--crystallizer=0|1]");
    };
    if (arguments.size() < 2)
        throw usage();
    const auto count = playerLoadInteger(arguments[1], 0, std::numeric_limits<int32_t>::max());
    if (!count)
        throw usage();
    int32_t level = player.getLevel();
    // The loaded player supplies both defaults, and the options below may override either.
    const auto tiles = player.getBuildingTiles(std::string_view("crystallizer"));
    bool crystallizer = tiles.has_value();
    for (size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.rfind("--level=", 0) == 0) {
            const auto value = playerLoadInteger(argument.substr(8), 0, 100000);
            if (!value)
                throw usage();
            level = static_cast<int32_t>(*value);
        } else if (argument == "--crystallizer=0" || argument == "--crystallizer=1") {
            crystallizer = argument.back() == '1';
        } else {
            throw usage();
        }
    }
    const auto previous =
        managers::EventPlayer::install(std::make_shared<PlayerLoadDailyPlayer>(level, crystallizer));
    const auto c = static_cast<int32_t>(*count);
    const auto reward = managers::DailyBonusManager::getDailyBonusReward(0, c);
    managers::EventPlayer::install(previous);
    const int32_t length = managers::DailyBonusManager::cycleLength();
    // The count wraps around the cycle: with a length of 7, count 9 gives day 2. A zero length
    // gives day 0 and avoids a division by zero.
    const int32_t day = length > 0 ? c % length : 0;
    output << "day " << day << " of " << length;
    const auto bonus = length > 0 ? playerLoadDailyDay(day, crystallizer) : nullptr;
    if (bonus)
        output << " item " << bonus->m_ItemName;
    const auto item = bonus ? managers::DailyBonusManager::getDailyBonusItem(bonus->m_ItemId) : nullptr;
    // The "day" line is still open here, so each way out from this point must end it, with either
    // the reward or "none".
    if (!reward || !item) {
        output << " none\n";
        return;
    }
    // The band and the index of the reward the manager chose.
    const auto bands = item->m_Rewards.as<rt::VectorObject>();
    // Finds the chosen reward by comparing pointers, not contents, so two entries with equal type,
    // id and value are told apart. Both printed indexes count from 0: "reward 2 of 5" is the third
    // entry.
    for (size_t i = 0; bands && i < bands->items().size(); ++i) {
        const auto band = bands->items()[i].as<managers::vo::DailyBonusItemRewardsVO>();
        const auto rewards = band ? band->m_RewardsPerLevel.as<rt::VectorObject>() : nullptr;
        if (!rewards)
            continue;
        const auto& list = rewards->items();
        for (size_t k = 0; k < list.size(); ++k) {
            if (list[k].as<engine::RewardTag>() != reward)
                continue;
            output << " band " << i << " reward " << k << " of " << list.size() << " " << reward->m_Type
                   << ":" << reward->getId() << ":" << reward->getValue() << "\n";
            return;
        }
    }
    // Reached when the reward isn't an entry in any band of this item.
    output << " none\n";
}

} // namespace playerload
