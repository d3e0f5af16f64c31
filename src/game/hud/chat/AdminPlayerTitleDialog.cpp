/*
 * Lets an administrator give a player a title or take it away, with a preview of the title about
 * to be given. The title index ties the steps together: initVariablesInternal() seeds it from the
 * player's cached summary, updateExample() replaces it along with the preview, and onButtonClick()
 * sends it. A click does not wait for the server: it queues the request, writes the new index into
 * the cached summary, redraws the open chat list and closes the dialog.
 */
#include "game/hud/chat/AdminPlayerTitleDialog.h"

#include "game/hud/HudServices.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/chat/PlayerTitleScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/ui/PlayerTitleManager.h"
#include "managers/ui/vo/PlayerTitle.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"

#include <string>
#include <utility>

namespace game::hud::dialog {

RT_DEFINE_CLASS(AdminPlayerTitleDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<AdminPlayerTitleDialog>&) {})

namespace {

constexpr const char* kAdminTitleLog = "AdminPlayerTitleDialog";

} // namespace

AdminPlayerTitleDialog::AdminPlayerTitleDialog(int32_t playerId, OnClose onClose)
    : Dialog(createArt("AdminPlayerTitleDialogMC"), nullptr), m_PlayerId(playerId), m_OnClose(std::move(onClose)) {}

AdminPlayerTitleDialog::AdminPlayerTitleDialog(DisplayPtr art, int32_t playerId, OnClose onClose)
    : Dialog(std::move(art), nullptr), m_PlayerId(playerId), m_OnClose(std::move(onClose)) {}

AdminPlayerTitleDialog::~AdminPlayerTitleDialog() = default;

std::shared_ptr<PlayerTitleScrollCollection> AdminPlayerTitleDialog::titleList() const {
    return getChildElement<PlayerTitleScrollCollection>();
}

// The parts are looked up before the summary is applied, because updateExample() draws into
// m_Title and m_Background and silently skips whichever is still null.
void AdminPlayerTitleDialog::initVariablesInternal() {
    // A summary not cached yet is asked for; the tool opens without it.
    const auto info = managers::PlayerInfoManager::getCachedPlayerInfo(m_PlayerId, nullptr);
    m_PlayerName = std::dynamic_pointer_cast<HudText>(getChildElementByName("playerName"));
    m_Title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title"));
    if (auto* container = getDisplayAsContainer())
        m_Background = container->getChildByName("bg");
    for (const auto& [part, found] : {std::pair{"playerName", m_PlayerName != nullptr},
                                      std::pair{"title", m_Title != nullptr}, std::pair{"bg", m_Background != nullptr}}) {
        if (!found)
            rt::Log::error(kAdminTitleLog, std::string("AdminPlayerTitleDialog: the art has no ") + part);
    }
    if (info && m_PlayerName)
        m_PlayerName->setText(info->m_Name);
    // Starts the preview on the title the player already has, so giving without choosing another
    // sends that same index again. Without a cached summary, or with no title found for its index,
    // m_TitleIndex keeps its initial -1.
    if (info) {
        if (const auto title = managers::PlayerTitleManager::getPlayerTitle(info->m_PlayerTitle))
            updateExample(*title);
    }
    m_RemoveButton = findButton("StripTitleButtonMC");
    m_GiveButton = findButton("GiveTitleButtonMC");
    if (m_RemoveButton)
        m_RemoveButton->addClickFunction([this](rt::MouseEvent&) { onButtonClick(false); });
    if (m_GiveButton)
        m_GiveButton->addClickFunction([this](rt::MouseEvent&) { onButtonClick(true); });
    Dialog::initVariablesInternal();
}

// The index is stored before the parts are checked, so the choice counts even when the art has
// nothing to show it on.
void AdminPlayerTitleDialog::updateExample(const managers::vo::PlayerTitle& title) {
    m_TitleIndex = title.m_Index;
    if (m_Title) {
        m_Title->setText(title.getTitle());
        m_Title->setColor(title.getTextColor());
    }
    if (const auto transform = title.getBackgroundColor(); transform && m_Background)
        m_Background->setColorTransform(*transform);
}

void AdminPlayerTitleDialog::onButtonClick(bool give) {
    if (isClosed())
        return;
    // Only the tools are hidden from other players; the server decides what an administrator may do.
    if (HudServices::get().isAdmin()) {
        if (give) {
            managers::TransactionManager::queue(kDubPlayerTitle, nullptr, m_PlayerId, m_TitleIndex);
        } else {
            managers::TransactionManager::queue(kStripPlayerTitle, nullptr, m_PlayerId);
            // Reset after queueing so that the cache write below records "no title". With title 4
            // in the preview, a give writes 4 into the summary and a strip writes -1.
            m_TitleIndex = -1;
        }
        if (const auto info = managers::PlayerInfoManager::findCached(m_PlayerId))
            info->m_PlayerTitle = m_TitleIndex;
        // The chat list is held weakly: if it is gone, or is another kind of collection, the
        // redraw is skipped. The summary is written first so that the redraw can pick up the new
        // title.
        if (const auto list = std::dynamic_pointer_cast<GlobalChatScrollCollection>(
                managers::GlobalChatManager::s_CurrentCollection.lock())) {
            list->updateDisplay();
            list->hideGlobalChatOptions();
        }
    }
    close();
}

void AdminPlayerTitleDialog::close() {
    if (isClosed())
        return;
    HudServices::get().chatKeepExtended(false);
    // The callback leaves the field before it runs, so a close() made from inside it finds none
    // and cannot call it twice. The explicit null is needed because a moved-from std::function is
    // left in an unspecified state.
    if (OnClose onClose = std::move(m_OnClose)) {
        m_OnClose = nullptr;
        onClose({});
    }
    Dialog::close();
}

// The click functions capture this as a raw pointer, so they are taken off the buttons here,
// before the base class cleans up.
void AdminPlayerTitleDialog::cleanupInternal() {
    for (const auto& button : {m_RemoveButton, m_GiveButton}) {
        if (button)
            button->removeClickFunction();
    }
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
