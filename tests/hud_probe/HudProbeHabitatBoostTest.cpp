// A habitat pet's boost line as hud_probe shows it on a home economy: a
// booster on the habitat's island in overdrive, its passive boost alone, and
// no booster at all.

#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tree line (without its indent) of the first habitat slot's child, "" when none.
std::string habitatBoostLine(const std::string& out, const std::string& child) {
    // The trailing " = " is part of the key, so a child whose name merely begins with the wanted
    // one does not match.
    const std::string start = "HudText HabitatInfoDialogMC.pet1." + child + " = ";
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        // Indentation varies from line to line, so the comparison starts at the first character
        // that is not a space. A blank line gives npos and has to be ruled out first, since
        // compare throws when its position lies past the end.
        const auto text = line.find_first_not_of(' ');
        if (text != std::string::npos && line.compare(text, start.size(), start) == 0)
            return line.substr(text + start.size());
    }
    // The empty result equals none of the expected texts and does not end in " hidden", so a
    // missing child cannot pass for a hidden one.
    return {};
}

TEST(HudProbeHabitatBoost, TheBoostLineTellsOverdriveFromPassiveAndHidesWithoutABooster) {
    struct Case {
        const char* name;
        const char* buildings;
        const char* steps;
        const char* boost;
    };
    const char* const habitatAndBooster =
        R"([{"name": "habitat", "tile": 306}, {"name": "booster", "tile": 307}])";
    const char* const pet = R"({"at": 0, "do": "place-pet", "name": "a", "monster": 21, "in": "habitat"})";
    // The steps text is pasted right behind the pet's step inside one JSON array, which is why the
    // overdrive text starts with a comma and the other two cases add nothing.
    for (const Case& c :
         {Case{"overdrive", habitatAndBooster,
               R"(, {"at": 0, "do": "schedule", "on": "booster", "type": 13})", "\"Overdrive boost\""},
          Case{"passive", habitatAndBooster, "", "\"Passive boost\""},
          Case{"no booster", R"([{"name": "habitat", "tile": 306}])", "", "\"\" hidden"}}) {
        SCOPED_TRACE(c.name);
        const vex::test::TempDir folder;
        const auto scenario = folder.path() / "home.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before run reads it.
        std::ofstream(scenario)
            << R"({"player": {"level": 10, "currency": 5000, "currency2": 50, "dust": 500}, )"
            << R"("buildings": )" << c.buildings << R"(, "steps": [)" << pet << c.steps << "]}";
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(hudprobe::run({"--art", vex::test::artFixture("bundled").string(), "--art",
                                 vex::test::artFixture("hud_test").string(), "--economy", scenario.string(),
                                 "--symbol", "HabitatInfoDialogMC", "--bind", R"(pet={"$pet": 0})", "--tree"},
                                out, err),
                  0)
            << err.str();
        art::ArtLibrary::reset();
        EXPECT_EQ(habitatBoostLine(out.str(), "lunarBoost"), c.boost) << out.str();
        // The expected boost text also decides the other two fields: it ends in " hidden" only in
        // the case without a booster, so the plus sign and the boosted rate must be hidden there
        // and visible in the other two.
        const bool hidden = std::string(c.boost).ends_with(" hidden");
        EXPECT_EQ(habitatBoostLine(out.str(), "plusSymbol").ends_with(" hidden"), hidden) << out.str();
        EXPECT_EQ(habitatBoostLine(out.str(), "pet$lunarProductionBoostPerHour").ends_with(" hidden"), hidden)
            << out.str();
        // The pet works: its own production line stays.
        EXPECT_EQ(habitatBoostLine(out.str(), "pet$lunarProductionPerHour"), "\"100\"") << out.str();
    }
}

} // namespace
