/*
 * Turns a command line text into a single battle and starts it once the game is in play. parse()
 * only fills the fields of a command and touches no game state. frame() waits until the game, its
 * play mode and a player are there, then makes one attempt through startCampaign() or
 * startReplay(). Both answer with a reason text, empty for success, which frame() keeps for
 * failure() and logs. A failed attempt is not repeated.
 */
#include "game/session/GameBattleCommand.h"

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "game/battle/BattleRecordData.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kBattleCommandLog = "battle";

// Takes the text whole or not at all: "12" gives 12, while "", "12a", " 12", "+5", "-3" and a
// number too large for int32_t give nullopt.
std::optional<int32_t> wholeNumber(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that is no digit, so the end must
    // be checked too. It is what refuses "campaign:1:2:3", where the battle part is "2:3".
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::string numberList(const std::vector<int32_t>& numbers) {
    std::string text;
    for (const int32_t number : numbers)
        text += (text.empty() ? "" : ", ") + std::to_string(number);
    return text.empty() ? "none" : text;
}

// Keeps the order of the tag's list: startCampaign() takes a position in it as the battle's
// number.
std::vector<int32_t> battleIdsOf(const engine::CampaignPlanetTag& planet) {
    std::vector<int32_t> ids;
    for (const rt::Value& id : engine::TagListFields::values(planet.m_BattleIds))
        ids.push_back(id.toInt32());
    return ids;
}

} // namespace

// An empty text is a success that leaves command empty, so callers must test both the result and
// command. command is cleared first and holds nothing after a failure; error may be null.
bool GameBattleCommand::parse(std::string_view text, std::optional<GameBattleCommand>& command, std::string* error) {
    command.reset();
    if (text.empty())
        return true;
    // Both ids start at -1 and plain "campaign" leaves them so, which startCampaign() takes as the
    // request to search for a battle.
    GameBattleCommand parsed;
    const auto fail = [&](std::string message) {
        if (error)
            *error = "--battle: " + message + ", not \"" + std::string(text) + "\"";
        return false;
    };
    if (text.starts_with("replay:")) {
        parsed.m_Replay = true;
        // Everything after the first colon is the path, so one with a colon of its own, as in
        // "replay:C:/a.txt", stays whole.
        parsed.m_File = std::string(text.substr(7));
        if (parsed.m_File.empty())
            return fail("expected replay:<record file>");
    } else if (text == "campaign") {
    } else if (text.starts_with("campaign:")) {
        const std::string_view rest = text.substr(9);
        const size_t colon = rest.find(':');
        // "campaign:3:12" leaves "3:12", split into planet 3 and battle 12. Without a second colon
        // neither part may be cut out: npos + 1 wraps to 0 and would read the whole rest as the
        // battle.
        const auto planet = colon == std::string_view::npos ? std::nullopt : wholeNumber(rest.substr(0, colon));
        const auto battle = colon == std::string_view::npos ? std::nullopt : wholeNumber(rest.substr(colon + 1));
        if (!planet || !battle)
            return fail("expected campaign:<planet id>:<battle number or id>");
        parsed.m_PlanetId = *planet;
        parsed.m_BattleId = *battle;
    } else {
        return fail("expected campaign[:<planet>:<battle>] or replay:<file>");
    }
    command = parsed;
    return true;
}

void GameBattleCommand::frame() {
    if (m_Started || !Game::getInstance() || Game::gameMode() != Game::GAME_MODE_PLAY || !Player::player())
        return;
    // Set before the attempt, so a failure is logged once and not again on each later frame.
    m_Started = true;
    // As the level's load does: a player without pets gets the first one.
    Player::checkForNoPets();
    m_Failure = m_Replay ? startReplay() : startCampaign();
    if (!m_Failure.empty())
        rt::Log::error(kBattleCommandLog, "battle not started: " + m_Failure);
}

std::string GameBattleCommand::startCampaign() {
    const auto& game = Game::getInstance();
    const Player::PlayerPtr& player = Player::player();
    std::shared_ptr<engine::CampaignPlanetTag> planet;
    std::shared_ptr<engine::CampaignBattleTag> battle;
    // parse() sets both ids or neither, so the planet alone tells the two forms apart.
    if (m_PlanetId >= 0) {
        planet = managers::CampaignManager::getCampaignPlanetTagById(m_PlanetId);
        if (!planet) {
            std::vector<int32_t> planetIds;
            for (const auto& tag : managers::CampaignManager::planetTags()) {
                if (tag)
                    planetIds.push_back(tag->id);
            }
            std::sort(planetIds.begin(), planetIds.end());
            return "no campaign planet " + std::to_string(m_PlanetId) + " (the planets are " +
                   numberList(planetIds) + ")";
        }
        // The number the map shows (from 1), else the battle's id on this planet.
        const std::vector<int32_t> ids = battleIdsOf(*planet);
        int32_t id = -1;
        // The number goes before the id. With the ids 7, 1, 9 a 1 means the first battle, id 7,
        // and not the battle whose id is 1; a 9 is past the three positions and is looked up as an
        // id. 0 can only match as an id.
        if (m_BattleId >= 1 && static_cast<size_t>(m_BattleId) <= ids.size())
            id = ids[static_cast<size_t>(m_BattleId - 1)];
        else if (std::find(ids.begin(), ids.end(), m_BattleId) != ids.end())
            id = m_BattleId;
        // Null both when nothing matched and when the planet lists an id that has no tag; the
        // message below serves both.
        battle = id >= 0 ? managers::CampaignManager::getBattleTagById(id) : nullptr;
        if (!battle) {
            if (ids.empty())
                return "campaign planet " + std::to_string(m_PlanetId) + " has no battles";
            return "campaign planet " + std::to_string(m_PlanetId) + " has battles 1 to " +
                   std::to_string(ids.size()) + " (ids " + numberList(ids) + "), not " + std::to_string(m_BattleId);
        }
    } else {
        // The first battle not won yet on the open planets, in planet order.
        std::vector<std::shared_ptr<engine::CampaignPlanetTag>> planets;
        for (const auto& tag : managers::CampaignManager::planetTags()) {
            if (tag)
                planets.push_back(tag);
        }
        // Stable, so planets of equal order keep their place in planetTags().
        std::stable_sort(planets.begin(), planets.end(),
                         [](const auto& a, const auto& b) { return a->m_PlanetOrder < b->m_PlanetOrder; });
        for (const auto& candidate : planets) {
            if (battle)
                break;
            managers::CampaignPlayer* campaignPlayer = managers::CampaignPlayer::current();
            if (!campaignPlayer || !managers::CampaignManager::isUnlocked(*campaignPlayer, *candidate))
                continue;
            for (const int32_t id : battleIdsOf(*candidate)) {
                const auto tag = managers::CampaignManager::getBattleTagById(id);
                if (!tag || !managers::CampaignManager::isBattleUnlocked(*candidate, *tag))
                    continue;
                if (player->getCampaignProgressStarRating(*candidate, *tag) < 1) {
                    planet = candidate;
                    battle = tag;
                    break;
                }
            }
        }
        if (!battle)
            return "no open campaign battle";
    }
    // What the player holds before the fight: with the end line, a restart shows what was saved.
    const int32_t rating = player->getCampaignProgressStarRating(*planet, *battle);
    // The rating is a bit mask with one bit per star: 5 is binary 101 and gives 2 stars. Negative
    // values are caught first, since -1 & 7 is 7 and would count as 3.
    const int32_t stars = rating < 0 ? 0 : std::popcount(static_cast<uint32_t>(rating) & 7u);
    rt::Log::info(kBattleCommandLog, "campaign planet " + std::to_string(planet->id) + " battle " +
                                         std::to_string(battle->id) + ": player xp " +
                                         std::to_string(player->getXp()) + " stars " + std::to_string(stars));
    game->rollRandomLootBeforePveBattle(battle);
    game->createMonstersWithBattleTagBeforeBattle(battle);
    if (!player->payBattleCosts(planet->getBattleFuelCost()))
        return "not enough fuel for battle " + std::to_string(battle->id);
    if (!game->startBattleWithBattleTag(planet, battle))
        return "the game refused battle " + std::to_string(battle->id) + " (see the log)";
    managers::CampaignManager::initHideMap();
    game->setBattleStyle(player->getBattleStyle());
    return {};
}

std::string GameBattleCommand::startReplay() {
    std::error_code failure;
    const uintmax_t size = std::filesystem::file_size(m_File, failure);
    // The size is checked before the file is opened, so a huge one is not loaded into memory. A
    // file of exactly 8 << 20 = 8388608 bytes is still read.
    if (failure || size > kMaxRecordFileBytes)
        return "cannot read the record file " + m_File;
    std::ifstream in(m_File, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Binary mode keeps line ends as they are, so "\r\n" after the record has to be cut off here
    // before toRecord() reads the text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    const auto record = battle::BattleRecordData::toRecord(text);
    if (!record)
        return "not a battle record: " + m_File;
    // With null options startBattleReplay() picks the background itself, and no end callback is
    // wanted.
    if (!Game::getInstance()->startBattleReplay(record, nullptr, nullptr))
        return "the game refused the replay of " + m_File + " (see the log)";
    return {};
}

} // namespace game
