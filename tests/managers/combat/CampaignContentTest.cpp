// The bundled campaign, challenge and title content against itself and the
// creature content: every id it names exists, every text tag has English.

#include "engine/app/LocalizationManager.h"

#include "support/TestData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

// Reads the bundled JSON files and checks that the ids and text tags inside them lead somewhere.
// The helpers turn lists into sets of ids, and the fixture loads the campaign, the creatures and
// the cleaned English text keys before each test. The tests then walk the planets, battles,
// tournaments, challenges and titles, looking up each reference in those sets. Most checks go on
// after a failure and print the id concerned, so one run can show several broken records.
nlohmann::json campaignContentJson(const std::string& relative) {
    std::ifstream stream(
        (vex::test::testDataFolder() / ".." / ".." / "content" / relative).lexically_normal());
    // A file that is missing or empty makes parse throw, so the test fails here and does not go on
    // with empty content.
    return nlohmann::json::parse(stream);
}

// The key is passed in because some lists call it "id" and others "m_Id". Every item must have it;
// ids that occur twice collapse into one without a complaint.
std::set<int> campaignContentIds(const nlohmann::json& list, const char* idKey) {
    std::set<int> ids;
    for (const nlohmann::json& item : list["items"])
        ids.insert(item[idKey].get<int>());
    return ids;
}

// A record without the key gives an empty set, so optional lists such as planet requirements need
// no check by the caller. The contains test must come first, since operator[] on a const object
// may not be used with a missing key.
std::set<int> campaignContentInts(const nlohmann::json& record, const char* key) {
    std::set<int> values;
    if (record.contains(key))
        for (const nlohmann::json& value : record[key]["items"])
            values.insert(value.get<int>());
    return values;
}

} // namespace

class CampaignContent : public testing::Test {
protected:
    void SetUp() override {
        campaign = campaignContentJson("data/campaign.json");
        creatures = campaignContentJson("data/creatures.json");
        const nlohmann::json texts = campaignContentJson("texts/en.json");
        for (const auto& [tag, text] : texts["messages"].items())
            english.insert(managers::LocalizationManager::getCleanArrayKey(tag));
    }

    // A missing key passes, as the text is optional; a tag that is present must have an English
    // text.
    void expectText(const nlohmann::json& record, const char* key) {
        if (record.contains(key))
            EXPECT_TRUE(english.contains(
                managers::LocalizationManager::getCleanArrayKey(record[key].get<std::string>())))
                << key << " " << record[key];
    }

    // Specific spawns name a monster; elemental ones a rarity and an element (-1: any).
    void expectSpawns(const nlohmann::json& record, const char* key) {
        if (!record.contains(key))
            return;
        const auto monsters = campaignContentIds(creatures["MonsterManager.tagsArray"], "id");
        const auto rarities = campaignContentIds(creatures["MonsterRarityManager.s_RarityTags"], "m_Id");
        const auto elements = campaignContentIds(creatures["ElementManager.s_Elements"], "m_Id");
        for (const nlohmann::json& spawn : record[key]["items"]) {
            // A spawn without a type counts as 0, a specific monster. Types other than 0 and 1
            // pass unchecked.
            const int type = spawn.value("m_SpawnType", 0);
            if (type == 0)
                EXPECT_TRUE(monsters.contains(spawn["m_MonsterId"].get<int>()))
                    << record["id"] << " " << spawn;
            if (type == 1) {
                EXPECT_TRUE(rarities.contains(spawn["m_RarityId"].get<int>()))
                    << record["id"] << " " << spawn;
                const int element = spawn["m_ElementId"].get<int>();
                EXPECT_TRUE(element == -1 || elements.contains(element)) << record["id"] << " " << spawn;
            }
        }
    }

    nlohmann::json campaign;
    nlohmann::json creatures;
    std::set<std::string> english;
};

TEST_F(CampaignContent, PlanetsAndBattlesNameWhatExists) {
    const auto battles = campaignContentIds(campaign["CampaignManager.m_BattleTags"], "id");
    const auto planets = campaignContentIds(campaign["CampaignManager.m_PlanetTags"], "id");
    const auto formations = campaignContentIds(campaign["CampaignManager.m_FormationTags"], "id");
    const auto backgrounds = campaignContentIds(campaign["CampaignManager.m_BattleBackgrounds"], "m_Id");
    EXPECT_TRUE(formations.contains(44));
    EXPECT_TRUE(backgrounds.contains(613));
    for (const nlohmann::json& settings : campaign["CampaignManager.m_CampaignManagerSettings"]["items"]) {
        EXPECT_TRUE(backgrounds.contains(settings["m_PvpBackgroundId"].get<int>()));
        EXPECT_TRUE(backgrounds.contains(settings["m_DefaultBackgroundId"].get<int>()));
    }
    // Collects the battles of all planets. An insert that fails means another planet already has
    // the battle; a repeat within one planet is not noticed, because campaignContentInts returns a
    // set.
    std::set<int> placed;
    for (const nlohmann::json& planet : campaign["CampaignManager.m_PlanetTags"]["items"]) {
        expectText(planet, "m_LocName");
        for (int battle : campaignContentInts(planet, "m_BattleIds")) {
            EXPECT_TRUE(battles.contains(battle)) << battle;
            EXPECT_TRUE(placed.insert(battle).second) << battle << " is on two planets";
        }
        for (int required : campaignContentInts(planet, "m_PlanetRequirements"))
            EXPECT_TRUE(planets.contains(required)) << required;
    }
    bool hasBoss = false;
    for (const nlohmann::json& battle : campaign["CampaignManager.m_BattleTags"]["items"]) {
        // The opposite direction of the check above: together they put every battle on exactly one
        // planet.
        EXPECT_TRUE(placed.contains(battle["id"].get<int>())) << battle["id"] << " is on no planet";
        EXPECT_TRUE(formations.contains(battle["m_FormationId"].get<int>())) << battle["id"];
        EXPECT_TRUE(backgrounds.contains(battle["m_BattleBackgroundId"].get<int>())) << battle["id"];
        for (const char* key :
             {"m_LocName", "m_NpcName", "m_NpcBattleGreeting", "m_NpcBattleDefeated", "m_NpcBattleVictory"})
            expectText(battle, key);
        expectSpawns(battle, "m_SpawnInfo");
        // At most six spawns per battle. Unlike expectSpawns, which accepts a record without the
        // list, this line needs m_SpawnInfo to be there.
        EXPECT_LE(battle["m_SpawnInfo"]["items"].size(), 6u) << battle["id"];
        hasBoss = hasBoss || battle.value("m_IsBossBattle", false);
    }
    EXPECT_TRUE(hasBoss);
}

TEST_F(CampaignContent, TheBossWearsASecondSkin) {
    // Ids of the monsters with at least two skins; a monster without a skin list is left out.
    std::set<int> twoSkins;
    for (const nlohmann::json& monster : creatures["MonsterManager.tagsArray"]["items"])
        if (monster.contains("m_Skins") && monster["m_Skins"]["items"].size() >= 2)
            twoSkins.insert(monster["id"].get<int>());
    for (const nlohmann::json& battle : campaign["CampaignManager.m_BattleTags"]["items"]) {
        if (!battle.value("m_IsBossBattle", false))
            continue;
        bool found = false;
        // One specific spawn with a second skin is enough. The type is tested first because only
        // spawns of type 0 are sure to name a monster.
        for (const nlohmann::json& spawn : battle["m_SpawnInfo"]["items"])
            found = found || (spawn.value("m_SpawnType", 0) == 0 &&
                              twoSkins.contains(spawn["m_MonsterId"].get<int>()));
        EXPECT_TRUE(found) << battle["id"];
    }
}

TEST_F(CampaignContent, TournamentsLadderKnownChallengesAndTitlesHaveTexts) {
    const auto challenges = campaignContentIds(campaign["ChallengeManager.s_ChallengeTags"], "id");
    const auto tournaments = campaignContentIds(campaign["ChallengeManager.s_TournamentTags"], "id");
    // The union of all tournament ladders, filled before the challenges are walked so that each
    // can be looked up in it.
    std::set<int> laddered;
    for (const nlohmann::json& tournament : campaign["ChallengeManager.s_TournamentTags"]["items"]) {
        expectText(tournament, "m_NameTag");
        const auto ladder = campaignContentInts(tournament, "m_ChallengeList");
        // A ladder that is missing reads as an empty set, so it fails here as well.
        EXPECT_FALSE(ladder.empty());
        for (int challenge : ladder)
            EXPECT_TRUE(challenges.contains(challenge)) << challenge;
        laddered.insert(ladder.begin(), ladder.end());
    }
    for (const nlohmann::json& order : campaign["ChallengeManager.s_TournamentOrderTags"]["items"])
        for (int tournament : campaignContentInts(order, "m_TournamentIds"))
            EXPECT_TRUE(tournaments.contains(tournament)) << tournament;
    for (const nlohmann::json& challenge : campaign["ChallengeManager.s_ChallengeTags"]["items"]) {
        // A challenge may stand in several tournaments but must be in at least one.
        EXPECT_TRUE(laddered.contains(challenge["id"].get<int>()))
            << challenge["id"] << " is in no tournament";
        expectText(challenge, "m_LocNameTag");
        expectText(challenge, "m_LocDescTag");
        expectSpawns(challenge, "m_SpawnInfo");
        // The hard list is optional: without it expectSpawns returns at once.
        expectSpawns(challenge, "m_HardSpawnInfo");
    }
    const nlohmann::json titles = campaignContentJson("data/titles.json");
    for (const nlohmann::json& title : titles["PlayerTitleManager.s_PlayerTitles"]["items"])
        expectText(title, "m_Loc");
}
