/*
 * Runs the friends window from two pieces of state: the page state kept by the friends list and
 * the index of the current news page kept here. A tab press goes through showPage, which marks the
 * tab, switches the list and then calls showFriendsDialogMessage, which reads the list's state
 * back and ends in showNewsPage. The arrows change the index and enter that same refresh. Children
 * are looked up by art name and may be absent, so the code tests them before use. What
 * initVariablesInternal and initButtons bind or listen to, cleanupInternal takes down again under
 * the same names.
 */
#include "game/hud/social/FriendsDialog.h"

#include "engine/app/LocalizationManager.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/buttons/ToggleButtons.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/player/Player.h"
#include "managers/platform/FacebookManager.h"
#include "managers/session/GlobalDataManager.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "managers/store/StoreManager.h"
#include "managers/store/vo/StoreItemVO.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Error.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"

#include <algorithm>
#include <string>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kFriendsLog = "FriendsDialog";
constexpr const char* kPlayerVariable = "player";
constexpr const char* kStoreItemVariable = "storeItem";
// Serves both as the art name that finds the badge and as the variable target when the badge has
// no display.
constexpr const char* kBadgeName = "player$getTotalGiftsLeftToGive";

// Does nothing for a missing element or one without a display, so callers need no test of their
// own.
void setShown(const std::shared_ptr<HudElement>& element, bool shown) {
    if (element && element->getDisplay())
        element->getDisplay()->setVisible(shown);
}

} // namespace

RT_DEFINE_CLASS(FriendsDialog, "com.vexmoor.game.hud.dialog", Dialog, [](rt::ClassBuilder<FriendsDialog>&) {})

const rt::TextFormat& FriendsDialog::hyperlinkFormat() {
    // Built once, on the first call; the returned reference stays valid because the static is
    // never rebuilt.
    static const rt::TextFormat format = [] {
        rt::TextFormat link;
        link.color = 0x00FF00;
        link.underline = true;
        return link;
    }();
    return format;
}

FriendsDialog::FriendsDialog() : Dialog(createArt(kArtSymbol), nullptr) {}

FriendsDialog::~FriendsDialog() = default;

// The news request comes first, the children are looked up next, and the base class runs last,
// when the variables are already in place.
void FriendsDialog::initVariablesInternal() {
    const auto& player = Player::player();
    // Without a player an explicit null is bound, so the variable exists either way and
    // cleanupInternal can remove it without a test.
    addVariable(player ? rt::Value(player) : rt::Value::null(), kPlayerVariable);
    // Without banners the pages come back at once.
    managers::GlobalDataManager::requestDailyNewsPanels(
        kWordsPerPanel, managers::GlobalDataManager::kWithoutBanners,
        [this](const managers::GlobalDataManager::NewsPanels& panels) { onGetNewsPanel(panels); });
    m_FriendsScrollCollection =
        std::dynamic_pointer_cast<FriendsScrollCollection>(getChildElementByDisplayType("FriendsScrollCollectionMC"));
    if (!m_FriendsScrollCollection)
        rt::Log::error(kFriendsLog, "FriendsDialog: the art has no friends list; the tabs do nothing");
    // The player is remembered weakly: the window does not keep it alive, and the listener is
    // later removed from this same player even if Player::player() has changed by then.
    if (player) {
        m_ListenedPlayer = player;
        m_FriendsAddedListener = player->addEventListener(
            managers::ios::FacebookManager::kEventFinishAddingFBFriends,
            [this](gpu2d::events::Event&) { updateFriendsListAfterLogin(); });
        m_ListeningToPlayer = true;
    }
    m_CurrentPageText = std::dynamic_pointer_cast<HudText>(getChildElementByName("info$currentPanel"));
    m_TotalPageText = std::dynamic_pointer_cast<HudText>(getChildElementByName("info$totalPanel"));
    m_PageSplitText = std::dynamic_pointer_cast<HudText>(getChildElementByName("pageSplit"));
    m_NewsText = std::dynamic_pointer_cast<HudText>(getChildElementByName("dailyNewsText"));
    if (m_NewsText && m_NewsText->textField()) {
        m_NewsText->textField()->addEventListener(rt::MouseEvent::kClick,
                                                  rt::bind(this, &FriendsDialog::onNewsTextClick));
        m_ListeningToNewsText = true;
    }
    // With true this returns before showNewsPage, so no news page is drawn until a tab, an arrow
    // or the list asks for a refresh.
    showFriendsDialogMessage(true);
    initButtons();
    Dialog::initVariablesInternal();
}

void FriendsDialog::initButtons() {
    using managers::ios::FacebookManager;
    m_InfoButton = findButton("InfoDialogButtonMC");
    if (m_InfoButton)
        m_InfoButton->addClickFunction([this](rt::MouseEvent& event) { onInfoButtonClick(event); });
    m_GiftsButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("giftsButton"));
    if (m_GiftsButton) {
        m_GiftsButton->addClickFunction([this](rt::MouseEvent& event) { onGiftsClicked(event); });
        // The starting tab is marked by hand rather than through showPage, so the list keeps its
        // own starting state and no message is shown yet.
        m_GiftsButton->select();
    }
    m_FriendsButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("friendsButton"));
    if (m_FriendsButton) {
        m_FriendsButton->addClickFunction([this](rt::MouseEvent& event) { onFriendsClicked(event); });
        m_FriendsButton->deselect();
    }
    m_NewsButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("newsButton"));
    if (m_NewsButton) {
        m_NewsButton->addClickFunction([this](rt::MouseEvent& event) { onNewsClicked(event); });
        m_NewsButton->deselect();
    }
    m_FacebookButton = std::dynamic_pointer_cast<ToggleOnOffButton>(getChildElementByName("facebookButton"));
    if (m_FacebookButton) {
        m_FacebookButton->addClickFunction([this](rt::MouseEvent& event) { onFacebookClicked(event); });
        // The button stays visible in one case only: Facebook can be reached and the player is not
        // signed in yet.
        m_FacebookButton->toggleTo(FacebookManager::s_LoggedIn);
        if (!FacebookManager::s_CanAccessFacebook || FacebookManager::s_LoggedIn)
            setShown(m_FacebookButton, false);
    }
    m_GiftUpgradeButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("giftUpgradeButton"));
    if (m_GiftUpgradeButton) {
        // Null is bound when there is no upgrade item. The value is scoped to this button's name
        // and is bound afresh in onGainedActive.
        const auto item = managers::StoreManager::getBuyGiftUpgradeItem();
        addVariable(item ? rt::Value(std::static_pointer_cast<rt::Object>(item)) : rt::Value::null(),
                    kStoreItemVariable, giftUpgradeName());
    }
    m_LeftArrowButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("arrowLeft"));
    if (m_LeftArrowButton)
        m_LeftArrowButton->addClickFunction([this](rt::MouseEvent& event) { onLeftArrowClick(event); });
    m_RightArrowButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("arrowRight"));
    if (m_RightArrowButton)
        m_RightArrowButton->addClickFunction([this](rt::MouseEvent& event) { onRightArrowClick(event); });
    m_Badge = getChildElementByName(kBadgeName);
    // Scoped to the badge's own name, so the override does not touch other elements;
    // cleanupInternal has to remove it under that name.
    if (m_Badge)
        addVariable(rt::Value(true), HudVariableManager::kValueOverride, badgeName());
    setPagingVisible(false);
}

// Variables are addressed by display name, so the real name is preferred over the constant. Adding
// and removing both go through here, which keeps the two matched as long as the badge and its name
// stay the same.
std::string FriendsDialog::badgeName() const {
    return m_Badge && m_Badge->getDisplay() ? m_Badge->getDisplay()->name() : std::string(kBadgeName);
}

// Same rule as badgeName. The fallback lets cleanupInternal ask for a name even when the art has
// no such button.
std::string FriendsDialog::giftUpgradeName() const {
    return m_GiftUpgradeButton && m_GiftUpgradeButton->getDisplay() ? m_GiftUpgradeButton->getDisplay()->name()
                                                                    : std::string("giftUpgradeButton");
}

// Null pages are dropped here, which is why showNewsPage and onNewsTextClick can dereference a
// page untested. Three delivered pages with one null give two pages and a total of "2". Nothing is
// redrawn; the next refresh picks the pages up.
void FriendsDialog::onGetNewsPanel(const Panels& panels) {
    m_Panels.clear();
    for (const auto& panel : panels) {
        if (panel)
            m_Panels.push_back(panel);
    }
    m_CurrentNewsPanel = 0;
}

// ---- tabs ----

void FriendsDialog::onGiftsClicked(rt::MouseEvent&) {
    showPage(kFriendDialogStateGifts);
}

void FriendsDialog::onFriendsClicked(rt::MouseEvent&) {
    showPage(kFriendDialogStateFriends);
}

void FriendsDialog::onNewsClicked(rt::MouseEvent&) {
    showPage(kFriendDialogStateNews);
}

void FriendsDialog::showPage(int32_t state) {
    // The table points at the members instead of copying them; a tab missing from the art is
    // skipped and the others still change.
    const std::pair<const std::shared_ptr<ButtonElement>*, int32_t> tabs[] = {
        {&m_GiftsButton, kFriendDialogStateGifts},
        {&m_FriendsButton, kFriendDialogStateFriends},
        {&m_NewsButton, kFriendDialogStateNews}};
    for (const auto& [button, page] : tabs) {
        if (!*button)
            continue;
        if (page == state)
            (*button)->select();
        else
            (*button)->deselect();
    }
    // Paging is switched before the refresh below, because showNewsPage may hide it again when
    // there are fewer than two pages.
    setNewsElementsVisible(state == kFriendDialogStateNews);
    // The list must change state before showFriendsDialogMessage runs, since that method reads the
    // page from the list and not from a parameter.
    if (m_FriendsScrollCollection)
        m_FriendsScrollCollection->onSwitchFriendsDialogState(state);
    showFriendsDialogMessage(false);
}

// Covers the counter and the arrows only; the news text itself is shown or hidden by
// showFriendsDialogMessage.
void FriendsDialog::setNewsElementsVisible(bool visible) {
    setPagingVisible(visible);
}

void FriendsDialog::setPagingVisible(bool visible) {
    setShown(m_CurrentPageText, visible);
    setShown(m_TotalPageText, visible);
    setShown(m_PageSplitText, visible);
    setShown(m_LeftArrowButton, visible);
    setShown(m_RightArrowButton, visible);
}

// ---- messages and news ----

void FriendsDialog::showFriendsDialogMessage(bool hideAll) {
    int32_t bits = 0;
    // Without a list the state is 0, which matches no tab: both empty-page messages and the news
    // text end up hidden. It also means that state 2 implies a list, so the friends branch below
    // can use the pointer untested.
    const int32_t state = m_FriendsScrollCollection ? m_FriendsScrollCollection->friendsDialogState() : 0;
    if (state == kFriendDialogStateGifts && FriendsScrollCollection::getTotalGiftCount() == 0)
        bits |= kFriendDialogShowNoGifts;
    else if (state == kFriendDialogStateFriends && m_FriendsScrollCollection->getTotalFriendsCount() == 0)
        bits |= kFriendDialogShowNoFriends;
    const auto noGifts = getChildElementByName("noGiftsText");
    auto* container = getDisplayAsContainer();
    // The picture is fetched as a plain display child, not as a HUD element, so it is handled
    // apart from setShown.
    const auto noFriends = container ? container->getChildByName("noFreindsImage") : nullptr;
    if (hideAll) {
        setShown(noGifts, false);
        setShown(m_NewsText, false);
        if (noFriends)
            noFriends->setVisible(false);
        return;
    }
    if (noFriends)
        noFriends->setVisible((bits & kFriendDialogShowNoFriends) != 0);
    setShown(noGifts, (bits & kFriendDialogShowNoGifts) != 0);
    setShown(m_NewsText, state == kFriendDialogStateNews);
    // Runs on every tab, so the hidden news text is already filled when its tab opens.
    showNewsPage();
}

void FriendsDialog::showNewsPage() {
    // Cleared first, so a page without a link does not keep the range of the page before it.
    m_LinkRange = {-1, -1};
    if (m_Panels.empty()) {
        // No page to count or show.
        setPagingVisible(false);
        if (m_NewsText)
            m_NewsText->setText("");
        return;
    }
    const int32_t last = static_cast<int32_t>(m_Panels.size()) - 1;
    // An index past the end falls back to the last page: index 4 with 3 pages becomes 2. The empty
    // case has returned above, so last is at least 0, as clamp requires.
    m_CurrentNewsPanel = std::clamp(m_CurrentNewsPanel, 0, last);
    // The counter is one-based: index 0 of 3 pages reads "1" and "3".
    if (m_CurrentPageText)
        m_CurrentPageText->setText(std::to_string(m_CurrentNewsPanel + 1));
    if (m_TotalPageText)
        m_TotalPageText->setText(std::to_string(m_Panels.size()));
    // Both arrows are enabled first and then disabled at the ends, so an arrow disabled on the
    // previous page comes back.
    for (const auto& arrow : {m_LeftArrowButton, m_RightArrowButton}) {
        if (arrow)
            arrow->enable();
    }
    if (m_LeftArrowButton && m_CurrentNewsPanel == 0)
        m_LeftArrowButton->disable();
    if (m_RightArrowButton && m_CurrentNewsPanel == last)
        m_RightArrowButton->disable();
    const auto& page = *m_Panels[static_cast<size_t>(m_CurrentNewsPanel)];
    if (m_NewsText && m_NewsText->textField()) {
        // The text goes in before the format, which applies to a range of characters already in
        // the field.
        m_NewsText->setHtmlText(page.m_Content);
        rt::TextField& field = *m_NewsText->textField();
        field.setMouseEnabled(!page.m_Link.empty());
        if (!page.m_Link.empty()) {
            // The anchor's place in the page's HTML; a page whose anchor is not found gets no format.
            const size_t at = page.m_Content.find("<a href=\"" + page.m_Link);
            if (at != std::string::npos && at < static_cast<size_t>(field.length())) {
                const int begin = static_cast<int>(at);
                // The end is cut to the field's length so that the range never runs past the text.
                const int end = static_cast<int>(std::min(static_cast<size_t>(field.length()), at + page.m_Link.size()));
                field.setTextFormat(hyperlinkFormat(), begin, end);
                m_LinkRange = {begin, end};
            }
        }
    }
    // Has to come after showPage has shown the paging: a single page needs neither counter nor
    // arrows. This method hides paging but never shows it.
    if (m_Panels.size() == 1)
        setPagingVisible(false);
}

void FriendsDialog::onLeftArrowClick(rt::MouseEvent&) {
    if (m_CurrentNewsPanel <= 0)
        return;
    --m_CurrentNewsPanel;
    showFriendsDialogMessage(false);
}

void FriendsDialog::onRightArrowClick(rt::MouseEvent&) {
    // Also stops on an empty list, where 0 + 1 >= 0 holds. With 3 pages, index 2 gives 3 >= 3 and
    // stays.
    if (m_CurrentNewsPanel + 1 >= static_cast<int32_t>(m_Panels.size()))
        return;
    ++m_CurrentNewsPanel;
    showFriendsDialogMessage(false);
}

void FriendsDialog::onNewsTextClick(rt::Event&) {
    if (m_Panels.empty() || !m_NewsText || !m_NewsText->getDisplay()->visible())
        return;
    // The index is valid here: onGetNewsPanel sets it to 0 and the arrows keep it within the
    // pages.
    const std::string& link = m_Panels[static_cast<size_t>(m_CurrentNewsPanel)]->m_Link;
    if (link.empty())
        return;
    // An rt::Error from opening the page is logged here and does not leave the event handler.
    try {
        openWebPage(link);
    } catch (const rt::Error& error) {
        rt::Log::error(kFriendsLog, std::string("FriendsDialog: the news link could not be opened: ") + error.what());
    }
}

// ---- other buttons ----

void FriendsDialog::onInfoButtonClick(rt::MouseEvent&) {
    using managers::LocalizationManager;
    HudCreationManager::infoDialog(LocalizationManager::msg("friends_dialog_info_title"),
                                   LocalizationManager::msg("friends_dialog_info_info"));
}

void FriendsDialog::onFacebookClicked(rt::MouseEvent&) {
    using managers::ios::FacebookManager;
    // A button already toggled on means sign-in was asked for or done, so a second tap starts no
    // second login.
    if (!FacebookManager::s_CanAccessFacebook || !m_FacebookButton || m_FacebookButton->m_ToggledTo)
        return;
    FacebookManager::loginToFacebook();
    // The button is switched on and hidden as soon as login is requested, without waiting for its
    // result; the friends come in through the player's event and updateFriendsListAfterLogin.
    m_FacebookButton->toggleTo(true);
    setShown(m_FacebookButton, false);
}

void FriendsDialog::updateFriendsListAfterLogin() {
    if (!m_FriendsScrollCollection)
        return;
    // If the Friends page is already open, this call redraws it, and the switch below returns
    // early in the list because the state is unchanged. From another page the rows are built by
    // that switch instead.
    m_FriendsScrollCollection->createTotalFriendList();
    // The handler ignores its event, so this one only satisfies the signature.
    rt::MouseEvent event(rt::MouseEvent::kClick, false, false, 0, 0);
    onFriendsClicked(event);
}

// Gift counts and the upgrade item may have changed while the window was not active, so the item
// is bound again before its button redraws.
void FriendsDialog::onGainedActive() {
    if (m_Badge)
        m_Badge->updateDisplay();
    if (m_GiftUpgradeButton) {
        const auto item = managers::StoreManager::getBuyGiftUpgradeItem();
        addVariable(item ? rt::Value(std::static_pointer_cast<rt::Object>(item)) : rt::Value::null(),
                    kStoreItemVariable, giftUpgradeName());
        m_GiftUpgradeButton->updateDisplay();
    }
    Dialog::onGainedActive();
}

void FriendsDialog::cleanupInternal() {
    removeVariable(kPlayerVariable);
    // Needs m_GiftUpgradeButton still set, since the name is read from its display; the same holds
    // for the badge below.
    removeVariable(kStoreItemVariable, giftUpgradeName());
    if (m_ListeningToPlayer) {
        // A player that is already gone took its listeners with it, so a failed lock needs no
        // further work.
        if (const auto player = m_ListenedPlayer.lock())
            player->removeEventListener(managers::ios::FacebookManager::kEventFinishAddingFBFriends,
                                        m_FriendsAddedListener);
        m_ListeningToPlayer = false;
        m_FriendsAddedListener = {};
    }
    removeVariable(HudVariableManager::kValueOverride, badgeName());
    if (m_ListeningToNewsText && m_NewsText && m_NewsText->textField())
        m_NewsText->textField()->removeEventListener(rt::MouseEvent::kClick,
                                                     rt::bind(this, &FriendsDialog::onNewsTextClick));
    m_ListeningToNewsText = false;
    for (const auto& button : {m_GiftsButton, m_FriendsButton, m_NewsButton, m_LeftArrowButton, m_RightArrowButton,
                               m_InfoButton})
        if (button)
            button->removeClickFunction();
    if (m_FacebookButton)
        m_FacebookButton->removeClickFunction();
    // The base class cleans up last, after this window's own variables and handlers are gone.
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
