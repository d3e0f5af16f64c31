// The administrator's gift form over the bundled art: what each gift kind
// shows, the gift codes it sends, its checks, the reply that decides whether
// the gift went out (one gift in flight at a time), and art lacking parts.

#include "game/hud/MemberOptionsFixture.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/vo/ElementVO.h"
#include "engine/defs/loot/LootTag.h"
#include "game/hud/chat/AdminGiftDialog.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/InfoDialog.h"
#include "managers/loot/LootManager.h"
#include "managers/session/DefsStartupSteps.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/events/FocusEvent.h"
#include "rt/text/TextField.h"
#include "managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::ButtonElement;
using game::hud::HudManager;
using game::hud::dialog::AdminGiftDialog;

// Drives the administrator's gift form as a player would, with taps, typed text and button
// presses, and compares the requests it queues with the expected gift codes. open() makes the form
// and counts calls of its close function, giftsSent() reads the queued requests back, and reply()
// builds the server's answer, which the tests hand to the form themselves. The catalogues must be
// loaded and the player marked as an administrator before a form is opened. Queued requests and
// open dialogs last through a test, so the tests with several cases clear both before each case.
class AdminGiftDialogTest : public MemberOptionsFixture {
protected:
    void SetUp() override {
        MemberOptionsFixture::SetUp();
        // The element, rarity and loot catalogues the form reads.
        for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
            step.init();
        m_Local->m_PlayerType = game::Player::kPlayerTypeAdmin;
        services().m_IsAdmin = true;
    }
    // The form goes first, while the catalogues it reads are still there. Tests may have closed it
    // or never opened it, hence both checks.
    void TearDown() override {
        if (m_Dialog && !m_Dialog->isClosed())
            m_Dialog->close();
        m_Dialog.reset();
        // The start-up steps also started managers the definitions do not hold.
        vex::test::resetStartupStepManagers();
        MemberOptionsFixture::TearDown();
    }

    // Replaces the form held so far, so a test that opens several closes the old one first. The
    // close function only counts its calls, and 900002 comes back as the first parameter of the
    // gifts sent.
    AdminGiftDialog& open() {
        m_Dialog = game::hud::HudCreationManager::adminGiftDialog(
            900002, [this](const std::vector<rt::Value>&) { ++m_Closes; });
        EXPECT_TRUE(m_Dialog);
        HudManager::update();
        return *m_Dialog;
    }

    // A tap at the middle of a part of the form, as the player taps.
    void tap(const std::shared_ptr<rt::DisplayObject>& part) {
        ASSERT_TRUE(part && part->parent());
        // x and y are relative to the parent, so the parent converts the middle to stage
        // coordinates: a part at x 10 with a width of 40 is tapped at 30 in its parent.
        const rt::Point at = part->parent()->localToGlobal(
            rt::Point(part->x() + part->width() / 2, part->y() + part->height() / 2));
        runtime().tap(at.x, at.y);
        HudManager::update();
    }
    void choose(std::string_view kind) { tap(m_Dialog->option(kind)->getDisplay()); }
    void chooseElement(std::string_view name) { tap(m_Dialog->elementIcon(name)); }
    // Presses the button directly instead of tapping the stage, and clears the click lock first
    // because a choice just before may have set it. A failed ASSERT leaves only this helper.
    void chooseRarity(std::string_view name) {
        ButtonElement::resetClickLock();
        ASSERT_EQ(m_Dialog->rarityButton(name)->pressAsPlayer(), ButtonElement::PlayerPress::Pressed) << name;
        HudManager::update();
    }
    static void type(const std::shared_ptr<game::hud::HudText>& field, const std::string& text) {
        ASSERT_TRUE(field);
        // Emptied first, so that a start text such as "0" does not end up in front of what is
        // typed.
        field->textField()->setText("");
        field->textField()->typeText(text);
    }
    // With the click lock cleared, a press that is refused was refused by the form itself and not
    // for coming too soon after the last one. The update lets the outcome show before the test
    // reads it.
    ButtonElement::PlayerPress confirm() {
        ButtonElement::resetClickLock();
        const auto press = m_Dialog->confirmButton()->pressAsPlayer();
        HudManager::update();
        return press;
    }
    // The gifts queued, each without its request id (its last parameter, a
    // fresh one per gift, checked here).
    std::vector<std::string> giftsSent() const {
        std::vector<std::string> found;
        std::set<std::string> requestIds;
        for (const std::string& sent : m_Sent) {
            // rfind with position 0 matches only at the start of the text, so requests that merely
            // contain the word are passed over.
            if (sent.rfind("adminGift ", 0) != 0)
                continue;
            // The 10 is the length of "adminGift " with its space; what follows is the JSON list
            // of parameters.
            const auto params = formats::json::JSON::decode(sent.substr(10)).as<rt::Array>();
            EXPECT_TRUE(params && params->length() == 6) << sent;
            // EXPECT_TRUE only records the failure, so this check is what keeps at(5) from being
            // read on a list that is too short.
            if (!params || params->length() != 6)
                continue;
            const rt::Value requestId = params->at(5);
            EXPECT_TRUE(requestId.isString() && requestId.toString().size() == 32) << sent;
            // insert() reports false for an id already in the set. The set covers the gifts queued
            // since m_Sent was last cleared.
            EXPECT_TRUE(requestIds.insert(requestId.toString()).second) << "an id given twice: " << sent;
            // Leaves out the changing id, so the rest can be compared with a fixed text.
            auto kept = rt::Array::create();
            for (size_t index = 0; index < 5; ++index)
                kept->push(params->at(index));
            found.push_back("adminGift " + formats::json::JSON::encode(rt::Value(kept)));
        }
        return found;
    }
    // Null when nothing is active or when the active dialog is of another kind, so a test can
    // assert on it.
    static game::hud::dialog::InfoDialog* activeInfo() {
        return dynamic_cast<game::hud::dialog::InfoDialog*>(managers::DialogManager::getActive());
    }
    // An unknown element gives -1, so a name missing from the catalogue shows up as a mismatch and
    // not as a crash.
    static int32_t elementId(const char* name) {
        const auto element = managers::ElementManager::getElement(rt::Value(name));
        return element ? element->m_Id : -1;
    }
    // The answer proper sits at index 1, behind a null.
    static rt::ArrayPtr reply(const char* json) {
        auto answer = rt::Array::create();
        answer->push(rt::Value::null());
        answer->push(formats::json::JSON::decode(json));
        return answer;
    }

    std::shared_ptr<AdminGiftDialog> m_Dialog;
    int m_Closes = 0;
};

TEST_F(AdminGiftDialogTest, EachKindShowsItsPartsOfTheForm) {
    auto& form = open();
    EXPECT_EQ(form.selectedOption(), "lunar");
    EXPECT_EQ(form.element(), elementId("aquatic"));
    ASSERT_TRUE(managers::MonsterRarityManager::getRarityByOrder(0));
    EXPECT_EQ(form.rarity(), managers::MonsterRarityManager::getRarityByOrder(0)->m_Id);
    // A choice that is not selected is drawn with a filter, so having one at all is taken as
    // greyed.
    const auto greyed = [](const rt::DisplayObject& display) { return !display.filters().empty(); };
    for (const char* kind : {"stargem", "rune", "crystal"})
        EXPECT_TRUE(greyed(*form.option(kind)->getDisplay())) << kind;
    EXPECT_FALSE(greyed(*form.option("lunar")->getDisplay()));
    EXPECT_FALSE(greyed(*form.elementIcon("aquatic")));
    EXPECT_TRUE(greyed(*form.elementIcon("flame")));
    // Remembered from the freshly opened form, whatever the art says, and compared in each case,
    // since changing the kind must leave this field alone.
    const bool atkShown = form.atk()->getDisplay()->visible();
    struct Case {
        const char* kind;
        bool amount;
        bool icons;
        bool rarities;
    };
    // Lunar comes again at the end to show that the amount returns and the icons and rarities go
    // away after other kinds were chosen.
    for (const Case& c : std::vector<Case>{{"lunar", true, false, false},
                                           {"rune", false, true, true},
                                           {"crystal", false, true, false},
                                           {"lunar", true, false, false}}) {
        SCOPED_TRACE(c.kind);
        if (form.selectedOption() != c.kind)
            choose(c.kind);
        EXPECT_EQ(form.selectedOption(), c.kind);
        EXPECT_EQ(form.amount()->getDisplay()->visible(), c.amount);
        EXPECT_EQ(form.elementIcon("amountBg")->visible(), c.amount);
        EXPECT_EQ(form.elementIcon("flora")->visible(), c.icons);
        EXPECT_EQ(form.rarityButton("rare")->getDisplay()->visible(), c.rarities);
        EXPECT_EQ(form.atk()->getDisplay()->visible(), atkShown) << "never toggled";
    }
}

TEST_F(AdminGiftDialogTest, GiftCodesByKind) {
    // A null or empty entry means that the step is skipped. type and value are the two numbers
    // expected in the request.
    struct Case {
        const char* kind;
        const char* element;
        const char* rarity;
        std::string amount, atk, def;
        int32_t type;
        int32_t value;
    };
    // Looked up at run time, because the id depends on the content. A missing rune gives -1, which
    // the ASSERT below catches before any form is opened.
    const int32_t rareRune = [] {
        const auto rune = managers::LootManager::getEvoRuneByElementAndRarity(
            elementId("flora"), managers::MonsterRarityManager::getRarityByNameCaseless("rare")->m_Id);
        return rune ? rune->id : -1;
    }();
    ASSERT_GT(rareRune, 0) << "the content's flora rune of rarity rare";
    // A crystal's value is put together from digits side by side: one for the element, then atk
    // and def, each padded to two digits. Aquatic with 5 and 12 gives 2, 05, 12, so 20512. Flame's
    // leading 0 disappears, leaving 703. Flora with 100 and 5 gives 1, 100, 05, so 110005, which a
    // sum of 10000 + 100 * 100 + 5 would not reach.
    const std::vector<Case> cases = {
        {"lunar", nullptr, nullptr, "500", "", "", 3, 500},
        {"stargem", nullptr, nullptr, "25", "", "", 2, 25},
        {"rune", "flora", "rare", "", "", "", 1, rareRune},
        {"crystal", "aquatic", nullptr, "", "5", "12", 4, 20512},
        {"crystal", "flame", nullptr, "", "7", "3", 4, 703},
        {"crystal", "flora", nullptr, "", "10", "10", 4, 11010},
        {"crystal", "flora", nullptr, "", "100", "5", 4, 110005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.value));
        // Removes dialogs left by the previous case; with the requests cleared as well, exactly
        // one gift may be found below.
        managers::DialogManager::reset();
        m_Sent.clear();
        auto& form = open();
        if (std::string(c.kind) != "lunar")
            choose(c.kind);
        if (c.element)
            chooseElement(c.element);
        if (c.rarity)
            chooseRarity(c.rarity);
        if (!c.amount.empty())
            type(form.amount(), c.amount);
        if (!c.atk.empty()) {
            type(form.atk(), c.atk);
            type(form.def(), c.def);
        }
        type(form.reason(), "test");
        EXPECT_EQ(confirm(), ButtonElement::PlayerPress::Pressed);
        EXPECT_EQ(giftsSent(), std::vector<std::string>{"adminGift [900002,4," + std::to_string(c.type) + "," +
                                                        std::to_string(c.value) + ",\"test\"]"});
        m_Dialog->close();
    }
}

TEST_F(AdminGiftDialogTest, ChecksBeforeSending) {
    // A null message means that the form accepts the input and sends the gift.
    struct Case {
        const char* kind;
        std::string amount, reason, atk;
        const char* message;
    };
    // The first three cases each break one rule. The crystal has an atk of 0 and fails although
    // its def of 12 is filled in. The rune goes out without an amount, since that kind does not
    // use one.
    const std::vector<Case> cases = {
        {"lunar", "", "test", "", AdminGiftDialog::kAmountCheck},
        {"lunar", "500", "", "", AdminGiftDialog::kReasonCheck},
        {"crystal", "", "test", "0", AdminGiftDialog::kCrystalCheck},
        {"rune", "", "test", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.message ? c.message : "sent"));
        managers::DialogManager::reset();
        m_Sent.clear();
        auto& form = open();
        if (std::string(c.kind) != "lunar")
            choose(c.kind);
        if (!c.amount.empty())
            type(form.amount(), c.amount);
        if (!c.reason.empty())
            type(form.reason(), c.reason);
        if (!c.atk.empty()) {
            type(form.atk(), c.atk);
            type(form.def(), "12");
        }
        EXPECT_EQ(confirm(), ButtonElement::PlayerPress::Pressed);
        if (c.message) {
            EXPECT_TRUE(giftsSent().empty());
            auto* error = activeInfo();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->infoText(), c.message);
        } else {
            EXPECT_EQ(giftsSent().size(), 1u);
        }
        m_Dialog->close();
    }
    // An emptied field left gets its start text back.
    auto& form = open();
    type(form.atk(), "");
    // The event is dispatched by hand, as the test never moves the focus. The field must then both
    // show "0" and report it as its start text, not as typed input.
    rt::Event out(std::string(rt::FocusEvent::kFocusOut));
    form.atk()->getDisplay()->dispatchEvent(out);
    EXPECT_EQ(form.atk()->getText(), "0");
    EXPECT_TRUE(form.atk()->textIsStartText());
}

TEST_F(AdminGiftDialogTest, OnlyASuccessfulReplyClosesAndOneGiftWaitsAtATime) {
    auto& form = open();
    type(form.amount(), "500");
    type(form.reason(), "test");
    services().m_Calls.clear();
    EXPECT_EQ(confirm(), ButtonElement::PlayerPress::Pressed);
    // The press only queues the gift; the form stays open and pending until onGiftComplete() gets
    // an answer.
    EXPECT_TRUE(form.isGiftPending());
    // A second press while the gift waits gives nothing more.
    EXPECT_NE(confirm(), ButtonElement::PlayerPress::Pressed);
    // confirm() had cleared the click lock, so it was the waiting gift that stopped the second
    // press.
    EXPECT_EQ(giftsSent().size(), 1u);

    // Refused: the error with the server's reason, the form kept, confirm back.
    form.onGiftComplete(reply(R"({"success": false, "errorMsg": "admin_gift_refused"})"));
    HudManager::update();
    auto* error = activeInfo();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->infoText(), "Gift not sent. admin_gift_refused");
    EXPECT_FALSE(form.isClosed());
    EXPECT_EQ(m_Closes, 0);
    EXPECT_TRUE(form.confirmButton()->m_ButtonEnabled);
    error->close();
    HudManager::update();
    EXPECT_EQ(confirm(), ButtonElement::PlayerPress::Pressed);
    // The first request is still in the list, so giftsSent() also checks that the new attempt
    // carries an id of its own.
    EXPECT_EQ(giftsSent().size(), 2u);

    // Sent: "Gift Sent", closed, the chat may retract, the close function once.
    form.onGiftComplete(reply(R"({"success": true})"));
    HudManager::update();
    EXPECT_TRUE(form.isClosed());
    EXPECT_EQ(m_Closes, 1);
    // The notice is a separate dialog that takes over as the active one once the form has closed.
    auto* sent = activeInfo();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->infoTitle(), "Admin Action");
    EXPECT_EQ(sent->infoText(), "Gift Sent");
    const auto& calls = services().m_Calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "chatKeepExtended false"), calls.end());
    // Closing a closed form does nothing more: the close function is not called a second time.
    form.close();
    EXPECT_EQ(m_Closes, 1);
}

// Builds the form directly on an empty sprite, without HudCreationManager and its art, and with no
// close function. Opening, reading the code and closing must all cope with parts that are not
// there.
TEST_F(AdminGiftDialogTest, ArtLackingItsPartsSkipsThem) {
    auto art = rt::Sprite::create();
    m_Dialog = game::hud::HudElement::create<AdminGiftDialog>(art, 900002, nullptr);
    HudManager::update();
    EXPECT_FALSE(m_Dialog->amount());
    EXPECT_FALSE(m_Dialog->confirmButton());
    EXPECT_EQ(m_Dialog->giftCode(), (std::pair<int32_t, int32_t>{0, 0})) << "no kind to choose";
    m_Dialog->close();
    EXPECT_TRUE(m_Dialog->isClosed());
}

} // namespace

} // namespace vex::test
