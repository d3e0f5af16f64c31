/*
 * Stands in for the services around the session controller and turns most calls into text lines in
 * m_Calls that a test can compare. Where the controller would wait for a button or a login, the
 * callback can be kept, and the test decides when it runs. The dialog from gettingAttackedDialog
 * writes into the same list, so its lines fall in order among the others. Startup steps go to
 * m_StepsStarted instead, and the yes-or-no queries leave no line.
 */
#pragma once

#include "game/session/GameServices.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vex::test {

// Records the session controller's calls to its neighbours, in order, as
// "name arg" lines; answers come from public members a test sets. Alerts and
// login checks are held until the test answers them (pressAlert, allowLogin,
// attackUntil).
class FakeGameServices : public game::GameServices {
public:
    // Holds a reference to the owner's m_Calls, so the services object must outlive each dialog it
    // hands out, although the dialog itself is shared.
    class FakeWaitingDialog : public WaitingDialog {
    public:
        explicit FakeWaitingDialog(std::vector<std::string>& calls) : m_Calls(calls) {}
        void updateEndTime(int32_t endTime) override { m_Calls.push_back("updateEndTime " + std::to_string(endTime)); }
        void close() override { m_Calls.push_back("closeWaitingDialog"); }

    private:
        std::vector<std::string>& m_Calls;
    };

    std::vector<std::string> m_Calls;
    // Alerts not yet pressed, oldest first. m_AlertMessages is not shortened by pressAlert, so
    // after a press the two lists no longer match index by index.
    std::vector<Callback> m_Alerts;
    std::vector<std::string> m_AlertMessages;
    Callback m_PendingLogin;
    WaitingCallback m_PendingWaiting;
    // Login checks answer at once unless set.
    bool m_HoldLogin = false;
    bool m_NeedToWaitForLogin = false;
    bool m_HasModalDialog = false;
    bool m_LoadingScreenDone = true;
    std::vector<std::string> m_StepsStarted;

    void pressAlert() {
        if (m_Alerts.empty())
            return;
        // Moved out and erased before it runs, so a button that raises another alert appends to a
        // list that no longer holds the pressed one. Alerts A and B take two presses, A first; one
        // without a callback is simply removed.
        Callback button = std::move(m_Alerts.front());
        m_Alerts.erase(m_Alerts.begin());
        if (button)
            button();
    }
    void allowLogin() {
        // Taken into a local first, so a callback that starts another login check can store a new
        // m_PendingLogin while this one is still running.
        if (auto login = std::move(m_PendingLogin))
            login();
    }
    void attackUntil(int32_t endTime) {
        // The callback is not consumed, so a test can report several end times for one held check,
        // say 100 and then 160.
        if (m_PendingWaiting)
            m_PendingWaiting(endTime);
    }
    // Compares whole lines: "exit 1" is not counted when the list holds "exit 10".
    size_t count(const std::string& call) const {
        size_t n = 0;
        for (const std::string& each : m_Calls)
            n += each == call;
        return n;
    }

    void startupStepInit(std::string_view name) override { m_StepsStarted.emplace_back(name); }
    void tutorialOnStartReload() override { m_Calls.push_back("tutorialOnStartReload"); }
    void tutorialOnGameLoadComplete() override { m_Calls.push_back("tutorialOnGameLoadComplete"); }
    void updateStoreItems() override { m_Calls.push_back("updateStoreItems"); }
    void showLoadingScreen(bool firstTime) override {
        m_Calls.push_back(std::string("showLoadingScreen ") + (firstTime ? "true" : "false"));
    }
    void updateLoadingScreen() override { m_Calls.push_back("updateLoadingScreen"); }
    void showReconnecting(bool isReconnecting) override {
        m_Calls.push_back(std::string("showReconnecting ") + (isReconnecting ? "true" : "false"));
    }
    void hideLoadingScreen() override { m_Calls.push_back("hideLoadingScreen"); }
    // Leaves no line, so m_Calls cannot show that it was called.
    void dismissLoadingScreen() override {}
    bool isLoadingScreenDone() override { return m_LoadingScreenDone; }
    void clearTargetTile() override { m_Calls.push_back("clearTargetTile"); }
    std::shared_ptr<WaitingDialog> gettingAttackedDialog() override {
        m_Calls.push_back("gettingAttackedDialog");
        return std::make_shared<FakeWaitingDialog>(m_Calls);
    }
    void checkValidLogin(Callback onValid, WaitingCallback onWaiting) override {
        m_Calls.push_back("checkValidLogin");
        // By default the check succeeds inside the call, so lines written by onValid follow
        // "checkValidLogin" directly and onWaiting is dropped. Set m_HoldLogin beforehand to keep
        // both callbacks; a second held check replaces the first pair.
        if (!m_HoldLogin) {
            onValid();
            return;
        }
        m_PendingLogin = std::move(onValid);
        m_PendingWaiting = std::move(onWaiting);
    }
    bool needToWaitForLogin(int32_t) override { return m_NeedToWaitForLogin; }
    void loadBattleLog() override { m_Calls.push_back("loadBattleLog"); }
    void closeAllDialogs() override { m_Calls.push_back("closeAllDialogs"); }
    bool hasModalDialog() override { return m_HasModalDialog; }
    void buildingUpdate(int32_t) override { m_Calls.push_back("buildingUpdate"); }
    void tutorialUpdate() override { m_Calls.push_back("tutorialUpdate"); }
    void battleInit() override { m_Calls.push_back("battleInit"); }
    void levelLoadFailed(int32_t levelId) override { m_Calls.push_back("levelLoadFailed " + std::to_string(levelId)); }
    void showNativeAlert(std::string_view, std::string_view message, std::string_view, Callback onButton) override {
        m_Calls.push_back("alert " + std::string(message));
        m_AlertMessages.emplace_back(message);
        m_Alerts.push_back(std::move(onButton));
    }
    // Only logged: control returns to the caller, so lines after "exit 0" show what still ran.
    void exitProcess(int32_t code) override { m_Calls.push_back("exit " + std::to_string(code)); }
    void levelDefinitionMissing(int32_t requestedId, int32_t homeId) override {
        m_Calls.push_back("levelDefinitionMissing " + std::to_string(requestedId) + " " + std::to_string(homeId));
    }
    void homeworldSetup(const std::shared_ptr<game::Player>&) override { m_Calls.push_back("homeworldSetup"); }
    void homeworldCheckChanges(const std::shared_ptr<game::Player>&) override {
        m_Calls.push_back("homeworldCheckChanges");
    }
    void homeworldCheckPlayfieldTable(const std::vector<std::shared_ptr<engine::Tile>>& tiles,
                                      const std::shared_ptr<game::Player>&) override {
        // Logs how many tiles came, not which: three tiles give "homeworldCheckPlayfieldTable 3".
        m_Calls.push_back("homeworldCheckPlayfieldTable " + std::to_string(tiles.size()));
    }
    void homeworldAddTiles(const std::vector<std::shared_ptr<engine::Tile>>& tiles) override {
        m_Calls.push_back("homeworldAddTiles " + std::to_string(tiles.size()));
    }
    void homeworldClearAddedTiles() override { m_Calls.push_back("homeworldClearAddedTiles"); }
};

} // namespace vex::test
