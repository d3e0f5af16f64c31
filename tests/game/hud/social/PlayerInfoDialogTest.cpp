// The player card: the party's pets and their summed power, the title that
// moves the name and the alliance name, the record released only when asked
// and never the local player's, the chat let go at close, and a card opened
// without a record.

#include "game/hud/MemberOptionsFixture.h"
#include "game/hud/social/PlayerInfoDialog.h"

#include "engine/creatures/CreaturePlayer.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Macro.h"
#include "engine/util/Utils.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/PlayerInfoBinding.h"
#include "game/hud/common/HudText.h"
#include "managers/social/PlayerInfoVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::HudManager;
using game::hud::dialog::PlayerInfoDialog;

// Opens player cards from a record, a hand-made summary or both, and checks what they show and
// what closing them leaves behind. The tests go through open(), which creates the card by way of
// HudCreationManager and runs one HUD update, so text and positions can be read straight
// afterwards. The local player also serves as the installed CreaturePlayer, and TearDown removes
// it before the base fixture goes.
class PlayerInfoDialogTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        game::Macro::init();
        managers::CreaturePlayer::install(m_Local);
    }
    void TearDown() override {
        managers::CreaturePlayer::install(nullptr);
        MemberOptionsFixture::TearDown();
    }

    // The id matches the non-local record used in the release test. A title of -1 stands for no
    // title, and a test that cares about the alliance passes its own id in place of 57.
    static std::shared_ptr<managers::PlayerInfoVO> summary(int32_t title, int32_t allianceId = 57) {
        auto info = std::make_shared<managers::PlayerInfoVO>(900002);
        info->m_Name = "Kite";
        info->m_Level = 20;
        info->m_Medals = 1500;
        info->m_PlayerTitle = title;
        info->m_AllianceId = allianceId;
        info->m_AllianceName = "Night Owls";
        return info;
    }
    std::shared_ptr<PlayerInfoDialog> open(const game::Player::PlayerPtr& player,
                                           const std::shared_ptr<managers::PlayerInfoVO>& info, bool release) {
        auto card = game::hud::HudCreationManager::playerInfoDialog(player, game::hud::PlayerInfoBinding::of(info),
                                                                    release);
        HudManager::update();
        return card;
    }
    static std::string text(const PlayerInfoDialog& card, const char* name) {
        const auto element = std::dynamic_pointer_cast<game::hud::HudText>(card.getChildElementByName(name));
        return element ? element->getText() : "<none>";
    }
    // The name must belong to a child the card really has, since the result is dereferenced
    // unchecked.
    static rt::DisplayObject& display(const PlayerInfoDialog& card, const char* name) {
        return *card.getChildElementByName(name)->getDisplay();
    }
};

TEST_F(PlayerInfoDialogTest, SixPartyPetsAndTheirSummedPower) {
    std::vector<std::shared_ptr<engine::Pet>> pets;
    for (int32_t slot = 0; slot < 6; ++slot) {
        // All six pets are made with the same arguments, so the pointer comparison below is what
        // tells one slot from another.
        auto pet = m_Local->newPetById(21, 10, rt::Value::null(), "", rt::Value::null());
        ASSERT_TRUE(pet);
        m_Local->setPartySlot(slot, pet->getIndex(), game::Player::kPartyIdDefault);
        pets.push_back(pet);
    }
    // Slot 4 emptied: it binds null and adds nothing.
    m_Local->setPartySlot(4, -1, game::Player::kPartyIdDefault);
    const auto card = open(m_Local, summary(-1), false);
    int64_t expected = 0;
    for (int32_t slot = 0; slot < 6; ++slot) {
        const auto bound = game::hud::MonsterBinding::pet(card->getValue("pet" + std::to_string(slot) + ".pet"));
        // The pet taken out of slot 4 still lives in the vector, so the null has to come from the
        // party slot and not from a pet that is gone.
        EXPECT_EQ(bound, slot == 4 ? nullptr : pets[static_cast<size_t>(slot)]) << slot;
        // Each power is cut to a whole number before it is added, so fractions do not build up
        // across the five pets.
        if (slot != 4)
            expected += static_cast<int64_t>(pets[static_cast<size_t>(slot)]->power());
    }
    // Guards the next check, which would otherwise pass with zero on both sides.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(card->totalPower(), expected);
    EXPECT_EQ(text(*card, "info$playerPartyPower"), engine::Utils::numberWithCommas(static_cast<double>(expected)));
    // Six pets of 1200 each read as the grouped sum.
    EXPECT_EQ(engine::Utils::numberWithCommas(6 * 1200), "7,200");
    EXPECT_EQ(card->m_DialogFlag, 6u);
}

TEST_F(PlayerInfoDialogTest, ATitleMovesTheNameAndAllianceNameByThreeTimesTheScale) {
    struct Case {
        int32_t title;
        double scale;
        bool moved;
        const char* shown;
        bool recoloured;
    };
    // Title 1 recolours the panel, title 2 moves the names without recolouring, and -1 does
    // neither. The two titled cases use different scales, so a fixed offset could not satisfy
    // both.
    for (const Case& c : {Case{1, 2, true, "Tamer", true}, Case{2, 1, true, "Champion", false},
                          Case{-1, 2, false, "", false}}) {
        SCOPED_TRACE(c.title);
        // Must be set before open(), which runs the layout measured below.
        game::Globals::s_GlobalScale = c.scale;
        const auto card = open(m_Local, summary(c.title), false);
        const auto& title = display(*card, "title");
        const auto& name = display(*card, "friend$m_Name");
        const auto& alliance = display(*card, "friend$m_AllianceName");
        // The art: title at y 100, 20 high; the name 24 high at 70; the alliance name at 114.
        EXPECT_DOUBLE_EQ(title.y(), 100);
        EXPECT_DOUBLE_EQ(title.height(), 20);
        EXPECT_DOUBLE_EQ(name.height(), 24);
        // The name's bottom edge overlaps the title's top by three scaled units: 100 - 24 + 6 = 82
        // at scale 2, and 79 at scale 1.
        EXPECT_DOUBLE_EQ(name.y(), c.moved ? 100 - 24 + 3 * c.scale : 70);
        // Measured from the title's bottom edge, 100 + 20. Scale 2 gives 114, the same as the
        // untouched art, so it is scale 1, with 117, that shows the move.
        EXPECT_DOUBLE_EQ(alliance.y(), c.moved ? 120 - 3 * c.scale : 114);
        EXPECT_EQ(text(*card, "title"), c.shown);
        EXPECT_EQ(text(*card, "friend$m_Name"), "Kite");
        const auto panel = engine::Utils::getChildByType(card->getDisplayAsContainer(), [](const rt::DisplayObject& d) {
            return d.qualifiedClassName() == "WindowPanelSmallBackground";
        });
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->colorTransform().redOffset, c.recoloured ? 40 : 0);
        card->close();
    }
}

TEST_F(PlayerInfoDialogTest, TheRecordIsReleasedOnlyWhenAskedAndNeverTheLocalOne) {
    // Creating the player also registers it under its id, which is what getInstance() looks up;
    // blob loading is switched off for it.
    auto other = [](int32_t id) {
        auto options = rt::Object::create();
        options->set("playerID", rt::Value(id));
        options->set("loadBlobData", false);
        return game::Player::create(rt::Value(options));
    };
    // The local player with release asked: kept.
    open(m_Local, summary(-1), true)->close();
    EXPECT_TRUE(game::Player::getInstance(42));
    // Another player with release asked: released at clean-up, once.
    const auto asked = other(900002);
    auto card = open(asked, summary(-1), true);
    // The record has to stay registered for as long as the card is open.
    EXPECT_TRUE(game::Player::getInstance(900002));
    card->close();
    // The test still holds the record through asked, so this shows that the registry entry went,
    // not that the object was destroyed.
    EXPECT_FALSE(game::Player::getInstance(900002));
    // close() has already released the record, so a second clean-up must pass without releasing
    // again.
    card->cleanup();
    // Without release: kept.
    const auto kept = other(900001);
    open(kept, summary(-1), false)->close();
    EXPECT_TRUE(game::Player::getInstance(900001));
}

TEST_F(PlayerInfoDialogTest, TheCloseButtonLetsTheChatRetract) {
    const auto card = open(m_Local, summary(-1), false);
    // Cleared after opening, so the call found below can only come from the press.
    services().m_Calls.clear();
    ASSERT_TRUE(card->closeButton());
    // Lifts any click lock left by an earlier press, which could keep this one from counting as
    // Pressed.
    game::hud::ButtonElement::resetClickLock();
    ASSERT_EQ(card->closeButton()->pressAsPlayer(), game::hud::ButtonElement::PlayerPress::Pressed);
    EXPECT_TRUE(card->isClosed());
    EXPECT_NE(std::find(services().m_Calls.begin(), services().m_Calls.end(), "chatKeepExtended false"),
              services().m_Calls.end());
}

TEST_F(PlayerInfoDialogTest, WithoutARecordTheSummaryAloneShows) {
    // A holder not loaded yet hands over no record.
    m_Sent.clear();
    // The id 58 differs from the helper's default 57, so the lookup checked at the end is tied to
    // this summary.
    const auto card = open(nullptr, summary(1, 58), false);
    EXPECT_EQ(text(*card, "friend$m_Name"), "Kite");
    EXPECT_EQ(text(*card, "title"), "Tamer");
    EXPECT_EQ(text(*card, "info$playerPartyPower"), "0");
    for (int32_t slot = 0; slot < 6; ++slot)
        EXPECT_TRUE(card->getValue("pet" + std::to_string(slot) + ".pet").isNullish()) << slot;
    // The summary's alliance is the one looked up.
    EXPECT_EQ(sends(), (std::vector<std::string>{"getAlliance [58,false]"}));
    card->close();
}

} // namespace

} // namespace vex::test
