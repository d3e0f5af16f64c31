// The pet pickers on the "hud_test" art and the bundled content, with pets
// of a main player: the status badge, the portrait, the entries and the two
// centre-select lists (build, centre, filters, the slide-out rebuild).

#ifdef VEX_HAVE_STANDIN

#include "game/hud/common/PetPickerFixture.h"

#include "engine/app/Globals.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/util/Utils.h"
#include "game/hud/pets/PetInfoLightDialog.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/PetListVerticalCenterSelect.h"
#include "game/hud/common/PetProfileIcon.h"
#include "game/hud/common/PetSelectorInfo.h"
#include "game/hud/dialog/FilterPetListDialog.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/display/MovieClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

namespace {

using game::hud::HudElement;
using game::hud::HudVariableManager;
using game::hud::MonsterBinding;
using game::hud::PetListVerticalCenterLight;
using game::hud::PetListVerticalCenterSelect;
using game::hud::PetProfileIcon;
using game::hud::PetSelectorInfo;
using game::hud::PetStatusIcon;
using managers::DialogManager;
using PetPtr = std::shared_ptr<engine::Pet>;

// Species passed to pet(). Several tests rely on them being different species: what is changed
// through tag() reaches the other pets of that species too, and the flame and snow filters have to
// tell these four apart.
constexpr int32_t kFlame = kPickerFlame;
constexpr int32_t kSnow = kPickerSnow;
constexpr int32_t kOther = kPickerOther;
constexpr int32_t kOtherToo = kPickerOtherToo;

// Tests create pets, bind them under "petList" and then start a list or a portrait root. The
// binding has to come first, because a list builds its entries while it starts. Anything that must
// shape that first build, such as filters, selector type, protrusion or listeners, goes into the
// `before` callback.
class PetListTest : public PetPickerFixture {
protected:
    // A list under the holder, set up by `before` and then started as a dialog starts its children.
    template <typename List>
    std::shared_ptr<List> list(std::string_view symbol, const std::function<void(List&)>& before = {}) {
        return startList<List>(symbol, before, 1);
    }
    // The light list is also a PetListVerticalCenterSelect, so shown() and entryXs() take either
    // kind.
    std::shared_ptr<PetListVerticalCenterLight>
    light(const std::function<void(PetListVerticalCenterLight&)>& before = {}) {
        return list<PetListVerticalCenterLight>("PetListVerticalCenterLightMC", before);
    }
    std::shared_ptr<PetListVerticalCenterSelect>
    plain(const std::function<void(PetListVerticalCenterSelect&)>& before = {}) {
        return list<PetListVerticalCenterSelect>("PetListVerticalCenterSelectMC", before);
    }

    // The pet indexes of the entries, in order.
    static std::vector<int32_t> shown(const PetListVerticalCenterSelect& picker) {
        // An entry without a pet gives -1 instead of being skipped, so position i of the result is
        // still entry i of the list.
        std::vector<int32_t> indexes;
        for (const auto& entry : picker.petSelectors())
            indexes.push_back(entry->getTargetPet() ? entry->getTargetPet()->getIndex() : -1);
        return indexes;
    }
    // The index of the list's published centre pet, -1 for none.
    static int32_t centre(const HudElement& picker) {
        // Reads the pet the list has published under kValuePet, not the entry that
        // getSelectedPetAt() would work out from the positions. After a test moves entries by
        // hand, markPetAsSelected() has to run before this shows the new centre.
        const auto bound = MonsterBinding::pet(picker.getValue(HudVariableManager::kValuePet));
        return bound ? bound->getIndex() : -1;
    }
    // Adding 0.0 turns a negative zero, which truncating a small negative x can leave, into a
    // plain 0. The two compare equal anyway, but a failure message then doesn't print -0.
    static std::vector<double> entryXs(const PetListVerticalCenterSelect& picker) {
        std::vector<double> xs;
        for (const auto& entry : picker.petSelectors())
            xs.push_back(entry->getDisplay()->x() + 0.0);
        return xs;
    }
    // The alliance and its challenge sit in static state that outlives the fixture object. Without
    // the reset, a pet made defender in one test could still count as one in the next.
    void TearDown() override {
        managers::AllianceManager::reset();
        PetPickerFixture::TearDown();
    }
    // The player's alliance in an active challenge, the pet (if any) defending a planet of it.
    void defendPlanetWith(const PetPtr& defender) {
        // The reset comes before the null check, so passing null is the way to clear the defender
        // that an earlier call set up.
        managers::AllianceManager::reset();
        if (!defender)
            return;
        const auto object = [](std::initializer_list<std::pair<const char*, rt::Value>> members) {
            auto made = rt::Object::create();
            for (const auto& [key, value] : members)
                made->set(key, value);
            return rt::Value(made);
        };
        // The event window runs from one hour before to one hour after the server time. At a
        // server time of 10000 it is 6400 to 13600, so the challenge is under way whenever the
        // test runs.
        const double now = managers::TimeManager::getServerTime();
        auto defending = rt::Array::create();
        defending->push(rt::Value(defender->getIndex()));
        // The ids have to agree across both responses: alliance 5 is the player's and one of the
        // two in the challenge, 4242 is the active challenge in both, and event 3 ties the
        // challenge to its time window. Changing one means changing its partners.
        managers::AllianceManager::onPlayerAllianceResponse(
            object({{"success", rt::Value(true)},
                    {"alliance_id", rt::Value(5)},
                    {"alliance_rank", rt::Value(0)},
                    {"alliance_data", object({{"id", rt::Value(5)},
                                              {"status", rt::Value(managers::AllianceManager::kChallengeStatusActive)},
                                              {"active_challenge_id", rt::Value(4242)}})}}));
        managers::AllianceManager::parseChallengeResponse(object(
            {{"success", rt::Value(true)},
             {"status", rt::Value(managers::AllianceManager::kChallengeStatusActive)},
             {"challengeEvent", object({{"challengeEventId", rt::Value(3)},
                                        {"startTimeSec", rt::Value(now - 3600)},
                                        {"endTimeSec", rt::Value(now + 3600)}})},
             {"challenge", object({{"challengeEventId", rt::Value(3)},
                                   {"challengeId", rt::Value(4242)},
                                   {"status", rt::Value(managers::AllianceManager::kChallengeStatusActive)},
                                   {"allianceId0", rt::Value(5)},
                                   {"allianceId1", rt::Value(6)},
                                   {"playerCount", rt::Value(12)},
                                   {"tier", rt::Value(2)},
                                   {"challengePlanets", rt::Value(rt::Array::create())}})},
             {"challengePlayer", object({{"playerId", rt::Value(game::Globals::playerID)},
                                         {"allianceId", rt::Value(5)},
                                         {"defendingPets", rt::Value(defending)}})}}));
        // Proves the made-up responses were accepted, so that a missing shield later points at the
        // badge and not at this setup. A failed ASSERT leaves just this helper; the calling test
        // goes on.
        ASSERT_TRUE(managers::AllianceManager::getPetIsDefendingChallengePlanet(*defender));
    }
    // The visible icon of a badge: "heart", "ship", "fusion", "shield" or "none".
    static std::string visibleIcon(const PetStatusIcon& badge) {
        // Names are joined when more than one icon is visible, so heart and fusion together give
        // "heart+fusion" and fail a comparison with either name. An icon that is null counts as
        // hidden.
        std::string found = "none";
        const std::pair<const std::shared_ptr<HudElement>*, const char*> icons[] = {
            {&badge.heartIcon(), "heart"},
            {&badge.shipIcon(), "ship"},
            {&badge.fusionIcon(), "fusion"},
            {&badge.shieldIcon(), "shield"}};
        for (const auto& [icon, name] : icons) {
            if (*icon && (*icon)->getDisplay()->visible())
                found = found == "none" ? name : found + "+" + name;
        }
        return found;
    }
};

// ---- status badge --------------------------------------------------------------------------

TEST_F(PetListTest, TheBadgeShowsOneIconByPriorityAfterTheOverrider) {
    struct Case {
        const char* what;
        bool breeding, fusion, party, tournament, defending;
        rt::Value overrider;
        const char* outside;
        const char* inEntry;
    };
    // The two expected columns differ in the party 0 row alone: the ship appears inside a list
    // entry but not on a portrait outside a list. The first row shows heart winning over fusion.
    // The same pet under overrider 1 falls through to fusion, and 15 leaves nothing even with
    // every state set.
    const Case cases[] = {
        {"breeding and fusion", true, true, false, false, false, rt::Value::null(), "heart", "heart"},
        {"party 0", false, false, true, false, false, rt::Value::null(), "none", "ship"},
        {"overrider 1 on breeding and fusion", true, true, false, false, false, rt::Value(1), "fusion", "fusion"},
        {"overrider 1 on fusion", false, true, false, false, false, rt::Value(1), "fusion", "fusion"},
        {"overrider 15", true, true, true, true, true, rt::Value(15), "none", "none"},
        {"defending a planet", false, false, false, false, true, rt::Value::null(), "shield", "shield"},
        {"tournament only", false, false, false, true, false, rt::Value::null(), "shield", "shield"},
        {"nothing", false, false, false, false, false, rt::Value::null(), "none", "none"},
    };
    m_Services->m_OpenTournamentEvents = {1};
    for (const Case& c : cases) {
        const auto shownPet = pet(kFlame);
        shownPet->setInBreeding(c.breeding);
        shownPet->setInFusion(c.fusion);
        // The pet is new in every row, but the player's party, tournament party and alliance carry
        // over. They are therefore written in each round, also when the row doesn't use them.
        m_Player->clearParty(0);
        if (c.party)
            m_Player->setPartySlot(0, shownPet->getIndex(), 0);
        // Index -1 is written for rows without a tournament, which takes out the pet an earlier
        // row put there.
        m_Player->setTournamentParty(0, c.tournament ? shownPet->getIndex() : -1, 1);
        defendPlanetWith(c.defending ? shownPet : nullptr);
        // Outside a list: the portrait of a plain root.
        auto portraitRoot = root("PetPortraitTestMC", shownPet, {{"petStatusOverrider", c.overrider}});
        game::hud::HudManager::update();
        auto portrait = std::dynamic_pointer_cast<PetProfileIcon>(portraitRoot->getChildElementByName("portrait"));
        ASSERT_TRUE(portrait);
        auto badge = portrait->getChildElement<PetStatusIcon>();
        ASSERT_TRUE(badge);
        EXPECT_EQ(visibleIcon(*badge), c.outside) << c.what;
        // Inside an entry of the plain list.
        bind("petList", listOf({shownPet}));
        // The root portrait got the overrider through the values of its own root; the entry gets
        // it from this binding. It has to be in place before plain() starts the list, and a null
        // replaces the value of the previous row.
        bind("petStatusOverrider", c.overrider);
        auto picker = plain();
        game::hud::HudManager::update();
        ASSERT_EQ(picker->petSelectors().size(), 1u);
        auto entryPortrait = picker->petSelectors()[0]->getChildElement<PetProfileIcon>();
        ASSERT_TRUE(entryPortrait);
        EXPECT_EQ(visibleIcon(*entryPortrait->getChildElement<PetStatusIcon>()), c.inEntry) << c.what;
    }
}

// ---- portrait ------------------------------------------------------------------------------

TEST_F(PetListTest, APortraitShowsThePowerAndOpensTheLightOrTheFullDialog) {
    const auto shownPet = pet(kFlame, 10);
    // Its skill chosen: the full dialog opens without asking first.
    shownPet->setEvolutionSkillOption(0, "a");
    auto portraitRoot = root("PetPortraitTestMC", shownPet);
    game::hud::HudManager::update();
    auto portrait = std::dynamic_pointer_cast<PetProfileIcon>(portraitRoot->getChildElementByName("portrait"));
    ASSERT_TRUE(portrait);
    EXPECT_TRUE(portrait->listensForTaps());
    auto dps = std::dynamic_pointer_cast<game::hud::HudText>(portrait->getChildElementByName("pet$dps"));
    ASSERT_TRUE(dps);
    EXPECT_FALSE(dps->getText().empty());
    auto* container = portrait->getDisplayAsContainer();
    EXPECT_TRUE(container->getChildByName("powBg")->visible());

    m_Runtime->tap(60, 60);
    ASSERT_EQ(queued(), std::vector<std::string>{"PetInfoLightDialog"});
    // Indexing the snapshot is sound here because the ASSERT above stops the test unless exactly
    // one dialog is queued.
    auto lightDialog =
        std::dynamic_pointer_cast<game::hud::dialog::PetInfoLightDialog>(DialogManager::queueSnapshot()[0]);
    ASSERT_TRUE(lightDialog);
    EXPECT_EQ(lightDialog->monster(), shownPet);
    // Empties the queue so that the next comparison sees just the dialog of the second tap.
    DialogManager::reset();

    // The full dialog redraws the portrait when it closes: the pet may have changed there.
    HudVariableManager::addToHash("R.petInfoOverrider", rt::Value(true));
    // The same portrait opened the light dialog a moment ago. Setting the value after it was built
    // is enough to change the outcome, so the choice is made at the tap and not when the portrait
    // starts.
    m_Runtime->tap(60, 60);
    ASSERT_EQ(queued(), std::vector<std::string>{"PetInfoDialog"});
    auto full = std::dynamic_pointer_cast<game::hud::dialog::PetInfoDialog>(DialogManager::queueSnapshot()[0]);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->dialogType(), game::hud::dialog::PetInfoDialog::kPetInfoTypeWithTraining);
    EXPECT_EQ(full->pet(), shownPet);
    const std::string before = dps->getText();
    // The level changes the power, but the text must stay as it was even after an update. This
    // separates a redraw caused by closing the dialog from one that any change of the pet would
    // cause.
    shownPet->setLevel(60);
    game::hud::HudManager::update();
    ASSERT_EQ(dps->getText(), before) << "nothing redraws before the close";
    full->close();
    game::hud::HudManager::update();
    EXPECT_NE(dps->getText(), before);

    // Without a creature: no power, no dialog.
    auto empty = root("PetPortraitTestMC", nullptr);
    game::hud::HudManager::update();
    auto blank = std::dynamic_pointer_cast<PetProfileIcon>(empty->getChildElementByName("portrait"));
    EXPECT_FALSE(blank->getDisplayAsContainer()->getChildByName("powBg")->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<game::hud::HudText>(blank->getChildElementByName("pet$dps"))->getText(), "");
    // Clears what the first half of the test left in the queue, so the emptiness check below
    // speaks for the blank portrait alone.
    DialogManager::reset();
    // The handler is called directly, without a tap. The refusal must then come from the handler
    // itself and can't be owed to a tap that reached nothing.
    blank->onProfileClick(nullptr);
    EXPECT_TRUE(queued().empty());
}

TEST_F(PetListTest, ThePortraitAbbreviatesThePowerFromTenThousand) {
    // A species of its own made stronger until its power passes ten thousand.
    const auto weak = pet(kFlame, 1);
    // Both sides of the limit need a pet: this one has to stay below 10,000 to prove that smaller
    // powers keep their full number.
    ASSERT_LT(weak->dps(), 10000);
    const auto strong = pet(kOther, 1);
    ASSERT_TRUE(strong->tag()->statCoeffs);
    // The coefficients belong to the species, so doubling them would lift every pet of it; that is
    // why the weak pet is of another species. The cap of 30 steps turns a power that doesn't grow
    // into a failed ASSERT instead of an endless loop.
    for (int32_t step = 0; strong->dps() < 10000 && step < 30; ++step) {
        for (double& coefficient : strong->tag()->statCoeffs->items())
            coefficient *= 2;
    }
    ASSERT_GE(strong->dps(), 10000);
    // Builds a new portrait per call, draws it through an update and cleans its root up again, so
    // one call leaves no portrait behind for the next. A missing text element gives "?", which
    // matches none of the expected texts.
    const auto shownText = [this](const PetPtr& shown) {
        auto portraitRoot = root("PetPortraitTestMC", shown);
        game::hud::HudManager::update();
        auto portrait = portraitRoot->getChildElementByName("portrait");
        auto dps = std::dynamic_pointer_cast<game::hud::HudText>(portrait->getChildElementByName("pet$dps"));
        const std::string text = dps ? dps->getText() : "?";
        portraitRoot->cleanup();
        return text;
    };
    const std::string full = engine::Utils::numberWithCommas(std::round(strong->dps()));
    EXPECT_EQ(shownText(strong), engine::Utils::createAbbreviatedTextValueForString(full, 10000));
    // Guards the comparison above: if the abbreviation returned its input unchanged, that line
    // would pass without any shortening. A power of 12345 has the full text "12,345", and the
    // portrait must show something else that ends in k.
    EXPECT_NE(shownText(strong), full);
    EXPECT_EQ(shownText(strong).back(), 'k');
    EXPECT_EQ(shownText(weak), engine::Utils::numberWithCommas(std::round(weak->dps())));
}

TEST_F(PetListTest, APortraitCleanedUpBeforeTheFullDialogClosesIsNotRedrawn) {
    const auto shownPet = pet(kFlame, 10);
    shownPet->setEvolutionSkillOption(0, "a");
    auto portraitRoot = root("PetPortraitTestMC", shownPet, {{"petInfoOverrider", rt::Value(true)}});
    game::hud::HudManager::update();
    auto portrait = std::dynamic_pointer_cast<PetProfileIcon>(portraitRoot->getChildElementByName("portrait"));
    portrait->onProfileClick(nullptr);
    ASSERT_EQ(queued(), std::vector<std::string>{"PetInfoDialog"});
    // The test's own pointer keeps the dialog usable after the portrait that opened it has been
    // cleaned up.
    auto full = DialogManager::queueSnapshot()[0];
    portraitRoot->cleanup();
    // Counted after the cleanup and right before the close, so work queued by the cleanup itself
    // isn't blamed on the close. An equal count means that closing queued no redraw for the dead
    // portrait.
    const auto queuedBefore = game::hud::HudManager::queuedCount();
    full->close();
    EXPECT_EQ(game::hud::HudManager::queuedCount(), queuedBefore);
}

// ---- entries -------------------------------------------------------------------------------

TEST_F(PetListTest, TheEntryLineSaysWhyAPetCannotGo) {
    const auto big = pet(kOther);
    const auto bigToo = pet(kOther);
    const auto chosen = pet(kFlame);
    // The slots are set on the species, so this gives bigToo 4 as well, although it is never named
    // here. The party size of 8 asserted below depends on that.
    big->tag()->setSpaceShipSlots(4);
    chosen->tag()->setSpaceShipSlots(2);
    m_Player->setPartySlot(0, big->getIndex(), 1);
    m_Player->setPartySlot(1, bigToo->getIndex(), 1);
    // The cases are built on this sum: party 1 holds 4 + 4 = 8 slots and the chosen pet needs 2,
    // which makes 10. A limit of 10 still takes it, while a limit of 9 is one too few.
    ASSERT_EQ(m_Player->getCurrentSpaceShipSize(1), 8);
    const std::string inParty = managers::LocalizationManager::msg("spaceshipdialog_2_info");
    const std::string tooBig = managers::LocalizationManager::msg("spaceshipdialog_1_info");
    struct Case {
        const char* what;
        PetPtr entryPet;
        rt::Value party, limit, overrider;
        bool disabled;
        std::string line;
    };
    // The big pet already sits in party 1, so its line names that reason. In the overrider row the
    // same pet stays enabled with an empty line, even with the limit lowered to 9. With nothing
    // bound, party and limit are read as 0: party 0 got no pets here, and the 2 slots of the
    // chosen pet alone exceed a limit of 0.
    const Case cases[] = {
        {"in the chosen party", big, rt::Value(1), rt::Value(10), rt::Value::null(), true, inParty},
        {"exactly at the limit", chosen, rt::Value(1), rt::Value(10), rt::Value::null(), false, ""},
        {"one over the limit", chosen, rt::Value(1), rt::Value(9), rt::Value::null(), true, tooBig},
        {"the overrider", big, rt::Value(1), rt::Value(9), rt::Value(true), false, ""},
        {"absent values count as 0", chosen, rt::Value::null(), rt::Value::null(), rt::Value::null(), true, tooBig},
    };
    for (const Case& c : cases) {
        bind("petList", listOf({c.entryPet}));
        // Every value is bound again in each round, nulls included, because a binding left from
        // the previous row would decide the next one.
        bind("petPartyId", c.party);
        bind("spaceshipLimit", c.limit);
        bind("petBpOverrider", c.overrider);
        auto picker = plain();
        game::hud::HudManager::update();
        ASSERT_EQ(picker->petSelectors().size(), 1u);
        const auto& entry = picker->petSelectors()[0];
        auto text = std::dynamic_pointer_cast<game::hud::HudText>(entry->getChildElementByName("info$infoText"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getText(), c.line) << c.what;
        EXPECT_EQ(entry->isDisabled(), c.disabled) << c.what;
    }
    // An empty message would look just like the line of a pet that may go, and equal messages
    // would hide which reason was shown. These two checks keep the cases above meaningful.
    EXPECT_FALSE(tooBig.empty());
    EXPECT_NE(tooBig, inParty);
}

TEST_F(PetListTest, TheLightEntryShowsTheCrystalShareAndBothArtsSwitchTheirBackground) {
    struct Case {
        int32_t crystals;
        const char* text;
        bool clip;
    };
    for (const Case& c : {Case{1, "33%", true}, Case{2, "66%", true}, Case{0, "", false}}) {
        const auto shownPet = pet(kFlame);
        shownPet->incCrystalEnhancement(c.crystals);
        // The percentages depend on a maximum of 3. One of three is 33.3 and two of three are
        // 66.7, shown as 33% and 66%: the share is cut off, not rounded. With no crystals the text
        // is empty and the clip hidden, so "0%" never appears.
        ASSERT_EQ(shownPet->getCrystalEnhancementMax(), 3);
        bind("petList", listOf({shownPet}));
        auto picker = light();
        game::hud::HudManager::update();
        ASSERT_EQ(picker->petSelectors().size(), 1u);
        const auto& entry = picker->petSelectors()[0];
        auto text = std::dynamic_pointer_cast<game::hud::HudText>(entry->getChildElementByName("crystalizationLevel"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getText(), c.text) << c.crystals;
        EXPECT_EQ(entry->getDisplayAsContainer()->getChildByName("crystalClip")->visible(), c.clip) << c.crystals;
    }
    bind("petList", listOf({pet(kFlame), pet(kSnow)}));
    // The selector type is set before the start because the entries are created during it; the
    // symbol check below proves that they were built from the mirrored art.
    auto mirrored = light([](PetListVerticalCenterLight& picker) {
        picker.setSelectorType(PetListVerticalCenterLight::kSelectionTypeReverse);
    });
    ASSERT_EQ(mirrored->petSelectors().size(), 2u);
    // The cast is to a reference, so a background that isn't a MovieClip throws and fails the test
    // instead of handing on a null pointer.
    const auto background = [](const PetSelectorInfo& entry) {
        return dynamic_cast<rt::MovieClip&>(*entry.getDisplayAsContainer()->getChildByName("selectionBackground"))
            .currentLabel();
    };
    EXPECT_TRUE(art::isSymbol(mirrored->petSelectors()[0]->getDisplay().get(), "PetSelectorInfoLightReverseMC"));
    // The first entry is the centre after the start, so it is the one drawn as selected without
    // any call from the test.
    EXPECT_EQ(background(*mirrored->petSelectors()[0]), "selected");
    EXPECT_EQ(background(*mirrored->petSelectors()[1]), "deselected");
    mirrored->petSelectors()[1]->selected();
    EXPECT_EQ(background(*mirrored->petSelectors()[1]), "selected");
}

TEST_F(PetListTest, ATapOnAnEntryOpensOneDialogAndAnEntryWithoutPortraitOpensNone) {
    bind("petList", listOf({pet(kFlame), pet(kSnow)}));
    auto picker = light();
    // The first entry rests at the centre: (0, 160) to (300, 240).
    m_Runtime->tap(150, 200);
    EXPECT_EQ(queued(), std::vector<std::string>{"PetInfoLightDialog"});
    DialogManager::reset();

    // A tap that stops a flick only stops it.
    m_Runtime->down(150, 300);
    m_Runtime->move(150, 250);
    m_Runtime->up(150, 250);
    // Without this check the next part could pass for the wrong reason. The list has to be still
    // moving when the tap comes, since the same tap on a resting list opened a dialog above.
    ASSERT_TRUE(picker->isFlicking());
    m_Runtime->tap(150, 200);
    EXPECT_TRUE(queued().empty());

    // Art without a portrait: one error line, nothing opens.
    auto bare = HudElement::create<PetSelectorInfo>(place("ListItemTestMC"), m_Holder.get());
    m_Made.push_back(bare);
    // Taken after the element exists and right before the call, so messages from creating it don't
    // count towards the one expected line.
    const auto logged = m_LogLines.size();
    bare->showPetInfo();
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(m_LogLines.size(), logged + 1);
}

// ---- plain list ----------------------------------------------------------------------------

TEST_F(PetListTest, ThePlainListBuildsOneEntryPerPetAndPublishesTheCentre) {
    // Nothing bound: no entries, no centre, a length of 0.
    auto none = plain();
    EXPECT_TRUE(none->petSelectors().empty());
    EXPECT_EQ(none->getSelectedPetAt(), -1);
    EXPECT_EQ(none->petListLength(), 0);
    EXPECT_EQ(centre(*none), -1);

    // A bound but empty list is a case apart from no binding at all. Marking the centre with no
    // entries must leave the published value null.
    bind("petList", listOf({}));
    auto empty = plain();
    EXPECT_EQ(empty->getSelectedPetAt(), -1);
    empty->markPetAsSelected();
    EXPECT_TRUE(empty->getValue(HudVariableManager::kValuePet).isNull());

    const auto first = pet(kFlame);
    const auto second = pet(kSnow);
    const auto third = pet(kOther);
    bind("petList", listOf({first, second, third}));
    auto picker = plain();
    EXPECT_EQ(shown(*picker), (std::vector<int32_t>{first->getIndex(), second->getIndex(), third->getIndex()}));
    EXPECT_EQ(picker->petListLength(), 3);
    // Without a protrusion type nothing sticks out: the first entry is the centre.
    EXPECT_EQ(picker->getSelectedPetAt(), 0);
    EXPECT_EQ(centre(*picker), first->getIndex());
    // Two equal protrusions: the lower index.
    picker->petSelectors()[1]->getDisplay()->setX(-20);
    picker->petSelectors()[2]->getDisplay()->setX(20);
    // The size of the shift counts, not its side: -20 and 20 tie, and entry 0 at x 0 sticks out
    // less than both. The tie goes to entry 1.
    EXPECT_EQ(picker->getSelectedPetAt(), 1);
    picker->markPetAsSelected();
    EXPECT_EQ(centre(*picker), second->getIndex());

    // Filters do nothing on the plain list.
    picker->setFilters(PetListVerticalCenterSelect::kElementFlagSnow, PetListVerticalCenterSelect::kRarityFlagRare);
    // The reset forces a rebuild, which is when a filter would take effect. Three entries
    // afterwards show that the plain list ignores it.
    picker->resetPetList();
    EXPECT_EQ(shown(*picker).size(), 3u);

    // A pet not listed: nothing moves.
    const double before = picker->scrollPosition();
    const int32_t centred = centre(*picker);
    // This pet was never put in the bound list. Position and centre are compared with the values
    // read just before, as the entries were moved by hand and then rebuilt.
    picker->ScrollToPet(*pet(kOtherToo));
    EXPECT_EQ(picker->scrollPosition(), before);
    EXPECT_EQ(centre(*picker), centred);
}

TEST_F(PetListTest, AResetDropsPetsWithoutRecordsAndKeepsOneElementPerEntry) {
    const auto kept = pet(kFlame);
    const auto gone = pet(kSnow);
    const auto alsoKept = pet(kOther);
    bind("petList", listOf({kept, gone, alsoKept}));
    auto picker = plain();
    // This is a copy of the entry list, and its shared pointers keep the old entries alive through
    // the rebuild so that they can be examined afterwards.
    const auto old = picker->petSelectors();
    const auto childrenBefore = picker->children().size();
    // Cleaning the pet up takes its save data away, while the bound list still holds all three
    // pets. The missing record alone has to make the rebuild skip it.
    gone->cleanup();
    ASSERT_FALSE(gone->getSaveData());
    picker->resetPetList();
    EXPECT_EQ(shown(*picker), (std::vector<int32_t>{kept->getIndex(), alsoKept->getIndex()}));
    // Three entries leave and two arrive, so the number of children falls by exactly one. An old
    // element still attached would make it too high.
    EXPECT_EQ(picker->children().size(), childrenBefore - 1);
    EXPECT_EQ(picker->scrollObjects().size(), 2u);
    for (const auto& entry : old) {
        EXPECT_TRUE(entry->isCleanedUp());
        // No pet value may stay in the shared hash under the name of a removed entry's display.
        EXPECT_TRUE(HudVariableManager::getHashValue(
                        picker->getHudElementName(HudVariableManager::kValuePet, entry->getDisplay()->name()))
                        .isNullish());
    }
}

// ---- light list ----------------------------------------------------------------------------

TEST_F(PetListTest, TheLightListFiltersByElementAndRarity) {
    const auto flame = pet(kFlame);
    const auto snow = pet(kSnow);
    const auto other = pet(kOther);
    const auto otherToo = pet(kOtherToo);
    const std::vector<int32_t> all = {flame->getIndex(), snow->getIndex(), other->getIndex(), otherToo->getIndex()};
    bind("petList", listOf({flame, snow, other, otherToo}));
    struct Case {
        uint32_t elements, rarity;
        std::vector<int32_t> shown;
    };
    // A zero filter means no filter, not an empty list. The mythic flag on its own also leaves all
    // four pets listed. Element flags add up: flame and snow together show both kinds.
    for (const Case& c : {Case{0, 0, all}, Case{0, PetListVerticalCenterSelect::kRarityFlagMythic, all},
                          Case{PetListVerticalCenterSelect::kElementFlagFlame | PetListVerticalCenterSelect::kElementFlagSnow,
                               0, {flame->getIndex(), snow->getIndex()}}}) {
        auto picker = light([&](PetListVerticalCenterLight& made) { made.setFilters(c.elements, c.rarity); });
        EXPECT_EQ(shown(*picker), c.shown) << c.elements << "/" << c.rarity;
        // The centre is the first pet that survived the filter, whatever the full list starts
        // with.
        EXPECT_EQ(centre(*picker), c.shown.front());
    }
    // Only the rarity names of the filter pass.
    const std::string flameRarity = flame->getRarityName();
    // Finds the filter bit for the flame pet's rarity: bit i belongs to the name at index i, so a
    // match at index 2 gives 1 << 2 = 4.
    uint32_t flameBit = 0;
    const auto names = game::hud::dialog::FilterPetListDialog::getRarityStringsFromFlag(0);
    for (size_t index = 0; names && index < names->size(); ++index)
        if ((*names)[index] == flameRarity)
            flameBit = 1u << index;
    // A bit of 0 would mean no rarity filter at all, and the check below would no longer test one.
    ASSERT_NE(flameBit, 0u);
    auto byRarity = light([&](PetListVerticalCenterLight& made) { made.setFilters(0, flameBit); });
    for (const auto& entry : byRarity->petSelectors())
        EXPECT_EQ(entry->getTargetPet()->getRarityName(), flameRarity);
}

TEST_F(PetListTest, TheLastBredPetIsTheCentreWhenListedElseTheFirstShown) {
    const auto flame = pet(kFlame);
    const auto snow = pet(kSnow);
    const auto other = pet(kOther);
    // Snow is listed last on purpose. It can't become the centre by being first, so finding it
    // there must come from "lastBredPet".
    bind("petList", listOf({flame, other, snow}));
    bind("lastBredPet", MonsterBinding::of(snow));
    std::vector<int32_t> announced;
    // The list announces centres while it is still starting, before `picker` is assigned. The
    // callback stores the address early so that the listener can read the list at that moment.
    PetListVerticalCenterLight* heard = nullptr;
    rt::EventListener onCentre = [&](rt::Event&) { announced.push_back(centre(*heard)); };
    auto picker = light([&](PetListVerticalCenterLight& made) {
        heard = &made;
        made.addEventListener(PetListVerticalCenterSelect::kEventNewCenterSelected, onCentre);
    });
    // The listener refers to local variables of this test, so it is taken off as soon as the start
    // has been heard.
    picker->removeEventListener(PetListVerticalCenterSelect::kEventNewCenterSelected, onCentre);
    EXPECT_EQ(centre(*picker), snow->getIndex());
    EXPECT_EQ(announced.back(), snow->getIndex());
    // Scrolled to it: its entry rests on the centre line (150, 200).
    EXPECT_EQ(picker->petSelectors()[2]->getDisplay()->y(), 160);

    // "lastBredPet" still names snow, but the flame filter removes it from the list, so the choice
    // falls back to the first entry shown.
    auto filtered = light([](PetListVerticalCenterLight& made) {
        made.setFilters(PetListVerticalCenterSelect::kElementFlagFlame, 0);
    });
    EXPECT_EQ(shown(*filtered), std::vector<int32_t>{flame->getIndex()});
    EXPECT_EQ(centre(*filtered), flame->getIndex());
}

TEST_F(PetListTest, AnOffsetListOfOnePetKeepsItAndStillTellsTheOwner) {
    const auto only = pet(kFlame);
    bind("petList", listOf({only}));
    int finished = 0;
    rt::EventListener onFinish = [&](rt::Event&) { ++finished; };
    m_Holder->addEventListener(game::hud::ScrollCollection::kEventFinishScroll, onFinish);
    auto picker = light([](PetListVerticalCenterLight& made) { made.offsetInitialPet(); });
    // The start may have reported finished scrolls already. Counting from zero here leaves just
    // those caused by measuring again.
    finished = 0;
    // The owner measures the list again once it is on the stage.
    picker->setCenterPointPercentage(0.5);
    EXPECT_GE(finished, 1);
    // With one pet there is no neighbour to start from, so the offset must leave that pet in the
    // centre, its entry at the usual 160.
    EXPECT_EQ(centre(*picker), only->getIndex());
    EXPECT_EQ(picker->petSelectors()[0]->getDisplay()->y(), 160);
    m_Holder->removeEventListener(game::hud::ScrollCollection::kEventFinishScroll, onFinish);
}

TEST_F(PetListTest, TheFilterButtonOpensTheFilterDialogWhoseAnswerRebuildsAtOnce) {
    const auto flame = pet(kFlame);
    const auto snow = pet(kSnow);
    bind("petList", listOf({flame, snow}));
    auto picker = light([](PetListVerticalCenterLight& made) { made.setFilters(2, 4); });
    ASSERT_TRUE(picker->filterButton());
    m_Runtime->wait(1000);
    EXPECT_EQ(static_cast<int>(picker->filterButton()->pressAsPlayer()),
              static_cast<int>(game::hud::ButtonElement::PlayerPress::Pressed));
    ASSERT_EQ(queued(), std::vector<std::string>{"FilterPetListDialog"});
    auto dialog = std::dynamic_pointer_cast<game::hud::dialog::FilterPetListDialog>(DialogManager::queueSnapshot()[0]);
    ASSERT_TRUE(dialog);
    // The dialog opens with the filters the list had, 2 and 4, and not with empty ones. The answer
    // below builds on these values.
    EXPECT_EQ(dialog->elementsFilter(), 2u);
    EXPECT_EQ(dialog->rarityFilter(), 4u);
    const auto before = shown(*picker);
    // The answer, given at the close button: snow added, the rarity filter cleared.
    dialog->filterButton("SnowTypeButtonMC")->trigger();
    dialog->filterButton("RareBeastButtonMC")->trigger();
    EXPECT_EQ(shown(*picker), before) << "nothing changes before the answer";
    dialog->closeButton()->trigger();
    // The snow button adds its bit to the flame bit already set: 2 + 16 = 18. The rare button was
    // on, so triggering it takes its 4 away and leaves 0.
    EXPECT_EQ(picker->elementFilter(), 18u);
    EXPECT_EQ(picker->rarityFilter(), 0u);
    EXPECT_EQ(shown(*picker), (std::vector<int32_t>{flame->getIndex(), snow->getIndex()}));
    // The answer rebuilds the list directly, unlike updatePetList(), which starts the slide-out
    // first.
    EXPECT_EQ(picker->animationState(), PetListVerticalCenterLight::kAnimationStateNone) << "no slide";
}

TEST_F(PetListTest, ADragDuringTheSlideDoesNothing) {
    bind("petList", listOf({pet(kFlame), pet(kSnow), pet(kOther)}));
    auto picker = light();
    picker->updatePetList();
    // The drag below has to fall into the slide, so the test stops here if the slide-out hasn't
    // begun.
    ASSERT_EQ(picker->animationState(), PetListVerticalCenterLight::kAnimationStateOut);
    const double before = picker->scrollPosition();
    m_Runtime->down(150, 300);
    m_Runtime->move(150, 250);
    m_Runtime->move(150, 200);
    EXPECT_FALSE(picker->isDragging());
    EXPECT_EQ(picker->scrollPosition(), before);
    // Lets go of the pointer, so the press doesn't stay open beyond this test.
    m_Runtime->up(150, 200);
}

TEST_F(PetListTest, TheSlideParksTheEntriesAsideAndTruncatesTowardZero) {
    struct Case {
        int32_t type;
        double rest;
        std::vector<double> inPhase;
    };
    // Type 1 protrudes left by 55: the centred entry rests at -55 and waits at 45.
    for (const Case& c : {Case{PetListVerticalCenterSelect::kProtrudeLeftLinear, -55, {45, 45, 1, -37, -51, -54}},
                          Case{0, 0, {-100, -100, -56, -17, -3, 0}}}) {
        bind("petList", listOf({pet(kFlame), pet(kSnow), pet(kOther)}));
        int finished = 0;
        rt::EventListener onFinish = [&](rt::Event&) { ++finished; };
        m_Holder->addEventListener(game::hud::ScrollCollection::kEventFinishScroll, onFinish);
        auto picker = light([&](PetListVerticalCenterLight& made) { made.setProtrutionType(c.type); });
        picker->updatePetList();
        // The slide-out lasts 12 frames. After them the list must be in the second phase, with its
        // entries parked beside their resting places.
        for (int frame = 0; frame < 12; ++frame)
            picker->stepAnimation();
        ASSERT_EQ(picker->animationState(), PetListVerticalCenterLight::kAnimationStateIn);
        // Forgets the scrolls reported by the start and the slide-out, so the count at the end
        // covers the second phase alone.
        finished = 0;
        ASSERT_EQ(picker->finalMovementLocations().front(), c.rest) << c.type;
        // Parked, then after each of the first five frames of the in-phase.
        std::vector<double> xs = {entryXs(*picker).front()};
        // The first step doesn't move the entry yet, which is why each expected row begins with
        // the same number twice.
        for (int frame = 0; frame < 5; ++frame) {
            picker->stepAnimation();
            xs.push_back(entryXs(*picker).front());
        }
        EXPECT_EQ(xs, c.inPhase) << c.type;
        // Five frames are done, and these seven complete the 12 of the second phase.
        for (int frame = 0; frame < 7; ++frame)
            picker->stepAnimation();
        EXPECT_EQ(picker->animationState(), PetListVerticalCenterLight::kAnimationStateNone);
        // The entry stays where truncation left it. For type 1 that is -54, one short of the
        // resting place at -55, so a final snap would break this check.
        EXPECT_EQ(entryXs(*picker).front(), c.inPhase.back()) << "never snapped";
        EXPECT_EQ(finished, 1);
        m_Holder->removeEventListener(game::hud::ScrollCollection::kEventFinishScroll, onFinish);
    }
}

TEST_F(PetListTest, TheListsReadThePlayersRecordsAndCallNoServer) {
    bind("petList", listOf({pet(kFlame), pet(kSnow), pet(kOther)}));
    // From here on only the lists run: whatever they send would wait in the queue.
    managers::TransactionManager::reset();
    managers::TransactionManager::init();
    // Baselines are read before the first list starts; callbacks and loads are then compared with
    // them instead of with zero.
    const auto callbacks = managers::TransactionManager::callbackCount();
    const auto loads = managers::SaveDataManager::waitingLoadCount();
    auto picker = light([](PetListVerticalCenterLight& made) { made.setFilters(18, 0); });
    picker->setFilters(0, 0);
    picker->resetPetList();
    picker->updatePetList();
    // 24 frames carry the slide from beginning to end, 12 out and 12 in, so the rebuild between
    // the phases is covered too.
    for (int frame = 0; frame < 24; ++frame)
        picker->stepAnimation();
    auto other = plain();
    other->resetPetList();
    m_Runtime->down(150, 300);
    m_Runtime->move(150, 250);
    m_Runtime->up(150, 250);
    // Runs the queued work of the lists before the counters are read, so a request made while
    // drawing would show up as well.
    game::hud::HudManager::update();
    EXPECT_EQ(managers::TransactionManager::waitingBatchCount(), 0u);
    EXPECT_EQ(managers::TransactionManager::callbackCount(), callbacks);
    EXPECT_EQ(managers::TransactionManager::inFlightCount(), 0u);
    EXPECT_EQ(managers::SaveDataManager::waitingLoadCount(), loads);
    managers::TransactionManager::reset();
}

} // namespace

} // namespace vex::test

#endif
