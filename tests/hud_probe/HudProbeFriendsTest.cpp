// The probe's friends page over platform friends given as player objects:
// after "page 2" the rows are the friends merged (once per id from three
// entries on) and sorted by medals, as computed here from the same lists,
// each badge hidden exactly as its source and the platform flags say.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "formats/json/JSON.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both flags start as false, so a row for which the tree prints no badge line counts as having
// that badge hidden.
struct HudProbeFriendRow {
    std::string name;
    bool facebookShown = false;
    bool gamecenterShown = false;
};

// Rebuilds the rows from the printed tree. A FriendPanel line starts a new row and the lines after
// it fill the latest row until the next panel, so this relies on a panel being printed before its
// children. The rows keep the order of the print, which is the order the test compares.
std::vector<HudProbeFriendRow> hudProbeFriendRows(const std::string& out) {
    std::vector<HudProbeFriendRow> rows;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        // The check for an empty list in the other branches guards back(), which may not be called
        // before the first panel has been seen.
        if (line.find("FriendPanel ") != std::string::npos) {
            rows.emplace_back();
        } else if (!rows.empty() && line.find(".friend$m_Name = \"") != std::string::npos) {
            // Takes the text between the first two quotes: a line ending in = "A" gives A.
            const auto open = line.find('"');
            rows.back().name = line.substr(open + 1, line.find('"', open + 1) - open - 1);
        } else if (!rows.empty() && line.find(".facebookFriend") != std::string::npos) {
            rows.back().facebookShown = line.find(" hidden") == std::string::npos;
        } else if (!rows.empty() && line.find(".gamecenterFriend") != std::string::npos) {
            rows.back().gamecenterShown = line.find(" hidden") == std::string::npos;
        }
    }
    return rows;
}

// One entry of the input lists; the same values are encoded for the probe and used to compute the
// expected rows.
struct HudProbeFriend {
    int id;
    std::string name;
    int medals;
};

} // namespace

TEST(HudProbeFriends, TheFriendsPageShowsTheMergedFriendsByMedalsWithTheirBadges) {
    // Id 501 is in both lists, so with both sources on five entries merge into four rows, by
    // medals 501 (10), 504 (8), 503 (7) and 502 (5).
    const std::vector<HudProbeFriend> gamecenter = {{501, "A", 10}, {502, "B", 5}, {504, "D", 8}};
    const std::vector<HudProbeFriend> facebook = {{501, "A", 10}, {503, "C", 7}};
    struct Flags {
        bool gameCenterView;
        bool facebookAccess;
        bool facebookLoggedIn;
    };
    // The first case has access without a login, so Facebook friends appear but without their
    // badge. The second has both. The third has a login without access, so only the three Game
    // Center friends are left.
    for (const Flags flags : {Flags{true, true, false}, Flags{true, true, true}, Flags{true, false, true}}) {
        SCOPED_TRACE(std::to_string(flags.gameCenterView) + std::to_string(flags.facebookAccess) +
                     std::to_string(flags.facebookLoggedIn));
        auto options = rt::Object::create();
        // Turns a list into the player objects the --friends option takes; the page reads its data
        // from these and not from a stored player.
        const auto list = [](const std::vector<HudProbeFriend>& friends) {
            auto array = rt::Array::create();
            for (const auto& f : friends) {
                auto object = rt::Object::create();
                object->set("player_id", rt::Value(f.id));
                object->set("username", rt::Value(f.name));
                object->set("medals", rt::Value(f.medals));
                array->push(rt::Value(object));
            }
            return rt::Value(array);
        };
        options->set("gamecenter", list(gamecenter));
        options->set("facebook", list(facebook));
        options->set("gameCenterView", rt::Value(flags.gameCenterView));
        options->set("facebookAccess", rt::Value(flags.facebookAccess));
        options->set("facebookLoggedIn", rt::Value(flags.facebookLoggedIn));

        // What the page should show: both lists as the flags allow, merged from three on, by medals.
        std::vector<std::pair<HudProbeFriend, unsigned>> merged;
        // The number beside each friend marks its source: 1 for Game Center, 2 for Facebook, and 3
        // after a merge of both. Game Center goes in first, so its entry is the one kept for a
        // shared id.
        if (flags.gameCenterView)
            for (const auto& f : gamecenter)
                merged.push_back({f, 1u});
        if (flags.facebookAccess)
            for (const auto& f : facebook)
                merged.push_back({f, 2u});
        // Merging starts at three entries; with two or fewer, a friend in both lists would stay as
        // two rows. The cases here have five or three entries, so they all pass through this
        // branch.
        if (merged.size() > 2) {
            std::vector<std::pair<HudProbeFriend, unsigned>> kept;
            for (const auto& entry : merged) {
                auto found = std::find_if(kept.begin(), kept.end(),
                                          [&](const auto& k) { return k.first.id == entry.first.id; });
                if (found == kept.end())
                    kept.push_back(entry);
                else
                    found->second = 3u;
            }
            merged = kept;
        }
        // A stable sort keeps the merged order for equal medals. The medals in this data differ
        // once 501 is merged, so no tie decides the result.
        std::stable_sort(merged.begin(), merged.end(),
                         [](const auto& a, const auto& b) { return a.first.medals > b.first.medals; });

        vex::test::TempDir folder;
        const auto script = folder.path() / "page.txt";
        std::ofstream(script) << "2 page 2\n";
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--friends",
                                 formats::json::JSON::encode(rt::Value(options)), "--symbol",
                                 "FriendsScrollCollectionMC", "--tree", "--script", script.string()},
                                out, err),
                  0)
            << err.str();
        art::ArtLibrary::reset();
        const auto rows = hudProbeFriendRows(out.str());
        // Fatal, because the loop below indexes merged by the rows' positions and equal sizes keep
        // that in range.
        ASSERT_EQ(rows.size(), merged.size()) << out.str();
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].name, merged[i].first.name);
            // A badge needs both its source and its platform flag. Friend 501 has the mark 3 when
            // both lists are used, so it shows the Facebook badge only in the case with a login;
            // 502 has the mark 1 and does not show it in any case.
            EXPECT_EQ(rows[i].facebookShown, (merged[i].second & 2u) != 0 && flags.facebookLoggedIn);
            EXPECT_EQ(rows[i].gamecenterShown, (merged[i].second & 1u) != 0 && flags.gameCenterView);
        }
    }
}
