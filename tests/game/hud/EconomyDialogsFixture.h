/*
 * Builds the whole economy around one placed laboratory, so a dialog test can craft or buy and
 * then look at the queue, the drawn texts and the recorded statistics. SetUp layers the pieces by
 * need: runtime and art, then the stage, the content table and the managers over it, then the
 * player, the services and the laboratory tile. The helpers address a dialog's art by dotted child
 * paths, and the taps go through the runtime's input. TearDown gives the replaced services back
 * and resets the static managers, since their state would otherwise reach the next test in the
 * process.
 */
#pragma once

// The laboratory's and the store's dialogs over the bundled content and art:
// a level-5 player with a laboratory at upgrade 1 and 150 dust, the dialog
// layer on the headless stage, the store's items and the statistics events
// recorded.

#include "game/GameServicesScope.h"
#include "game/player/PlayerFixture.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/TalismanManager.h"
#include "engine/creatures/TalismanRecipeTag.h"
#include "engine/creatures/vo/MonsterRarityTagVO.h"
#include "engine/creatures/vo/MonsterSkillVO.h"
#include "engine/defs/Defs.h"
#include "engine/defs/Macro.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/vo/BuildingItemVO.h"
#include "engine/defs/vo/CostVO.h"
#include "engine/defs/vo/CraftableUpgradeVO.h"
#include "engine/display/NativeDisplay.h"
#include "engine/iso/IsoVec.h"
#include "engine/objects/GameObj.h"
#include "engine/objects/ModelServices.h"
#include "engine/playfield/PlayfieldServices.h"
#include "engine/records/BuildingAppointmentDataVO.h"
#include "engine/records/BuildingDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "art/ArtTestSupport.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/CostElement.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/laboratory/CraftingItemDialogButton.h"
#include "game/hud/main/TargetTileValues.h"
#include "game/hud/talismans/RecipeScrollCollection.h"
#include "game/hud/talismans/RecipeScrollCollectionObject.h"
#include "game/session/GameInstall.h"
#include "game/session/PlayfieldBindings.h"
#include "generated/io2/ItemSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/assets/ModelManager.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/assets/UIManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/loot/LootManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/DialogManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/InteractiveObject.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"
#include "rt/text/TextField.h"
#include "support/BundledContent.h"
#include "support/HudTestRuntime.h"

#include "managers/session/StatsManager.h"
#include "managers/store/StoreManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vex::test {

using BM = managers::BuildingManager;
using game::hud::HudCreationManager;
using game::hud::HudElement;
using game::hud::HudManager;
using game::hud::HudVariableManager;
using managers::DialogManager;
using managers::LocalizationManager;

constexpr int32_t kLabTile = 311;
// Given to setUpgrade after the building data is made; a fresh building's upgrade is not relied
// on.
constexpr int32_t kLabUpgrade = 1;
// Within what a player without a forge holds (the forge definition's first capacity, 200).
constexpr int32_t kStartDust = 150;

// The game's playfield without the job timers over tiles, which want a GPU.
class EconomyDialogsPlayfield final : public game::GamePlayfieldServices {
public:
    // The call names engine::PlayfieldServices explicitly, which skips the version of the direct
    // parent, game::GamePlayfieldServices, while its other behaviour stays in force.
    std::shared_ptr<engine::TileWidget> createBuildTimer(
        const std::shared_ptr<engine::Tile>& tile,
        const std::shared_ptr<game::tracked::BuildingAppointmentDataVO>& job) override {
        return engine::PlayfieldServices::createBuildTimer(tile, job);
    }
};

class EconomyDialogsFixture : public PlayerFixture {
protected:
    // The order matters: the content table goes in before the managers that are initialised from
    // it, and the player is made after them. A manager added here belongs after loadContentTable
    // and before makeMainPlayer if the player depends on it.
    void SetUp() override {
        PlayerFixture::SetUp();
        m_Runtime = std::make_unique<vex::test::HudTestRuntime>();
        art::ArtLibrary::reset();
        // A fatal failure here leaves SetUp at once and skips the test body, but GoogleTest still
        // runs TearDown, which then meets members that were never filled.
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        engine::NativeDisplay::reset();
        m_Display = engine::NativeDisplay::create();
        for (const char* name : {"hud", "dialogs", "loadingUi"})
            m_Display->addLayer(rt::Sprite::create(), name);
        m_Runtime->stage().addChild(m_Display);
        DialogManager::reset();

        managers::RegisterClassAliases::registerClassAliases();
        vex::test::loadContentTable();
        game::Macro::init();
        // From English: init keeps the language an earlier test may have left,
        // and the time labels below are read in it.
        LocalizationManager::reset();
        LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        managers::TalismanManager::init();
        managers::LootManager::reset();
        managers::LootManager::init();
        managers::TimeManager::init();
        managers::TimeManager::postInit();
        engine::TileTag::init();
        engine::GameObj::initLevelUIDs();
        // install hands back the services it replaces; they are kept here and put back in
        // TearDown.
        m_Models = engine::ModelServices::install(std::make_shared<managers::ModelManagerServices>());
        BM::reset();
        BM::init();
        managers::StoreManager::reset();
        managers::StoreManager::init();
        managers::StatsManager::reset();
        managers::StatsManager::init();
        // The observer captures this fixture, so it must not be called after the fixture is gone.
        // Events arrive in m_Stats in the order they are sent, with the parameter object shared
        // rather than cloned.
        managers::StatsManager::setEventObserver(
            [this](std::string_view name, const rt::ObjectPtr& params) { m_Stats.emplace_back(std::string(name), params); });
        m_Player = makeMainPlayer();
        m_Player->m_PlayerSaveData->setDust(kStartDust);
        m_Services = std::make_unique<vex::test::GameServicesScope>();
        game::installGameServices();
        game::hud::HudServices::installDialogServices();
        auto playfield = std::make_shared<EconomyDialogsPlayfield>();
        playfield->setCurLevel(5);
        // This comes after installGameServices so that the timer-less playfield is the one in
        // force. The level is set before the install, so nobody meets the playfield without it.
        m_Playfield = engine::PlayfieldServices::install(playfield);
        HudCreationManager::reset();
        // The laboratory stands at (2, 3, 0) under a build UID drawn after initLevelUIDs has
        // restarted the numbering.
        m_Lab = m_Player->newBuildTableTile(engine::TileTag::getTagByID(kLabTile), engine::GameObj::getNewBuildUID(),
                                            std::make_shared<engine::IsoVec>(2, 3, 0));
        // The tile has to get its building data first: the next line dereferences buildingData()
        // to set the upgrade.
        BM::createBuildingDataFromTile(m_Lab);
        m_Lab->buildingData()->setUpgrade(kLabUpgrade);
    }
    // The element tree and the dialogs go first, while the managers, services and art they may use
    // are still there. The display and the runtime are released near the end, and the parent
    // fixture comes last.
    void TearDown() override {
        // The fixture itself never assigns m_Root, so it is null unless a test has built an
        // element. cleanup runs before the pointer is dropped, not from the destructor.
        if (m_Root)
            m_Root->cleanup();
        m_Root.reset();
        DialogManager::reset();
        HudCreationManager::reset();
        // The playfield goes back before m_Services is released, the reverse of the order in
        // SetUp, so the scope ends with the playfield it had before this fixture's own was
        // installed.
        engine::PlayfieldServices::install(std::move(m_Playfield));
        m_Services.reset();
        engine::ModelServices::install(std::move(m_Models));
        m_Lab.reset();
        m_Player.reset();
        BM::reset();
        // The pets' models its tests requested never load here: a battle
        // after them would wait for them for ever.
        managers::ModelManager::reset();
        managers::StatsManager::reset();
        managers::StatsManager::init();
        managers::StatsManager::reset();
        managers::StoreManager::reset();
        managers::LootManager::reset();
        LocalizationManager::reset();
        engine::Tile::reset();
        engine::GameObj::initLevelUIDs();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        engine::NativeDisplay::reset();
        m_Display.reset();
        m_Runtime.reset();
        art::ArtLibrary::reset();
        PlayerFixture::TearDown();
    }

    // Goes from the laboratory's tile to its building tag and looks the loot id up in that tag's
    // items, so the result belongs to this building and not to the content as a whole.
    std::shared_ptr<managers::vo::BuildingItemVO> labItem(int32_t lootId) const {
        return BM::getBuildingItemFromLootId(BM::getTag(m_Lab->getBuildingTag()->id), lootId);
    }
    void setLevel(int32_t lootId, int32_t level) { m_Player->createItemUpgradeData(lootId, level); }

    // updateDisplay is called on the element first and the manager's update pass follows, so a
    // test reads the texts and frames after both.
    static void redraw(HudElement& element) {
        element.updateDisplay();
        HudManager::update();
    }

    // Follows a dotted path one name at a time from the element's display. For "a.b" the first
    // round takes "a" and moves start to 2, the second finds no further dot, takes "b" and stops.
    // A missing name, or a step into something that is not a container, gives null. The raw
    // pointer is not owning, so it holds only while the tree does.
    static rt::DisplayObject* child(const HudElement& owner, std::string_view path) {
        rt::DisplayObject* display = owner.getDisplay().get();
        size_t start = 0;
        while (display && start <= path.size()) {
            const size_t dot = path.find('.', start);
            const std::string name(path.substr(start, dot == std::string_view::npos ? path.npos : dot - start));
            auto* container = dynamic_cast<rt::DisplayObjectContainer*>(display);
            display = container ? container->getChildByName(name).get() : nullptr;
            if (dot == std::string_view::npos)
                break;
            start = dot + 1;
        }
        return display;
    }
    static std::string text(const HudElement& owner, std::string_view path) {
        auto* field = dynamic_cast<rt::TextField*>(child(owner, path));
        return field ? field->text() : "<none>";
    }
    // A missing child counts as not visible, so a false result alone does not show that the child
    // exists. The flag asked is that of the named child, not those of its parents.
    static bool visible(const HudElement& owner, std::string_view path) {
        auto* display = child(owner, path);
        return display && display->visible();
    }
    static std::string frameOf(const HudElement& owner, std::string_view path) {
        auto* clip = dynamic_cast<rt::MovieClip*>(child(owner, path));
        return clip ? clip->currentLabel() : "<none>";
    }
    // A press and release at the middle of the child, as the player taps it.
    void tap(const HudElement& owner, std::string_view path) {
        // The click lock is shared by the buttons, so it is cleared before each tap; a tap
        // straight after another is then not held back by the earlier one.
        game::hud::ButtonElement::resetClickLock();
        auto* display = child(owner, path);
        ASSERT_TRUE(display) << path;
        // The bounds are taken in stage coordinates, which is what the runtime's tap takes: a
        // child at x 100 with width 40 is tapped at x 120.
        const auto bounds = display->getBounds(&m_Runtime->stage());
        m_Runtime->tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
    static std::vector<std::string> queued() {
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    // Reads the second constructor argument, index 1, of the open dialog of type T. Without such a
    // dialog, or with fewer than two arguments, the result is a null value, so a test cannot tell
    // those cases apart here.
    template <typename T> static rt::Value dataOf() {
        auto* dialog = DialogManager::getDialogByType<T>();
        return dialog && dialog->arguments().size() > 1 ? dialog->arguments()[1] : rt::Value::null();
    }
    // The message function takes its replacements as an array, so the single argument is wrapped
    // in one and fills "%1".
    static std::string msgWith(std::string_view tag, const std::string& argument) {
        auto arguments = rt::Array::create();
        arguments->push(rt::Value(argument));
        return LocalizationManager::msg(tag, rt::Value(arguments));
    }
    // Moves the server time on by one and only then sends the tick by hand, so listeners that read
    // the time see the new second. The update pass afterwards redraws what they marked.
    static void secondPasses() {
        managers::TimeManager::setServerTime(managers::TimeManager::getServerTime() + 1);
        rt::Event tick("timer");
        managers::TimeManager::secondTimer()->dispatchEvent(tick);
        HudManager::update();
    }

    std::unique_ptr<vex::test::HudTestRuntime> m_Runtime;
    std::shared_ptr<engine::NativeDisplay> m_Display;
    game::Player::PlayerPtr m_Player;
    std::shared_ptr<engine::ModelServices> m_Models;
    std::shared_ptr<engine::PlayfieldServices> m_Playfield;
    std::unique_ptr<vex::test::GameServicesScope> m_Services;
    std::shared_ptr<engine::Tile> m_Lab;
    std::shared_ptr<HudElement> m_Root;
    // The statistics events recorded, in order.
    std::vector<std::pair<std::string, rt::ObjectPtr>> m_Stats;
};

} // namespace vex::test
