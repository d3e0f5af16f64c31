// The naming dialog opened from the pet card and a sale from the new-pet
// dialog, over the game's own HUD services, against the stand-in server on
// loopback: the server filters the typed name and the card shows it; the
// sold pet, its lunar and the statistic outlive a restart.

#ifdef VEX_HAVE_STANDIN

#include "art/ArtTestSupport.h"
#include "game/player/PlayerStandinFixture.h"

#include "art/ArtLibrary.h"
#include "engine/creatures/Pet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/pets/ConfirmationDialogSellPet.h"
#include "game/hud/pets/NewPetDialog.h"
#include "game/hud/pets/PetInfoDialog.h"
#include "game/hud/pets/SetPetNameDialog.h"
#include "generated/io2/PetSaveData.h"
#include "managers/session/StatsManager.h"
#include "managers/session/vo/StatEventVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/text/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using game::hud::HudCreationManager;
using managers::TransactionManager;

// Unlike a fixture with a stage of its own, this one triggers the buttons directly. The helpers
// find dialogs in the queue and buttons by the class name of their art, and the tests then compare
// the pet, the card's text and the server's rows.
class PetSaleStandinTest : public vex::test::PlayerRestartFixture {
protected:
    void SetUp() override {
        PlayerRestartFixture::SetUp();
        if (HasFatalFailure())
            return;
        art::ArtLibrary::reset();
        ASSERT_TRUE(art::ArtLibrary::load(vex::test::artFixtureBytes("bundled"), "bundled"));
        // Null takes out any HUD services an earlier test installed, so its fakes do not answer
        // here.
        game::hud::HudServices::install(nullptr);
    }
    void TearDown() override {
        // Queued dialogs are dropped while the art library is still loaded; the library and the
        // base fixture go last.
        managers::DialogManager::reset();
        managers::StatsManager::reset();
        game::hud::dialog::PetInfoDialog::reset();
        art::ArtLibrary::reset();
        PlayerRestartFixture::TearDown();
    }

    // Gives the first match in queue order, or null, so callers assert on the result before using
    // it.
    template <typename T> static std::shared_ptr<T> queuedOf() {
        for (const auto& dialog : managers::DialogManager::queueSnapshot())
            if (auto typed = std::dynamic_pointer_cast<T>(dialog))
                return typed;
        return nullptr;
    }
    // Looks only at the dialog's direct children. Null means that no child has this art symbol, or
    // that the first one that has it is not a button.
    static std::shared_ptr<game::hud::ButtonElement> button(const game::hud::HudElement& dialog,
                                                            std::string_view symbol) {
        for (const auto& child : dialog.children())
            if (child->getDisplay()->qualifiedClassName() == symbol)
                return std::dynamic_pointer_cast<game::hud::ButtonElement>(child);
        return nullptr;
    }
    // Renames through the card's naming dialog and waits for the server's answer.
    void renameFromCard(game::hud::dialog::PetInfoDialog& card, const std::string& typed) {
        const auto rename = button(card, "RenameButtonMC");
        ASSERT_TRUE(rename);
        rename->trigger();
        const auto naming = queuedOf<game::hud::dialog::SetPetNameDialog>();
        ASSERT_TRUE(naming && naming->input() && naming->acceptButton());
        const auto& field = naming->input()->textField();
        // Selects the text already in the field, so the typing replaces it instead of adding to
        // it.
        field->setSelection(0, field->length());
        field->typeText(typed);
        naming->acceptButton()->trigger();
        // Checked before any waiting: the dialog closes on accept and does not stay open for the
        // server's reply.
        EXPECT_TRUE(naming->isClosed());
        TransactionManager::flush();
        // With an old name still in place this would be true at once, and the checks after it
        // would read that name. The second wait lets the remaining calls finish before the HUD is
        // updated and the card read.
        ASSERT_TRUE(pumpUntil([&card, typed] { return card.pet()->getSaveData()->getName() != ""; })) << allLog();
        ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
        game::hud::HudManager::update();
    }
    // The placeholder for a missing text element cannot contain the expected name, so the caller's
    // search fails and its message shows what was missing.
    static std::string nameLine(const game::hud::HudElement& card) {
        auto text = std::dynamic_pointer_cast<game::hud::HudText>(card.getChildElementByName("pet$petNameAndLevel"));
        return text ? text->getText() : "<none>";
    }
};

// Two names are tried in turn. "  Nova  " comes back as "Nova", without its outer spaces, and in
// "a darn pet" the four letters of one word become four asterisks. Only the second has to survive
// the restart.
TEST_F(PetSaleStandinTest, ANameTypedInTheCardsDialogIsFilteredStoredAndShown) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    const auto pet = player->newPetById(21, 3, rt::Value::null(), "", rt::Value::null());
    ASSERT_TRUE(pet);
    // Its first skill chosen, so the card opens without asking for it.
    pet->setEvolutionSkillOption(0, engine::Monster::kEvolutionSkillOptionA);
    ASSERT_FALSE(pet->hasUndeterminedEvolutionSkillOption(-1));
    const int32_t index = pet->getIndex();
    auto card = std::dynamic_pointer_cast<game::hud::dialog::PetInfoDialog>(
        HudCreationManager::petInfoDialog(game::hud::dialog::PetInfoDialog::kPetInfoTypeNormal, pet, nullptr, 0));
    ASSERT_TRUE(card);
    game::hud::HudManager::update();
    ASSERT_NO_FATAL_FAILURE(renameFromCard(*card, "  Nova  "));
    EXPECT_EQ(pet->getSaveData()->getName(), "Nova");
    // Searched rather than compared whole, since the card's line holds more than the name.
    EXPECT_NE(nameLine(*card).find("Nova"), std::string::npos) << nameLine(*card);

    // Emptied again so that the next rename really waits for its own answer instead of finding
    // "Nova".
    pet->getSaveData()->setName("");
    ASSERT_NO_FATAL_FAILURE(renameFromCard(*card, "a darn pet"));
    EXPECT_EQ(pet->petName(), "a **** pet");
    EXPECT_NE(nameLine(*card).find("a **** pet"), std::string::npos) << nameLine(*card);
    card->close();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    // The pet from before still exists in this test, so the last check asks the new player for it
    // by index.
    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    ASSERT_TRUE(player->getPetByPetIndex(index));
    EXPECT_EQ(player->getPetByPetIndex(index)->petName(), "a **** pet");
}

// Pet count and lunar are measured just before the sale and compared with the same two figures
// twice: once at the sale, and once in the client loaded afterwards.
TEST_F(PetSaleStandinTest, APetSoldFromTheNewPetDialogStaysSoldAfterARestart) {
    auto player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    // The statistics are set up once the client has started, so that the event and its id can be
    // looked up by name.
    managers::StatsManager::reset();
    managers::StatsManager::init();
    const auto newPet = managers::StatsManager::getEvent("new_pet");
    ASSERT_TRUE(newPet) << allLog();
    std::vector<std::shared_ptr<engine::Pet>> made;
    // The last pet is of the same monster as the first, so the sale has to remove one pet and not
    // the whole kind.
    for (const int32_t monster : {21, 484, 239, 21})
        made.push_back(player->newPetById(monster, 1, rt::Value::null(), "", rt::Value::null()));
    const auto hatched = made.back();
    ASSERT_TRUE(hatched);
    const size_t pets = player->pets().size();
    const int32_t lunar = player->getGameVar("currency");
    int continued = 0;
    // The callback counts its calls; after the sale it must have run exactly once.
    auto dialog = HudCreationManager::newPetDialog(hatched, "building interaction",
                                                   [&continued](const std::vector<rt::Value>&) { ++continued; });
    ASSERT_TRUE(dialog);
    // Selling asks first: this only queues the confirmation, and the pet goes when that is
    // accepted.
    button(*dialog, "SellDialogButtonMC")->trigger();
    const auto confirmation = queuedOf<game::hud::dialog::ConfirmationDialogSellPetFromIncubation>();
    ASSERT_TRUE(confirmation && confirmation->acceptButton());
    confirmation->acceptButton()->trigger();
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(player->pets().size(), pets - 1);
    // The sale pays 50 lunar on top of whatever the loaded player had.
    EXPECT_EQ(player->getGameVar("currency"), lunar + 50);
    TransactionManager::flush();
    ASSERT_TRUE(pumpUntil([] { return TransactionManager::isLastCallComplete(); })) << allLog();
    const auto stored = column("SELECT stats FROM stat_events WHERE event_id = " + std::to_string(newPet->id));
    // Has to be fatal, as back() on an empty vector is undefined.
    ASSERT_FALSE(stored.empty()) << allLog();
    EXPECT_NE(stored.back().find("sell"), std::string::npos) << stored.back();
    ASSERT_NO_FATAL_FAILURE(saveOnTimer());

    resetClient();
    player = startClient();
    ASSERT_TRUE(player && player->m_PlayerDataLoaded);
    EXPECT_EQ(player->pets().size(), pets - 1);
    EXPECT_EQ(player->getGameVar("currency"), lunar + 50);
}

} // namespace

#endif
