// hud_probe's bindings and taps: the name objects of --bind and open, a list
// as a vector, --set battleStyle, a symbol built as its row's class, the
// script's "tap" with its target rule, --print-events and --tree --geometry.

#include "hud_probe/HudProbe.h"
#include "hud_probe/HudProbeNames.h"
#include "hud_probe/HudProbePlayer.h"
#include "hud_probe/HudProbeTree.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/records/CrystalDataVO.h"
#include "engine/records/TalismanDataVO.h"
#include "formats/json/JSON.h"
#include "game/hud/HudElement.h"
#include "game/hud/MonsterBinding.h"
#include "game/player/Player.h"
#include "rt/display/Sprite.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Vector.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::hud::MonsterBinding;

// Runs the probe in this process with the arguments as given, so a test chooses its own art,
// player and printing. Both strings are overwritten, not appended to, which lets one test reuse
// them over several runs. The static art library is reset last, so a run with the bundled art can
// be followed by one with the hud_test art.
int bindingsProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

// Writes the script into the caller's folder, which must stay alive until the probe has run. The
// name is fixed and opening truncates, so a second call with the same folder replaces the earlier
// script.
std::string bindingsProbeScript(const vex::test::TempDir& folder, const std::string& text) {
    const auto path = folder.path() / "script.txt";
    // The stream is a temporary that is destroyed at the end of this statement, so the text is on
    // disk before the path is handed out.
    std::ofstream(path) << text;
    return path.string();
}

// The search is pinned to position 0, so it tests the start of the line only. Callers pass a frame
// number with its space: "2 " takes the lines of frame 2 and leaves those of frame 20.
std::vector<std::string> bindingsProbeLines(const std::string& out, std::string_view prefix) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Path of the stored reply that the player sessions load. The tests lean on its contents, which
// the refusal messages below spell out: pets 3, 7, 5, 1 and 2, and talismans 2 and 0.
std::string bindingsProbeReply() {
    return (std::filesystem::path(VEX_PLAYER_FIXTURE_FOLDER) / "load.amf").string();
}

// Goes through the resolver directly, without a probe run, so a refusal arrives as a
// std::runtime_error. Names of the player's own things, such as $pet, also need a live player
// session at the time of the call.
rt::Value bindingsResolve(const std::string& json) {
    return hudprobe::resolveProbeNames(formats::json::JSON::decode(json));
}

// ---- name objects ----

TEST(HudProbeBindings, NameObjectsBecomeWhatTheyName) {
    // Creating the session makes the stored player the current one, so it has to stay in scope for
    // as long as names are resolved.
    const hudprobe::ProbePlayerSession session(bindingsProbeReply(), {}, std::nullopt);
    const auto& player = game::Player::player();
    ASSERT_TRUE(player);

    // A stored pet is its binding, the same value each time it is named.
    const rt::Value pet = bindingsResolve(R"({"$pet": 3})");
    EXPECT_EQ(MonsterBinding::pet(pet), player->getPetByPetIndex(3));
    EXPECT_TRUE(pet == bindingsResolve(R"({"$pet": 3})"));
    // A new creature of a definition, level 1.
    const rt::Value creature = bindingsResolve(R"({"$monster": 484})");
    ASSERT_TRUE(MonsterBinding::monster(creature));
    EXPECT_EQ(MonsterBinding::monster(creature)->id(), 484);
    EXPECT_EQ(MonsterBinding::monster(creature)->level(), 1);
    // A creature made from a definition belongs to no stored pet, so asking the binding for one
    // gives null.
    EXPECT_FALSE(MonsterBinding::pet(creature));
    const auto tag = bindingsResolve(R"({"$tag": 534})").as<engine::MonsterTag>();
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->id, 534);
    // Compares pointers: the name must lead to the player's own talisman, and an equal copy would
    // fail.
    EXPECT_EQ(bindingsResolve(R"({"$talisman": 2})").as<game::tracked::TalismanDataVO>(),
              player->getTalismanByIndex(2));
    // The order in the list is element, attack, defence; the three checks below use different
    // numbers so that a swap shows.
    const auto crystal = bindingsResolve(R"({"$crystal": [3, 12, 9]})").as<game::tracked::CrystalDataVO>();
    ASSERT_TRUE(crystal);
    EXPECT_EQ(crystal->getElementId(), 3);
    EXPECT_EQ(crystal->getAttack(), 12);
    EXPECT_EQ(crystal->getDefense(), 9);

    // A reward with its talisman (by index or name object) and its crystal.
    for (const char* talisman : {"0", R"({"$talisman": 0})"}) {
        // The first pass builds "talisman": 0 and the second "talisman": {"$talisman": 0}. Both
        // spellings must end at the same stored talisman.
        const auto reward = bindingsResolve(std::string(R"({"$reward": {"type": 16384, "talisman": )") +
                                            talisman + R"(, "crystal": [1, 4, 5]}})")
                                .as<engine::RewardTag>();
        ASSERT_TRUE(reward) << talisman;
        EXPECT_EQ(reward->m_Type, engine::RewardTag::kRewardTypeTalisman);
        EXPECT_EQ(reward->m_TalismanData, player->getTalismanByIndex(0)) << talisman;
        // The reward holds its crystal under another type, so a cast is needed to read it. A
        // crystal of the wrong class becomes null and stops at the assertion.
        const auto rewardCrystal =
            std::dynamic_pointer_cast<game::tracked::CrystalDataVO>(reward->m_CrystalData);
        ASSERT_TRUE(rewardCrystal);
        EXPECT_EQ(rewardCrystal->getDefense(), 5);
    }
    const auto amount = bindingsResolve(R"({"$reward": {"type": 4, "gameVar": "currency", "value": 2500}})")
                            .as<engine::RewardTag>();
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->m_GameVar, "currency");
    EXPECT_EQ(amount->getValue(), 2500);
    // A reward without a talisman member leaves the field null instead of falling back to talisman
    // 0.
    EXPECT_FALSE(amount->m_TalismanData);

    // A list is a vector of its resolved items; plain objects keep their members, resolved.
    const auto list = bindingsResolve(R"([{"$pet": 7}, 5, {"$tag": 21}])").as<rt::VectorObject>();
    ASSERT_TRUE(list);
    // Fatal, because the items are indexed below.
    ASSERT_EQ(list->length(), 3u);
    EXPECT_EQ(MonsterBinding::pet(list->items()[0]), player->getPetByPetIndex(7));
    // An item that is not an object passes through as it is and keeps its place between the
    // resolved ones.
    EXPECT_EQ(list->items()[1].toInt32(), 5);
    EXPECT_TRUE(list->items()[2].as<engine::MonsterTag>());
    const rt::Value holder = bindingsResolve(R"({"a": {"$pet": 1}, "b": "text"})");
    EXPECT_EQ(MonsterBinding::pet(holder.get("a")), player->getPetByPetIndex(1));
    EXPECT_EQ(holder.get("b").toString(), "text");
    // A "$" word that is no name object's is refused, not bound as JSON.
    EXPECT_THROW(bindingsResolve(R"({"$pets": 3})"), std::runtime_error);
}

TEST(HudProbeBindings, ANameObjectNamingNothingIsRefusedWithItsName) {
    struct Case {
        // False leaves the case without a current player, which is what the two "wants
        // --player-data" refusals need.
        bool withPlayer;
        const char* json;
        // A part of the message is enough. The first two cases also fix the list of what does
        // exist, in stored order rather than sorted.
        const char* error;
    };
    const Case cases[] = {
        {true, R"({"$pet": 999})", "no pet 999 (pets: 3 7 5 1 2)"},
        {true, R"({"$talisman": 1})", "no talisman 1 (talismans: 2 0)"},
        {true, R"({"$tag": 999999})", "no monster definition 999999"},
        {true, R"({"$monster": 999999})", "no monster 999999"},
        {true, R"({"$pet": "three"})", "$pet wants a number"},
        {true, R"({"$crystal": [1, 2]})", "$crystal wants [element, attack, defence]"},
        {true, R"({"$crystal": [1, 2, "x"]})", "$crystal's defence wants a number"},
        {true, R"({"$reward": 4})", "$reward wants a JSON object"},
        {true, R"({"$reward": {"type": 16384, "talisman": 7}})", "no talisman 7"},
        {true, R"({"$tile": 999999})", "no tile 999999"},
        {true, R"({"$tile": "lab"})", "no scenario building lab"},
        {true, R"({"$tile": {"type": "volcano"}})", "no building of type volcano"},
        {true, R"({"$buildingItem": [999999, 1001]})", "no tile 999999"},
        {false, R"({"$pet": 3})", "$pet wants --player-data"},
        {false, R"({"$talisman": 0})", "$talisman wants --player-data"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a session ends with its own case and cannot supply a player
        // to the later cases that must have none.
        std::optional<hudprobe::ProbePlayerSession> session;
        // Built before the try block: a session that fails to load then breaks the test instead of
        // being taken for the refusal under test.
        if (c.withPlayer)
            session.emplace(bindingsProbeReply(), std::vector<hudprobe::ProbePlayerSession::Setting>{},
                            std::nullopt);
        try {
            bindingsResolve(c.json);
            // Reached when nothing was thrown. It is not fatal, so the remaining cases still run.
            ADD_FAILURE() << c.json << " was bound";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
                << c.json << ": " << error.what();
        }
    }
    // Nesting past any binding's need is refused rather than walked.
    EXPECT_THROW(bindingsResolve(std::string(40, '[') + std::string(40, ']')), std::runtime_error);
}

TEST(HudProbeBindings, TheBattleStyleIsSetWithinItsThreeValues) {
    // The text on the left is what the command line would carry, the number on the right is what
    // the player must report.
    for (const auto& [value, style] :
         std::vector<std::pair<std::string, int>>{{"2", 2}, {"1", 1}, {"0", 0}}) {
        // Each pass loads the player afresh and applies the setting in the constructor, so a style
        // cannot pass because an earlier pass left it behind.
        const hudprobe::ProbePlayerSession session(bindingsProbeReply(), {{"battleStyle", value}},
                                                   std::nullopt);
        EXPECT_EQ(game::Player::player()->getBattleStyle(), style) << value;
    }
    // 3 and -1 lie just outside the range 0 to 2, and "x" is no number. The refusal has to come
    // from the constructor itself.
    for (const char* refused : {"3", "-1", "x"}) {
        EXPECT_THROW(
            hudprobe::ProbePlayerSession(bindingsProbeReply(), {{"battleStyle", refused}}, std::nullopt),
            std::runtime_error)
            << refused;
    }
}

TEST(HudProbeBindings, OpensCreatorsTakeTheNameObjectsAndKeepThemByName) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    // The JSON list after the dialog's name holds the creator's arguments in order, so
    // beastInfoDialog gets a tag and the number 2. All three steps share frame 1, which checks
    // that the script's order is kept within a frame.
    ASSERT_EQ(
        bindingsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                          bindingsProbeReply(), "--print-dialogs", "--script",
                          bindingsProbeScript(folder, "1 open talismanInfoDialog [{\"$talisman\": 2}]\n"
                                                      "1 open newCrystalDialog [{\"$crystal\": [1, 12, 9]}]\n"
                                                      "1 open beastInfoDialog [{\"$tag\": 534}, 2]\n")},
                         out, err),
        0)
        << err;
    // The whole list is compared, so an extra dialog, a missing one or another order fails too.
    EXPECT_EQ(bindingsProbeLines(out, "dialog "),
              (std::vector<std::string>{
                  "dialog TalismanInfoDialog flags 6",
                  "dialog NewCrystalDialog flags 2",
                  "dialog BeastInfoDialog flags 36"}));
}

// ---- the symbol, taps, events and geometry ----

TEST(HudProbeBindings, ASymbolIsBuiltAsItsRowsClassWithoutAStoredPlayer) {
    std::string out;
    std::string err;
    ASSERT_EQ(bindingsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--symbol",
                                "LoginBonusChestMC", "--tree"},
                               out, err),
              0)
        << err;
    // The first line of the tree shows the class that was built and then the symbol. Position 0 is
    // required, so a chest nested deeper in the tree would not do.
    EXPECT_EQ(out.rfind("DailyBonusChest LoginBonusChestMC\n", 0), 0u) << out;
    // A symbol without a row stays a plain element.
    ASSERT_EQ(bindingsProbeRun(
                  {"--art", vex::test::artFixture("hud_test").string(), "--symbol", "ButtonTestMC", "--tree"},
                  out, err),
              0)
        << err;
    EXPECT_EQ(out.rfind("HudElement ButtonTestMC\n", 0), 0u) << out;
}

TEST(HudProbeBindings, ABoundPetFillsItsTexts) {
    std::string out;
    std::string err;
    ASSERT_EQ(bindingsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--player-data",
                                bindingsProbeReply(), "--symbol", "PetSelectorInfoMC", "--bind",
                                R"(pet={"$pet": 3})", "--tree"},
                               out, err),
              0)
        << err;
    // The text names spell a path through the bound value: pet$level reads the pet, and
    // pet$tag$spaceShipSlots goes on through its tag. The added line end keeps "4" from matching
    // the start of a longer line.
    for (const char* line : {"HudText PetSelectorInfoMC.pet$petName = \"Embercub\"",
                             "HudText PetSelectorInfoMC.pet$level = \"4\"",
                             "HudText PetSelectorInfoMC.pet$tag$spaceShipSlots = \"1\""})
        EXPECT_NE(out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << out;
    // The same binding without a stored player must end the run with status 1 and name the missing
    // option.
    EXPECT_EQ(bindingsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--symbol",
                                "PetSelectorInfoMC", "--bind", R"(pet={"$pet": 3})"},
                               out, err),
              1);
    EXPECT_NE(err.find("$pet wants --player-data"), std::string::npos) << err;
}

TEST(HudProbeBindings, ATapPressesAndReleasesAtItsTargetsCentre) {
    vex::test::TempDir folder;
    const std::string art = vex::test::artFixture("hud_test").string();
    std::string out;
    std::string err;
    // A root name's suffix, then a dotted path from the root, far enough apart for two clicks.
    ASSERT_EQ(
        bindingsProbeRun({"--art", art, "--symbol", "ButtonTestMC", "--clicks", "--print-events", "click",
                          "--script", bindingsProbeScript(folder, "2 tap ok\n40 tap ButtonTestMC.ok\n")},
                         out, err),
        0)
        << err;
    // The exact list fixes the order within the frame: the click itself, the sound, then the event
    // first at the symbol and after it at the stage.
    EXPECT_EQ(bindingsProbeLines(out, "2 "),
              (std::vector<std::string>{"2 click ButtonTestMC.ok", "2 sound 0", "2 event click ButtonTestMC",
                                        "2 event click stage"}));
    // Here the prefix includes the word click, so the sound and event lines of frame 40 are left
    // out of the comparison.
    EXPECT_EQ(bindingsProbeLines(out, "40 click"), std::vector<std::string>{"40 click ButtonTestMC.ok"});

    // Dialog buttons by instance name, the active dialog first; a covered one is not pressed.
    const std::string opening = "1 open infoDialog\n1 open confirmationDialogSimple "
                                "{\"title\":\"Sell?\",\"callbackParams\":[7,8]}\n";
    // At frame 2 the confirmation lies over the info dialog, so "done" cannot be pressed. At frame
    // 3 "ok" answers the confirmation and uncovers the info dialog, and at frame 40 the full path
    // closes that one. The long gap gives the second press time, as in the first script.
    ASSERT_EQ(bindingsProbeRun(
                  {"--art", art, "--print-dialogs", "--script",
                   bindingsProbeScript(folder, opening + "2 tap done\n3 tap ok\n40 tap InfoDialog.done\n")},
                  out, err),
              0)
        << err;
    // A covered target is reported on a line and the run goes on with status 0, unlike the unknown
    // names further down.
    EXPECT_EQ(bindingsProbeLines(out, "2 "), std::vector<std::string>{"2 tap: done is covered"});
    // The 7 and 8 are the callbackParams from the opening step, returned behind the leading 1.
    EXPECT_EQ(bindingsProbeLines(out, "3 callback"), std::vector<std::string>{"3 callback 1 7 8"});
    const std::vector<std::string> layers = bindingsProbeLines(out, "frame ");
    // Fatal, as the lines are indexed next. Index 1 is frame 3 with the info dialog alone, and
    // index 2 is frame 40 with an empty layer.
    ASSERT_EQ(layers.size(), 3u) << out;
    EXPECT_EQ(layers[1].rfind("frame 3 layer InfoDialog* ", 0), 0u) << layers[1];
    EXPECT_EQ(layers[2].rfind("frame 40 layer - ", 0), 0u) << layers[2];

    struct Refused {
        const char* step;
        const char* error;
    };
    // The part after # picks one of several matches, counted from 1. With a single "ok" on the
    // layer, ok#2 finds nothing, while ok#0 is refused for its number before any search result
    // matters.
    for (const Refused& r : {Refused{"2 tap nothing", "tap: nothing named nothing"},
                             Refused{"2 tap ok#2", "tap: nothing named ok#2"},
                             Refused{"2 tap ok#0", "counts matches from 1"}, Refused{"2 tap", "tap wants"}}) {
        // Each of these steps ends the run with status 1, and the message has to say which part of
        // the step was wrong.
        EXPECT_EQ(
            bindingsProbeRun({"--art", art, "--script", bindingsProbeScript(folder, opening + r.step + "\n")},
                             out, err),
            1)
            << r.step;
        EXPECT_NE(err.find(r.error), std::string::npos) << r.step << ": " << err;
    }
}

TEST(HudProbeBindings, TheTreesGeometryShowsPlacesScalesAndFrames) {
    vex::test::TempDir folder;
    std::string out;
    std::string err;
    // A held button has shrunk about its centre.
    ASSERT_EQ(bindingsProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol",
                                "ButtonTestMC", "--script", bindingsProbeScript(folder, "2 down 350 420\n"),
                                "--frames", "3", "--tree", "--geometry"},
                               out, err),
              0)
        << err;
    // The script presses at frame 2 and never releases, and three frames are run, so the tree
    // shows the button still held at scale 0.9. Its text keeps 10 8 and scale 1 because places and
    // scales are relative to the parent. The unpressed toggle beside it stays at scale 1.
    EXPECT_EQ(
        bindingsProbeLines(out, "  "),
        (std::vector<std::string>{"  ButtonElement ButtonTestMC.ok at 305 402 scale 0.9 frame 1 \"-\"",
                                  "    HudText ButtonTestMC.ok.t = \"OK\" at 10 8 scale 1",
                                  "  ToggleOnOffButton ButtonTestMC.sound at 500 400 scale 1 frame 1 \"on\"",
                                  "    HudText ButtonTestMC.sound.toggleText = \"On\" at 5 8 scale 1"}));
    // The named clips that are no element, hidden ones marked.
    ASSERT_EQ(bindingsProbeRun({"--art", vex::test::artFixture("bundled").string(), "--symbol",
                                "LoginBonusChestMC", "--tree", "--geometry"},
                               out, err),
              0)
        << err;
    EXPECT_NE(out.find("\n  clip chest at 0 0 scale 1 frame 1 \"-\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n  clip theBonus at 40 4 scale 0 frame 1 \"-\" hidden\n"), std::string::npos) << out;
    // Geometry only adds to the tree's lines, so asking for it alone is an error. No art is given
    // here either, and the message must still be the one about the options.
    EXPECT_EQ(bindingsProbeRun({"--symbol", "ButtonTestMC", "--geometry"}, out, err), 1);
    EXPECT_NE(err.find("--geometry wants --tree"), std::string::npos) << err;
}

TEST(HudProbeBindings, TheGeometryNamesAlphaAndAColourMatrix) {
    // Built by hand instead of from art, so the alpha, matrix and nesting are known exactly.
    auto sprite = rt::Sprite::create();
    sprite->setName("R");
    sprite->setX(-4);
    sprite->setY(50);
    sprite->setScaleX(0.4);
    sprite->setScaleY(0.4);
    sprite->setAlpha(0.5);
    // Four rows of five numbers, where the fifth of a row is the offset added to its channel: -15,
    // 40, -27 and 0. All numbers differ enough between rows that a changed order would show in the
    // printed list.
    sprite->setFilters({std::make_shared<rt::ColorMatrixFilter>(
        std::vector<double>{1, 0, 0, 0, -15, 0, 0.95, 0, 0, 40, 0, 0, 0.83, 0, -27, 0, 0, 0, 1, 0})});
    // A named clip inside an unnamed one is listed under the element.
    auto holder = rt::Sprite::create();
    // The holder is left without a name on purpose of the case: it gets no line of its own, but
    // its children must still be reached.
    auto claw = rt::Sprite::create();
    claw->setName("claw");
    claw->setVisible(false);
    holder->addChild(claw);
    sprite->addChild(holder);
    auto root = game::hud::HudElement::create<game::hud::HudElement>(sprite, nullptr);
    std::ostringstream out;
    hudprobe::printProbeTree(*root, true, out);
    // The claw is indented one step, as if it hung directly under the element. Its line has
    // neither alpha nor matrix, so those two appear where they are set, while "hidden" comes from
    // the visibility.
    EXPECT_EQ(out.str(),
              "HudElement R at -4 50 scale 0.4 alpha 0.5 matrix 1,0,0,0,-15,0,0.95,0,0,40,0,0,0.83,0,-27,"
              "0,0,0,1,0\n  clip claw at 0 0 scale 1 hidden\n");
    std::ostringstream plain;
    // With geometry off the clip disappears as well as the numbers, since it is no element; the
    // class and name remain.
    hudprobe::printProbeTree(*root, false, plain);
    EXPECT_EQ(plain.str(), "HudElement R\n");
    // Comes after both prints, because they walk the element that this call takes apart.
    root->cleanup();
}

} // namespace
