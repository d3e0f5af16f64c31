// The battle's authored art against the manifest: the bundled symbols hold
// what the battle pictures read, and a bar art without the element frames or
// a badge without its parts is refused, naming the symbol.

#include "art/ArtFormat.h"
#include "art/ArtManifest.h"
#include "art/SymbolDef.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An unreadable file marks the test as failed but still returns, with an empty string, because a
// fatal assertion cannot be used in a function that returns a value.
std::string battleArtRead(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    EXPECT_TRUE(input.good()) << path;
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

// Holds the symbols of two files but a manifest cut down to the names in the battle file, so the
// symbols from the other file are available without being checked for their own sake.
class BattleArtManifestTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto art = vex::test::bundledContentFolder() / "art";
        const art::ArtManifest whole =
            art::ArtManifest::parse(battleArtRead(art / "manifest.json"), "manifest.json");
        for (const std::string file : {"battle.json", "hud.json"}) {
            // The symbols are moved out of the parsed list, which is why the battle file is parsed
            // a second time below to get its names.
            for (art::SymbolDef& symbol :
                 art::ArtFormat::parseSymbolList(battleArtRead(art / "symbols" / file), file))
                m_Symbols.push_back(std::move(symbol));
        }
        // Only what the battle's own file authors is checked here.
        for (const art::SymbolDef& symbol :
             art::ArtFormat::parseSymbolList(battleArtRead(art / "symbols" / "battle.json"), "battle.json")) {
            // A symbol the manifest does not mention is passed over, as nothing is demanded of it.
            if (const art::ManifestSymbol* wanted = whole.find(symbol.name))
                m_Manifest.symbols.push_back(*wanted);
        }
    }

    // Returns a reference into the list, so a test can alter a symbol in place. The name must be
    // loaded, and the reference holds only while the list does not grow.
    art::SymbolDef& symbol(const std::string& name) {
        const auto found = std::find_if(m_Symbols.begin(), m_Symbols.end(),
                                        [&name](const art::SymbolDef& each) { return each.name == name; });
        EXPECT_NE(found, m_Symbols.end()) << name;
        return *found;
    }

    static bool mentions(const std::vector<std::string>& faults, const std::string& part) {
        return std::any_of(faults.begin(), faults.end(), [&part](const std::string& fault) {
            return fault.find(part) != std::string::npos;
        });
    }

    art::ArtManifest m_Manifest;
    std::vector<art::SymbolDef> m_Symbols;
};

TEST_F(BattleArtManifestTest, TheBundledBattleArtHoldsEverythingThePicturesRead) {
    for (const char* name : {"BattleBarMC", "ElementMC", "BattleElementAquaticMC", "BattleElementMysteryMC",
                             "ElementChartMC", "BattlePointerMC"})
        EXPECT_TRUE(m_Manifest.find(name)) << name;
    // Compared with an empty list instead of tested for emptiness, so a failure prints the faults
    // themselves.
    EXPECT_EQ(m_Manifest.faults(m_Symbols), std::vector<std::string>{});
    const art::SymbolDef& element = symbol("ElementMC");
    EXPECT_EQ(element.frames, 9);
    EXPECT_EQ(element.labels.at("aquatic"), 1);
    // Labels map to frame numbers counted from 1, so the last one, 9, equals the frame count.
    EXPECT_EQ(element.labels.at("mystery"), 7);
    EXPECT_EQ(element.labels.at("random"), 8);
    EXPECT_EQ(element.labels.at("wild"), 9);
}

TEST_F(BattleArtManifestTest, ArtWithoutTheElementFramesOrABadgesPartsIsRefused) {
    // Edits through these references change the very list that is handed to the manifest below.
    art::SymbolDef& element = symbol("ElementMC");
    element.frames = 1;
    element.labels.clear();
    art::SymbolDef& aquatic = symbol("BattleElementAquaticMC");
    aquatic.items.erase(std::remove_if(aquatic.items.begin(), aquatic.items.end(),
                                       [](const art::ItemDef& item) { return item.name == "gloss"; }),
                        aquatic.items.end());
    // One call must report all the damage: the frame count and a missing label of the same symbol,
    // and the missing child of another. A check that stopped at the first fault would fail here.
    const std::vector<std::string> faults = m_Manifest.faults(m_Symbols);
    EXPECT_TRUE(mentions(faults, "symbol ElementMC: has 1 frames, the game needs 9")) << faults.size();
    EXPECT_TRUE(mentions(faults, "symbol ElementMC: no frame label \"snow\""));
    EXPECT_TRUE(mentions(faults, "symbol BattleElementAquaticMC: child gloss: missing"));
}

} // namespace
