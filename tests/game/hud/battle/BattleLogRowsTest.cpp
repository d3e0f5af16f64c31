// The battle log's rows, the log-in report's entries and the alliance chat's
// replay cards over the bundled content and art, with player 42 as the
// viewer and a recorded battle of bundled species.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerFixture.h"

#include "art/ArtLibrary.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/display/NativeDisplay.h"
#include "engine/util/FastBase64.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/battle/BattleAttackRecord.h"
#include "game/hud/battle/InboxScrollCollection.h"
#include "game/hud/battle/LoginBattleReportObject.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/chat/ReplayShare.h"
#include "game/hud/chat/ShareReplayMessageDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/battle/InboxDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/PvpPlayerServices.h"
#include "managers/combat/vo/BattleLogRecordVO.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Object.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::battle::BattleRecordData;
using game::hud::BattleAttackRecord;
using game::hud::ButtonElement;
using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudText;
using game::hud::HudVariableManager;
using game::hud::LoginBattleReportObject;
using game::hud::ReplayShare;
using managers::DialogManager;
using managers::PvpManager;
using managers::vo::BattleLogRecordVO;
using RowsRecordPtr = std::shared_ptr<BattleLogRecordVO>;

// These tests drive the battle log's rows, the log-in report's entries, the chat's replay cards
// and the inbox's list through the real HUD. A record made by the fixture is put into the HUD's
// variable hash, the symbol's art is instanced under a root, and an update pass lets the element
// read its value and draw itself. The tests then read texts, frames, visibility and button states
// back from the display, or press buttons and look at the dialog queue and the calls logged by the
// test runtime. The managers hold static state, so it is set up in a fixed order before a test and
// reset after it, and tests that loop over cases reset parts of it themselves.
constexpr int32_t kRowsViewer = 42;
constexpr int32_t kRowsOpponent = 77;
// The server time in seconds that SetUp installs. Attack times are written as offsets from it, so
// the ages shown don't depend on the real clock.
constexpr double kRowsNow = 1000000;

// A battle of bundled species: the attacker's beasts on positions 0, 2 and 3,
// the defender's on all six; written with the version given.
std::string rowsRecordText(int32_t version = BattleRecordData::s_CurrentVersion) {
    auto record = std::make_shared<BattleRecordData>();
    // A zero in the list becomes a null entry rather than being left out, so the position of a
    // beast in the list is its slot. {21, 0, 484, 711} gives four entries with a hole at index 1.
    const auto side = [](const rt::Value& list, const std::vector<int32_t>& species) {
        auto& items = list.as<rt::VectorObject>()->items();
        for (const int32_t id : species) {
            if (id == 0) {
                items.push_back(rt::Value::null());
                continue;
            }
            auto beast = rt::Object::create();
            beast->set("tagId", rt::Value(id));
            beast->set("level", rt::Value(5));
            items.push_back(rt::Value(beast));
        }
    };
    side(record->m_PlayerMonsters, {21, 0, 484, 711});
    side(record->m_EnemyMonsters, {712, 21, 484, 711, 712, 21});
    std::string text = BattleRecordData::toString(*record);
    // The current version is written by the game's own encoder. For another version the number is
    // changed on the record and the same steps, AMF object, compression and base64, are done by
    // hand below.
    if (version == BattleRecordData::s_CurrentVersion)
        return text;
    record->m_BattleVersion = version;
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(std::static_pointer_cast<rt::Object>(record)));
    const auto packed = rt::ByteArray::compressBytes(bytes.data(), bytes.length());
    return engine::FastBase64::encode(packed.data(), packed.size());
}

// The local player as the medal formula asks for it.
class RowsPvpPlayer final : public managers::PvpPlayerServices {
public:
    // The sign of a medal change seen with kOffensiveCheck depends on whether this id is the
    // attacker's, so it has to be the same number as the viewer in the records.
    int32_t localPlayerId() override { return kRowsViewer; }
};

// Holds the whole HUD environment for one test, with helpers that build records, turn art symbols
// into live elements and read them back. The test classes for the replay card and the inbox's list
// derive from it and add their own builders.
class BattleLogRowsTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        m_Runtime = std::make_unique<HudTestRuntime>();
        art::ArtLibrary::reset();
        // A fatal failure here ends SetUp, and the test's body is then not run. TearDown still
        // runs, so it has to cope with members that were not yet set.
        ASSERT_TRUE(art::ArtLibrary::load(artFixtureBytes("bundled"), "bundled"));
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        // The dialog queue and the loading display need named layers to draw into, so these are
        // added before the display goes on the stage and before the dialog services are installed.
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        DialogManager::reset();
        game::hud::HudServices::installDialogServices();
        // The class aliases are registered before the record text is written further down, because
        // the record is packed as a typed AMF object and has to come back as the same class.
        managers::RegisterClassAliases::registerClassAliases();
        game::battle::BattleRecordData::init();
        // The content table is loaded before the managers below it initialise, since they build
        // their species, elements, rarities and texts from it.
        loadContentTable();
        game::Macro::init();
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        managers::TimeManager::init();
        managers::TimeManager::postInit();
        // Set only after the time manager is initialised, so its own start-up can't replace the
        // value.
        managers::TimeManager::setServerTime(kRowsNow);
        managers::AllianceManager::reset();
        m_Player = makeMainPlayer();
        managers::PvpPlayerServices::set(std::make_shared<RowsPvpPlayer>());
        m_RecordText = rowsRecordText();
        // Decodes the text once up front, so a test that expects pets or an enabled replay button
        // doesn't fail later for a reason that lies in the text.
        ASSERT_TRUE(BattleRecordData::toRecord(m_RecordText));
    }
    void TearDown() override {
        // Elements are cleaned up first, while the managers, the display and the runtime they may
        // unregister from still exist. The managers follow, then the display, the player and the
        // runtime, and the base fixture comes last.
        for (const auto& element : m_Made)
            element->cleanup();
        m_Made.clear();
        DialogManager::reset();
        HudManager::reset();
        managers::AllianceManager::reset();
        managers::PvpPlayerServices::set(nullptr);
        managers::DialogServices::install(nullptr);
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Player.reset();
        m_Runtime.reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }

    // A battle of the viewer's log: a raid by 77 on 42 unless told otherwise.
    RowsRecordPtr record(int32_t attacker = kRowsOpponent, uint32_t stars = 0, int32_t type = PvpManager::kBattleTypePvp) {
        // The defaults describe a finished battle with a decodable record, equal medals and no
        // player summaries. A test changes only the field it is about.
        auto made = std::make_shared<BattleLogRecordVO>();
        made->m_Id = 9001;
        made->m_Type = type;
        made->m_AttackerId = attacker;
        // The viewer is on one side in every record: attacker 42 gives defender 77, and another
        // attacker gives defender 42.
        made->m_DefenderId = attacker == kRowsViewer ? kRowsOpponent : kRowsViewer;
        made->m_AttackerMedals = 500;
        made->m_DefenderMedals = 500;
        made->m_StarRating = stars;
        made->m_AttackTime = static_cast<int32_t>(kRowsNow) - 60;
        made->m_LunarStolen = 0;
        // With this false a row shows its note in place of the pets, even when the attack record's
        // text decodes.
        made->m_Finalized = true;
        made->m_AttackRecord = m_RecordText;
        return made;
    }
    // The alliance's name and id are set independently, and the two displays look at different
    // ones: a log row hides its alliance field for an empty name although the id is 5, while a
    // replay card hides it for the id -1 although a name is set.
    static std::shared_ptr<managers::PlayerInfoVO> info(int32_t id, const std::string& name,
                                                        const std::string& alliance, int32_t allianceId = 5) {
        auto made = std::make_shared<managers::PlayerInfoVO>(id);
        made->m_Name = name;
        made->m_AllianceName = alliance;
        made->m_AllianceId = allianceId;
        return made;
    }
    // Wraps the record for the hash together with the record's id. Tests that replace a row's
    // record give the new one a different id, for example 9002 after 9001.
    static rt::Value bound(const RowsRecordPtr& record) {
        return rt::Value(std::make_shared<game::hud::dialog::PendingArgument>(record, "$battleLogRecord", record->m_Id));
    }

    // The symbol's instance, named "row", in a plain root "H" on the stage (or
    // inside the given dialog), made into its element.
    template <typename T>
    std::shared_ptr<T> widget(std::string_view symbol, const std::string& key, const rt::Value& value,
                              game::hud::dialog::Dialog* inside = nullptr) {
        // A test may press buttons on several widgets in quick succession, so the lock that
        // follows a click is cleared for each new one.
        ButtonElement::resetClickLock();
        auto instance = art::ArtLibrary::create(symbol);
        EXPECT_TRUE(instance) << symbol;
        if (!instance)
            return nullptr;
        // The instance's name is part of the hash key its value is stored under and is also what
        // the lookup of the finished element uses, so it must be set before either.
        instance->setName("row");
        // Inside a dialog the dialog itself is the parent element, so no root is made and nothing
        // is added to m_Made: the caller has to clean the dialog up. The value goes into the hash
        // before checkDisplay creates the element, so it is there for the first draw. A null
        // result raises no failure here and is left to the caller's assertion.
        if (inside) {
            inside->getDisplayAsContainer()->addChild(instance);
            if (!value.isNullish())
                HudVariableManager::addToHash(inside->getHudElementName(key, "row"), value);
            HudManager::checkDisplay(instance, inside, true);
            auto found = std::dynamic_pointer_cast<T>(inside->getChildElementByName("row"));
            if (found)
                redraw(*found);
            return found;
        }
        // Takes the displays of earlier roots off their parents, so that only one root named "H"
        // stands on the stage. Their elements stay in m_Made and are not cleaned up until the test
        // or TearDown does it.
        for (const auto& earlier : m_Made) {
            if (auto* parent = earlier->getDisplay()->parent())
                parent->removeChild(earlier->getDisplay().get());
        }
        auto holder = rt::Sprite::create();
        holder->setName("H");
        holder->addChild(instance);
        m_Runtime->stage().addChild(holder);
        // The root's name is the same for each widget, so the key is too. A null value therefore
        // has to remove what an earlier widget left there, or a row asked for without a record
        // would show the previous one.
        if (!value.isNullish())
            HudVariableManager::addToHash("H.row." + key, value);
        else
            HudVariableManager::removeHashValue("H.row." + key);
        auto owner = HudElement::create<HudElement>(holder, nullptr);
        // The owner is kept before the update, so it gets cleaned up even if the child is not
        // found. It also makes m_Made.back() the root of the newest widget, which the replay tap
        // test relies on.
        m_Made.push_back(owner);
        // The owner's child elements are made and drawn in this pass, so the lookup has to come
        // after it.
        HudManager::update();
        auto found = std::dynamic_pointer_cast<T>(owner->getChildElementByName("row"));
        EXPECT_TRUE(found) << symbol;
        return found;
    }
    // A null record gives a row with nothing bound, which then shows the texts drawn in the art.
    std::shared_ptr<BattleAttackRecord> row(const RowsRecordPtr& record) {
        return widget<BattleAttackRecord>("BattleAttackRecordMC", "attackRecord",
                                          record ? bound(record) : rt::Value::null());
    }
    // Replaces the value of an element that already exists. The empty child name makes the key
    // that of the element itself, where widget builds it from the parent and "row". Storing the
    // value is followed by a forced redraw, so the caller can read the result at once.
    static void rebind(HudElement& element, const std::string& key, const rt::Value& value) {
        HudVariableManager::addToHash(element.getHudElementName(key, ""), value);
        redraw(element);
    }
    // Redraws run in the HUD's update pass.
    static void redraw(HudElement& element) {
        element.updateDisplay();
        HudManager::update();
    }

    static std::string text(const HudElement& owner, const char* name) {
        const auto field = std::dynamic_pointer_cast<HudText>(owner.getChildElementByName(name));
        return field ? field->getText() : "<none>";
    }
    // Returns a raw pointer that the container's own reference keeps alive. It must not be held
    // across a redraw or clean-up that may remove the child.
    static rt::DisplayObject* child(const HudElement& owner, const char* name) {
        const auto* container = owner.getDisplayAsContainer();
        return container ? container->getChildByName(name).get() : nullptr;
    }
    // False for a child that is absent as well as for one that is present but invisible.
    static bool shown(const HudElement& owner, const char* name) {
        const auto* found = child(owner, name);
        return found && found->visible();
    }
    // Frames count from 1, so -1 can't be mistaken for one. The cast of a null child yields null,
    // which covers an absent child and one that isn't a clip alike.
    static int frame(const HudElement& owner, const char* name) {
        const auto* clip = dynamic_cast<rt::MovieClip*>(child(owner, name));
        return clip ? clip->currentFrame() : -1;
    }
    static std::string label(const HudElement& owner, const char* name) {
        const auto* clip = dynamic_cast<rt::MovieClip*>(child(owner, name));
        return clip ? clip->currentFrameLabel() : "<none>";
    }
    static std::shared_ptr<ButtonElement> button(const HudElement& owner, const char* name) {
        return std::dynamic_pointer_cast<ButtonElement>(owner.getChildElementByName(name));
    }
    // "hidden", "disabled" or "enabled".
    static std::string buttonState(const HudElement& owner, const char* name) {
        // An absent button and an invisible one both count as hidden. The enabled flag is looked
        // at only for a visible button, so a hidden button's flag doesn't show in the result.
        const auto found = button(owner, name);
        if (!found || !found->getDisplay()->visible())
            return "hidden";
        return found->m_ButtonEnabled ? "enabled" : "disabled";
    }
    std::vector<std::string> replayCalls() const {
        std::vector<std::string> calls;
        // Keeps the order of the logged calls and drops those that aren't about a replay, so a
        // test can compare the whole list and notice a second start.
        for (const auto& call : m_Runtime->hudServices().m_Calls) {
            if (call.starts_with("startBattleReplayFromLog"))
                calls.push_back(call);
        }
        return calls;
    }
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        // The inbox list's loading indicator aside.
        for (const auto& dialog : DialogManager::queueSnapshot())
            if (dialog->dialogClassName() != "CourtesyLoadingDialog")
                names.push_back(dialog->dialogClassName());
        return names;
    }
    // Joins through the manager's own reply handler, fed with an object shaped like the server's
    // answer. The alliance id appears both in the reply and in its data, and both are 57. The
    // assertion ends only this helper, so the calling test goes on after a failure here.
    void joinAlliance() {
        auto data = rt::Object::create();
        data->set("id", rt::Value(57));
        data->set("name", rt::Value("Night Owls"));
        data->set("member_count", rt::Value(1));
        data->set("members", rt::Value(rt::Array::create()));
        auto reply = rt::Object::create();
        reply->set("success", rt::Value(true));
        reply->set("alliance_id", rt::Value(57));
        reply->set("alliance_rank", rt::Value(managers::AllianceManager::kAllianceRankCadet));
        reply->set("alliance_data", rt::Value(data));
        managers::AllianceManager::onPlayerAllianceResponse(rt::Value(reply));
        ASSERT_TRUE(managers::AllianceManager::isInAlliance());
    }

    std::unique_ptr<HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;
    // The root elements, not the rows inside them. Cleaning a root up also cleans up the row it
    // owns, which the tests use to end a row's life early.
    std::vector<std::shared_ptr<HudElement>> m_Made;
    // Encoded once in SetUp and shared by the records, because it is the same battle whichever
    // side the viewer is on.
    std::string m_RecordText;
};

// ---- the row's texts ------------------------------------------------------------------------

TEST_F(BattleLogRowsTest, TheResultAndStarsFollowTheViewersSide) {
    // The rating is a set of bits, one for each star. With 5, binary 101, stars 0 and 2 are lit on
    // frame 2 and star 1 stays on frame 1; with 7 all three are lit. A rating of 0 means that the
    // attacker failed, so the same 0 is a win for a viewer who defended and a loss for one who
    // attacked.
    const struct {
        int32_t attacker;
        uint32_t stars;
        const char* result;
        int frames[3];
    } cases[] = {
        {kRowsOpponent, 0, "battle_record_defense_won", {1, 1, 1}},
        {kRowsViewer, 0, "battle_record_defense_lost", {1, 1, 1}},
        {kRowsOpponent, 5, "battle_record_defense_lost", {2, 1, 2}},
        {kRowsViewer, 5, "battle_record_defense_won", {2, 1, 2}},
        {kRowsViewer, 7, "battle_record_defense_won", {2, 2, 2}},
    };
    // The attacker is compared by number: the save keeps the player's id as a double.
    m_Player->playerID = 42.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attacker) + " stars " + std::to_string(c.stars));
        auto shownRow = row(record(c.attacker, c.stars));
        ASSERT_TRUE(shownRow);
        EXPECT_EQ(text(*shownRow, "winText"), managers::LocalizationManager::msg(c.result));
        EXPECT_EQ(shownRow->viewerIsAttacker(), c.attacker == kRowsViewer);
        for (int i = 0; i < 3; ++i) {
            const std::string name = "star" + std::to_string(i);
            EXPECT_EQ(frame(*shownRow, name.c_str()), c.frames[i]) << name;
            // A clip that was only started from the right frame would pass the frame check and
            // then run on, so it also has to be stopped.
            const auto* clip = dynamic_cast<rt::MovieClip*>(child(*shownRow, name.c_str()));
            ASSERT_TRUE(clip);
            EXPECT_FALSE(clip->isPlaying()) << name;
        }
    }
    // If the texts were not loaded and msg gave back its key, the comparisons above would hold
    // with the bare key on both sides. This makes sure that a real text was compared.
    EXPECT_NE(managers::LocalizationManager::msg("battle_record_defense_won"), "battle_record_defense_won");
}

TEST_F(BattleLogRowsTest, TheOpponentIsTheOtherSideAndMissingInfoChangesNothing) {
    // With 510 medals for the attacker and 640 for the defender, the number shown tells which side
    // the row took: a viewer who attacked sees 640, one who defended sees 510. "art" stands for
    // the text drawn in the symbol. A defender still sees the 510 when the attacker's summary is
    // absent, while an attacker without the defender's summary sees neither name nor medals
    // change.
    const struct {
        const char* what;
        int32_t attacker;
        bool withInfo;
        std::string alliance;
        const char* name;
        const char* medals;
        bool allianceShown;
    } cases[] = {
        {"attacker with the defender's info", kRowsViewer, true, "Owls", "Bea", "640", true},
        {"attacker without it", kRowsViewer, false, "", "art", "art", true},
        {"defender without the attacker's info", kRowsOpponent, false, "", "art", "510", true},
        {"defender with an alliance-less attacker", kRowsOpponent, true, "", "Bea", "510", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto battle = record(c.attacker);
        battle->m_AttackerMedals = 510;
        battle->m_DefenderMedals = 640;
        // Only the opponent's summary is filled in, on whichever side of the record the opponent
        // stands. The viewer's own stays null in each case.
        if (c.withInfo) {
            (c.attacker == kRowsViewer ? battle->m_DefenderPlayerInfo : battle->m_AttackerPlayerInfo) =
                info(kRowsOpponent, "Bea", c.alliance);
        }
        // The row is made without a record first, so the art's own name and medals can be read
        // before the battle is bound to the same row.
        auto fresh = row(nullptr);
        ASSERT_TRUE(fresh);
        const std::string artName = text(*fresh, "playerName");
        const std::string artMedals = text(*fresh, "playerMedals");
        rebind(*fresh, "attackRecord", bound(battle));
        EXPECT_EQ(text(*fresh, "playerName"), std::string(c.name) == "art" ? artName : c.name);
        EXPECT_EQ(text(*fresh, "playerMedals"), std::string(c.medals) == "art" ? artMedals : c.medals);
        EXPECT_EQ(shown(*fresh, "allianceName"), c.allianceShown);
        if (c.withInfo && !c.alliance.empty())
            EXPECT_EQ(text(*fresh, "allianceName"), c.alliance);
    }
}

TEST_F(BattleLogRowsTest, TheValuesAreTheMedalChangeTheLunarAndTheAge) {
    // The age shows the two largest units and drops the rest: 3725 seconds are 1 hour, 2 minutes
    // and 5 seconds and give "01h 02m ", and 90061 seconds are 1 day, 1 hour, 1 minute and 1
    // second and give "01d 01h ". The trailing space belongs to the text. The medals are the same
    // amount for both viewers and differ only in sign.
    const struct {
        int32_t attacker;
        int32_t lunar;
        int32_t secondsAgo;
        const char* medals;
        const char* age;
    } cases[] = {
        {kRowsViewer, 1234, 3725, "18", "01h 02m "},
        {kRowsOpponent, 0, 90061, "-18", "01d 01h "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        auto battle = record(c.attacker, 3);
        battle->m_LunarStolen = c.lunar;
        battle->m_AttackTime = static_cast<int32_t>(kRowsNow) - c.secondsAgo;
        // Ties the literal in the table to the formula before the row is made, so a change in the
        // formula fails here and a fault in the row's display fails below.
        ASSERT_EQ(PvpManager::getMedalsDeltaFromRecord(*battle, PvpManager::kOffensiveCheck), std::stoi(c.medals));
        auto shownRow = row(battle);
        ASSERT_TRUE(shownRow);
        EXPECT_EQ(text(*shownRow, "medalsStolen"), c.medals);
        EXPECT_EQ(text(*shownRow, "lunarStolen"), std::to_string(c.lunar));
        EXPECT_EQ(text(*shownRow, "timeAgo"), c.age);
    }
}

// ---- the buttons ----------------------------------------------------------------------------

TEST_F(BattleLogRowsTest, RevengeIsOfferedOnlyForAPlainRaidOnThePlayer) {
    // The row needs three things to offer revenge: the viewer defended, the battle was a plain
    // raid, and it was not yet avenged. Failing either of the first two hides the button; an
    // avenged raid keeps it visible but disabled.
    const struct {
        const char* what;
        int32_t id;
        int32_t attacker;
        int32_t type;
        const char* state;
    } cases[] = {
        {"defence of a raid, avenged", 1, kRowsOpponent, PvpManager::kBattleTypePvp, "disabled"},
        {"defence of a raid", 2, kRowsOpponent, PvpManager::kBattleTypePvp, "enabled"},
        {"defence of a revenge", 3, kRowsOpponent, PvpManager::kBattleTypeRevenge, "hidden"},
        {"offence", 4, kRowsViewer, PvpManager::kBattleTypePvp, "hidden"},
    };
    // Marked before the rows are made, since a row reads the state when it draws. Only battle 1 is
    // marked, so battle 2, alike in all but its id, shows that the mark goes by id.
    m_Player->markReplayRevenge(1);
    ASSERT_TRUE(m_Player->isReplayRevenged(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto battle = record(c.attacker, 0, c.type);
        battle->m_Id = c.id;
        auto shownRow = row(battle);
        ASSERT_TRUE(shownRow);
        EXPECT_EQ(buttonState(*shownRow, "revengeButton"), c.state);
    }
}

TEST_F(BattleLogRowsTest, ARevengeTapAsksTheInboxAndOutsideOneDoesNothing) {
    // The inbox is created directly rather than through the dialog queue, so the queue stays empty
    // and the test has to put the display on the stage itself.
    auto inbox = HudElement::create<game::hud::dialog::InboxDialog>(nullptr, -1);
    m_Runtime->stage().addChild(inbox->getDisplay());
    inbox->getDisplay()->setX(0);
    inbox->getDisplay()->setY(0);
    auto inside = widget<BattleAttackRecord>("BattleAttackRecordMC", "attackRecord", bound(record()), inbox.get());
    ASSERT_TRUE(inside);
    auto revenge = button(*inside, "revengeButton");
    ASSERT_TRUE(revenge);
    EXPECT_EQ(revenge->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    // The row has no reference to the inbox passed to it by the test. The count shows that the tap
    // found the dialog through the row's parents.
    EXPECT_EQ(inbox->revengeAttempts(), 1);
    // The inbox is cleaned up and taken off the stage before the second half, so the next row has
    // no inbox above it or left over elsewhere.
    inbox->cleanup();
    m_Runtime->stage().removeChild(inbox->getDisplay().get());
    DialogManager::reset();

    auto outside = row(record());
    ASSERT_TRUE(outside);
    // The press itself still succeeds. What is checked is that the handler finds no inbox and
    // opens nothing.
    EXPECT_EQ(button(*outside, "revengeButton")->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    EXPECT_TRUE(queued().empty());
}

TEST_F(BattleLogRowsTest, ReplayAndShareFollowTheRecordItsVersionAndTheAlliance) {
    // Joined once before the loop, and left inside it by the last case. Nothing joins again, so
    // the case outside an alliance has to stay at the end of the table.
    joinAlliance();
    // Hidden buttons mean that there is no battle to replay, disabled ones that there is one which
    // can't be used. An older version decodes but can't be replayed or shared. Outside an alliance
    // only sharing is disabled, since a replay needs no one else.
    const struct {
        const char* what;
        std::string text;
        bool inAlliance;
        const char* replay;
        const char* share;
    } cases[] = {
        {"no record text", "", true, "hidden", "hidden"},
        {"an undecodable text", "bm90IGEgcmVjb3Jk", true, "hidden", "hidden"},
        {"an older version", rowsRecordText(BattleRecordData::s_CurrentVersion - 1), true, "disabled",
         "disabled"},
        {"the current version", m_RecordText, true, "enabled", "enabled"},
        {"outside an alliance", m_RecordText, false, "enabled", "disabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.inAlliance)
            managers::AllianceManager::reset();
        auto battle = record();
        battle->m_AttackRecord = c.text;
        auto shownRow = row(battle);
        ASSERT_TRUE(shownRow);
        EXPECT_EQ(buttonState(*shownRow, "replayButton"), c.replay);
        EXPECT_EQ(buttonState(*shownRow, "shareButton"), c.share);
        // A record that does not decode shows no pets.
        const bool decodes = std::string(c.replay) != "hidden";
        EXPECT_EQ(shownRow->battleRecord() != nullptr, decodes);
        // Counts the filled slots, as the array also holds null for empty positions. An older
        // version still shows its pets although its buttons are disabled.
        int pets = 0;
        for (const auto& pet : shownRow->pets())
            pets += pet ? 1 : 0;
        EXPECT_EQ(pets > 0, decodes);
    }
}

TEST_F(BattleLogRowsTest, ThePortraitsAreTheOpponentsSideOnePerPresentEntry) {
    // Decoded apart from the row, so the species expected in each slot come from the record and
    // not from the row's own reading of it.
    const auto decoded = BattleRecordData::toRecord(m_RecordText);
    ASSERT_TRUE(decoded);
    for (const int32_t attacker : {kRowsViewer, kRowsOpponent}) {
        SCOPED_TRACE(attacker == kRowsViewer ? "offence" : "defence");
        // An offence shows the defender's beasts (the record's enemies), a defence the attacker's.
        const auto entries = decoded->beastObjects(attacker == kRowsViewer ? 2 : 1);
        auto shownRow = row(record(attacker));
        ASSERT_TRUE(shownRow);
        int present = 0;
        // Goes over the row's slots and not the record's entries, because the list may be shorter
        // than the row. In a defence the attacker's four entries have a null at index 1, so pets
        // stand in slots 0, 2 and 3 and the others must be empty.
        for (size_t i = 0; i < static_cast<size_t>(BattleAttackRecord::kPetCount); ++i) {
            const bool hasEntry = i < entries.size() && entries[i].isObject();
            const auto& pet = shownRow->pets()[i];
            EXPECT_EQ(pet != nullptr, hasEntry) << i;
            if (!hasEntry || !pet)
                continue;
            ++present;
            EXPECT_EQ(pet->tag()->id, entries[i].get("tagId").toInt32()) << i;
            const auto slot = std::dynamic_pointer_cast<HudElement>(shownRow->getChildElementByName("pet" + std::to_string(i)));
            ASSERT_TRUE(slot);
            // The monster the slot draws has to be the very object the row lists, not an equal
            // copy, because the row is what releases it.
            EXPECT_EQ(game::hud::MonsterBinding::monster(slot->getValue("pet")), pet) << i;
            EXPECT_TRUE(shown(*shownRow, ("pet" + std::to_string(i)).c_str()));
        }
        // Guards against a row and a record that are both empty, for which the loop would pass
        // without comparing a single pet.
        EXPECT_GT(present, 0);
    }
    // A battle never finalised shows its note and no pets.
    auto unfinished = record();
    // The text of the record stays in place and decodes, so the flag alone is what keeps the pets
    // away.
    unfinished->m_Finalized = false;
    auto shownRow = row(unfinished);
    ASSERT_TRUE(shownRow);
    EXPECT_TRUE(shown(*shownRow, "noReplayText"));
    for (int i = 0; i < BattleAttackRecord::kPetCount; ++i)
        EXPECT_FALSE(shown(*shownRow, ("pet" + std::to_string(i)).c_str())) << i;
}

TEST_F(BattleLogRowsTest, RedrawsBuildTheRecordsPetsOnceAndReleaseThemWhenReplacedAndAtCleanup) {
    // A released pet is cleaned up (its instance count gone) and bound to no slot.
    const auto released = [](const std::shared_ptr<engine::Monster>& pet) { return pet->instanceCount == -1; };
    // Copies the shared pointers, which keeps the monsters alive after the row has let them go.
    // Their instance count can then still be read.
    const auto present = [](const BattleAttackRecord& shownRow) {
        std::vector<std::shared_ptr<engine::Monster>> pets;
        for (const auto& pet : shownRow.pets()) {
            if (pet)
                pets.push_back(pet);
        }
        return pets;
    };
    auto shownRow = row(record());
    ASSERT_TRUE(shownRow);
    const auto first = present(*shownRow);
    ASSERT_FALSE(first.empty());
    // The comparison after these redraws is by pointer, so pets that were rebuilt with the same
    // species would fail it.
    for (int i = 0; i < 10; ++i)
        redraw(*shownRow);
    EXPECT_EQ(present(*shownRow), first) << "the same record keeps its pets";
    for (const auto& pet : first)
        EXPECT_FALSE(released(pet));

    // A new record releases the old pets and builds its own.
    auto other = record();
    // The new record carries the same battle text, so it yields as many pets as before. The
    // different id marks it as another record.
    other->m_Id = 9002;
    rebind(*shownRow, "attackRecord", bound(other));
    const auto second = present(*shownRow);
    ASSERT_EQ(second.size(), first.size());
    for (const auto& pet : first)
        EXPECT_TRUE(released(pet)) << "the replaced pets are cleaned up";
    // Covers empty slots too: there both the slot's value and the row's entry are null. The inner
    // check makes sure that no slot still points at a released pet.
    for (int i = 0; i < BattleAttackRecord::kPetCount; ++i) {
        const auto slot = shownRow->getChildElementByName("pet" + std::to_string(i));
        ASSERT_TRUE(slot);
        const auto bound = game::hud::MonsterBinding::monster(slot->getValue("pet"));
        EXPECT_EQ(bound, shownRow->pets()[i]) << i;
        for (const auto& pet : first)
            EXPECT_NE(bound, pet) << i;
    }

    // Cleaning up the root reaches the row below it. The pets in "second" outlive the row through
    // the test's own references and are inspected afterwards.
    for (const auto& owner : m_Made)
        owner->cleanup();
    m_Made.clear();
    for (const auto& pet : second)
        EXPECT_TRUE(released(pet)) << "clean-up releases the pets";
}

TEST_F(BattleLogRowsTest, ShareAndRevengeTapsWithoutARecordDoNothing) {
    // With an alliance joined and an inbox around the row, the absence of a record is the only
    // reason left for the two taps to do nothing.
    joinAlliance();
    auto inbox = HudElement::create<game::hud::dialog::InboxDialog>(nullptr, -1);
    m_Runtime->stage().addChild(inbox->getDisplay());
    auto empty = widget<BattleAttackRecord>("BattleAttackRecordMC", "attackRecord", rt::Value::null(), inbox.get());
    ASSERT_TRUE(empty);
    for (const char* name : {"shareButton", "revengeButton"}) {
        SCOPED_TRACE(name);
        // Two buttons are pressed one right after the other, so the lock is cleared for each.
        ButtonElement::resetClickLock();
        const auto tapped = button(*empty, name);
        ASSERT_TRUE(tapped);
        // The button is forced to be visible and enabled because the press must land. What is
        // tested is the handler's own check for a record, not the button's state.
        tapped->getDisplay()->setVisible(true);
        tapped->setEnabled(true);
        EXPECT_EQ(tapped->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    }
    EXPECT_EQ(inbox->revengeAttempts(), 0);
    EXPECT_TRUE(queued().empty());
    inbox->cleanup();
}

TEST_F(BattleLogRowsTest, AReplayTapClosesTheInboxAndItsEndReopensTheRowsTab) {
    for (const int32_t attacker : {kRowsOpponent, kRowsViewer}) {
        SCOPED_TRACE(attacker == kRowsViewer ? "offence" : "defence");
        // Both the logged calls and the dialog queue are emptied on each pass, so the second
        // side's exact comparisons don't see what the first left behind.
        m_Runtime->hudServices().m_Calls.clear();
        DialogManager::reset();
        auto shownRow = row(record(attacker));
        ASSERT_TRUE(shownRow);
        int closes = 0;
        // One counter checks two things. An event that bubbles adds 1 and one that doesn't adds
        // 100, so a total of exactly 1 means a single close that bubbled.
        auto listener = [&closes](rt::Event& event) {
            closes += event.bubbles() ? 1 : 100;
        };
        // Listens on the root above the row, where the inbox would stand. The event is sent from
        // below, so it arrives only by bubbling.
        const auto id = m_Made.back()->getDisplay()->addEventListener(std::string(game::hud::dialog::Dialog::kEventTypeChildClose),
                                                                      listener);
        EXPECT_EQ(button(*shownRow, "replayButton")->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        EXPECT_TRUE(replayCalls().empty()) << "the replay waits for the curtain";
        // Runs frames until the curtain has closed and the replay is asked for. The limit of 60
        // turns a replay that doesn't start into a failed comparison instead of an endless loop.
        for (int frame = 0; frame < 60 && replayCalls().empty(); ++frame)
            m_Runtime->runFrame();
        // The logged call names the battle and says whether a function to run at the end was
        // handed over. A row gives one, hence "done".
        EXPECT_EQ(replayCalls(), std::vector<std::string>{"startBattleReplayFromLog 9001 done"});
        EXPECT_EQ(closes, 1);
        m_Made.back()->getDisplay()->removeEventListener(id);
        ASSERT_TRUE(m_Runtime->hudServices().m_ReplayRecord);
        EXPECT_EQ(m_Runtime->hudServices().m_ReplayRecord->m_Id, 9001);

        // The row may be gone when the replay ends.
        for (const auto& owner : m_Made)
            owner->cleanup();
        m_Made.clear();
        ASSERT_TRUE(m_Runtime->hudServices().m_ReplayDone);
        // Plays the end of the replay after the row was cleaned up, so the function must work from
        // what it captured and not from the row.
        m_Runtime->hudServices().m_ReplayDone();
        ASSERT_EQ(queued(), std::vector<std::string>{"InboxDialog"});
        const auto inbox = DialogManager::getDialogByType<game::hud::dialog::InboxDialog>();
        ASSERT_TRUE(inbox);
        // The inbox opens on the tab the row came from: 2 after an offence, 1 after a defence.
        EXPECT_EQ(inbox->startingFlag(), attacker == kRowsViewer ? 2 : 1);
        // Ends the curtain before the next pass, which has to wait for a curtain of its own.
        HudManager::cleanupCurtainCall();
    }
}

TEST_F(BattleLogRowsTest, AConfirmedShareDisablesTheButtonAndACancelledOneDoesNot) {
    joinAlliance();
    // 1 is the dialog's confirming answer and 0 the cancelling one.
    for (const int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        DialogManager::reset();
        auto shownRow = row(record());
        ASSERT_TRUE(shownRow);
        EXPECT_EQ(button(*shownRow, "shareButton")->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
        const auto dialogs = DialogManager::queueSnapshot();
        ASSERT_EQ(dialogs.size(), 1u);
        const auto share = std::dynamic_pointer_cast<game::hud::dialog::ShareReplayMessageDialog>(dialogs[0]);
        ASSERT_TRUE(share);
        ASSERT_TRUE(share->replay());
        EXPECT_EQ(share->replay()->m_Id, 9001);
        // The answer is given straight to the row's handler, without pressing anything in the
        // dialog. Only a confirmed share may turn the button off, so a cancelled one can be tried
        // again.
        shownRow->onRecordShare(answer);
        EXPECT_EQ(buttonState(*shownRow, "shareButton"), answer == 1 ? "disabled" : "enabled");
    }
}

// ---- the log-in report ----------------------------------------------------------------------

TEST_F(BattleLogRowsTest, AReportEntryShowsTheViewersMedalChangeAndHidesWithoutABattle) {
    // One star is enough for the raid to count as won by the attacker, so the viewer, who
    // defended, loses medals and the change is negative.
    auto battle = record(kRowsOpponent, 1);
    auto entry = widget<LoginBattleReportObject>("LoginBattleReportObjectMC", "player", bound(battle));
    ASSERT_TRUE(entry);
    const int32_t delta = PvpManager::getMedalsDeltaFromRecord(*battle, PvpManager::kOffensiveCheck);
    EXPECT_LT(delta, 0) << "the viewer defended and lost";
    EXPECT_EQ(entry->medalDelta(), delta);
    EXPECT_TRUE(entry->getDisplay()->visible());
    EXPECT_EQ(text(*entry, "info$medalDelta"), std::to_string(delta));

    // The report binds its records as the dialog does: the attacker's name and level show.
    battle->m_AttackerPlayerInfo = info(kRowsOpponent, "Tidewarden", "Owls");
    battle->m_AttackerPlayerInfo->m_Level = 27;
    // This binding lets the art's fields reach into the record: each "$" in a field's name goes
    // one member deeper, from the player to the attacker's summary to its name.
    auto named = widget<LoginBattleReportObject>("LoginBattleReportObjectMC", "player",
                                                 game::hud::BattleLogRecordBinding::of(battle));
    ASSERT_TRUE(named);
    EXPECT_EQ(text(*named, "player$m_AttackerPlayerInfo$m_Name"), "Tidewarden");
    EXPECT_EQ(text(*named, "player$m_AttackerPlayerInfo$m_Level"), "27");
    EXPECT_EQ(text(*named, "info$medalDelta"), std::to_string(delta));

    // Asking for an entry with no value also removes the battle bound just before under the same
    // key, so the entry really has nothing to show. It then hides itself and its change is 0.
    auto none = widget<LoginBattleReportObject>("LoginBattleReportObjectMC", "player", rt::Value::null());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->medalDelta(), 0);
    EXPECT_FALSE(none->getDisplay()->visible());
}

// ---- the chat's replay card -----------------------------------------------------------------

class ReplayShareTest : public BattleLogRowsTest {
protected:
    // A replay shared by 42: the battle against 77, from either side.
    std::shared_ptr<managers::vo::AllianceMessageVO> message(bool sharerAttacked, int32_t type, bool withOpponent) {
        // The record is seen from the sharer, who is 42: if the sharer attacked, 77 defended, and
        // the other way round. The rating 5 lights stars 1 and 3 but not 2, which shows a card
        // that mixes them up.
        auto made = std::make_shared<managers::vo::AllianceMessageVO>();
        made->m_ReplayRecord = record(sharerAttacked ? kRowsViewer : kRowsOpponent, 5, type);
        made->m_ReplayRecord->m_LunarStolen = 321;
        // Left out, the opponent's summary stays null, and that is the state in which a card
        // waits.
        if (withOpponent)
            made->m_ReplayOpponent = info(kRowsOpponent, "Bea", "Owls");
        return made;
    }
    std::shared_ptr<ReplayShare> card(const std::shared_ptr<managers::vo::AllianceMessageVO>& shared) {
        return widget<ReplayShare>("ReplayShareMC", "chatMessage", game::hud::AllianceMessageBinding::of(shared));
    }
    // Sends the manager's one-second event by hand, so no real time has to pass, and then runs the
    // update pass in which the card's redraw takes effect.
    static void tick() {
        rt::Event event(rt::Event::kTimer);
        managers::TimeManager::secondTimer()->dispatchEvent(event);
        HudManager::update();
    }
};

TEST_F(ReplayShareTest, ACardWaitsForTheOpponentAndFillsOnTheNextTick) {
    auto shared = message(true, PvpManager::kBattleTypePvp, false);
    auto shownCard = card(shared);
    ASSERT_TRUE(shownCard);
    EXPECT_FALSE(shownCard->hasInfo());
    EXPECT_TRUE(shownCard->isWaiting());
    // The record's rating is already known here, yet the card shows no stars, name, medals or
    // usable replay button until the opponent's summary is there too.
    for (const char* star : {"star1", "star2", "star3"})
        EXPECT_EQ(label(*shownCard, star), "none") << star;
    EXPECT_FALSE(shown(*shownCard, "friend$m_Name"));
    EXPECT_FALSE(shown(*shownCard, "friend$m_AllianceName"));
    EXPECT_EQ(buttonState(*shownCard, "replayButton"), "disabled");
    EXPECT_EQ(shownCard->medalDelta(), 0);

    // The summary is set on the message the card already holds and nothing is bound again, so the
    // card can only notice it by looking once more on the next tick.
    shared->m_ReplayOpponent = info(kRowsOpponent, "Bea", "Owls");
    tick();
    EXPECT_TRUE(shownCard->hasInfo());
    EXPECT_FALSE(shownCard->isWaiting());
    EXPECT_TRUE(shown(*shownCard, "friend$m_Name"));
    EXPECT_EQ(text(*shownCard, "friend$m_Name"), "Bea");
    EXPECT_EQ(label(*shownCard, "star1"), "star");
    EXPECT_EQ(label(*shownCard, "star2"), "none");
    EXPECT_EQ(label(*shownCard, "star3"), "star");
    EXPECT_EQ(buttonState(*shownCard, "replayButton"), "enabled");
}

TEST_F(ReplayShareTest, TheTypeTextSignAndValuesFollowTheSharersSide) {
    // The sign and the medal view follow the side the sharer fought on. Planet battles have their
    // own type texts and hide stars, medals and lunar altogether, so they have no sign or view to
    // compare. A tournament battle has no type text but does show its values.
    const struct {
        const char* what;
        bool attacked;
        int32_t type;
        const char* typeKey;
        const char* sign;
        int32_t view;
        bool valuesShown;
    } cases[] = {
        {"defended a raid", false, PvpManager::kBattleTypePvp, "defense_against", "-", PvpManager::kOffensiveDefensive,
         true},
        {"attacked in a raid", true, PvpManager::kBattleTypePvp, "offense_against", "+",
         PvpManager::kOffensiveOffensive, true},
        {"took a planet", true, PvpManager::kBattleTypeChallenge, "planet_taken_from", "", 0, false},
        {"lost a planet", false, PvpManager::kBattleTypeChallenge, "planet_lost_to", "", 0, false},
        {"a tournament battle", true, PvpManager::kBattleTypeTournament, "", "+", PvpManager::kOffensiveOffensive,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto shared = message(c.attacked, c.type, true);
        auto shownCard = card(shared);
        ASSERT_TRUE(shownCard);
        EXPECT_EQ(shownCard->sharerAttacked(), c.attacked);
        EXPECT_EQ(text(*shownCard, "opponentType"),
                  std::string(c.typeKey).empty() ? "" : managers::LocalizationManager::msg(c.typeKey));
        for (const char* name : {"star1", "star2", "star3", "medalLogo", "lunarLogo", "info$lunarStolen",
                                 "info$medalDelta", "sign"})
            EXPECT_EQ(shown(*shownCard, name), c.valuesShown) << name;
        // The texts of hidden fields carry no promise, so they are not compared.
        if (!c.valuesShown)
            continue;
        EXPECT_EQ(text(*shownCard, "sign"), c.sign);
        // The expected change is worked out from the side in the table and not from who is
        // looking, because a card shows the sharer's result to each reader.
        const int32_t delta = PvpManager::getMedalsDeltaFromRecord(*shared->m_ReplayRecord, c.view);
        EXPECT_EQ(shownCard->medalDelta(), delta);
        EXPECT_EQ(text(*shownCard, "info$medalDelta"), std::to_string(delta));
        EXPECT_EQ(text(*shownCard, "info$lunarStolen"), "321");
    }
}

TEST_F(ReplayShareTest, AnAllianceLessOpponentHidesTheNameButNotTheIcon) {
    auto shared = message(true, PvpManager::kBattleTypePvp, true);
    // Only the id is changed. The name "Owls" stays in the summary, so the card must be going by
    // the id when it hides the field.
    shared->m_ReplayOpponent->m_AllianceId = -1;
    auto shownCard = card(shared);
    ASSERT_TRUE(shownCard);
    EXPECT_FALSE(shown(*shownCard, "friend$m_AllianceName"));
    EXPECT_TRUE(shown(*shownCard, "allianceIcon"));
}

TEST_F(ReplayShareTest, TheReplayIsOfferedOnlyForADecodableCurrentRecordAndPlaysWithoutAnEnd) {
    // Unlike a row in the log, a card keeps its button visible when there is nothing to replay and
    // only disables it, also for an empty or undecodable text.
    const struct {
        const char* what;
        std::string text;
        const char* state;
    } cases[] = {
        {"no text", "", "disabled"},
        {"undecodable", "bm90IGEgcmVjb3Jk", "disabled"},
        {"older", rowsRecordText(BattleRecordData::s_CurrentVersion - 1), "disabled"},
        {"current", m_RecordText, "enabled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto shared = message(true, PvpManager::kBattleTypePvp, true);
        shared->m_ReplayRecord->m_AttackRecord = c.text;
        auto shownCard = card(shared);
        ASSERT_TRUE(shownCard);
        EXPECT_EQ(buttonState(*shownCard, "replayButton"), c.state);
    }
    // Making cards may log other calls, and the comparison below is for the one press that
    // follows.
    m_Runtime->hudServices().m_Calls.clear();
    auto shownCard = card(message(true, PvpManager::kBattleTypePvp, true));
    ASSERT_TRUE(shownCard);
    EXPECT_EQ(button(*shownCard, "replayButton")->pressAsPlayer(), ButtonElement::PlayerPress::Pressed);
    // Compared right after the press, without running a frame: a card starts the replay at once,
    // with no curtain to wait for. It hands over no function for the end, hence "none", so nothing
    // reopens afterwards.
    EXPECT_EQ(replayCalls(), std::vector<std::string>{"startBattleReplayFromLog 9001 none"});
}

TEST_F(ReplayShareTest, AfterCleanupNoTickReachesTheCard) {
    auto shared = message(true, PvpManager::kBattleTypePvp, false);
    auto shownCard = card(shared);
    ASSERT_TRUE(shownCard && shownCard->isWaiting());
    // Counted while the card is waiting and so includes its listener. Comparing with this number,
    // and not with zero, leaves room for others on the same timer.
    const size_t listening = managers::TimeManager::secondTimer()->listenerCount();
    for (const auto& owner : m_Made)
        owner->cleanup();
    m_Made.clear();
    EXPECT_EQ(managers::TimeManager::secondTimer()->listenerCount(), listening - 1);
    shared->m_ReplayOpponent = info(kRowsOpponent, "Bea", "Owls");
    tick();
    // The test's own pointer keeps the card alive, so it can be asked whether the tick still
    // reached it after clean-up.
    EXPECT_FALSE(shownCard->hasInfo());
}


// ---- the inbox's list -----------------------------------------------------------------------

class InboxListTest : public BattleLogRowsTest {
protected:
    void TearDown() override {
        // The battle log is static state of the manager and would reach the next test. It is
        // emptied before the base class takes down the content and the player.
        PvpManager::reset();
        BattleLogRowsTest::TearDown();
    }
    // The defence log as its reply sets it: raids on 42, newest first, with both summaries.
    void setLog(const std::vector<int32_t>& types) {
        // Battle i gets the id 100 + i and a time i seconds before that of battle 0, so the ids
        // rise as the battles get older.
        auto list = rt::Array::create();
        for (size_t i = 0; i < types.size(); ++i) {
            auto entry = rt::Object::create();
            entry->set("battleId", rt::Value(static_cast<int32_t>(100 + i)));
            entry->set("battleType", rt::Value(types[i]));
            entry->set("attackerId", rt::Value(kRowsOpponent));
            entry->set("defenderId", rt::Value(kRowsViewer));
            entry->set("battleTime", rt::Value(static_cast<int32_t>(kRowsNow) - 100 - static_cast<int32_t>(i)));
            entry->set("finalized", rt::Value(1));
            list->push(rt::Value(entry));
        }
        // The reply is a pair: a flag for success, then the list of battles.
        auto reply = rt::Array::create();
        reply->push(rt::Value(true));
        reply->push(rt::Value(list));
        PvpManager::onBattleLogReply(reply);
        // The reply carries no player summaries, and the list doesn't place rows until both are
        // there. They are filled in here so that only a test which removes one meets that wait.
        for (const auto& record : PvpManager::battleLog()) {
            record->m_AttackerPlayerInfo = info(kRowsOpponent, "Bea", "Owls");
            record->m_DefenderPlayerInfo = info(kRowsViewer, "Me", "");
        }
    }
    std::shared_ptr<game::hud::InboxScrollCollection> list() {
        // The list takes its records from the managers, not from the hash, so the key is only a
        // filler and the value is null.
        return widget<game::hud::InboxScrollCollection>("InboxScrollCollectionMC", "unused", rt::Value::null());
    }
    // The holds on the wait: one the test keeps beside the list's, so a second release shows.
    static int holds(const char* key) {
        // Reads the count from the summary's text: after the key comes "(x" and then the number,
        // so the position moves past the key and those two characters. A key that isn't listed has
        // no holds and gives 0.
        const std::string summary = HudManager::loadingSummary();
        const auto at = summary.find(std::string(key) + "(x");
        return at == std::string::npos ? 0 : std::stoi(summary.substr(at + std::string(key).size() + 2));
    }
    // After each frame: "<rows> <visible>".
    std::vector<std::string> frames(game::hud::InboxScrollCollection& inbox, int count) {
        std::vector<std::string> seen;
        // One entry for each frame, taken after the frame has run, so the list shows both how fast
        // rows are placed and when the list becomes visible.
        for (int i = 0; i < count; ++i) {
            m_Runtime->runFrame();
            seen.push_back(std::to_string(inbox.rowElements().size()) + (inbox.getDisplay()->visible() ? " shown" : " hidden"));
        }
        return seen;
    }
    static std::vector<int32_t> rowIds(const game::hud::InboxScrollCollection& inbox) {
        std::vector<int32_t> ids;
        for (const auto& row : inbox.rowElements()) {
            const auto typed = std::dynamic_pointer_cast<BattleAttackRecord>(row);
            // -1 marks a row that isn't a battle row or has no record, so it stands out among the
            // expected ids.
            ids.push_back(typed && typed->record() ? typed->record()->m_Id : -1);
        }
        return ids;
    }
};

TEST_F(InboxListTest, TheDefenceLogIsPlacedThreeRecordsAFrame) {
    using Key = game::hud::InboxScrollCollection;
    // Of these 25 records the one at index 2, id 102, becomes a planet battle and gets no row.
    // Three records are examined in a frame, so the first frame places 2 and the next five 3 each,
    // 17 in all. The seventh adds only 2, and the total stays at 19: what 20 records without the
    // planet battle give.
    std::vector<int32_t> twentyFive(25, PvpManager::kBattleTypePvp);
    twentyFive[2] = PvpManager::kBattleTypeChallenge;
    const struct {
        const char* what;
        std::vector<int32_t> types;
        std::vector<std::string> frames;
    } cases[] = {
        {"seven raids", std::vector<int32_t>(7, 1), {"3 hidden", "6 hidden", "7 shown", "7 shown"}},
        {"two raids", {1, 2}, {"2 hidden", "2 shown", "2 shown"}},
        {"no log", {}, {"0 hidden", "0 shown"}},
        {"25 with a planet battle", twentyFive,
         // Three examined a frame: the planet battle's frame places two.
         {"2 hidden", "5 hidden", "8 hidden", "11 hidden", "14 hidden", "17 hidden", "19 shown", "19 shown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PvpManager::reset();
        HudManager::resetLoading();
        setLog(c.types);
        // The test's own hold comes first and the list adds a second. When the list lets go,
        // exactly 1 must be left: 2 would mean that it kept its hold, 0 that it released twice.
        HudManager::startLoading(Key::kLoadDefenseKey, true);
        auto inbox = list();
        ASSERT_TRUE(inbox);
        EXPECT_EQ(inbox->inboxState(), Key::kInboxStateDefense);
        EXPECT_EQ(holds(Key::kLoadDefenseKey), 2);
        EXPECT_EQ(frames(*inbox, static_cast<int>(c.frames.size())), c.frames);
        EXPECT_EQ(holds(Key::kLoadDefenseKey), 1) << "the list's wait is released once";
        // No gap: each row stands one row's height and 20 below the last.
        const auto rows = inbox->rowElements();
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_DOUBLE_EQ(rows[i]->getDisplay()->y() - rows[i - 1]->getDisplay()->y(),
                             rows[0]->getDisplay()->height() + Key::kRowGap);
        if (c.types.size() == 25) {
            // The ids start at 100, so without the planet battle they run 100, 101, 103.
            const auto ids = rowIds(*inbox);
            EXPECT_EQ(ids[1], 101);
            EXPECT_EQ(ids[2], 103) << "the planet battle leaves no gap";
        }
        // The page shown again does nothing.
        inbox->onSwitchInboxState(Key::kInboxStateDefense);
        EXPECT_EQ(inbox->rowElements().size(), rows.size());
        EXPECT_EQ(holds(Key::kLoadDefenseKey), 1);
        // Clean-up lets every row's record go.
        const auto first = rows.empty() ? nullptr : rows[0];
        for (const auto& owner : m_Made)
            owner->cleanup();
        m_Made.clear();
        if (first)
            EXPECT_TRUE(HudVariableManager::getHashValue(inbox->getHudElementName("attackRecord", first->getDisplay()->name())).isNullish());
    }
}

TEST_F(InboxListTest, ASwitchOrCleanupWhileALogLoadsStopsItsLoaderAndReleasesItsWaitOnce) {
    using Key = game::hud::InboxScrollCollection;
    for (const bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup ? "clean-up" : "page switch");
        PvpManager::reset();
        HudManager::resetLoading();
        setLog(std::vector<int32_t>(7, PvpManager::kBattleTypePvp));
        HudManager::startLoading(Key::kLoadDefenseKey, true);
        auto inbox = list();
        ASSERT_TRUE(inbox);
        // One frame places 3 of the 7 rows, so the switch or clean-up comes while four are still
        // to be placed.
        EXPECT_EQ(frames(*inbox, 1), std::vector<std::string>{"3 hidden"});
        if (cleanup) {
            for (const auto& owner : m_Made)
                owner->cleanup();
            m_Made.clear();
        } else {
            // The offence page of a player without offences.
            inbox->onSwitchInboxState(Key::kInboxStateOffense);
        }
        // A switch starts the new page's own loader (an empty offence log here).
        EXPECT_EQ(inbox->isLoadingOverFrames(), !cleanup);
        EXPECT_EQ(holds(Key::kLoadDefenseKey), 1) << "the list's wait is released once";
        // Taken right after the switch or clean-up. The three frames that follow would be enough
        // to place the remaining four rows if the loader were still running.
        const auto rowsNow = inbox->rowElements().size();
        m_Runtime->runFrame();
        m_Runtime->runFrame();
        m_Runtime->runFrame();
        EXPECT_EQ(inbox->rowElements().size(), rowsNow) << "no defence row reaches the new page";
        if (!cleanup)
            EXPECT_EQ(rowsNow, 0u) << "the defence rows left with their page";
        EXPECT_FALSE(inbox->isLoadingOverFrames());
        EXPECT_EQ(holds(Key::kLoadDefenseKey), 1);
        EXPECT_EQ(holds(Key::kLoadOffenseKey), 0);
    }
}

TEST_F(InboxListTest, TheGiftsPageChosenWhileALogLoadsIsShown) {
    using Key = game::hud::InboxScrollCollection;
    setLog(std::vector<int32_t>(7, PvpManager::kBattleTypePvp));
    auto inbox = list();
    ASSERT_TRUE(inbox);
    EXPECT_EQ(frames(*inbox, 1), std::vector<std::string>{"3 hidden"}) << "the loader hides the list until its last row";
    // No frame is run after the switch, so the page has to become visible in the call itself.
    inbox->onSwitchInboxState(Key::kInboxStateMail);
    EXPECT_TRUE(inbox->getDisplay()->visible()) << "the gifts page is not left hidden";
    EXPECT_FALSE(inbox->isLoadingOverFrames());
}

TEST_F(InboxListTest, ASwitchBeforeThePlayersSummariesComeReleasesTheWait) {
    using Key = game::hud::InboxScrollCollection;
    setLog({1, 1});
    // A record without its summaries waits for the server.
    PvpManager::battleLog()[0]->m_AttackerPlayerInfo = nullptr;
    auto inbox = list();
    ASSERT_TRUE(inbox);
    // The frame shows that the wait is up although no loader runs: waiting for summaries and
    // placing rows are separate stages, and a switch has to release the hold in either.
    m_Runtime->runFrame();
    EXPECT_EQ(holds(Key::kLoadDefenseKey), 1);
    EXPECT_FALSE(inbox->isLoadingOverFrames());
    inbox->onSwitchInboxState(Key::kInboxStateOffense);
    EXPECT_EQ(holds(Key::kLoadDefenseKey), 0) << "the game is not kept behind the wait";
    // One more frame makes sure that the abandoned page does not start placing its rows later.
    m_Runtime->runFrame();
    EXPECT_TRUE(inbox->rowElements().empty());
}

TEST_F(InboxListTest, TheOffencePageIsPlacedFromThePlayersOffensiveRecords) {
    using Key = game::hud::InboxScrollCollection;
    int32_t id = 9001;
    // The ids run from 9001 to 9004 in this order, which makes the planet battle 9003.
    for (const int32_t type : {PvpManager::kBattleTypePvp, PvpManager::kBattleTypeRevenge,
                               PvpManager::kBattleTypeChallenge, PvpManager::kBattleTypePvp}) {
        auto raid = record(kRowsViewer, 0, type);
        raid->m_Id = id++;
        // Both summaries are given, so the page can place its rows at once without asking for
        // them.
        raid->m_AttackerPlayerInfo = info(kRowsViewer, "Me", "");
        raid->m_DefenderPlayerInfo = info(kRowsOpponent, "Bea", "Owls");
        m_Player->m_OffensiveRecords.push_back(raid);
    }
    auto inbox = list();
    ASSERT_TRUE(inbox);
    // The inbox opens on the defence page. Its empty log is let to finish first, so the frames
    // counted below belong to the offence page alone.
    EXPECT_EQ(frames(*inbox, 2), (std::vector<std::string>{"0 hidden", "0 shown"})) << "no defence log";
    inbox->onSwitchInboxState(Key::kInboxStateOffense);
    EXPECT_EQ(holds(Key::kLoadOffenseKey), 1);
    // The first frame examines three records and places two, as the third is the planet battle.
    // The second frame places the last one and shows the list.
    EXPECT_EQ(frames(*inbox, 3), (std::vector<std::string>{"2 hidden", "3 shown", "3 shown"}));
    EXPECT_EQ(holds(Key::kLoadOffenseKey), 0) << "released once the last row is placed";
    EXPECT_EQ(rowIds(*inbox), (std::vector<int32_t>{9001, 9002, 9004})) << "the planet battle gets no row";
}

TEST_F(InboxListTest, TheOffencePageWaitsForTheSavedBattlesRecordsAndALateReplyBuildsNothing) {
    using Key = game::hud::InboxScrollCollection;
    for (const bool leaveFirst : {false, true}) {
        SCOPED_TRACE(leaveFirst ? "the page left before the reply" : "the reply on the page");
        HudManager::resetLoading();
        m_Services->m_BattleRecordRequests.clear();
        // The first pass leaves its records with the player. Emptying them makes the page ask the
        // server again on the second.
        m_Player->m_OffensiveRecords.clear();
        // The saved record names the player's attacks; their records come from the server.
        for (int32_t slot = 0; slot < 2; ++slot)
            m_Player->m_PlayerSaveData->m_OffensiveBattles->setAt(slot, rt::Value(9101 + slot));
        auto inbox = list();
        ASSERT_TRUE(inbox);
        frames(*inbox, 2);
        inbox->onSwitchInboxState(Key::kInboxStateOffense);
        // Both ids go out in a single request, in the order of the saved slots.
        ASSERT_EQ(m_Services->m_BattleRecordRequests.size(), 1u);
        EXPECT_EQ(m_Services->m_BattleRecordRequests[0].first, (std::vector<int32_t>{9101, 9102}));
        EXPECT_EQ(holds(Key::kLoadOffenseKey), 1) << "the wait is up until the records come";
        // The list is visible but empty here. It is hidden only while a loader places rows, and
        // that can't start before the records are there.
        EXPECT_EQ(frames(*inbox, 2), (std::vector<std::string>{"0 shown", "0 shown"})) << "nothing placed yet";
        if (leaveFirst) {
            inbox->onSwitchInboxState(Key::kInboxStateDefense);
            EXPECT_EQ(holds(Key::kLoadOffenseKey), 0) << "the page left releases its wait";
        }
        std::vector<RowsRecordPtr> records;
        for (int32_t slot = 0; slot < 2; ++slot) {
            auto raid = record(kRowsViewer, 0, PvpManager::kBattleTypePvp);
            raid->m_Id = 9101 + slot;
            // The second battle is made one second older than the first, which gives the order
            // 9101, 9102 expected below.
            raid->m_AttackTime -= slot;
            raid->m_AttackerPlayerInfo = info(kRowsViewer, "Me", "");
            raid->m_DefenderPlayerInfo = info(kRowsOpponent, "Bea", "Owls");
            records.push_back(raid);
        }
        // The function is moved out and the requests are cleared before it is called. It may cause
        // a new request, and that must not change the vector the function is still running from.
        const auto answer = std::move(m_Services->m_BattleRecordRequests[0].second);
        m_Services->m_BattleRecordRequests.clear();
        answer(records);
        if (leaveFirst) {
            // As many frames as it would take to place both rows, and more, had the reply started
            // a loader for the page left behind.
            frames(*inbox, 3);
            EXPECT_TRUE(inbox->rowElements().empty()) << "a reply for a page no longer shown builds nothing";
            EXPECT_EQ(holds(Key::kLoadOffenseKey), 0);
            EXPECT_EQ(m_Player->m_OffensiveRecords.size(), 2u) << "the records are kept for the next visit";
        } else {
            EXPECT_EQ(frames(*inbox, 2), (std::vector<std::string>{"2 hidden", "2 shown"}));
            EXPECT_EQ(rowIds(*inbox), (std::vector<int32_t>{9101, 9102}));
            EXPECT_EQ(holds(Key::kLoadOffenseKey), 0) << "released once the rows are placed";
        }
        // Each pass ends its own list, so the next one starts with a new list and none is left to
        // react to the next reply.
        for (const auto& owner : m_Made)
            owner->cleanup();
        m_Made.clear();
    }
}

} // namespace

} // namespace vex::test

#endif
