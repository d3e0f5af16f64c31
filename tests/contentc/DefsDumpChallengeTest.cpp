// defs_dump's challenge map: the fixture's figures, random inputs against a
// recomputation of the generation written out here from the rules alone, and
// the bundled definitions.

#include "defs_dump/DefsDump.h"

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"

#include "support/TempDir.h"
#include "support/TestData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ChallengeDumpResult {
    int status = 0;
    std::string output;
    std::string errors;
};

ChallengeDumpResult challengeDump(const std::vector<std::string>& arguments) {
    std::ostringstream output;
    std::ostringstream errors;
    const int status = defsdump::DefsDump::run(arguments, output, errors);
    return {status, output.str(), errors.str()};
}

// ---- the recomputation: Park-Miller draws, shuffles from the end, the planet-count
// interpolation, the pools and the wrapped checksums, each written from its rule ----

struct ChallengeRecompute {
    uint64_t state;

    uint64_t next() {
        state = state * 16807 % 2147483647;
        return state;
    }
    int64_t range(int64_t low, int64_t high) {
        if (high < low)
            std::swap(low, high);
        return low +
               static_cast<int64_t>(std::floor(double(high - low + 1) * (double(next()) / 2147483647.0)));
    }
    template <typename T> void shuffle(std::vector<T>& items) {
        for (int64_t n = static_cast<int64_t>(items.size()) - 1; n >= 1; --n)
            std::swap(items[static_cast<size_t>(range(0, n))], items[static_cast<size_t>(n)]);
    }
    std::vector<int64_t> cycled(size_t n, std::vector<int64_t> pool, int64_t count) {
        std::vector<int64_t> values;
        int64_t j = -1;
        for (int64_t i = 0; i < count; ++i) {
            if (static_cast<size_t>(i) < n) {
                values.push_back(i);
                continue;
            }
            j = (j + 1) % static_cast<int64_t>(pool.size());
            if (j == 0)
                shuffle(pool);
            values.push_back(pool[static_cast<size_t>(j)]);
        }
        shuffle(values);
        return values;
    }
};

int32_t challengeWrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

std::vector<int64_t> challengeDistribution(const std::string& text) {
    std::vector<int64_t> values;
    std::istringstream pieces(text);
    for (std::string piece; std::getline(pieces, piece, ' ');)
        values.push_back(std::stoll(piece));
    while (!values.empty() && values.back() == 0)
        values.pop_back();
    if (values.empty())
        values.push_back(1);
    return values;
}

std::string challengeExpected(const nlohmann::json& inputs, bool defenders) {
    const int64_t players = inputs["players"];
    double lastPlayers = 0, lastMin = 3, lastMax = 3, low = 20, high = 30;
    for (const auto& row : inputs["counts"]) {
        const double count = row[0], min = row[1], max = row[2];
        if (count >= players) {
            low = std::floor(lastMin + (min - lastMin) * ((players - lastPlayers) / (count - lastPlayers)));
            high = std::ceil(lastMax + (max - lastMax) * ((players - lastPlayers) / (count - lastPlayers)));
            break;
        }
        lastPlayers = count, lastMin = min, lastMax = max;
    }
    std::vector<int64_t> names, images;
    std::set<std::string> seen;
    for (const auto& tag : inputs["tags"]) {
        names.push_back(tag["id"]);
        if (tag["file"].is_string() && seen.insert(tag["file"].get<std::string>()).second)
            images.push_back(tag["id"]);
    }
    ChallengeRecompute rand{inputs["seed"].get<uint64_t>()};
    for (int spin = 0; spin < 100; ++spin)
        rand.next();
    const int64_t count = rand.range(static_cast<int64_t>(low), static_cast<int64_t>(high));
    const auto deal = [&rand, count](std::vector<int64_t> deck) {
        std::vector<int64_t> dealt;
        while (static_cast<int64_t>(dealt.size()) < count) {
            rand.shuffle(deck);
            dealt.insert(dealt.end(), deck.begin(), deck.end());
        }
        return dealt;
    };
    const auto nameList = deal(names);
    const auto imageList = deal(images);
    std::vector<int64_t> stars;
    for (int64_t i = 0; i < count; ++i)
        stars.push_back(i % 3 + 1);
    rand.shuffle(stars);
    const size_t orders = challengeDistribution(inputs["rarityDistribution"]).size();
    std::vector<int64_t> rarityPool;
    for (size_t order = orders; order-- > 0;)
        rarityPool.push_back(static_cast<int64_t>(order));
    const auto rarities = rand.cycled(orders, rarityPool, count);
    const auto ships = challengeDistribution(inputs["spaceshipDistribution"]);
    std::vector<int64_t> shipPool;
    int64_t previous = -2;
    for (size_t level = ships.size(); level-- > 0;) {
        const int64_t times = std::max({ships[level], previous, int64_t(1)});
        shipPool.insert(shipPool.end(), static_cast<size_t>(times), static_cast<int64_t>(level));
        previous = times - 2;
    }
    rand.cycled(ships.size(), shipPool, count);
    std::vector<int64_t> seeds;
    for (int64_t i = 0; i < count; ++i)
        seeds.push_back(static_cast<int64_t>(rand.next()));

    std::ostringstream out;
    out << "count " << count << " min " << low << " max " << high << "\n";
    const int64_t tier = inputs["tier"];
    int32_t map = challengeWrap(101 * count);
    for (int64_t i = 0; i < count; ++i) {
        const size_t p = static_cast<size_t>(i);
        const int64_t difficulty = tier + stars[p] - 1, t = 101 + i;
        int32_t sum = challengeWrap((t + 1) * nameList[p]);
        sum = challengeWrap(sum + (t + 2) * imageList[p]);
        sum = challengeWrap(sum + (t + 3) * difficulty);
        sum = challengeWrap(sum + (t + 4) * -1);
        sum = challengeWrap(sum + (t + 5) * seeds[p]);
        map = challengeWrap(map + (100 + i + 2) * int64_t(sum));
        out << "planet " << i << " name " << nameList[p] << " image " << imageList[p] << " stars " << stars[p]
            << " difficulty " << difficulty << " rarity " << rarities[p] << " ship -1 seed " << seeds[p]
            << " checksum " << sum << "\n";
    }
    out << "ChallengeMap checksum: " << map << "\n";
    if (defenders) {
        for (int64_t i = 0; i < count; ++i) {
            // Every battle tag of these inputs matches every planet.
            const uint64_t draw = static_cast<uint64_t>(seeds[static_cast<size_t>(i)]) * 16807 % 2147483647;
            out << "defenders " << i << " tag "
                << inputs["battleTags"][draw % inputs["battleTags"].size()]["id"] << "\n";
        }
    }
    return out.str();
}

nlohmann::json challengeFixture() {
    return nlohmann::json::parse(R"({"seed": 12345, "players": 12, "tier": 2,
        "counts": [[10, 6, 8], [20, 10, 14]],
        "tags": [{"id": 201, "file": "a"}, {"id": 202, "file": "b"}, {"id": 203, "file": "a"},
                 {"id": 204, "file": "c"}, {"id": 205, "file": null}],
        "rarityDistribution": "3 2 0 0", "spaceshipDistribution": "0 0 5", "states": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9],
        "battleTags": [{"id": 1, "difficulty": -1, "rarityOrder": -1, "upgrade": -1},
                       {"id": 2, "difficulty": -1, "rarityOrder": -1, "upgrade": -1}]})");
}

class DefsDumpChallengeTest : public testing::Test {
protected:
    std::string write(const nlohmann::json& inputs) {
        const auto path = dir.path() / ("inputs" + std::to_string(++m_Files) + ".json");
        const std::string text = inputs.dump();
        contentc::FileIo::writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path.string();
    }

    vex::test::TempDir dir;
    int m_Files = 0;
};

} // namespace

TEST_F(DefsDumpChallengeTest, TheFixturePrintsItsPlanetsAndChecksum) {
    const ChallengeDumpResult result = challengeDump({"--challenge-map-inputs", write(challengeFixture())});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output.substr(0, result.output.find('\n')), "count 6 min 6 max 10");
    EXPECT_NE(result.output.find(
                  "planet 0 name 201 image 201 stars 2 difficulty 3 rarity 1 ship -1 seed 1758495039 "),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(
                  "planet 5 name 205 image 204 stars 1 difficulty 2 rarity 1 ship -1 seed 1999381949 "),
              std::string::npos);
    EXPECT_NE(result.output.find("\nChallengeMap checksum: -1270772956\n"), std::string::npos);
    EXPECT_EQ(result.output, challengeExpected(challengeFixture(), false));

    nlohmann::json few = challengeFixture();
    few["states"] = {0, 1, 2};
    const ChallengeDumpResult none = challengeDump({"--challenge-map-inputs", write(few)});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.output, "");
    EXPECT_EQ(challengeDump({"--challenge-map-inputs"}).status, 2);
}

TEST_F(DefsDumpChallengeTest, RandomInputsMatchTheRecomputation) {
    std::mt19937 random(83);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 25; ++round) {
        nlohmann::json inputs;
        inputs["seed"] = static_cast<uint32_t>(random()) % 2147483647u;
        inputs["players"] = pick(1, 60);
        inputs["tier"] = pick(0, 5);
        nlohmann::json counts = nlohmann::json::array();
        int players = 0, low = 3, high = 4;
        for (int row = pick(1, 4); row > 0; --row) {
            players += pick(5, 20), low += pick(0, 4), high = std::max(high + pick(0, 6), low);
            counts.push_back({players, low, high});
        }
        inputs["counts"] = counts;
        nlohmann::json tags = nlohmann::json::array();
        for (int tag = 0, tagCount = pick(1, 9); tag < tagCount; ++tag)
            tags.push_back({{"id", 300 + tag},
                            {"file", tag % 4 == 3 ? nlohmann::json()
                                                  : nlohmann::json("f" + std::to_string(pick(0, 3)))}});
        tags.push_back({{"id", 299}, {"file", "f9"}});
        inputs["tags"] = tags;
        const auto distribution = [&pick](int most) {
            std::string text;
            for (int part = pick(0, 5); part > 0; --part)
                text += (text.empty() ? "" : " ") + std::to_string(pick(0, most));
            return text;
        };
        inputs["rarityDistribution"] = distribution(6);
        // A map has 3 planets or more, and no ship count may pass its planets.
        inputs["spaceshipDistribution"] = distribution(3);
        nlohmann::json states = nlohmann::json::array();
        for (int id = 0; id < 100; ++id)
            states.push_back(id);
        inputs["states"] = states;
        inputs["battleTags"] =
            nlohmann::json::array({{{"id", 1}, {"difficulty", -1}, {"rarityOrder", -1}, {"upgrade", -1}},
                                   {{"id", 2}, {"difficulty", -1}, {"rarityOrder", -1}, {"upgrade", -1}},
                                   {{"id", 3}, {"difficulty", -1}, {"rarityOrder", -1}, {"upgrade", -1}}});
        const ChallengeDumpResult result =
            challengeDump({"--challenge-map-inputs", write(inputs), "--defenders"});
        ASSERT_EQ(result.status, 0) << inputs.dump() << "\n" << result.errors;
        EXPECT_EQ(result.output, challengeExpected(inputs, true)) << inputs.dump();
    }
}

TEST(DefsDumpChallengeBundled, ThePlanetTagsAreRecordsAndAMapIsDrawnFromThem) {
    contentc::registerContentClasses();
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    const vex::test::TempDir out;
    const std::filesystem::path dataFile = out.path() / "globaldata.sno";
    contentc::FileIo::writeBytes(dataFile,
                                 contentc::DataCompiler::encode(contentc::DataCompiler::buildTable(content),
                                                                contentc::DataCompiler::scrambling()));
    const ChallengeDumpResult planets =
        challengeDump({dataFile.string(), "AllianceManager.s_ChallengePlanets"});
    ASSERT_EQ(planets.status, 0) << planets.errors;
    EXPECT_EQ(planets.output.rfind("[0] com.vexmoor.game.challenge.ChallengePlanetTag\n", 0), 0u)
        << planets.output;
    EXPECT_EQ(planets.output.find("Object"), std::string::npos);
    const ChallengeDumpResult battles =
        challengeDump({dataFile.string(), "AllianceManager.s_ChallengeBattles"});
    EXPECT_EQ(battles.output.rfind("[0] com.vexmoor.game.challenge.ChallengeBattleTag\n", 0), 0u);
    const ChallengeDumpResult restrictions =
        challengeDump({dataFile.string(), "MPTournamentManager.s_RestrictionTags"});
    EXPECT_EQ(restrictions.output.rfind("[0] com.vexmoor.engine.TournamentRestrictionTag\n", 0), 0u);

    const std::vector<std::string> arguments = {dataFile.string(), "--challenge-map", "777", "17", "2"};
    const ChallengeDumpResult map = challengeDump(arguments);
    ASSERT_EQ(map.status, 0) << map.errors;
    EXPECT_EQ(map.output.rfind("count ", 0), 0u);
    EXPECT_NE(map.output.find("\nChallengeMap checksum: "), std::string::npos);
    EXPECT_EQ(challengeDump(arguments).output, map.output);
    EXPECT_EQ(challengeDump({dataFile.string(), "--challenge-map", "x", "17", "2"}).status, 2);
}
