/*
 * Checks how HUD text elements bind to the main player and to cost objects through names such as
 * player$level. Each test makes the player and then initialises the variable registry; those that
 * need elements build them under a root sprite named R. Calling initVariables on a text resolves
 * its name, writes the value and, depending on the binding, registers a listener or recolours the
 * field. The registry and the HUD manager keep static state, so the fixture resets both before and
 * after a test.
 */
#include "engine/defs/vo/CostVO.h"
#include "game/player/PlayerFixture.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "game/player/PlayerServices.h"
#include "rt/app/Log.h"
#include "rt/display/Sprite.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

namespace {

using game::hud::HudElement;
using game::hud::HudText;
using game::hud::HudVariableManager;

class HudPlayerBindingTest : public vex::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The log level is global to the process, so the earlier one is kept here and put back in
        // TearDown.
        m_PreviousLevel = rt::Log::level();
        rt::Log::setLevel(rt::LogLevel::Debug);
        game::hud::HudVariableManager::reset();
        game::hud::HudManager::reset();
    }
    void TearDown() override {
        game::hud::HudVariableManager::reset();
        game::hud::HudManager::reset();
        rt::Log::setLevel(m_PreviousLevel);
        PlayerFixture::TearDown();
    }
    rt::LogLevel m_PreviousLevel = rt::LogLevel::Info;
};

TEST_F(HudPlayerBindingTest, MigratingThePlayerRebindsItsRootAndWatchers) {
    // The default services hand the bindings to the HUD.
    game::PlayerServices::install(nullptr);
    auto oldPlayer = makeMainPlayer();
    HudVariableManager::init();
    auto sprite = rt::Sprite::create();
    sprite->setName("R");
    auto root = HudElement::create<HudElement>(sprite, nullptr);
    auto field = rt::TextField::create();
    field->setName("player$level");
    auto text = HudElement::create<HudText>(field, root.get());
    // The element is given its parent at creation and is also added as a child, which is what lets
    // the cleanup of the root reach it at the end.
    root->addChildElement(text);
    text->initVariables();
    ASSERT_TRUE(HudVariableManager::hasEventListener(*oldPlayer, "EVENT_LEVELED_UP", text.get()));
    EXPECT_EQ(text->getText(), std::to_string(oldPlayer->level()));

    oldPlayer->detach();
    auto newPlayer = makeMainPlayer();
    newPlayer->migratePlayerEventHandlers(*oldPlayer);
    EXPECT_EQ(logLinesWith("HudVariableManager.migrating old:null new: null").size(), 1u);
    // Compares the objects behind the two values, so it proves that the registry's root is now the
    // new player itself and not one with equal fields.
    EXPECT_EQ(HudVariableManager::getValue("player").asObject(), rt::Value(newPlayer).asObject());
    EXPECT_TRUE(HudVariableManager::hasEventListener(*newPlayer, "EVENT_LEVELED_UP", text.get()));
    EXPECT_FALSE(HudVariableManager::hasEventListener(*oldPlayer, "EVENT_LEVELED_UP", nullptr));
    // The registry's listener moved with the player's own.
    EXPECT_TRUE(newPlayer->hasEventListener("EVENT_LEVELED_UP"));
    // Cleaning up the root also unbinds its child text. That was the last listener for the event,
    // so the new player reports none afterwards.
    root->cleanup();
    EXPECT_FALSE(newPlayer->hasEventListener("EVENT_LEVELED_UP"));
}

TEST_F(HudPlayerBindingTest, ThePlayerDescribesTheValuesTheHudReads) {
    auto player = makeMainPlayer();
    HudVariableManager::init();
    EXPECT_EQ(HudVariableManager::getValue("player$currency").toInt32(), player->currency());
    EXPECT_EQ(HudVariableManager::getValue("player$getXpTowardNextLevel").toInt32(),
              player->getXpTowardNextLevel());
    EXPECT_EQ(HudVariableManager::getValue("player$getFuelInt").toInt32(), player->getFuelInt());
    // Not a reader: never called.
    EXPECT_TRUE(HudVariableManager::getValue("player$cleanup").isNull());
}

TEST_F(HudPlayerBindingTest, CostsTurnRedWhenThePlayerCannotPay) {
    auto player = makeMainPlayer();
    HudVariableManager::init();
    auto sprite = rt::Sprite::create();
    sprite->setName("R");
    auto root = HudElement::create<HudElement>(sprite, nullptr);
    // Makes a text bound by its field name. The field starts with "0" in green, a text and a
    // colour that no case expects, so a passing check proves that initVariables wrote both.
    auto bound = [&](const std::string& name) {
        auto field = rt::TextField::create();
        field->setName(name);
        field->setText("0");
        field->setTextColor(0x00FF00);
        auto element = HudElement::create<HudText>(field, root.get());
        root->addChildElement(element);
        return element;
    };
    // The key is the root's name, a dot and the first part of the path: an element under R named
    // cost$value finds R.cost and then reads its value.
    HudVariableManager::addToHash("R.cost", rt::Value(rt::Object::create()));
    HudVariableManager::getValue("R.cost").asObject()->set("value", rt::Value(500));
    auto cost = bound("cost$value");
    struct Case {
        int32_t holding;
        uint32_t color;
    };
    // The limit is inclusive: 499 against a cost of 500 is red and exactly 500 is white. Going
    // back to 499 shows that white turns red again.
    for (const Case& entry : {Case{499, 0xFF0000}, Case{500, 0xFFFFFF}, Case{499, 0xFF0000}}) {
        player->setCurrency2(entry.holding);
        cost->initVariables();
        EXPECT_EQ(cost->textField()->textColor(), entry.color) << entry.holding;
        EXPECT_EQ(cost->getText(), "500");
    }

    // A tile's dust cost compares the player's dust, not its coins.
    auto tile = rt::Object::create();
    auto upgrade = std::make_shared<engine::vo::CostVO>();
    upgrade->m_Type = engine::vo::CostVO::kCostTypeDust;
    upgrade->svValue = 30;
    tile->set("getUpgradeCost", rt::Value(upgrade));
    HudVariableManager::addToHash("R.tile", rt::Value(tile));
    auto dust = bound("tile$getUpgradeCost$value");
    // 1000 coins would cover the cost of 30, so the red at 29 dust can only come from comparing
    // dust; 30 dust then just pays.
    player->setCurrency(1000);
    player->setDust(29);
    dust->initVariables();
    EXPECT_EQ(dust->textField()->textColor(), 0xFF0000u);
    player->setDust(30);
    dust->initVariables();
    EXPECT_EQ(dust->textField()->textColor(), 0xFFFFFFu);
    root->cleanup();
}

} // namespace
