// The dialog factory over the recording HUD services, the bundled art and the
// bundled content: closing by class, the variants, the information
// creators, the refusals and every creator's class, arguments and hand-over.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/DialogTestSupport.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/Defs.h"
#include "engine/defs/vo/EggDataVO.h"
#include "engine/tiles/Tile.h"
#include "engine/tiles/TileTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/breeding/NewEggDialog.h"
#include "game/hud/breeding/StartBreedingDialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/TutorialDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
#include "game/hud/breeding/CrystalizePetDialog.h"
#include "game/hud/breeding/CrystallizerConfirmations.h"
#include "game/hud/breeding/FusionResultDialogs.h"
#include "game/hud/breeding/NewPetStatsDialog.h"
#include "game/hud/dialog/pending/PendingPetBuildingDialogs.h"
#include "game/hud/dialog/pending/PendingPetCareDialogs.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/alliance/AllianceDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/social/PetShareCompleteDialog.h"
#include "game/hud/dialog/pending/PendingStoreDialogs.h"
#include "game/hud/store/DailyBonusDialog.h"
#include "game/hud/store/LevelUpDialog.h"
#include "game/hud/store/StoreDialog.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/RegisterClassAliases.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Config.h"
#include "rt/lang/Object.h"
#include "rt/platform/UrlOpener.h"
#include "support/BundledContent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::HudCreationManager;
using managers::DialogManager;
namespace dlg = game::hud::dialog;

// Shared fixture for the tests below. The managers it drives are static, so state left by one test
// would reach the next; SetUp() therefore builds everything afresh and TearDown() resets it. Tile
// tags, buildings and creatures are not loaded here: a test that looks one up by ID calls
// startBuildings() or startCreatures() itself.
class HudCreationManagerTest : public DialogFixture {
protected:
    // The base class goes first because the steps after it use what it prepares.
    // HudCreationManager is only reset, not initialised:
    // TheNoFuelDialogShowsTheLocalisedTextsOnceInitialised relies on finding the factory in that
    // state.
    void SetUp() override {
        DialogFixture::SetUp();
        loadFixture("bundled");
        managers::RegisterClassAliases::registerClassAliases();
        loadContentTable();
        managers::LocalizationManager::init();
        HudCreationManager::reset();
        // Each dialog the factory hands to the queue adds one entry, for example "unshift
        // InfoDialog" or "push StoreDialog". The lambda captures this, so it must not be called
        // once the fixture is gone.
        HudCreationManager::setHandOverObserver([this](const dlg::Dialog& dialog, bool unshifted) {
            m_HandOvers.push_back(std::string(unshifted ? "unshift " : "push ") + dialog.dialogClassName());
        });
    }
    // The dialog queue is emptied first, while the localisation, definitions and building data its
    // dialogs may refer to are still loaded. The base class comes last, mirroring SetUp().
    void TearDown() override {
        DialogManager::reset();
        HudCreationManager::reset();
        managers::BuildingManager::reset();
        engine::Tile::reset();
        managers::LocalizationManager::reset();
        engine::Defs::current().reset();
        managers::GlobalDataManager::reset();
        DialogFixture::TearDown();
    }

    // The queue's classes, front first.
    static std::vector<std::string> queued() {
        // Works on a snapshot and copies the names, so the result does not change when the queue
        // does. A dialog that has left the queue is not listed, even if a test still holds a
        // pointer to it.
        std::vector<std::string> names;
        for (const auto& dialog : DialogManager::queueSnapshot())
            names.push_back(dialog->dialogClassName());
        return names;
    }
    // Compares whole names, so "PromotionDialog" does not count a "PromotionVIPDialog". Only
    // queued dialogs are seen, which makes this a measure of what is open and not of how many were
    // ever created.
    static int count(const std::string& name) {
        int found = 0;
        for (const auto& queuedName : queued())
            found += queuedName == name ? 1 : 0;
        return found;
    }
    // Filters the calls recorded by the HUD services, in the order they were made. The prefix may
    // include arguments: "showTutorialDialog 417" selects the calls for that one ID. It is a plain
    // text prefix, so "clearTargetTile" would also select "clearTargetTileHard true".
    std::vector<std::string> calls(std::string_view prefix) {
        std::vector<std::string> found;
        for (const auto& call : runtime().hudServices().m_Calls) {
            // rfind() with position 0 can match only at the start of the string, which makes this
            // a starts-with test that does not search the rest of the call.
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        }
        return found;
    }
    // Looks the tag up by ID, so startBuildings() has to run first; each test that uses this
    // helper does so.
    static std::shared_ptr<engine::Tile> buildingTile(int32_t tileTagId) {
        auto tile = std::make_shared<engine::Tile>();
        tile->setTag(engine::TileTag::getTagByID(tileTagId));
        return tile;
    }
    // The tile tags are initialised before BuildingManager, and BuildingManager is reset before
    // its own init so that it starts from an empty state even if something filled it earlier.
    static void startBuildings() {
        engine::TileTag::init();
        managers::BuildingManager::reset();
        managers::BuildingManager::init();
    }
    // Rarities and elements are set up before the monsters. Tests that build a Pet from
    // getTagByID() or an egg from a monster ID call this first.
    static void startCreatures() {
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
    }
    // An object known by its "name" in the renderings below.
    static rt::Value named(const char* name) {
        // Gives tests a distinguishable data object without the fields a real one would carry.
        // named("d") holds only "name", so a creator that reads an amount from it finds none; the
        // currency tests make use of that.
        auto object = rt::Object::create();
        object->set("name", name);
        return rt::Value(object);
    }
    // Turns one argument into the short notation of the creator table. The order of the checks
    // matters: functions and PendingArgument values are picked out before the general object case,
    // which would try to show them by their "name". So named("d") gives "{d}", the text T gives
    // "'T'", and the number 40 gives "40".
    static std::string rendered(const rt::Value& value) {
        if (value.isNullish())
            return "null";
        if (value.as<rt::Function>())
            return "fn";
        if (auto held = value.as<dlg::PendingArgument>())
            return held->kind() + " " + rt::Value(held->id()).toString();
        if (value.isObject())
            return "{" + value.asObject()->get("name").toString() + "}";
        if (value.isString())
            return "'" + value.toString() + "'";
        return value.toString();
    }
    // Reads the stored arguments of the two pending dialog classes, which share no accessor used
    // here, hence the two casts. The result separates two cases: "-" means the dialog is neither
    // of those classes, while an empty text means it is one but was given no arguments.
    static std::string renderedArguments(const managers::ManagedDialog* dialog) {
        const std::vector<rt::Value>* arguments = nullptr;
        if (auto* pending = dynamic_cast<const dlg::PendingDialog*>(dialog))
            arguments = &pending->arguments();
        else if (auto* confirmation = dynamic_cast<const dlg::PendingConfirmationDialog*>(dialog))
            arguments = &confirmation->arguments();
        if (!arguments)
            return "-";
        std::string text;
        // The separator is skipped while the text is still empty, so two arguments {a} and null
        // become "{a} null" with no leading space.
        for (const auto& argument : *arguments)
            text += (text.empty() ? "" : " ") + rendered(argument);
        return text;
    }

    // Hand-overs in the order they happened, across the whole test. A test that checks a later
    // phase on its own clears this first, as the creator table does before each row.
    std::vector<std::string> m_HandOvers;
};

// A callback that ignores its values, for tests that only care which dialog is made. Tests that
// check answers pass a recording lambda instead.
HudCreationManager::Callback noCallback() {
    return [](const std::vector<rt::Value>&) {};
}

// ---- closing by class ----

TEST_F(HudCreationManagerTest, ClosingByClassClosesEachQueuedOneFrontFirstAndOnlyThose) {
    // A bystander of another class, which must survive both closings of PromotionDialog below.
    HudCreationManager::infoDialog("t", "x");
    HudCreationManager::closeAllDialogsOfType<dlg::PromotionDialog>();
    EXPECT_EQ(queued(), std::vector<std::string>{"InfoDialog"}) << "none of the class: nothing closed";

    std::vector<int> closed;
    std::vector<rt::EventListener> listeners;
    // Three dialogs of the same class, made with promotionDialogSingle() because it leaves earlier
    // ones open; promotionDialog() would leave just one. Each listener copies its index and shares
    // the closed vector, so the vector ends up showing the order in which the close events came.
    for (int index = 0; index < 3; ++index) {
        auto promotion = HudCreationManager::promotionDialogSingle(named("p"));
        listeners.emplace_back([&closed, index](rt::Event&) { closed.push_back(index); });
        promotion->addEventListener(dlg::Dialog::kEventTypeClose, listeners.back());
    }
    HudCreationManager::closeAllDialogsOfType<dlg::PromotionDialog>();
    // The expected 0, 1, 2 is the order of creation: the promotions are pushed, so the oldest
    // stands nearest the front and is closed first. An index appearing twice would mean a dialog
    // sent its close event twice.
    EXPECT_EQ(closed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(queued(), std::vector<std::string>{"InfoDialog"});

    // Adds a second class beside the InfoDialog, so that closing by the base class has to match
    // different derived types.
    HudCreationManager::levelUpDialog();
    HudCreationManager::closeAllDialogsOfType<dlg::Dialog>();
    EXPECT_TRUE(queued().empty()) << "every dialog is a Dialog";
}

TEST_F(HudCreationManagerTest, ADialogClosedBeforeButStillQueuedIsDroppedAndTheCallReturns) {
    // Made directly through HudElement::create because a creator would queue it at once. Closing
    // it before it is pushed gives a dialog that is in the queue yet already closed, so calling
    // close() on it again cannot be relied on to take it out. A loop that searched for the next
    // match until none was left would then never end.
    auto stale = game::hud::HudElement::create<dlg::LevelUpDialog>();
    stale->close();
    DialogManager::pushDialog(stale);
    ASSERT_TRUE(DialogManager::isQueued(stale.get()));
    // An ordinary open dialog beside the stale one, to show that the stale one does not keep
    // others of its class from being closed.
    auto fresh = HudCreationManager::levelUpDialog();
    HudCreationManager::closeAllLevelUpDialogs();
    EXPECT_FALSE(DialogManager::isQueued(stale.get()));
    EXPECT_TRUE(fresh->isClosed());
    EXPECT_TRUE(queued().empty());
}

// ---- twice ----

TEST_F(HudCreationManagerTest, ACreatorCalledTwiceGivesTwoDialogsUnlessItClosesReusesOrRefuses) {
    // className is what gets counted, open is run twice, and expected is the number of such
    // dialogs left in the queue afterwards.
    struct Case {
        const char* className;
        std::function<void()> open;
        int expected;
    };
    // A result of 2 means the creator simply adds another dialog. The two cases of 1 get there
    // differently: promotionDialog() closes the earlier promotion and makes a new one, while
    // storeDialog() hands back the store that is already open. Note that promotionDialogSingle()
    // makes the same class but closes nothing.
    const std::vector<Case> cases = {
        {"PromotionDialog", [] { HudCreationManager::promotionDialog(named("a"), named("b")); }, 1},
        {"PromotionDialog", [] { HudCreationManager::promotionDialogSingle(named("a")); }, 2},
        {"LevelUpDialog", [] { HudCreationManager::levelUpDialog(); }, 2},
        {"AchievementsDialog", [] { HudCreationManager::achievementsDialog(); }, 2},
        {"ConfirmationDialogSellTile",
         [] { HudCreationManager::confirmationDialogSellTile(noCallback(), named("d")); }, 2},
        {"StoreDialog", [] { HudCreationManager::storeDialog(named("a")); }, 1},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty queue; the first two cases share a class name, so
        // leftovers would otherwise be added to the next count.
        DialogManager::reset();
        c.open();
        c.open();
        EXPECT_EQ(count(c.className), c.expected) << c.className;
    }
}

TEST_F(HudCreationManagerTest, TheOpenStoreIsReusedInsteadOfASecondStore) {
    // The two calls pass different data, so the equal pointers show that reuse depends on a store
    // being open and not on the argument being the same.
    auto first = HudCreationManager::storeDialog(named("first"));
    auto second = HudCreationManager::storeDialog(named("second"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(count("StoreDialog"), 1);
}

// ---- information ----

TEST_F(HudCreationManagerTest, TheErrorDialogIsTitledErrorAndKeepsTheChatExtendedWhenAsked) {
    // The second argument asks for the chat to stay extended. Each dialog leads to one
    // chatKeepExtended call: true for this one, and false for the infoDialog() below, which does
    // not ask for it.
    auto error = HudCreationManager::errorDialog("x", true);
    EXPECT_EQ(error->infoTitle(), "Error");
    EXPECT_EQ(error->infoText(), "x");
    error->close();
    auto info = HudCreationManager::infoDialog("T", "X");
    info->close();
    EXPECT_EQ(calls("chatKeepExtended"),
              (std::vector<std::string>{"chatKeepExtended true", "chatKeepExtended false"}));
    EXPECT_EQ(m_HandOvers, (std::vector<std::string>{"unshift InfoDialog", "unshift InfoDialog"}));
}

TEST_F(HudCreationManagerTest, TheNoFuelDialogShowsTheLocalisedTextsOnceInitialised) {
    // Called before HudCreationManager::init(), so the title is the bare tag. The second call,
    // after init(), gives the localised text, which means init() has to run before the factory
    // shows these texts to a player.
    HudCreationManager::showNoFuelDialog();
    HudCreationManager::init();
    HudCreationManager::showNoFuelDialog();
    auto snapshot = DialogManager::queueSnapshot();
    // Fatal on purpose, since the next steps index into the snapshot. Index 0 is the dialog from
    // before init() and index 1 the one from after it.
    ASSERT_EQ(snapshot.size(), 2u);
    auto* raw = dynamic_cast<dlg::InfoDialog*>(snapshot[0].get());
    auto* localised = dynamic_cast<dlg::InfoDialog*>(snapshot[1].get());
    ASSERT_TRUE(raw && localised);
    EXPECT_EQ(raw->infoTitle(), "infodialog_22_title") << "before init the tag itself";
    EXPECT_EQ(localised->infoTitle(), managers::LocalizationManager::msg("infodialog_22_title"));
    // Proves that a real text was found. If msg() merely returned the tag for an unknown entry,
    // the comparison above would still hold and show nothing. The title and the body also use
    // different tag numbers, 22 and 33.
    EXPECT_NE(localised->infoTitle(), "infodialog_22_title");
    EXPECT_EQ(localised->infoText(), managers::LocalizationManager::msg("infodialog_33_info"));
}

TEST_F(HudCreationManagerTest, TheStoreLinkOpensTheSettingWhateverTheEvent) {
    // A recording opener takes the place of the platform's, so no browser starts during the test.
    // install() returns the previous one, which is kept to be put back at the end.
    auto opener = std::make_shared<rt::RecordingUrlOpener>();
    auto previous = rt::UrlOpener::install(opener);
    // An empty setting counts as not set: nothing is opened and the problem is logged once.
    rt::Config::instance().set("appStoreUrl", "");
    HudCreationManager::openExternalUrlEvent(rt::Value::null());
    EXPECT_TRUE(opener->m_Opened.empty());
    EXPECT_EQ(loggedCount("no \"appStoreUrl\" is set"), 1);
    rt::Config::instance().set("appStoreUrl", "https://store.example/app/42");
    // Called once with null and once with an object; both open the same configured address, so the
    // event's content plays no part.
    HudCreationManager::openExternalUrlEvent(rt::Value::null());
    HudCreationManager::openExternalUrlEvent(named("click"));
    EXPECT_EQ(opener->m_Opened,
              (std::vector<std::string>{"https://store.example/app/42", "https://store.example/app/42"}));
    // Config and the opener are global and not reset by TearDown(), so they are restored here. The
    // checks above are all EXPECT, which do not end the test on failure, so this point is still
    // reached.
    rt::Config::instance().unset("appStoreUrl");
    rt::UrlOpener::install(previous);
}

// ---- currencies ----

TEST_F(HudCreationManagerTest, AShortfallBeyondTheCapShowsTheStorageInformationInstead) {
    // Builds the data object with the one field the lunar shortfall reads, the amount needed.
    auto lunar = [](int32_t amount) {
        auto data = rt::Object::create();
        data->set("lunarAmount", amount);
        return rt::Value(data);
    };
    struct Case {
        int32_t cap;
        const char* className;
    };
    // The need is 5000 in both cases. With a cap of 4000 the player could not hold that much, so
    // the creator returns an InfoDialog about storage instead. With a cap of 5000 the need just
    // fits, and the normal shortfall dialog appears: an amount equal to the cap is still allowed.
    for (const Case& c : {Case{4000, "InfoDialog"}, Case{5000, "InsufficientFundsLunarDialog"}}) {
        DialogManager::reset();
        services().m_MaxCurrency = c.cap;
        auto made = HudCreationManager::insufficientFundsLunarDialog(noCallback(), lunar(5000));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->dialogClassName(), c.className) << c.cap;
        EXPECT_EQ(queued(), std::vector<std::string>{c.className});
        // True only for the case with cap 4000, where the creator returned the replacement dialog;
        // the texts are checked there.
        if (auto* info = dynamic_cast<dlg::InfoDialog*>(made.get())) {
            EXPECT_EQ(info->infoTitle(), managers::LocalizationManager::msg("infodialog_13_title"));
            EXPECT_EQ(info->infoText(), managers::LocalizationManager::msg("infodialog_61_info"));
        }
    }
    // The data has no dust amount, which is read as 0. Even a cap of 0 is not exceeded by 0, so
    // the normal dialog is made and not the storage information.
    services().m_MaxDust = 0;
    auto dust = HudCreationManager::insufficientFundsDustDialog(noCallback(), named("no amount"));
    EXPECT_EQ(dust->dialogClassName(), "InsufficientFundsDustDialog") << "needed 0 fits any cap";
}

TEST_F(HudCreationManagerTest, AClosedConfirmationCallsBackWithZeroAPendingOneWithItsAnswer) {
    std::vector<std::string> answers;
    // Records the first value of each call, or "-" for a call without values, so a callback with
    // no answer would be told apart from the answer 0.
    auto recorder = [&answers](const std::vector<rt::Value>& values) {
        answers.push_back(values.empty() ? "-" : values[0].toString());
    };
    // Nothing was chosen here, and closing alone must still report to the caller: it receives 0.
    HudCreationManager::confirmationDialogFusePets(recorder, named("d"))->close();
    // A stand-in's own answer reaches the callback.
    auto standIn = game::hud::HudElement::create<dlg::PendingConfirmationDialog>("ConfirmationDialogMC",
                                                                      dlg::PendingConfirmationDialog::Arguments{},
                                                                      recorder, named("d"));
    DialogManager::pushDialog(standIn);
    // The final list holds exactly two entries, so answering with 2 gives the callback that value
    // once and no additional 0.
    standIn->answer(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "2"}));
}

// ---- variants ----

TEST_F(HudCreationManagerTest, TheStoreAchievementsAndExpansionClearTheSelectionHardTheCampaignSoftly) {
    // expected lists the recorded "clear" calls in their exact order, with the argument as part of
    // the text.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> expected;
    };
    // Shared by the three creators that clear hard. The strings are compared with the recorded
    // calls letter for letter, so their spelling must follow the service's. The campaign differs
    // only in the first call, "clearTargetTile" with no argument.
    const std::vector<std::string> hard = {"clearTargetTileHard true", "clearPlayfieldInterations"};
    const std::vector<Case> cases = {
        {"store", [] { HudCreationManager::storeDialog(rt::Value::null()); }, hard},
        {"achievements", [] { HudCreationManager::achievementsDialog(); }, hard},
        {"expansion", [] { HudCreationManager::newExpansionPurchaseDialog(noCallback(), rt::Value::null()); },
         hard},
        {"campaign",
         [] { HudCreationManager::campaignHud(nullptr, nullptr, false); },
         {"clearTargetTile", "clearPlayfieldInterations"}},
    };
    for (const Case& c : cases) {
        // Drops what the previous case recorded. The dialogs of earlier cases stay queued, since
        // only the calls are examined here.
        services().m_Calls.clear();
        c.open();
        std::vector<std::string> clears;
        for (const auto& call : services().m_Calls) {
            // Keeps just the clearing calls. Creators record other calls too, such as
            // achievementsDialog() with its tutorial, and those would upset the comparison.
            if (call.rfind("clear", 0) == 0)
                clears.push_back(call);
        }
        EXPECT_EQ(clears, c.expected) << c.name;
    }
}

TEST_F(HudCreationManagerTest, TheTutorialHooksShowAndMarkAsTheirFormSays) {
    // First form: show if not yet viewed, then mark in any case. Two openings therefore give one
    // show and two marks.
    HudCreationManager::achievementsDialog();
    HudCreationManager::achievementsDialog();
    EXPECT_EQ(calls("showTutorialDialog 417").size(), 1u) << "viewed after the first: not shown again";
    EXPECT_EQ(calls("setTutorialDialogViewed 417").size(), 2u) << "marked every time";

    // Tutorial 319 behaves the same way as far as showing goes: the second opening finds it
    // viewed.
    HudCreationManager::pvpPreBattleDialog();
    HudCreationManager::pvpPreBattleDialog();
    EXPECT_EQ(calls("showTutorialDialog 319").size(), 1u);

    // Second form: the creator checks the viewed state but does not mark it. Both openings show
    // tutorial 290, and they would go on doing so until something else marks it.
    HudCreationManager::craftItemsDialog(nullptr);
    HudCreationManager::craftItemsDialog(nullptr);
    EXPECT_EQ(calls("showTutorialDialog 290").size(), 2u) << "shown at each opening";
    EXPECT_TRUE(calls("setTutorialDialogViewed 290").empty());
    // Marks the tutorial from outside, as other code would. The third opening then adds no show,
    // so the count stays at 2.
    services().m_ViewedTutorials.insert(290);
    HudCreationManager::craftItemsDialog(nullptr);
    EXPECT_EQ(calls("showTutorialDialog 290").size(), 2u) << "until something marks it";
}

TEST_F(HudCreationManagerTest,
       TheTournamentAnnouncementsAreTutorialDialogsWithTheExtraFlagsPushedEvenWhenViewed) {
    // Both tutorials are set as viewed beforehand. The announcements still have to appear, unlike
    // the tutorial hooks in the test above, which hold back once viewed.
    services().m_ViewedTutorials = {134, 7};
    auto start = HudCreationManager::tournamentStartAnnounceDialog();
    auto signup = HudCreationManager::tournamentSignupAnnounceDialog();
    for (const auto& made : {start, signup}) {
        ASSERT_TRUE(made);
        EXPECT_EQ(made->dialogClassName(), "TutorialDialog");
        // 0x43 is the bits 0x40, 0x02 and 0x01. Masking before comparing requires all three and
        // ignores any others, so the flags the dialog already had may stay; the next check
        // confirms that one of them does.
        EXPECT_EQ(made->m_DialogFlag & 0x43u, 0x43u);
        EXPECT_TRUE(made->doesDialogHaveFlag(dlg::Dialog::kDialogFlagNeverHide)) << "its own flags stay";
    }
    EXPECT_EQ(queued(), (std::vector<std::string>{"TutorialDialog", "TutorialDialog"}));
    EXPECT_EQ(m_HandOvers, (std::vector<std::string>{"push TutorialDialog", "push TutorialDialog"}));
    // Showing an announcement does not mark the tutorial, which leaves the viewed set as the test
    // made it.
    EXPECT_TRUE(calls("setTutorialDialogViewed").empty());
}

// ---- refusals ----

TEST_F(HudCreationManagerTest, NoQualifyingPetForTheCrystallizerShowsTheInformationAndGivesNull) {
    // An empty optional is how the service says that no pet qualifies. The creator then returns
    // null and queues an information dialog, so a caller has to expect a null result even though
    // something opened.
    services().m_HabitatAndCryoPets = std::nullopt;
    EXPECT_EQ(HudCreationManager::crystalizePetDialog(nullptr, std::nullopt), nullptr);
    EXPECT_EQ(calls("getHabitatAndCryoPets"), std::vector<std::string>{"getHabitatAndCryoPets 3"});
    // Fatal because the next step reads element 0. The snapshot there is a temporary, but the raw
    // pointer taken from it stays valid, as the queue still holds the dialog.
    ASSERT_EQ(queued(), std::vector<std::string>{"InfoDialog"});
    auto* info = dynamic_cast<dlg::InfoDialog*>(DialogManager::queueSnapshot()[0].get());
    EXPECT_EQ(info->infoTitle(), managers::LocalizationManager::msg("infodialog_16_title"));
    EXPECT_EQ(info->infoText(), managers::LocalizationManager::msg("infodialog_64_info"));
}

TEST_F(HudCreationManagerTest, TheForgeCreatorsRefuseDuringAnUpgradeAndTheEquipTutorialShowsOnce) {
    startBuildings();
    // The same tile object is set both as the forge and as the tile being upgraded; that match is
    // what makes the three creators refuse.
    auto forge = buildingTile(313);
    services().m_CosmicForge = forge;
    services().m_UpgradingTile = forge;
    EXPECT_EQ(HudCreationManager::craftTalismansDialog(), nullptr);
    EXPECT_EQ(HudCreationManager::talismanModifyDialog(nullptr), nullptr);
    EXPECT_EQ(HudCreationManager::talismanEquipDialog(nullptr, nullptr), nullptr);
    // One information dialog per refusal: the refusals do not reuse or close each other's dialogs.
    EXPECT_EQ(queued(), (std::vector<std::string>{"InfoDialog", "InfoDialog", "InfoDialog"}));
    auto* info = dynamic_cast<dlg::InfoDialog*>(DialogManager::queueSnapshot()[0].get());
    EXPECT_EQ(info->infoTitle(), managers::LocalizationManager::msg("infodialog_8_title"));
    EXPECT_EQ(info->infoText(), managers::LocalizationManager::msg("cosmic_forge_upgrade_error"));

    // Starts the second half with an empty queue and no upgrade running, so the same call now
    // succeeds. Two openings give two dialogs but show tutorial 183 only once.
    DialogManager::reset();
    services().m_UpgradingTile = nullptr;
    EXPECT_TRUE(HudCreationManager::talismanEquipDialog(nullptr, nullptr));
    EXPECT_TRUE(HudCreationManager::talismanEquipDialog(nullptr, nullptr));
    EXPECT_EQ(calls("showTutorialDialog 183").size(), 1u);
    EXPECT_EQ(count("TalismanEquipDialog"), 2);
}

TEST_F(HudCreationManagerTest, TheBuildingTypeChoosesTheInformationDialog) {
    startBuildings();
    // Pairs a tile tag ID with the class that tileInfoDialog() should choose for it.
    struct Case {
        int32_t tileTagId;
        const char* className;
    };
    // Six building types have a dialog of their own. The last two, 311 and 303, are buildings
    // without one and fall back to the general TileInfoDialog.
    const std::vector<Case> cases = {{301, "BreedingInfoDialog"},  {306, "HabitatInfoDialog"},
                                     {300, "IncubatorInfoDialog"}, {302, "FusionInfoDialog"},
                                     {312, "ArenaInfoDialog"},     {314, "CDCInfoDialog"},
                                     {311, "TileInfoDialog"},      {303, "TileInfoDialog"}};
    for (const Case& c : cases) {
        auto tile = buildingTile(c.tileTagId);
        // Makes sure the tile does have a building tag. Without this, 311 and 303 could pass
        // merely because the lookup found nothing, which is the separate case checked after the
        // loop.
        ASSERT_TRUE(tile->getBuildingTag()) << c.tileTagId;
        EXPECT_EQ(HudCreationManager::tileInfoDialog(tile)->dialogClassName(), c.className) << c.tileTagId;
    }
    // A tile with no tag set at all also gets the general dialog instead of a refusal.
    EXPECT_EQ(HudCreationManager::tileInfoDialog(std::make_shared<engine::Tile>())->dialogClassName(),
              "TileInfoDialog")
        << "no catalogue entry";
}

TEST_F(HudCreationManagerTest, ARareEggShowsItsTutorialOnceACommonOneNone) {
    startCreatures();
    // Only the monster ID is set, which is enough for the creator to find the rarity.
    auto egg = [](int32_t monsterId) {
        auto data = std::make_shared<managers::vo::EggDataVO>();
        data->setMonsterId(monsterId);
        return data;
    };
    int completed = 0;
    auto done = [&completed](const std::vector<rt::Value>&) { ++completed; };
    // Monster 21 has the lowest rarity, so no tutorial is shown. It is checked before the rare egg
    // opens, while the list of shows is still empty.
    HudCreationManager::newEggDialog(egg(21), "breeding", done, nullptr);
    EXPECT_TRUE(calls("showTutorialDialog 325").empty()) << "the lowest rarity";
    // Monster 201 is rarer. Opening its egg twice shows tutorial 325 once but marks it both times.
    auto rare = HudCreationManager::newEggDialog(egg(201), "breeding", done, nullptr);
    HudCreationManager::newEggDialog(egg(201), "breeding", done, nullptr);
    EXPECT_EQ(calls("showTutorialDialog 325").size(), 1u);
    EXPECT_EQ(calls("setTutorialDialogViewed 325").size(), 2u);
    // The completion callback counts calls, and closing leaves it at 0. Code that waits for
    // completion must not treat a closed dialog as a decision about the egg.
    rare->close();
    EXPECT_EQ(completed, 0) << "closed, the egg stays: only incubating or selling completes";
}

TEST_F(HudCreationManagerTest, AMissingSkillChoiceComesBeforeThePetCardUntilItIsMade) {
    startCreatures();
    // Every species of the bundled content: a new pet has no choice to make
    // (the base form offers none), so its card opens at once.
    for (const auto& tag : managers::MonsterManager::tags()) {
        // The second constructor argument is the pet's level. Running through all bundled species
        // makes sure none of them sends a newly hatched pet to the skill dialog first.
        auto hatchling = std::make_shared<engine::Pet>(tag, 1, rt::Value::null());
        EXPECT_FALSE(hatchling->hasUndeterminedEvolutionSkillOption(-1)) << "species " << tag->id;
    }
    auto hatchling = std::make_shared<engine::Pet>(managers::MonsterManager::getTagByID(21), 1, rt::Value::null());
    auto card = HudCreationManager::petInfoDialog(dlg::PetInfoDialog::kPetInfoTypeNormal, hatchling, nullptr, 0);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->dialogClassName(), "PetInfoDialog") << "a new pet's card";
    // Clears the card and its hand-over, so the checks of the evolved pet below see only what that
    // part causes.
    DialogManager::reset();
    m_HandOvers.clear();

    // Evolved once, the pet owes the choice of evolution 1.
    auto pet = std::make_shared<engine::Pet>(managers::MonsterManager::getTagByID(21), 1, rt::Value::null());
    // Moving to stage 1 without setting a skill for it creates the open choice. The ASSERT after
    // it confirms this, since the rest of the test depends on it.
    pet->setEvolutionStage(1);
    ASSERT_TRUE(pet->hasUndeterminedEvolutionSkillOption(-1));
    // The result is not null, but the queue holds a PetSkillsDialog and no card. What the creator
    // returns here is the dialog that asks for the choice.
    auto first =
        HudCreationManager::petInfoDialog(dlg::PetInfoDialog::kPetInfoTypeWithTraining, pet, nullptr, 7);
    ASSERT_TRUE(first);
    EXPECT_EQ(queued(), std::vector<std::string>{"PetSkillsDialog"});
    EXPECT_EQ(m_HandOvers, std::vector<std::string>{"unshift PetSkillsDialog"});
    // Closing calls petInfoDialog's path again with the choice still open, so another skills
    // dialog takes its place. The pointer comparison below shows that it is a new object and not
    // the old one reopened.
    first->close();
    EXPECT_EQ(queued(), std::vector<std::string>{"PetSkillsDialog"})
        << "closed without a choice: asked again";
    auto second = DialogManager::queueSnapshot()[0];
    EXPECT_NE(second.get(), static_cast<managers::ManagedDialog*>(first.get()));
    // The choice for evolution 1 is made before the second dialog closes. On that close nothing is
    // undetermined any more, so the card finally opens, with the dialog type and the pet of the
    // first request.
    pet->setEvolutionSkillOption(1, "a");
    second->close();
    ASSERT_EQ(queued(), std::vector<std::string>{"PetInfoDialog"});
    auto reopened = std::dynamic_pointer_cast<dlg::PetInfoDialog>(DialogManager::queueSnapshot()[0]);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->dialogType(), dlg::PetInfoDialog::kPetInfoTypeWithTraining) << "the same dialog type";
    EXPECT_EQ(reopened->pet(), pet);
    // From here each holder of the pet is released in turn: the card, both skills dialogs and then
    // the queue. All of them have to go before the use count below means anything.
    reopened->close();
    reopened.reset();
    EXPECT_TRUE(calls("showTutorialDialog 462").empty()) << "not in evolution mode";
    first.reset();
    second.reset();
    DialogManager::reset();
    // The redraw queue lets go of the dialogs at its flush.
    game::hud::HudManager::update();
    // The one remaining reference is the local variable. A close listener that still captured the
    // pet would keep the count above 1 and the pet in memory.
    EXPECT_EQ(pet.use_count(), 1) << "the waiting listener let go of the pet";

    // Exists only to ask for the highest level of the base stage. The pet after it is created one
    // level above that, which makes mustEvolve() true while it still has no skill choice open.
    auto probe =
        std::make_shared<engine::Pet>(managers::MonsterManager::getTagByID(201), 1, rt::Value::null());
    auto ready = std::make_shared<engine::Pet>(managers::MonsterManager::getTagByID(201),
                                               probe->getMaxLevelForEvolutionStage() + 1, rt::Value::null());
    ASSERT_FALSE(ready->hasUndeterminedEvolutionSkillOption(-1)) << "a base form owes no choice";
    ASSERT_TRUE(ready->mustEvolve());
    auto readyCard = HudCreationManager::petInfoDialog(dlg::PetInfoDialog::kPetInfoTypeNormal, ready, nullptr, 0);
    EXPECT_EQ(readyCard->dialogClassName(), "PetInfoDialog");
    // The count was 0 for the card opened with training, so this single show comes from the pet
    // that must evolve.
    EXPECT_EQ(calls("showTutorialDialog 462").size(), 1u) << "the evolution-mode card";

    DialogManager::reset();
    // Without a pet the creator refuses silently: it returns null and queues neither a card nor an
    // information dialog.
    EXPECT_FALSE(HudCreationManager::petInfoDialog(dlg::PetInfoDialog::kPetInfoTypeWithTraining, nullptr, nullptr, 4))
        << "no card without a pet";
    EXPECT_TRUE(queued().empty());
}

TEST_F(HudCreationManagerTest, TheAllianceWindowIsReusedAndRefusedWhileLocked) {
    // Three calls in a row return the same window and change only which alliance it is to show:
    // first none, then 57, then none again. Returning to -1 has to clear the earlier request, or
    // the window would still be waiting for it.
    services().m_AlliancesUnlocked = true;
    auto window = HudCreationManager::allianceDialog(-1);
    ASSERT_TRUE(window);
    EXPECT_EQ(HudCreationManager::allianceDialog(57), window);
    EXPECT_EQ(window->viewedAllianceId(), 57);
    EXPECT_EQ(HudCreationManager::allianceDialog(-1), window);
    EXPECT_EQ(window->viewAllianceId(), -1) << "-1 awaits no alliance any more";
    EXPECT_EQ(count("AllianceDialog"), 1);

    // Second half: alliances are locked. The queue is emptied because the refusal behaves
    // differently when a dialog is already open.
    DialogManager::reset();
    services().m_AlliancesUnlocked = false;
    startBuildings();
    // The building the service offers for upgrading, so that the refusal has a tile to select.
    services().m_BuildingToUpgrade = buildingTile(308);
    services().m_Calls.clear();
    EXPECT_EQ(HudCreationManager::allianceDialog(3), nullptr);
    EXPECT_EQ(calls("getBuildingToUpgrade"), std::vector<std::string>{"getBuildingToUpgrade comm tower 1"});
    // The queue was empty at the call, so the creator may select the tower on the playfield as
    // well as show the information.
    EXPECT_EQ(calls("targetTile").size(), 1u) << "nothing open: the tower is selected";
    ASSERT_EQ(queued(), std::vector<std::string>{"InfoDialog"});
    auto* info = dynamic_cast<dlg::InfoDialog*>(DialogManager::queueSnapshot()[0].get());
    EXPECT_EQ(info->infoTitle(), managers::LocalizationManager::msg("alliance"));
    EXPECT_EQ(info->infoText(), managers::LocalizationManager::msg("alliances_locked"));

    // The calls are cleared but the queue is not: the InfoDialog of the first refusal is still
    // open. This time no tile is targeted, and a second InfoDialog is added.
    services().m_Calls.clear();
    EXPECT_EQ(HudCreationManager::allianceDialog(3), nullptr);
    EXPECT_TRUE(calls("targetTile").empty()) << "a dialog is open: only the information";
    EXPECT_EQ(count("InfoDialog"), 2);
}

TEST_F(HudCreationManagerTest,
       TheAdminToolsOpenOnlyForAnAdministratorAndFriendsShowTheirTutorialWithAReward) {
    // Without administrator rights both creators return null and queue nothing, in contrast to the
    // alliance refusal, which explains itself in a dialog.
    services().m_IsAdmin = false;
    EXPECT_EQ(HudCreationManager::adminGiftDialog(5, noCallback()), nullptr);
    EXPECT_EQ(HudCreationManager::adminTitleDialog(5, noCallback()), nullptr);
    EXPECT_TRUE(queued().empty());
    services().m_IsAdmin = true;
    EXPECT_TRUE(HudCreationManager::adminGiftDialog(5, noCallback()));
    EXPECT_TRUE(HudCreationManager::adminTitleDialog(5, noCallback()));

    // With no daily bonus set the friends dialog opens without its tutorial. Once a bonus is
    // present, the next opening shows tutorial 188 and marks it as viewed.
    HudCreationManager::friendsDialog();
    EXPECT_TRUE(calls("showTutorialDialog 188").empty());
    services().m_DailyBonus = named("reward");
    HudCreationManager::friendsDialog();
    EXPECT_EQ(calls("showTutorialDialog 188").size(), 1u);
    EXPECT_EQ(calls("setTutorialDialogViewed 188").size(), 1u);
}

// ---- every creator's row ----

TEST_F(HudCreationManagerTest, EveryCreatorMakesItsClassWithItsArgumentsInOrderAndItsHandOver) {
    // Opens the gates that the refusal tests close, so that each creator in the table reaches its
    // normal dialog. The shared data object has no amounts, so the need is read as 0 and fits the
    // caps of 100.
    services().m_AlliancesUnlocked = true;
    services().m_IsAdmin = true;
    services().m_MaxCurrency = 100;
    services().m_MaxDust = 100;
    const rt::Value d = named("d");
    const auto cb = noCallback();
    using H = HudCreationManager;
    // One creator call with what it must produce: the class name, the arguments as
    // renderedArguments() gives them, and the way it is handed to the queue.
    struct Row {
        std::function<void()> open;
        const char* className;
        const char* arguments;
        const char* handOver;
    };
    // Arguments: "fn" a function, "{d}" the data object, "null" a null value, '...' a text.
    const std::vector<Row> rows = {
        // Confirmations: (callback, data).
        {[&] { H::confirmationDialogRemoveShield(cb, d); }, "ConfirmationDialogRemoveShield", "-",
         "push"},
        {[&] { H::confirmationDialogUseStarGems(cb, d); }, "ConfirmationDialogUseStarGems", "-",
         "unshift"},
        {[&] { H::confirmationDialogUseLunar(cb, d); }, "ConfirmationDialogUseLunar", "-", "unshift"},
        {[&] { H::confirmationDialogSellPet(cb, d); }, "ConfirmationDialogSellPet", "-", "unshift"},
        {[&] { H::confirmationDialogSellPetFromIncubation(cb, d); },
         "ConfirmationDialogSellPetFromIncubation", "-", "unshift"},
        {[&] { H::confirmationDialogSetPetNameDialog(cb, d); }, "SetPetNameDialog", "-", "unshift"},
        {[&] { H::confirmationDialogCrystalPet(cb, d); }, "ConfirmationDialogCrystalPet", "-",
         "unshift"},
        {[&] { H::confirmationDialogCrystalPetTheBest(cb, d); }, "ConfirmationDialogCrystalPetTheBest",
         "-", "unshift"},
        {[&] { H::confirmationDialogFusePets(cb, d); }, "ConfirmationDialogFusePets", "-", "unshift"},
        {[&] { H::confirmationDialogFusePetsGarbage(cb, d); }, "ConfirmationDialogFusePets", "-",
         "unshift"},
        {[&] { H::confirmationDialogSellEgg(cb, d); }, "ConfirmationDialogSellEgg", "-", "unshift"},
        {[&] { H::confirmationDialogCancelBreed(cb, d); }, "ConfirmationDialogCancelBreed", "-",
         "unshift"},
        {[&] { H::confirmationDialogUpgradeBuilding(cb, d); }, "ConfirmationDialogUpgradeBuilding", "-",
         "unshift"},
        {[&] { H::confirmationQuantumLunarBoost(cb, d); }, "ConfirmationDialogQuantumLunarBoost", "-",
         "unshift"},
        {[&] { H::confirmationDialogCancelUpgrade(cb, d); }, "ConfirmationDialogCancelUpgrade", "-",
         "unshift"},
        {[&] { H::confirmationDialogSellTile(cb, d); }, "ConfirmationDialogSellTile", "-", "unshift"},
        {[&] { H::confirmationDialogSpeedUpItemUpgrade(cb, d); }, "ConfirmationDialogSpeedUpItemUpgrade",
         "-", "unshift"},
        {[&] { H::confirmationDialogSpeedUpCraftItem(cb, d); }, "ConfirmationDialogSpeedUpCraftItem",
         "-", "unshift"},
        {[&] { H::confirmationDialogCancelItem(cb, d); }, "ConfirmationDialogCancelItem", "-",
         "unshift"},
        {[&] { H::confirmationDialogUpgradeItem(cb, d); }, "ConfirmationDialogUpgradeItem", "-",
         "unshift"},
        {[&] { H::confirmationDialogCraftItem(cb, d); }, "ConfirmationDialogCraftItem", "-", "unshift"},
        {[&] { H::confirmationDialogSetTalisman(cb, d); }, "ConfirmationDialogSetTalisman", "-", "push"},
        {[&] { H::confirmationDialogSetTalismanCrystal(cb, d); }, "ConfirmationDialogSetTalismanCrystal", "-",
         "push"},
        // Information, currencies, store and rewards.
        {[&] { H::insufficientFundsStargemsDialog("t"); }, "InsufficientFundsStargemsDialog", "-",
         "unshift"},
        {[&] { H::insufficientFundsLunarDialog(cb, d); }, "InsufficientFundsLunarDialog", "-",
         "unshift"},
        {[&] { H::insufficientFundsDustDialog(cb, d); }, "InsufficientFundsDustDialog", "-", "unshift"},
        {[&] { H::purchaseFuelDialog(3, cb); }, "PurchaseFuelDialog", "-", "push"},
        {[&] { H::purchaseFuelFromBattleDialog(cb, d); }, "PurchaseFuelFromBattleDialog", "-", "push"},
        {[&] { H::storeDialog(d); }, "StoreDialog", "-", "push"},
        {[&] { H::promotionDialog(named("a"), named("b")); }, "PromotionDialog", "-", "push"},
        {[&] { H::promotionDialogSingle(named("a")); }, "PromotionDialog", "-", "push"},
        {[&] { H::promotionDialogVIP(); }, "PromotionVIPDialog", "", "push"},
        {[&] { H::dailyBonusDialog(10, 2); }, "DailyBonusDialog", "-", "unshift"},
        {[&] { H::achievementsDialog(); }, "AchievementsDialog", "-", "push"},
        {[&] { H::completeMissionDialog(nullptr); }, "CompleteMissionDialog", "-", "push"},
        {[&] { H::levelUpDialog(); }, "LevelUpDialog", "-", "unshift"},
        // Pets.
        {[&] { H::createPetSkillsDialog(nullptr); }, "PetSkillsDialog", "-", "unshift"},
        {[&] { H::petInfoLightDialog(nullptr); }, "PetInfoLightDialog", "-", "push"},
        {[&] { H::beastInfoDialog(nullptr, 2); }, "BeastInfoDialog", "-", "push"},
        {[&] { H::bestiaryDialog(); }, "BestiaryDialog", "-", "push"},
        {[&] { H::runesInventoryDialog(); }, "RunesInventoryDialog", "-", "push"},
        {[&] { H::selectFirstPetDialog(); }, "SelectFirstPetDialog", "-", "push"},
        {[&] { H::newPetDialog(nullptr, "s", cb); }, "NewPetDialog", "-", "push"},
        {[&] { H::purchaseRemainingRunesDialog(nullptr, cb); }, "PurchaseRemainingRunesDialog", "-", "push"},
        {[&] { H::prepurchaseTrainToMaxDialog(nullptr, 40, cb); }, "PrepurchaseTrainToMaxDialog", "-", "push"},
        {[&] { H::purchaseTrainToMaxDialog({{7, 1}}, 5, 6, cb, rt::Value("T"), rt::Value::null()); },
         "PurchaseTrainToMaxDialog", "-", "push"},
        // Pet buildings.
        {[&] { H::startBreedingDialog(nullptr); }, "StartBreedingDialog", "-", "push"},
        {[&] { H::newEggDialog(nullptr, "s", cb, nullptr); }, "NewEggDialog", "-", "push"},
        {[&] { H::newBattleEggDialog(nullptr, "s", cb); }, "NewBattleEggDialog", "-", "push"},
        {[&] { H::dealWithBattleEggDialog(nullptr, "s", cb); }, "DealWithBattleEggDialog", "-", "push"},
        {[&] { H::newCrystalDialog(nullptr, cb); }, "NewCrystalDialog", "-", "push"},
        {[&] { H::sellCrystalDialog(nullptr, cb); }, "SellCrystalDialog", "-", "push"},
        {[&] { H::newPetStatsDialog(nullptr, nullptr); }, "NewPetStatsDialog", "-", "push"},
        {[&] { H::manageCryoPetsDialog(nullptr); }, "ManageCryoPetsDialog", "-", "push"},
        {[&] { H::fuseTogetherDialog(nullptr); }, "FusePetsTogetherDialog", "-", "push"},
        {[&] { H::resultsDialogFusePets(nullptr, d); }, "ResultsDialogFusePets", "-", "push"},
        // Buildings, crafting and talismans.
        {[&] { H::tileInfoDialog(nullptr); }, "TileInfoDialog", "-", "push"},
        {[&] { H::craftItemsDialog(nullptr); }, "CraftItemsDialog", "-", "push"},
        {[&] { H::newExpansionPurchaseDialog(cb, d); }, "ExpansionPurchaseDialog", "-", "push"},
        {[&] { H::craftTalismansDialog(); }, "CraftTalismansDialog", "-", "push"},
        {[&] { H::talismanModifyDialog(nullptr); }, "TalismanModifyDialog", "-", "push"},
        {[&] { H::talismanEquipDialog(nullptr, nullptr); }, "TalismanEquipDialog", "-", "push"},
        {[&] { H::talismanInfoDialog(nullptr, true, false); }, "TalismanInfoDialog", "-", "push"},
        {[&] { H::talismanDialog(nullptr); }, "TalismanDialog", "-", "push"},
        {[&] { H::talismanRecipeDialog(nullptr); }, "TalismanRecipeDialog", "-", "push"},
        // Battles.
        {[&] { H::pvePreBattleDialog(nullptr, nullptr, nullptr); }, "PvePreBattleDialog", "-",
         "push"},
        {[&] { H::pvpPreBattleDialog(); }, "PvpPreBattleDialog", "-", "push"},
        {[&] { H::pvpPreRevengeDialog(8, 9); }, "PvpPreRevengeDialog", "-", "push"},
        {[&] { H::mpPreBattleDialog(nullptr, named("e"), named("p")); }, "MPPreBattleDialog", "-",
         "push"},
        {[&] { H::challengePreBatleDialog(nullptr, 1); }, "ChallengePreBatleDialog", "-", "push"},
        {[&] { H::occPreBattleDialog(named("p")); }, "OccPreBattleDialog", "-", "push"},
        {[&] { H::spaceshipDialog(1, true, d); }, "SpaceshipDialog", "-", "unshift"},
        {[&] { H::battleSelect(nullptr); }, "BattleSelectDialog", "-", "push"},
        {[&] { H::teamChallengeSelectDialog(); }, "TeamChallengeSelectDialog", "-", "unshift"},
        {[&] { H::npcDefeatDialog(cb, nullptr, true); }, "NpcDefeatDialog", "-", "unshift"},
        {[&] { H::endBattleDialog(cb, d, d, nullptr, nullptr); }, "EndBattleDialog", "-", "unshift"},
        {[&] { H::endAllianceChallengeBattleDialog(cb, named("b"), named("i"), named("p")); },
         "EndAllianceChallengeBattleDialog", "-", "unshift"},
        {[&] { H::endChallengeBattleDialog(cb, named("b"), named("i"), nullptr, 2); },
         "EndChallengeBattleDialog", "-", "push"},
        {[&] { H::endMPTournamentBattleDialog(cb, named("b"), named("p")); }, "EndMPTournamentBattleDialog", "-",
         "push"},
        {[&] { H::loginBattleReportDialog(named("r")); }, "LoginBattleReportDialog", "-", "unshift"},
        {[&] { H::gettingAttackedDialog(); }, "GettingAttackedDialog", "-", "unshift"},
        {[&] { H::inboxDialog(cb, 3); }, "InboxDialog", "-", "push"},
        // HUD screens and alliance challenges.
        {[&] { H::campaignHud(nullptr, nullptr, true); }, "CampaignHud", "-", "push"},
        {[&] { H::challengeHud(named("s")); }, "ChallengeHud", "-", "push"},
        {[&] { H::challengePlanetInfoDialog(named("p")); }, "ChallengePlanetInfoDialog", "-", "push"},
        {[&] { H::challengeResultsAllianceDialog(named("s")); }, "ChallengeResultsAllianceDialog", "-",
         "push"},
        {[&] { H::challengeResultsPersonalDialog(named("s"), 12); }, "ChallengeResultsPersonalDialog",
         "-", "push"},
        // (The standings dialog opens with the please-wait dialog: ChallengeResultsTest.)
        {[&] { H::challengeAnnounceDialog(); }, "ChallengeAnnounceDialog", "-", "push"},
        {[&] { H::beginChallengeDialog("T", "X", named("s")); }, "BeginChallengeDialog", "-", "push"},
        {[&] { H::challengeMapInfoDialog("T", "X"); }, "ChallengeMapInfoDialog", "-", "push"},
        {[&] { H::challengeInfoDialog("T", "X"); }, "ChallengeInfoDialog", "-", "push"},
        // Tournaments and trials.
        {[&] { H::tournyChallengeInfoDialog(nullptr, 2); }, "TournamentChallengeInfoDialog", "-", "push"},
        {[&] { H::unlockNextChallengeDifficultyDialog(nullptr, 2); }, "UnlockNextChallengeDifficultyDialog", "-",
         "push"},
        {[&] { H::tournamentDialog(named("o")); }, "TournamentDialog", "-", "push"},
        {[&] { H::tournamentBattleLog(named("p")); }, "TournamentBattleLog", "-", "push"},
        {[&] { H::tournamentPlayerInfoDialog(named("e"), nullptr, named("p")); },
         "TournamentMultiplayerInfoDialog", "-", "push"},
        {[&] { H::tournamentRewardDialog(1, named("p")); }, "TournamentRewardDialog", "-", "push"},
        {[&] { H::tournamentTierChangeDialog(named("p")); }, "TournamentTierChangeDialog", "-", "push"},
        {[&] { H::tournamentStartAnnounceDialog(); }, "TutorialDialog", "-", "push"},
        {[&] { H::tournamentSignupAnnounceDialog(); }, "TutorialDialog", "-", "push"},
        // Alliances, social and accounts.
        {[&] { H::allianceDialog(57); }, "AllianceDialog", "-", "push"},
        {[&] { H::allianceInfoDialog("T", "X"); }, "AllianceInfoDialog", "-", "unshift"},
        {[&] { H::createJoinMessage(cb); }, "CreateJoinMessageDialog", "-", "push"},
        {[&] { H::mascotSelectionDialog(); }, "BrowseMascotsDialog", "-", "unshift"},
        {[&] { H::friendsDialog(); }, "FriendsDialog", "-", "push"},
        {[&] { H::leaderboardsDialog(); }, "LeaderboardsDialog", "-", "push"},
        {[&] { H::playerInfoDialog(nullptr, named("i"), true); }, "PlayerInfoDialog", "-",
         "push"},
        {[&] { H::shareReplayMessageDialog(named("r"), cb); }, "ShareReplayMessageDialog", "-",
         "unshift"},
        {[&] { H::petShareCompleteDialog("l", "c"); }, "PetShareCompleteDialog", "-", "push"},
        {[&] { H::adminGiftDialog(5, cb); }, "AdminGiftDialog", "-", "push"},
        {[&] { H::adminTitleDialog(5, cb); }, "AdminPlayerTitleDialog", "-", "push"},
        {[&] { H::setPlayerNameDialog(nullptr); }, "SetPlayerNameDialog", "-", "unshift"},
        {[&] { H::enterReferralCodeDialog(nullptr); }, "EnterReferralCodeDialog", "-", "unshift"},
    };
    for (const Row& row : rows) {
        // Queue and hand-over log are emptied for each row; otherwise creators that reuse or close
        // an open dialog would depend on the rows before them.
        DialogManager::reset();
        m_HandOvers.clear();
        row.open();
        const auto snapshot = DialogManager::queueSnapshot();
        // Exactly one dialog may be queued. Tutorials do not disturb this, because they go to the
        // recording service as a call and do not enter the queue. The check is fatal, so the first
        // row that fails it ends the loop and later rows are not run.
        ASSERT_EQ(snapshot.size(), 1u) << row.className;
        EXPECT_EQ(snapshot[0]->dialogClassName(), row.className);
        EXPECT_EQ(renderedArguments(snapshot[0].get()), row.arguments) << row.className;
        // Comparing the whole list also rules out a second hand-over by the same creator. For the
        // level-up row the expected entry is "unshift LevelUpDialog".
        EXPECT_EQ(m_HandOvers, std::vector<std::string>{std::string(row.handOver) + " " + row.className});
    }
}

} // namespace

} // namespace vex::test

#endif
