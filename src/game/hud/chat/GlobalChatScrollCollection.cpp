/*
 * Shows the room's messages as a scrolling column of rows and opens the options popup beside them.
 * updateCollection reads the bound list, setMessageList compares it by message id with the rows on
 * screen, and a flagged redraw places the rows in message order. m_MessageList holds the order and
 * m_ChatScrollItems finds a row by id, so code that walks the first looks up the second and skips
 * ids without a row. While the popup is open, m_GlobalChatOptionsId holds its author, other rows
 * are darkened, scrolling is held and a stage listener waits for presses; hideGlobalChatOptions
 * undoes all of this.
 */
#include "game/hud/chat/GlobalChatScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/Macro.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/chat/GlobalChatBindings.h"
#include "game/hud/chat/GlobalChatOptions.h"
#include "game/hud/chat/GlobalChatScrollItem.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/player/Player.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(GlobalChatScrollCollection, "com.vexmoor.game.hud.dialog", ScrollCollection,
                [](rt::ClassBuilder<GlobalChatScrollCollection>&) {})

using managers::GlobalChatManager;
using managers::vo::GlobalChatMessageVO;

namespace {

GlobalChatScrollCollection::LayoutObserver& globalChatLayoutObserver() {
    static GlobalChatScrollCollection::LayoutObserver observer;
    return observer;
}

std::string globalChatRowName(int32_t messageId) {
    // Id 42 gives "globalChatItem42". The row's message is bound under this name, so two rows with
    // one id would share a binding; setMessageList drops repeated ids.
    return "globalChatItem" + std::to_string(messageId);
}

int32_t globalChatFlagLimit() {
    return rt::num::toInt32(game::Macro::getVal("maxFlagInappropriateCount"));
}

int32_t globalChatLocalPlayerId() {
    const auto& player = Player::player();
    // Before a player object exists, the id in Globals stands in for it.
    return player ? player->playerID : Globals::playerID;
}

bool globalChatIsMuted(int32_t authorId) {
    const auto& player = Player::player();
    return player && player->isPlayerMuted(authorId);
}

bool globalChatIsNotSelectedFilter(const rt::BitmapFilter& filter) {
    // Compared by matrix values and not by pointer, so an equal filter made elsewhere counts as
    // well.
    const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(&filter);
    const auto& darkening = GlobalChatScrollCollection::s_DesaturateMatrix();
    return matrix && matrix->matrix().size() == darkening.size() &&
           std::equal(matrix->matrix().begin(), matrix->matrix().end(), darkening.begin());
}

void globalChatAppendDarkening(rt::DisplayObject& row) {
    // The change is made on a copy of the filter list, so it takes effect only with setFilters.
    // The filter object itself is one instance shared by all darkened rows.
    auto filters = row.filters();
    filters.push_back(GlobalChatScrollCollection::s_NotSelectedFilter());
    row.setFilters(filters);
}

void globalChatDropLastFilter(rt::DisplayObject& row) {
    auto filters = row.filters();
    // The empty case is a normal one: a popup opened on a muted author darkens nothing, yet
    // closing it still comes through here for the other rows.
    if (filters.empty())
        return;
    filters.pop_back();
    row.setFilters(filters);
}

std::shared_ptr<rt::DisplayObject> globalChatOptionsButtonOfRow(const rt::DisplayObject& row) {
    const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&row);
    if (!container)
        return nullptr;
    // Looks at direct children only; the first one with the button's symbol is taken.
    for (int32_t index = 0; index < container->numChildren(); ++index) {
        auto child = container->getChildAt(index);
        if (child && art::isSymbol(child.get(), GlobalChatScrollCollection::kOptionsButtonSymbol))
            return child;
    }
    return nullptr;
}

} // namespace

const std::array<double, 20>& GlobalChatScrollCollection::s_DesaturateMatrix() {
    // Each of the first three rows gives s * (red + green + blue), so the three colour outputs are
    // equal and the result is a grey. With s at 0.25, a colour of 200, 100, 60 becomes 90 in each.
    constexpr double s = kSaturationComponent;
    static const std::array<double, 20> matrix = {s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 1, 0};
    return matrix;
}

const std::shared_ptr<rt::ColorMatrixFilter>& GlobalChatScrollCollection::s_NotSelectedFilter() {
    static const std::shared_ptr<rt::ColorMatrixFilter> filter = rt::ColorMatrixFilter::create(
        std::vector<double>(s_DesaturateMatrix().begin(), s_DesaturateMatrix().end()));
    return filter;
}

std::shared_ptr<GlobalChatScrollCollection> GlobalChatScrollCollection::s_CurrentCollection() {
    // Null once the list is gone or has been cleaned up, as the manager holds it weakly.
    return std::dynamic_pointer_cast<GlobalChatScrollCollection>(GlobalChatManager::s_CurrentCollection.lock());
}

void GlobalChatScrollCollection::setLayoutObserver(LayoutObserver observer) {
    globalChatLayoutObserver() = std::move(observer);
}

// ---- looks ----

void GlobalChatScrollCollection::replaceMessageContent(GlobalChatMessageVO& message, std::string_view textTag) {
    // Overwrites the text in the shared message. m_OriginalContent is left alone, and
    // addCollectionElement restores the text from it.
    message.m_Content = managers::LocalizationManager::msg(textTag);
}

void GlobalChatScrollCollection::flagMessageAsInappropriate(GlobalChatMessageVO& message) {
    // Raising the count to the limit makes isInappropriate true from now on, and makes the mute
    // and unmute handlers pass this message over.
    message.m_FlagCount = globalChatFlagLimit();
}

void GlobalChatScrollCollection::displayMessageAsNormal(rt::DisplayObject& row) {
    row.setFilters({});
}

void GlobalChatScrollCollection::displayMessageAsMuted(rt::DisplayObject& row) {
    // A row that already has a filter is left as it is, so repeated calls do not stack the
    // darkening.
    if (row.filters().empty())
        globalChatAppendDarkening(row);
}

void GlobalChatScrollCollection::displayMessageAsInappropriate(rt::DisplayObject& row) {
    // A row that is already reported offers no further options.
    if (const auto button = globalChatOptionsButtonOfRow(row))
        button->setVisible(false);
    displayMessageAsMuted(row);
}

bool GlobalChatScrollCollection::isDarkened(const rt::DisplayObject& row) {
    const auto filters = row.filters();
    return std::any_of(filters.begin(), filters.end(), [](const std::shared_ptr<rt::BitmapFilter>& filter) {
        return filter && globalChatIsNotSelectedFilter(*filter);
    });
}

bool GlobalChatScrollCollection::isInappropriate(const GlobalChatMessageVO& message) {
    const auto& player = Player::player();
    // Either reason is enough: the count has reached the limit, or this player cannot report the
    // message. Without a player only the count decides.
    return message.m_FlagCount >= globalChatFlagLimit() || (player && !player->canReportGlobalChatMessage(message.m_Id));
}

// ---- life ----

GlobalChatScrollCollection::GlobalChatScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

GlobalChatScrollCollection::~GlobalChatScrollCollection() = default;

void GlobalChatScrollCollection::constructed() {
    ScrollCollection::constructed();
    // The manager tells the list that exists about mute changes.
    GlobalChatManager::s_CurrentCollection =
        std::dynamic_pointer_cast<GlobalChatScrollCollection>(shared_from_this());
}

void GlobalChatScrollCollection::initBehaviour() {
    // The content container holds the rows only, so the scroll range is theirs.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

// ---- the rows ----

void GlobalChatScrollCollection::updateCollection() {
    // With nothing bound, messages returns null and setMessageList removes all rows.
    setMessageList(GlobalChatMessageListBinding::messages(getValue(HudVariableManager::kValueChatMessageList)));
}

void GlobalChatScrollCollection::setMessageList(const MessageList* messages) {
    // The new order is built first, from the front of the list up to the display limit. Null
    // entries and repeated ids do not count towards the limit.
    m_MessageList.clear();
    if (messages) {
        std::unordered_set<int32_t> ids;
        m_MessageList.reserve(std::min(messages->size(), kMaxMessagesDisplayed));
        for (const MessagePtr& message : *messages) {
            if (m_MessageList.size() == kMaxMessagesDisplayed)
                break;
            // One row per id: a repeated id is not shown twice.
            if (message && ids.insert(message->m_Id).second)
                m_MessageList.push_back(message);
        }
    }
    bool changed = false;
    std::unordered_map<int32_t, RowPtr> kept;
    kept.reserve(m_MessageList.size());
    // Rows whose id is still listed move over to kept, so what stays in m_ChatScrollItems is what
    // has to go. With rows 1, 2, 3 and a new list 2, 3, 4, rows 2 and 3 are kept, 1 is removed and
    // 4 is built.
    for (const MessagePtr& message : m_MessageList) {
        const auto found = m_ChatScrollItems.find(message->m_Id);
        if (found == m_ChatScrollItems.end())
            continue;
        kept.emplace(message->m_Id, std::move(found->second));
        m_ChatScrollItems.erase(found);
    }
    for (auto& [id, row] : m_ChatScrollItems) {
        removeCollectionElement(row);
        changed = true;
    }
    for (const MessagePtr& message : m_MessageList) {
        if (kept.contains(message->m_Id))
            continue;
        // A row that could not be created gets no entry, so the next call with this message tries
        // again.
        if (auto row = addCollectionElement(message))
            kept.emplace(message->m_Id, std::move(row));
        changed = true;
    }
    m_ChatScrollItems = std::move(kept);
    if (changed)
        setNeedsReposition();
}

void GlobalChatScrollCollection::clearMessages() {
    // m_MessageList is left as it is; its ids find no row after this, and the loops over it skip
    // them. The next updateCollection builds the rows anew.
    for (auto& [id, row] : m_ChatScrollItems)
        removeCollectionElement(row);
    m_ChatScrollItems.clear();
    removeAllScrollableObjects();
}

void GlobalChatScrollCollection::setNeedsReposition() {
    // Set before the redraw is asked for, since updateDisplayInternal places rows only while the
    // flag is up.
    m_NeedsReposition = true;
    updateDisplay();
}

GlobalChatScrollCollection::RowPtr GlobalChatScrollCollection::addCollectionElement(const MessagePtr& message) {
    if (!message)
        return nullptr;
    RowPtr row = art::ArtLibrary::create(kRowSymbol);
    if (!row)
        return nullptr;
    // Named before addVariable below, which uses the name as its key.
    row->setName(globalChatRowName(message->m_Id));
    // The order gives the priority: a message that is both reported and by a muted author appears
    // as reported.
    if (isInappropriate(*message)) {
        replaceMessageContent(*message, "report_message");
        flagMessageAsInappropriate(*message);
        displayMessageAsInappropriate(*row);
    } else if (globalChatIsMuted(message->m_AuthorId)) {
        replaceMessageContent(*message, "muted_player");
        displayMessageAsMuted(*row);
    } else if (message->m_Type != GlobalChatMessageVO::kMessageTypeSystem) {
        // Undoes an earlier replacement; the operator's texts stay localised.
        message->m_Content = message->m_OriginalContent;
    }
    // The player's own messages and system messages get no options button, whatever look was
    // chosen above.
    if (message->m_AuthorId == globalChatLocalPlayerId() || message->m_Type == GlobalChatMessageVO::kMessageTypeSystem) {
        if (const auto button = globalChatOptionsButtonOfRow(*row))
            button->setVisible(false);
    }
    // Bound before checkDisplay builds the row's element, so the message is already there for it
    // to read.
    addVariable(GlobalChatMessageBinding::of(message), HudVariableManager::kValueChatMessage, row->name());
    row->setCacheAsBitmap(true);
    addScrollableObject(row);
    HudManager::checkDisplay(row, this, true);
    ++m_Counts.made;
    return row;
}

void GlobalChatScrollCollection::removeCollectionElement(const RowPtr& row) {
    if (!row)
        return;
    // Uses the row's name, the key under which addCollectionElement bound the message.
    removeVariable(HudVariableManager::kValueChatMessage, row->name());
    // The local pointer keeps the element alive while it is cleaned up and taken out of
    // m_Children.
    if (const auto element = getChildElementByDisplay(row.get())) {
        element->cleanup();
        std::erase(m_Children, element);
    }
    removeScrollableObject(row);
    ++m_Counts.removed;
}

GlobalChatScrollCollection::RowPtr GlobalChatScrollCollection::getGlobalChatScrollItemMC(int32_t messageId) const {
    const auto found = m_ChatScrollItems.find(messageId);
    return found == m_ChatScrollItems.end() ? nullptr : found->second;
}

std::shared_ptr<GlobalChatScrollItem> GlobalChatScrollCollection::getGlobalChatScrollItem(int32_t messageId) const {
    const auto row = getGlobalChatScrollItemMC(messageId);
    return row ? std::dynamic_pointer_cast<GlobalChatScrollItem>(getChildElementByDisplay(row.get())) : nullptr;
}

std::vector<std::shared_ptr<GlobalChatScrollItem>> GlobalChatScrollCollection::rows() const {
    std::vector<std::shared_ptr<GlobalChatScrollItem>> rows;
    rows.reserve(m_MessageList.size());
    // Follows the message order, as the map of rows has no order of its own. A message whose row
    // or element is missing is left out.
    for (const MessagePtr& message : m_MessageList) {
        if (auto row = getGlobalChatScrollItem(message->m_Id))
            rows.push_back(std::move(row));
    }
    return rows;
}

void GlobalChatScrollCollection::onPlayerMuted(int32_t authorId) {
    for (const MessagePtr& message : m_MessageList) {
        // Reported messages stay darkened whether or not their author is muted, so both mute
        // handlers leave them alone.
        if (message->m_AuthorId != authorId || message->m_FlagCount >= globalChatFlagLimit())
            continue;
        if (const auto row = getGlobalChatScrollItemMC(message->m_Id))
            displayMessageAsMuted(*row);
    }
}

void GlobalChatScrollCollection::onPlayerUnmuted(int32_t authorId) {
    for (const MessagePtr& message : m_MessageList) {
        if (message->m_AuthorId != authorId || message->m_FlagCount >= globalChatFlagLimit())
            continue;
        if (const auto row = getGlobalChatScrollItemMC(message->m_Id))
            displayMessageAsNormal(*row);
    }
}

// ---- layout ----

void GlobalChatScrollCollection::updateDisplayInternal() {
    // Without a drag object the flag stays up and a later redraw does the work.
    if (m_NeedsReposition && m_DragObject) {
        // One value that is not finite would spread to the y of each following row, so defaults
        // replace it.
        const double scale = std::isfinite(Globals::s_GlobalScale) ? Globals::s_GlobalScale : 1;
        const double start = std::isfinite(m_ScrollObjectRelativePosition) ? m_ScrollObjectRelativePosition : 0;
        // Positions are cut to whole numbers towards zero. From a start of -30.7 the first row
        // sits at -30; if it is 40.5 high and the scaled spacing is 2, the next one sits at 12.
        double y = std::trunc(start);
        for (const MessagePtr& message : m_MessageList) {
            const auto row = getGlobalChatScrollItemMC(message->m_Id);
            if (!row)
                continue;
            row->setX(kXBuffer);
            row->setY(y);
            y = std::trunc(y + row->height() + kYSpacing * scale);
        }
        // Runs after the rows are placed, because the test below needs the end that belongs to the
        // new layout.
        setFinalObjects();
        // Rows gone: a list scrolled past its new end shows the end.
        if (std::isfinite(m_ScrollObjectRelativePosition) && m_ScrollObjectRelativePosition < -m_FinalObjectPosition.y)
            scrollByValue(m_ScrollObjectRelativePosition + m_FinalObjectPosition.y);
        showVisibleChildren();
        m_NeedsReposition = false;
        ++m_Counts.layouts;
        if (const auto& observer = globalChatLayoutObserver())
            observer(*this);
    }
    ScrollCollection::updateDisplayInternal();
}

void GlobalChatScrollCollection::setFinalObjects() {
    // The scroll test in updateDisplayInternal relies on this lower bound: with an end of 0, a
    // negative scroll position counts as past the end and is brought back.
    ScrollCollection::setFinalObjects();
    // A list shorter than its window does not scroll.
    m_FinalObjectPosition.y = std::max(0.0, m_FinalObjectPosition.y);
}

// ---- the options popup ----

std::pair<GlobalChatScrollCollection::RowPtr, GlobalChatScrollCollection::MessagePtr>
GlobalChatScrollCollection::optionsButtonOf(const rt::Event& event) const {
    // Walks up from what was pressed, so a press on a part inside the button counts as well. The
    // walk stops at the list's own display, and a button whose parent is not a row gives no
    // result.
    for (auto* display = dynamic_cast<rt::DisplayObject*>(event.target()); display; display = display->parent()) {
        if (display == m_Display.get())
            break;
        if (!art::isSymbol(display, kOptionsButtonSymbol))
            continue;
        auto* row = display->parent();
        if (!row || !art::isSymbol(row, kRowSymbol))
            break;
        const auto element = std::dynamic_pointer_cast<GlobalChatScrollItem>(getChildElementByDisplay(row));
        const auto message = element ? element->message() : nullptr;
        if (!message)
            break;
        return {globalChatOptionsButtonOfRow(*row), message};
    }
    return {nullptr, nullptr};
}

void GlobalChatScrollCollection::onClick(rt::Event& event) {
    ScrollCollection::onClick(event);
    const auto [button, message] = optionsButtonOf(event);
    if (button && message)
        toggleGlobalChatOptions(message, button);
}

void GlobalChatScrollCollection::toggleGlobalChatOptions(const MessagePtr& message, const RowPtr& anchor) {
    if (!message)
        return;
    // The open popup is known by its author and not by its message, and -1 means closed. A button
    // on another row of the same author therefore closes it too.
    if (m_GlobalChatOptionsId != -1 && m_GlobalChatOptionsId == message->m_AuthorId)
        hideGlobalChatOptions();
    else
        showGlobalChatOptions(message, anchor);
}

std::string GlobalChatScrollCollection::optionsName() const {
    return m_GlobalChatOptionsDisplay ? m_GlobalChatOptionsDisplay->name() : std::string();
}

bool GlobalChatScrollCollection::followsPopup(const GlobalChatMessageVO& message, int32_t authorId) const {
    // Reported and muted rows carry a darkening of their own and the author's rows stay bright, so
    // the popup adds to none of them. Opening and closing share this test, so that closing removes
    // only what the popup added.
    return message.m_FlagCount < globalChatFlagLimit() && message.m_AuthorId != authorId &&
           !globalChatIsMuted(message.m_AuthorId);
}

void GlobalChatScrollCollection::createGlobalChatOptions(const RowPtr& anchor) {
    auto popup = art::ArtLibrary::create(kOptionsSymbol);
    if (!popup)
        return;
    popup->setName("globalChatOptions");
    popup->setX(anchor ? anchor->x() : 0);
    // The listener holds this and its token is kept, so destroyGlobalChatOptions can remove it.
    m_CompleteListener = popup->addEventListener("complete", [this](rt::Event&) { hideGlobalChatOptions(); });
    // Over the page, so the popup is not cut by the list's window.
    auto* page = m_Parent ? m_Parent->getDisplayAsContainer() : nullptr;
    if (!page)
        page = getDisplayAsContainer();
    if (!page)
        return;
    page->addChild(popup);
    m_GlobalChatOptionsDisplay = popup;
    // The display sits on the page, but the element is registered with this list, where the
    // popup's buttons look for their owner.
    HudManager::checkDisplay(popup, this, true);
    m_GlobalChatOptions = std::dynamic_pointer_cast<GlobalChatOptions>(getChildElementByDisplay(popup.get()));
}

void GlobalChatScrollCollection::showGlobalChatOptions(const MessagePtr& message, const RowPtr& anchor) {
    if (!message)
        return;
    // The popup is built at its first opening and then reused; closing only hides it.
    if (!m_GlobalChatOptions)
        createGlobalChatOptions(anchor);
    // An earlier popup is closed while m_GlobalChatOptionsId still names its author, as that id
    // decides which rows lose their darkening. For the player's own message nothing opens after
    // this.
    hideGlobalChatOptions();
    if (!m_GlobalChatOptions || message->m_AuthorId == Globals::playerID)
        return;
    m_GlobalChatOptionsId = message->m_AuthorId;
    if (!globalChatIsMuted(message->m_AuthorId)) {
        // Only the chosen author's rows keep their look.
        for (const MessagePtr& shown : m_MessageList) {
            const auto row = getGlobalChatScrollItemMC(shown->m_Id);
            if (row && followsPopup(*shown, message->m_AuthorId))
                globalChatAppendDarkening(*row);
        }
    }
    addVariable(GlobalChatMessageBinding::of(message), HudVariableManager::kValueChatMessage, optionsName());
    const auto row = getGlobalChatScrollItemMC(message->m_Id);
    // The popup goes under the row, moved down by the button's own y, but not above the top of the
    // list. A row at 120 with height 40 and a button at 5 gives 165; a row at -50 gives -5, which
    // a list at y 60 raises to 60.
    const double below = row ? row->y() + row->height() + (anchor ? anchor->y() : 0) : 0;
    m_GlobalChatOptionsDisplay->setY(std::max(below, m_Display->y()));
    m_GlobalChatOptions->updateDisplay();
    // m_ScrollingHeld records that the popup was what disabled the list, so closing enables it
    // only in that case.
    if (m_Enabled) {
        disable();
        m_ScrollingHeld = true;
    }
    beginListen();
}

void GlobalChatScrollCollection::hideGlobalChatOptions() {
    if (m_GlobalChatOptionsId == -1)
        return;
    stopListen();
    for (const MessagePtr& shown : m_MessageList) {
        const auto row = getGlobalChatScrollItemMC(shown->m_Id);
        if (row && followsPopup(*shown, m_GlobalChatOptionsId))
            globalChatDropLastFilter(*row);
    }
    if (m_ScrollingHeld) {
        m_ScrollingHeld = false;
        enable();
    }
    // Null under the popup's name makes its next redraw hide it, so the update has to follow.
    addVariable(rt::Value::null(), HudVariableManager::kValueChatMessage, optionsName());
    if (m_GlobalChatOptions)
        m_GlobalChatOptions->updateDisplay();
    // Cleared last, because the loop above still needs the author's id.
    m_GlobalChatOptionsId = -1;
}

void GlobalChatScrollCollection::beginListen() {
    // A listener that is already set is kept, so repeated calls do not add a second one; 0 stands
    // for none.
    if (Globals::nativeStage && !m_StageListener)
        m_StageListener = Globals::nativeStage->addEventListener(
            "mouseDown", rt::bind(this, &GlobalChatScrollCollection::onMouseDownStage), false, 1);
}

void GlobalChatScrollCollection::stopListen() {
    if (m_StageListener && Globals::nativeStage)
        Globals::nativeStage->removeEventListener(m_StageListener);
    m_StageListener = 0;
}

void GlobalChatScrollCollection::onMouseDownStage(rt::Event& event) {
    for (auto* display = dynamic_cast<rt::DisplayObject*>(event.target()); display; display = display->parent()) {
        // A press inside the popup belongs to its own buttons and must not close it first.
        if (display == m_GlobalChatOptionsDisplay.get())
            return;
    }
    // The list takes no tap while the popup is open: a press on an options
    // button toggles or moves the popup here.
    const auto [button, message] = optionsButtonOf(event);
    // A button of another author moves the popup to that row. A press anywhere else outside the
    // popup, including a button of the same author, closes it.
    if (button && message && message->m_AuthorId != m_GlobalChatOptionsId) {
        showGlobalChatOptions(message, button);
        return;
    }
    hideGlobalChatOptions();
}

void GlobalChatScrollCollection::destroyGlobalChatOptions() {
    // Closing needs the popup's element, its name and the rows, so it comes before they are taken
    // apart.
    hideGlobalChatOptions();
    if (!m_GlobalChatOptionsDisplay)
        return;
    removeVariable(HudVariableManager::kValueChatMessage, optionsName());
    if (m_GlobalChatOptions) {
        // Taken out of m_Children so that no later pass over the children meets the popup again.
        std::erase(m_Children, std::static_pointer_cast<HudElement>(m_GlobalChatOptions));
        m_GlobalChatOptions->cleanup();
    }
    if (m_CompleteListener)
        m_GlobalChatOptionsDisplay->removeEventListener(m_CompleteListener);
    m_CompleteListener = 0;
    // The display usually hangs on the page and not inside the list, so it has to be removed from
    // its parent here.
    if (auto* parent = m_GlobalChatOptionsDisplay->parent())
        parent->removeChild(m_GlobalChatOptionsDisplay.get());
    m_GlobalChatOptions = nullptr;
    m_GlobalChatOptionsDisplay = nullptr;
}

void GlobalChatScrollCollection::cleanupInternal() {
    // Comes before the rows are removed, since closing the popup still restores their looks.
    destroyGlobalChatOptions();
    setMessageList(nullptr);
    // Reset only if the entry is this list, so that one built in the meantime stays registered.
    if (s_CurrentCollection().get() == this)
        GlobalChatManager::s_CurrentCollection.reset();
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
