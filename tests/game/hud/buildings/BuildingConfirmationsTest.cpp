// The boost, cancel-upgrade and sell confirmations of a building over the
// bundled art: their answers and tile reach the callback, the boost's only on accept.

#ifdef VEX_HAVE_STANDIN

#include "game/hud/EconomyDialogsFixture.h"

#include "game/hud/buildings/BuildingConfirmations.h"
#include "managers/buildings/QuantumManager.h"

namespace vex::test {
namespace {

namespace dlg = game::hud::dialog;
using game::hud::ButtonElement;

// Holds one recording callback and one set of options for the three confirmations, so that a test
// can compare what a press reported as plain text.
class BuildingConfirmationsTest : public EconomyDialogsFixture {
protected:
    // Joins the arguments of one call with spaces and writes m_Lab's tile as "lab", so an accept
    // reads "1 lab". Another tile would print its own text and fail the comparison. The callback
    // captures this, so it must not outlive the fixture.
    dlg::ConfirmationDialog::Callback recorder() {
        return [this](const std::vector<rt::Value>& arguments) {
            std::string line;
            for (const auto& argument : arguments)
                line += (line.empty() ? "" : " ") +
                        (game::hud::TileValue::unwrap(argument) == m_Lab ? std::string("lab") : argument.toString());
            m_Calls.push_back(line);
        };
    }
    rt::Value options() const {
        auto object = rt::Object::create();
        object->set("title", rt::Value("T"));
        object->set("info", rt::Value("I"));
        object->set("tile", game::hud::TileValue::wrap(m_Lab));
        return rt::Value(object);
    }
    // The click lock is cleared before the press, so an earlier press in the same test does not
    // decide the result. A missing button ends this helper alone; the calling test runs on.
    static void press(const std::shared_ptr<ButtonElement>& button) {
        ASSERT_TRUE(button);
        HudManager::update();
        ButtonElement::resetClickLock();
        EXPECT_EQ(ButtonElement::playerPressWord(button->pressAsPlayer()), std::string("pressed"));
    }
    std::vector<std::string> m_Calls;
};

TEST_F(BuildingConfirmationsTest, CancelUpgradeAndSellCallBackWithTheAnswerAndTheTile) {
    using Open = std::function<std::shared_ptr<dlg::ConfirmationDialog>()>;
    // The dialogs are kept as functions, so that each answer gets a new dialog, opened after the
    // queue was reset.
    const std::vector<std::pair<std::string, Open>> dialogs = {
        {"cancel", [&] { return HudCreationManager::confirmationDialogCancelUpgrade(recorder(), options()); }},
        {"sell", [&] { return HudCreationManager::confirmationDialogSellTile(recorder(), options()); }},
    };
    for (const auto& [name, open] : dialogs) {
        SCOPED_TRACE(name);
        for (const bool accept : {true, false}) {
            m_Calls.clear();
            DialogManager::reset();
            auto dialog = open();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->m_DialogFlag, 2u);
            EXPECT_EQ(text(*dialog, "info$infoTitle"), "T");
            EXPECT_EQ(text(*dialog, "info$infoText"), "I");
            press(accept ? dialog->acceptButton() : dialog->declineButton());
            EXPECT_TRUE(dialog->isClosed());
            // The whole list is compared, so a second call for the same press would fail too.
            EXPECT_EQ(m_Calls, std::vector<std::string>{accept ? "1 lab" : "0 lab"});
        }
    }
}

TEST_F(BuildingConfirmationsTest, TheBoostShowsItsPriceAndReportsOnlyAnAccept) {
    auto declined = HudCreationManager::confirmationQuantumLunarBoost(recorder(), options());
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->m_DialogFlag, 2u);
    // The price is compared with the manager's own cost for the same tile, not with a fixed
    // number.
    EXPECT_EQ(declined->remainingLunarToStargems(), managers::QuantumManager::getCost(m_Lab));
    press(declined->declineButton());
    EXPECT_TRUE(m_Calls.empty()) << "a decline reports nothing";
    DialogManager::reset();
    auto accepted = HudCreationManager::confirmationQuantumLunarBoost(recorder(), options());
    ASSERT_TRUE(accepted->acceptButton());
    EXPECT_EQ(accepted->acceptButton()->getDisplay()->qualifiedClassName(), "PurchaseRemainingLunarButtonMC");
    press(accepted->acceptButton());
    // The declined boost added nothing to the list, so this one entry comes from the accept.
    EXPECT_EQ(m_Calls, std::vector<std::string>{"1 lab"});
}

} // namespace
} // namespace vex::test

#endif
