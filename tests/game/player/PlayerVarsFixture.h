#pragma once

#include "game/player/PlayerFixture.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/MacroValVO.h"
#include "engine/events/CustomEvent.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/session/vo/StatVO.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Vector.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vex::test {

// The player fixture with tuning values and the statistics events of the
// game variables. Each event is declared with its keys in order; the first
// three (source, amount, balance) get the three biggest column sizes, so the
// trace of a sent event starts "[int big:<amount>] [string:<source>]
// [int med:<balance>]", and any misnamed or missing key shows as a
// "StatsManager:" error line.
class PlayerVarsFixture : public PlayerFixture {
protected:
    using Rows = std::vector<std::vector<double>>;

    void SetUp() override {
        PlayerFixture::SetUp();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        // Texts stay their keys, which the tests read: no language another test started.
        managers::LocalizationManager::reset();
        game::Macro::registerClassAliases();
        declareStats();
        managers::StatsManager::debugTraceStats = true;
    }
    void TearDown() override {
        managers::StatsManager::reset();
        managers::LocalizationManager::reset();
        managers::GlobalDataManager::reset();
        engine::Defs::current().reset();
        PlayerFixture::TearDown();
    }

    // Loads the named tuning tables (rows of columns) through the data table.
    void tune(std::map<std::string, Rows> values) {
        // The last-play-time refresh saves the pets' power, which reads this.
        values.emplace("challengePowerRarityMultiplierBase", Rows{{1}});
        auto list = rt::Array::create();
        int32_t id = 1;
        for (const auto& [name, rows] : values) {
            auto tag = std::make_shared<game::MacroValVO>();
            tag->id = id++;
            tag->name = name;
            auto rowList = rt::Array::create();
            for (const std::vector<double>& row : rows)
                rowList->push(rt::Value(rt::Vector<double>::create(row)));
            tag->valArr = rt::Value(rowList);
            list->push(rt::Value(tag));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(list));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        game::Macro::init();
    }

    // No players and an empty save registry again (a table test's next row).
    void freshPlayers() {
        game::Player::reset();
        engine::DDLRegistry::reset();
        io2::Io2Global::init();
        m_LogLines.clear();
        m_Events.clear();
    }

    // A main player whose data has loaded, with a writable record.
    game::Player::PlayerPtr makeLoadedMainPlayer() {
        auto player = makeMainPlayer();
        player->m_PlayerDataLoaded = true;
        return player;
    }

    // Records every event of these types dispatched on the player as "type id".
    void recordEvents(game::Player& player, std::initializer_list<std::string_view> types) {
        for (std::string_view type : types) {
            player.addEventListener(type, [this](gpu2d::events::Event& event) {
                const auto* custom = dynamic_cast<const game::CustomEvent*>(&event);
                m_Events.push_back(event.type() + (custom ? " " + std::to_string(custom->id) : ""));
            });
        }
    }

    // The trace lines of the statistics events sent, after "PARAMS: {{ ".
    std::vector<std::string> statLines(std::string_view event) const {
        std::vector<std::string> lines;
        const std::string head = "STAT EVENT: " + std::string(event) + " (";
        for (const std::string& line : m_LogLines) {
            if (line.rfind(head, 0) != 0)
                continue;
            const std::size_t params = line.find("PARAMS: {{ ");
            lines.push_back(params == std::string::npos ? line : line.substr(params + 11));
        }
        return lines;
    }
    std::vector<std::string> statErrors() const { return logLinesWith("StatsManager: "); }

    std::vector<std::string> m_Events;

private:
    void declareStats() {
        using Keys = std::vector<std::string>;
        const std::vector<std::pair<std::string, Keys>> events = {
            {"xp_player_gain", {"xp_source", "xp_gain_amount", "xp_sbal", "planet_ID", "feature_id"}},
            {"coin_gain",
             {"coin_source", "coin_gain_amount", "coin_sbal", "planet_ID", "at_friends_map", "feature_id"}},
            {"coin_spend",
             {"coin_spend_source", "coin_spend_amount", "coin_sbal", "item_id", "item_quantity", "loot_id",
              "loot_quantity", "planet_ID", "in_battle", "feature_id"}},
            {"cash_gain", {"cash_source", "cash_gain_amount", "cash_sbal", "planet_ID", "feature_id"}},
            {"cash_spend",
             {"cash_spend_source", "cash_spend_amount", "cash_pur_sbal", "cash_promo_sbal", "item_id",
              "item_quantity", "loot_id", "loot_quantity", "sale_pct", "planet_ID", "in_battle",
              "feature_id"}},
            {"fuel_gain",
             {"fuel_source", "fuel_gain_amount", "fuel_sbal", "planet_ID", "at_friends_map", "feature_id"}},
            {"fuel_spend",
             {"fuel_spend_source", "fuel_spend_amount", "fuel_sbal", "item_id", "item_quantity", "loot_id",
              "loot_quantity", "planet_ID", "feature_id"}},
            {"token_spend",
             {"token_spend_source", "token_spend_amount", "token_sbal", "item_id", "item_quantity", "loot_id",
              "loot_quantity"}},
            {"dust_spend",
             {"dust_spend_source", "dust_spend_amount", "dust_sbal", "recipe_id", "recipe_quality"}},
            // Level-up: the level, then the gain and the balance it rose from.
            {"level_up_player",
             {"user_level", "xp_gain_amount", "xp_sbal", "days_prev_level", "coin_gain", "coin_sbal",
              "fuel_sbal", "habitat_earn_rate"}},
        };
        std::vector<managers::StatsManager::EventPtr> definitions;
        int32_t id = 1;
        for (const auto& [name, keys] : events) {
            auto event = std::make_shared<managers::vo::StatEventVO>();
            event->id = id++;
            event->name = name;
            for (std::size_t index = 0; index < keys.size(); ++index) {
                auto stat = std::make_shared<managers::vo::StatVO>();
                stat->name = keys[index];
                stat->type = index == 0   ? (name == "level_up_player" ? "int small" : "string")
                             : index == 1 ? "int big"
                             : index == 2 ? "int med"
                                          : "int tiny";
                event->stats->push(rt::Value(stat));
            }
            definitions.push_back(event);
        }
        managers::StatsManager::loadFinalize(std::move(definitions), {});
    }
};

} // namespace vex::test
