/*
 * Checks what a HUD text field shows for bound and literal values: number formats, ages, markup,
 * input limits and count badges. A field's name does the binding, with the hash key before the $
 * and the property after it. The text helper therefore builds a named field under a shared root
 * and redraws it before returning, which means the bound value has to be in the hash before the
 * helper is called. The badge cases build their elements from a library symbol and read the count
 * from a child text.
 */
#include "game/hud/HudTestSupport.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/vo/CostVO.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/NotificationAmountElement.h"
#include "rt/display/Sprite.h"
#include "rt/events/KeyboardEvent.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudText;
using game::hud::HudVariableManager;
using vex::test::HudTestModel;

class HudTextTest : public vex::test::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        auto sprite = rt::Sprite::create();
        sprite->setName("R");
        m_Stage->addChild(sprite);
        // The root is kept for the whole test because the texts made later are given it as their
        // parent.
        m_Root = HudElement::create<HudElement>(sprite, nullptr);
        HudManager::update();
    }
    void TearDown() override {
        m_Root->cleanup();
        HudFixture::TearDown();
    }

    // A bound or literal text under the root, started as the walk would start it.
    std::shared_ptr<HudText> text(const std::string& name, const std::string& art = "",
                                  const std::string& type = "dynamic") {
        // The field is complete before the element is made from it, so name, type and first text
        // are there for the element to read.
        auto field = rt::TextField::create();
        field->setName(name);
        field->setType(type);
        field->setText(art);
        field->setTextColor(0xFFFFFF);
        // The cast is unchecked. It holds because SetUp made the root's display a Sprite, which is
        // a container.
        std::static_pointer_cast<rt::DisplayObjectContainer>(m_Root->getDisplay())->addChild(field);
        auto element = HudElement::create<HudText>(field, m_Root.get());
        m_Root->addChildElement(element);
        // These calls follow the order of the normal start, and the update then runs the redraw,
        // so callers can read the result at once.
        element->initVariables();
        element->updateDisplay();
        HudManager::update();
        return element;
    }

    std::shared_ptr<HudElement> m_Root;
};

TEST_F(HudTextTest, NumbersShowRoundedWithSeparators) {
    HudVariableManager::addToHash("player", rt::Value(std::make_shared<HudTestModel>()));
    HudVariableManager::getValue("player").asObject()->set("currency", rt::Value(1234567.4));
    // The fraction .4 is rounded away before the separators go in.
    EXPECT_EQ(text("player$currency", "0")->getText(), "1,234,567");
}

TEST_F(HudTextTest, ElapsedTimesPickTheirTags) {
    struct Case {
        int seconds;
        std::string tag;
        int amount;
    };
    // Each row sits at a unit's edge: 59 is still seconds, 60 / 60 gives 1 minute, 7200 / 3600
    // gives 2 hours and 86400 / 86400 gives 1 day. An amount of one takes the tag ending in _1.
    const Case cases[] = {{59, "chat_time_ago_seconds", 59},
                          {60, "chat_time_ago_minutes_1", 1},
                          {7200, "chat_time_ago_hours", 2},
                          {86400, "chat_time_ago_days_1", 1}};
    auto friendModel = std::make_shared<HudTestModel>();
    HudVariableManager::addToHash("friend", rt::Value(friendModel));
    for (const auto& entry : cases) {
        // The model changes first and a new field is then built for it, so each case reads its own
        // time.
        friendModel->set("secondsAgo", rt::Value(entry.seconds));
        auto array = rt::Array::create();
        array->push(rt::Value(entry.amount));
        const std::string expected = managers::LocalizationManager::msg(entry.tag, rt::Value(array));
        EXPECT_EQ(text("friend$secondsAgo")->getText(), expected) << entry.seconds;
    }
    // No time at all (a member never seen, a message without a date) shows no age.
    friendModel->set("secondsAgo", rt::Value(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(text("friend$secondsAgo")->getText(), "");
}

TEST_F(HudTextTest, AbbreviationCharacterSetsAndLength) {
    auto plain = text("label", "0");
    plain->setAbbrieviatedText(0);
    plain->setText("12345");
    // 12345 / 1000 is 12.345, shown with one decimal.
    EXPECT_EQ(plain->getText(), "12.3k");

    auto input = text("nameInput", "", "input");
    input->setAllowableCharacterSet(HudText::kCharacterSetNames);
    input->setText("Ab_c");
    input->forceTextToConform();
    // The underscore is not in the set for names and becomes a space; it is not just dropped,
    // which would give "Abc".
    EXPECT_EQ(input->getText(), "Ab c");
    input->setText("Abc");
    // The three characters are already in the field when the limit of 2 is set, so conforming has
    // to cut the last one.
    input->setMaxLength(2);
    input->forceTextToConform();
    EXPECT_EQ(input->getText(), "Ab");
}

TEST_F(HudTextTest, EnterEndsInputOnceAndClearsTheFocus) {
    auto input = text("nameInput", "", "input");
    int done = 0;
    input->onDoneInput([&] { ++done; });
    // The field is given the focus first, as the null check at the end would otherwise prove
    // nothing.
    m_Stage->setFocus(input->textField().get());
    // Key code 65 is the letter A, which must not end the input; 13 is Enter.
    rt::KeyboardEvent other(rt::KeyboardEvent::kKeyUp, true, false, 0, 65);
    input->textField()->dispatchEvent(other);
    EXPECT_EQ(done, 0);
    rt::KeyboardEvent enter(rt::KeyboardEvent::kKeyUp, true, false, 13, 13);
    input->textField()->dispatchEvent(enter);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_Stage->focus(), nullptr);
}

TEST_F(HudTextTest, TheSameTextTwiceCallsOnSetOnce) {
    auto label = text("label", "start");
    int sets = 0;
    // The callback is added after the helper's first redraw, so the starting text is not counted.
    label->onSet([&](HudText&) { ++sets; });
    label->setText("next");
    label->setText("next");
    EXPECT_EQ(sets, 1);
}

TEST_F(HudTextTest, MarkupIsLimitedToStylesAndInsertedValuesStayText) {
    // The font and br tags stay, while the link's tags go and its words remain.
    EXPECT_EQ(HudText::sanitizeHtml("<font color=\"#FF0000\">Hi</font> <a href=\"x\">link</a><br>"),
              "<font color=\"#FF0000\">Hi</font> link<br>");
    // A bracket that opens no tag is escaped, so it shows as a character.
    EXPECT_EQ(HudText::sanitizeHtml("a < b"), "a &lt; b");
}

TEST_F(HudTextTest, APlayersTextShowsAsTypedOnlyTheGamesOwnMayBeMarkup) {
    const std::string typed = "<font size='80' color='#ff0000'>big</font>";
    auto message = rt::Object::create();
    message->set("content", rt::Value(typed));
    HudVariableManager::addToHash("chatMessage", rt::Value(message));
    const auto row = text("chatMessage$content", "");
    EXPECT_EQ(row->textField()->text(), typed) << "the characters as typed";
    // Laid out as one line of the field's own size, not as size 80.
    const auto plain = text("plain", "");
    plain->setText("big");
    // At size 80 the row would be many times taller than the plain one; the factor 3 leaves room
    // for small differences in layout.
    EXPECT_LT(row->textField()->textHeight(), 3 * plain->textField()->textHeight());

    auto pet = rt::Object::create();
    pet->set("describeMonsterSkills", rt::Value("<font color=\"#ffff00\">Bite: </font>hurts"));
    HudVariableManager::addToHash("pet", rt::Value(pet));
    EXPECT_EQ(text("pet$describeMonsterSkills", "")->textField()->text(), "Bite: hurts") << "the game's own styling";
    HudVariableManager::addToHash("chatMessage", rt::Value::null());
    HudVariableManager::addToHash("pet", rt::Value::null());
}

TEST_F(HudTextTest, BadgesShowTheirCountAndHideAtZero) {
    auto model = std::make_shared<HudTestModel>();
    HudVariableManager::addToHash("player", rt::Value(model));
    auto instance = art::ArtLibrary::create("BadgeTestMC");
    instance->setName("dialog");
    struct Case {
        rt::Value count;
        rt::Value overrider;
        bool startVisible;
        bool visible;
        const char* shown;
    };
    // The last two rows show that the override must be the boolean true: the number 1 does not
    // keep an empty badge visible.
    const Case cases[] = {
        {rt::Value(3), rt::Value::null(), false, true, "3"},
        {rt::Value(0), rt::Value::null(), true, false, "0"},
        {rt::Value(0), rt::Value(true), true, true, "0"},
        {rt::Value(0), rt::Value(1), true, false, "0"},
    };
    for (const auto& entry : cases) {
        model->set("getUnlockedAndUnseenStoreItems", entry.count);
        HudVariableManager::addToHash("dialog.overrrider", entry.overrider);
        auto root = HudElement::create<HudElement>(instance, nullptr);
        auto badge = root->getChildElement<game::hud::NotificationAmountElement>();
        ASSERT_TRUE(badge);
        // All cases share one instance, so its visibility is set anew each time, mostly to the
        // opposite of the expected result, and the update has to change it.
        badge->getDisplay()->setVisible(entry.startVisible);
        HudManager::update();
        EXPECT_EQ(badge->getDisplay()->visible(), entry.visible) << entry.count.toString();
        auto amount = std::dynamic_pointer_cast<HudText>(badge->getChildElementByName("notificationAmount"));
        ASSERT_TRUE(amount);
        // The number is written even when the badge ends up hidden.
        EXPECT_EQ(amount->getText(), entry.shown);
        root->cleanup();
    }
}

} // namespace
