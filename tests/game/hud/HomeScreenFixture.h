/*
 * Puts single home screen elements on a small stage, with a player whose tuning values and texts
 * the test chooses. load packs both into one data table, writes it to bytes and has the managers
 * read it back, so values take the route of real content. build makes a symbol's art and passes it
 * to adopt, which hangs it under a root element and returns the child element the HUD made for it.
 * SetUp loads a first table before the player exists; a test may call load again for other values.
 */
#pragma once

// The home screen's bars and buttons: a loaded main player with tuning
// values and English texts, the bundled art, a stage, recording HUD
// services and a clean HUD state.

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "art/ArtTestSupport.h"
#include "game/player/PlayerVarsFixture.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudElementFactory.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Dictionary.h"
#include "rt/platform/NativeStage.h"
#include "rt/text/TextField.h"
#include "support/FakeHudServices.h"

#include <map>
#include <memory>
#include <string>

namespace vex::test {

class HomeScreenFixture : public PlayerVarsFixture {
protected:
    void SetUp() override {
        PlayerVarsFixture::SetUp();
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(artFixtureBytes("bundled"), "bundled"));
        m_Stage = rt::NativeStage::create(1024, 768);
        // The global is a plain pointer into m_Stage and does not own it. TearDown therefore sets
        // it to null before the stage is released.
        game::Globals::nativeStage = m_Stage.get();
        m_Hud = std::make_shared<FakeHudServices>();
        game::hud::HudServices::install(m_Hud);
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudElementFactory::reset();
        managers::TimeManager::init();
        // A cap of 30 refilled at 1/60 a second takes 30 * 60 = 1800 seconds from empty. The table
        // is loaded before the player is made and before the HUD variables are initialised.
        load({{"gameVarCapFuel", {{30}}}, {"fuelReplenishPerSecond", {{1.0 / 60}}}});
        m_Player = makeLoadedMainPlayer();
        game::hud::HudVariableManager::init();
    }
    void TearDown() override {
        // m_Root stays null in a test that builds nothing. The tree is cleaned up while the HUD
        // manager, the services and the stage still stand.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        game::hud::HudManager::reset();
        game::hud::HudVariableManager::reset();
        game::hud::HudServices::install(nullptr);
        game::Globals::nativeStage = nullptr;
        m_Stage.reset();
        managers::LocalizationManager::reset();
        art::ArtLibrary::reset();
        PlayerVarsFixture::TearDown();
    }

    // Tuning tables and the English texts of the home screen, in one data table.
    void load(std::map<std::string, Rows> values, std::map<std::string, std::string> moreTexts = {}) {
        // emplace leaves an entry of the same name alone, so a value given by the test wins over
        // this default.
        values.emplace("challengePowerRarityMultiplierBase", Rows{{1}});
        auto list = rt::Array::create();
        int32_t id = 1;
        for (const auto& [name, rows] : values) {
            auto tag = std::make_shared<game::MacroValVO>();
            // Ids count up from 1 in the map's name order, not in the order the test wrote the
            // values; look a value up by name.
            tag->id = id++;
            tag->name = name;
            auto rowList = rt::Array::create();
            for (const std::vector<double>& row : rows)
                rowList->push(rt::Value(rt::Vector<double>::create(row)));
            // Each value is a list of rows and each row a vector of doubles, so the single number
            // 30 is written {{30}} and arrives as one row with one entry.
            tag->valArr = rt::Value(rowList);
            list->push(rt::Value(tag));
        }
        auto messages = rt::Dictionary::create();
        // insert skips keys that are already there, so a text passed in moreTexts replaces the
        // English default.
        moreTexts.insert({{"Time to max fuel", "Full in %1"},
                          {"exp_to_level", "%1 XP to next level"},
                          {"attack_button", "Attack"},
                          {"cargo_button", "Cargo"}});
        for (const auto& [tag, text] : moreTexts) {
            auto entry = rt::Array::create();
            entry->push(rt::Value(text));
            // A message holds one text per language. English takes slot 0 and six empty texts fill
            // slots 1 to 6, seven in all.
            for (int language = 1; language < 7; ++language)
                entry->push(rt::Value(""));
            // The key is cleaned the same way for every text, so tags with spaces such as "Time to
            // max fuel" are filed under the form the manager uses.
            messages->set(managers::LocalizationManager::getCleanArrayKey(tag), rt::Value(entry));
        }
        auto table = rt::Object::create();
        table->set(game::Macro::kDataKey, rt::Value(list));
        table->set(managers::LocalizationManager::kDataKeyMessages, rt::Value(messages));
        table->set(managers::LocalizationManager::kDataKeyDialogs, rt::Value(rt::Dictionary::create()));
        rt::ByteArray bytes;
        bytes.writeObject(rt::Value(table));
        // Writing leaves the position at the end of the bytes; without the rewind the read would
        // start there and find nothing.
        bytes.setPosition(0);
        managers::GlobalDataManager::readByteArray(bytes);
        game::Macro::init();
        // The reset drops the texts of an earlier load before init takes the new table.
        managers::LocalizationManager::reset();
        managers::LocalizationManager::init();
    }

    // The element of class T the walk makes over a new instance of the symbol
    // (named `name`) under the root "R"; the first redraw has run.
    template <typename T> std::shared_ptr<T> build(std::string_view symbol, std::string_view name = "it") {
        auto instance = art::ArtLibrary::create(symbol);
        // ASSERT_TRUE works only in functions returning void, so the failure is recorded with
        // EXPECT_TRUE and the null return follows by hand.
        EXPECT_TRUE(instance) << symbol;
        if (!instance)
            return nullptr;
        instance->setName(std::string(name));
        return adopt<T>(instance);
    }
    // The same over a display object made by the test.
    template <typename T> std::shared_ptr<T> adopt(const std::shared_ptr<rt::DisplayObject>& display) {
        auto sprite = rt::Sprite::create();
        sprite->setName("R");
        sprite->addChild(display);
        m_Stage->addChild(sprite);
        // The root element is made over the wrapping sprite, and the update pass runs before its
        // children are read. m_Root keeps the tree alive for the test and for TearDown.
        m_Root = game::hud::HudElement::create<game::hud::HudElement>(sprite, nullptr);
        game::hud::HudManager::update();
        // Looks at the first child element alone. No child, or one of another class, gives null
        // along with a recorded failure, so the caller should check before using it.
        auto element =
            m_Root->children().empty() ? nullptr : std::dynamic_pointer_cast<T>(m_Root->children()[0]);
        EXPECT_TRUE(element) << "no element of the wanted class";
        return element;
    }
    static std::shared_ptr<rt::TextField> textField(std::string_view name, std::string_view text = "") {
        auto field = rt::TextField::create();
        field->setName(std::string(name));
        field->setText(std::string(text));
        return field;
    }
    // Null both when no child element has the name and when it has one of another class.
    static std::shared_ptr<game::hud::HudText> text(const game::hud::HudElement& element,
                                                    std::string_view name) {
        return std::dynamic_pointer_cast<game::hud::HudText>(element.getChildElementByName(name));
    }
    // Redraws the element and runs the HUD's update pass.
    static void redraw(game::hud::HudElement& element) {
        element.updateDisplay();
        game::hud::HudManager::update();
    }
    // Fuel stored now: nothing refilled yet.
    void storeFuel(double fuel) {
        m_Player->m_PlayerSaveData->setFuel(fuel);
        // Fuel refills with time, so the stored amount needs its time stamp. With 10 stored and
        // the stamp at the current server time, no seconds have passed and the player still has
        // 10.
        m_Player->m_PlayerSaveData->setFuelSts(static_cast<uint32_t>(managers::TimeManager::getServerTime()));
    }

    std::shared_ptr<rt::NativeStage> m_Stage;
    std::shared_ptr<FakeHudServices> m_Hud;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<game::hud::HudElement> m_Root;
};

} // namespace vex::test
