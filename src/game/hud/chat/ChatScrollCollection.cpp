/*
 * Keeps a scrolling column of chat rows in step with the bound message list and runs the popup of
 * member options over it. updateCollection feeds setMessageList, which reuses, removes and adds
 * rows by message id, then flags a layout that updateDisplayInternal carries out. A click climbs
 * from the event's target to its row, looks up that row's author in the bound alliance and toggles
 * the popup. The popup half turns on m_MemberOptionsId: -1 means that no options are shown,
 * another value decides which rows stay undarkened. Teardown destroys the popup first, then the
 * rows, then the base.
 */
#include "game/hud/chat/ChatScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudManager.h"
#include "game/hud/chat/ChatBindings.h"
#include "game/hud/chat/ChatScrollItem.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/social/FriendsInfoVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(ChatScrollCollection, "com.vexmoor.game.hud.dialog", ScrollCollection,
                [](rt::ClassBuilder<ChatScrollCollection>&) {})

namespace {

// A press on one of these belongs to the button, not to the row below it.
constexpr std::array<std::string_view, 3> kChatRowButtonClasses = {"ConfirmButtonSmallMC", "CancelButtonMC",
                                                                   "ReplayButtonMC"};

// One observer serves all lists, kept in a function-local static so that it exists from its first
// use on.
ChatScrollCollection::LayoutObserver& chatLayoutObserver() {
    static ChatScrollCollection::LayoutObserver observer;
    return observer;
}

// Id 42 gives "chatItem42". The name is also the scope under which the row's variables are bound,
// so it has to be unique in the list; setMessageList ensures that by keeping one message per id.
std::string chatRowName(int32_t messageId) {
    return "chatItem" + std::to_string(messageId);
}

} // namespace

const std::array<double, 20>& ChatScrollCollection::s_DesaturateMatrix() {
    // The first three rows of the matrix are equal, so red, green and blue all become 0.11 of
    // their sum: white (255, 255, 255) turns into a dark grey of about 84.
    constexpr double s = kSaturationComponent;
    static const std::array<double, 20> matrix = {s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 1, 0};
    return matrix;
}

const std::shared_ptr<rt::ColorMatrixFilter>& ChatScrollCollection::s_NotSelectedFilter() {
    static const std::shared_ptr<rt::ColorMatrixFilter> filter = rt::ColorMatrixFilter::create(
        std::vector<double>(s_DesaturateMatrix().begin(), s_DesaturateMatrix().end()));
    return filter;
}

void ChatScrollCollection::setLayoutObserver(LayoutObserver observer) {
    chatLayoutObserver() = std::move(observer);
}

// The bottom is measured here, before any row is added, and stays fixed; repositionMemberOptions
// uses it as the lower limit for the popup.
ChatScrollCollection::ChatScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {
    m_ScreenBottom = m_Display->height();
}

ChatScrollCollection::~ChatScrollCollection() = default;

void ChatScrollCollection::initBehaviour() {
    // The content container holds the rows only, so the scroll range is theirs.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

// ---- the rows ----

void ChatScrollCollection::updateCollection() {
    // A value that is no message list reads as null, which empties the list.
    setMessageList(AllianceMessageListBinding::messages(getValue("chatMessageList")));
}

void ChatScrollCollection::setMessageList(const MessageList* list) {
    m_MessageList.clear();
    if (list) {
        m_MessageList.reserve(std::min(list->size(), kMaxMessagesDisplayed));
        for (const MessagePtr& message : *list) {
            if (m_MessageList.size() == kMaxMessagesDisplayed)
                break;
            // One row per id: a second message of a shown id is not shown again.
            if (message && std::none_of(m_MessageList.begin(), m_MessageList.end(),
                                        [&message](const MessagePtr& shown) { return shown->m_Id == message->m_Id; }))
                m_MessageList.push_back(message);
        }
    }
    // Set when a row goes or a new message comes, so that binding the same messages again costs no
    // layout.
    bool changed = false;
    std::unordered_map<int32_t, std::shared_ptr<rt::DisplayObject>> kept;
    kept.reserve(m_MessageList.size());
    // Rows whose message is still listed move over to the new map. What is left in
    // m_ChatScrollItems afterwards is exactly the rows to remove: with rows 1, 2, 3 and a new list
    // of 2, 3, 4, row 1 stays behind and 4 is made below.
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
        // A row that can't be made gets no entry, so the next call with this message tries again;
        // layout and lookups skip a message without a row.
        if (auto row = addCollectionElement(message))
            kept.emplace(message->m_Id, std::move(row));
        changed = true;
    }
    // The new map has to be in place before the layout is requested, because the layout finds its
    // rows through it.
    m_ChatScrollItems = std::move(kept);
    if (changed)
        setNeedsReposition();
}

// The flag outlives the call: rows are moved only in updateDisplayInternal, so several requests
// before a redraw end in one layout. Rows call this too when their height changes.
void ChatScrollCollection::setNeedsReposition() {
    m_NeedsReposition = true;
    updateDisplay();
}

std::shared_ptr<rt::DisplayObject> ChatScrollCollection::addCollectionElement(const MessagePtr& message) {
    std::shared_ptr<rt::DisplayObject> row = art::ArtLibrary::create(kRowSymbol);
    if (!row || !message)
        return nullptr;
    // The name comes before the variables, which are bound to it, and the variables come before
    // checkDisplay, so the row's element finds its message and author as soon as it is built.
    row->setName(chatRowName(message->m_Id));
    addVariable(AllianceMessageBinding::of(message), "chatMessage", row->name());
    addVariable(FriendsInfoBinding::of(message->m_Author), "author", row->name());
    row->setCacheAsBitmap(true);
    addScrollableObject(row);
    HudManager::checkDisplay(row, this, true);
    ++m_Counts.made;
    if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(row.get())) {
        // The bubble marks a row whose author can be tapped for options; without an author, or
        // without valid options, it is hidden.
        const bool options = message->m_Author && AllianceMemberOptions::hasValidOptionsForMember(*message->m_Author);
        for (int32_t index = 0; index < container->numChildren(); ++index) {
            const auto& child = container->getChildAt(index);
            if (child && child->name() == "bubble")
                child->setVisible(options);
        }
    }
    // A row that arrives while options are open has missed the darkening done by
    // showMemberOptions, so it is brought in line here. It stays bright only if its author is the
    // member shown.
    if (m_MemberOptionsId != -1) {
        const auto element = std::dynamic_pointer_cast<ChatScrollItem>(getChildElementByDisplay(row.get()));
        setRowDarkened(row, !element || !isShownMembersRow(*element));
    }
    return row;
}

void ChatScrollCollection::removeCollectionElement(const std::shared_ptr<rt::DisplayObject>& row) {
    if (!row)
        return;
    // Undoes addCollectionElement under the same row name. m_ChatScrollItems is left alone, since
    // setMessageList is looping over it when it calls this.
    removeVariable("chatMessage", row->name());
    removeVariable("author", row->name());
    // The local pointer keeps the element alive while it is cleaned up and dropped from the
    // children.
    if (const auto element = getChildElementByDisplay(row.get())) {
        element->cleanup();
        std::erase(m_Children, element);
    }
    removeScrollableObject(row);
    ++m_Counts.removed;
}

// Goes through the message list because the map of rows has no order; messages without a row
// element are left out.
std::vector<std::shared_ptr<ChatScrollItem>> ChatScrollCollection::rows() const {
    std::vector<std::shared_ptr<ChatScrollItem>> rows;
    rows.reserve(m_MessageList.size());
    for (const MessagePtr& message : m_MessageList) {
        if (auto row = rowForMessage(message->m_Id))
            rows.push_back(std::move(row));
    }
    return rows;
}

std::shared_ptr<ChatScrollItem> ChatScrollCollection::rowForMessage(int32_t messageId) const {
    const auto found = m_ChatScrollItems.find(messageId);
    if (found == m_ChatScrollItems.end())
        return nullptr;
    return std::dynamic_pointer_cast<ChatScrollItem>(getChildElementByDisplay(found->second.get()));
}

// ---- layout ----

void ChatScrollCollection::updateDisplayInternal() {
    // Without a drag object the flag stays set, and the layout waits for a later redraw.
    if (m_NeedsReposition && m_DragObject) {
        const double start = std::isfinite(m_ScrollObjectRelativePosition) ? m_ScrollObjectRelativePosition : 0;
        // Positions are cut to whole pixels at each step. From 0, with rows 40.6 and 30 high and a
        // spacing of 12, the rows start at 0, 52 and 94.
        double y = std::trunc(start);
        for (const MessagePtr& message : m_MessageList) {
            const auto found = m_ChatScrollItems.find(message->m_Id);
            if (found == m_ChatScrollItems.end())
                continue;
            const auto& row = found->second;
            row->setX(0);
            row->setY(y);
            y = std::trunc(y + row->height() + s_YSpacing);
        }
        // The scroll limit and the visible rows depend on the new positions, so both are refreshed
        // after the loop.
        setFinalObjects();
        showVisibleChildren();
        m_NeedsReposition = false;
        ++m_Counts.layouts;
        if (const auto& observer = chatLayoutObserver())
            observer(*this);
    }
    ScrollCollection::updateDisplayInternal();
}

void ChatScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // A list shorter than its window does not scroll.
    m_FinalObjectPosition.y = std::max(0.0, m_FinalObjectPosition.y);
}

// ---- member options ----

std::shared_ptr<ChatScrollItem> ChatScrollCollection::getChatScrollItemForMouseEvent(const rt::Event& event) const {
    // Climbs from the innermost display outwards. A button inside a row is met before the row
    // itself, so its press ends the search with null; reaching the list's own display means that
    // no row was hit.
    for (auto* display = dynamic_cast<rt::DisplayObject*>(event.target()); display; display = display->parent()) {
        if (display == m_Display.get())
            return nullptr;
        for (const std::string_view type : kChatRowButtonClasses) {
            if (art::isSymbol(display, type))
                return nullptr;
        }
        if (art::isSymbol(display, kRowSymbol))
            return std::dynamic_pointer_cast<ChatScrollItem>(getChildElementByDisplay(display));
    }
    return nullptr;
}

// Returns the alliance's own member object, found by the author's friendID, and not the author
// object the message carries.
ChatScrollCollection::MemberPtr ChatScrollCollection::getAuthorForChatScrollItem(const ChatScrollItem& row) const {
    const auto author = FriendsInfoBinding::member(row.getValue("author"));
    const auto alliance = AllianceBinding::alliance(getValue("alliance"));
    if (!author || !alliance || !alliance->members)
        return nullptr;
    // The record remembers members who have gone; only a present one has options.
    const auto member = alliance->getMember(author->friendID);
    const auto& present = *alliance->members;
    return member && std::find(present.begin(), present.end(), member) != present.end() ? member : nullptr;
}

void ChatScrollCollection::onClick(rt::Event& event) {
    ScrollCollection::onClick(event);
    const auto row = getChatScrollItemForMouseEvent(event);
    if (!row)
        return;
    // The popup is placed from this value, so it has to be stored before the options are shown.
    m_TouchY = row->getDisplay()->y();
    if (const auto member = getAuthorForChatScrollItem(*row))
        toggleMemberOptions(member);
}

void ChatScrollCollection::toggleMemberOptions(const MemberPtr& member) {
    if (!member)
        return;
    if (member->friendID != m_MemberOptionsId)
        showMemberOptions(member);
    else
        hideMemberOptions();
}

std::string ChatScrollCollection::memberOptionsName() const {
    return m_MemberOptionsDisplay ? m_MemberOptionsDisplay->name() : std::string();
}

// Compares by id, so all rows of one author count as shown, and none does while the id is -1.
bool ChatScrollCollection::isShownMembersRow(const ChatScrollItem& row) const {
    const auto author = FriendsInfoBinding::member(row.getValue("author"));
    return author && m_MemberOptionsId != -1 && author->friendID == m_MemberOptionsId;
}

// An exact match of the values is enough, because the filter is built from this same matrix; a
// colour filter with other values is not taken for the darkening.
bool ChatScrollCollection::isNotSelectedFilter(const rt::BitmapFilter& filter) {
    const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(&filter);
    return matrix && std::equal(matrix->matrix().begin(), matrix->matrix().end(), s_DesaturateMatrix().begin());
}

bool ChatScrollCollection::isDarkened(const rt::DisplayObject& row) {
    // The display keeps copies of its filters: the darkening is known by its matrix.
    const auto filters = row.filters();
    return std::any_of(filters.begin(), filters.end(),
                       [](const std::shared_ptr<rt::BitmapFilter>& filter) { return isNotSelectedFilter(*filter); });
}

void ChatScrollCollection::setRowDarkened(const std::shared_ptr<rt::DisplayObject>& row, bool darkened) const {
    std::vector<std::shared_ptr<rt::BitmapFilter>> filters = row->filters();
    const auto found = std::find_if(filters.begin(), filters.end(),
                                    [](const std::shared_ptr<rt::BitmapFilter>& filter) {
                                        return isNotSelectedFilter(*filter);
                                    });
    // Does nothing if the row is already in the wanted state, so repeated calls never stack a
    // second darkening. Other filters on the row are kept.
    if (darkened == (found != filters.end()))
        return;
    if (darkened)
        filters.push_back(s_NotSelectedFilter());
    else
        filters.erase(found);
    row->setFilters(filters);
}

void ChatScrollCollection::showMemberOptions(const MemberPtr& member) {
    if (!member || member->friendID == m_MemberOptionsId)
        return;
    // The popup is made on first use and then reused until destroyMemberOptions.
    if (!m_MemberOptions)
        createMemberOptions();
    // Clears the previous member's state before the checks below, so tapping a row that offers no
    // options, such as the player's own, still closes the options that were open.
    hideMemberOptions();
    if (!m_MemberOptions)
        return;
    using managers::AllianceManager;
    if (member->friendID == Globals::playerID ||
        AllianceManager::playerAllianceRank() > AllianceManager::kAllianceRankCadet)
        return;
    // Set before the redraw and the loop below: repositionMemberOptions does nothing while the id
    // is -1, and isShownMembersRow compares against it.
    m_MemberOptionsId = static_cast<int32_t>(member->friendID);
    addVariable(FriendsInfoBinding::of(member), "friend", memberOptionsName());
    m_MemberOptions->updateDisplay();
    for (const auto& [id, row] : m_ChatScrollItems) {
        const auto element = std::dynamic_pointer_cast<ChatScrollItem>(getChildElementByDisplay(row.get()));
        if (!element || !isShownMembersRow(*element))
            setRowDarkened(row, true);
    }
    // A listener id of 0 means none is registered, which keeps this from adding a second one.
    if (Globals::nativeStage && !m_StageListener)
        m_StageListener = Globals::nativeStage->addEventListener(
            "mouseDown", rt::bind(this, &ChatScrollCollection::onMouseDownStage), false, 1);
}

void ChatScrollCollection::hideMemberOptions() {
    if (m_MemberOptionsId == -1)
        return;
    if (m_StageListener && Globals::nativeStage)
        Globals::nativeStage->removeEventListener(m_StageListener);
    m_StageListener = 0;
    for (const auto& [id, row] : m_ChatScrollItems)
        setRowDarkened(row, false);
    // The popup is not destroyed here; it is bound to a null "friend" and redrawn. The id is reset
    // only after that.
    addVariable(rt::Value::null(), "friend", memberOptionsName());
    if (m_MemberOptions)
        m_MemberOptions->updateDisplay();
    m_MemberOptionsId = -1;
}

void ChatScrollCollection::repositionMemberOptions(AllianceMemberOptions& options) {
    if (m_MemberOptionsId == -1)
        return;
    const double height = options.background() ? options.background()->getDisplay()->height() : 0;
    // Moves the popup up until it ends 3 above the bottom. With a touch at 500, a height of 200
    // and a bottom of 600, the overshoot is 100, so 103 is taken off and the popup spans 397 to
    // 597.
    if (m_TouchY + height > m_ScreenBottom)
        m_TouchY -= m_TouchY + height - m_ScreenBottom + kMemberOptionsBottomGap;
    options.getDisplay()->setY(m_TouchY);
}

void ChatScrollCollection::createMemberOptions() {
    auto* container = getDisplayAsContainer();
    auto popup = art::ArtLibrary::create(kMemberOptionsSymbol);
    if (!container || !popup)
        return;
    popup->setName("memberOptions");
    // A third of the way across the stage: 320 on a stage 960 wide, or 0 without a stage.
    popup->setX(Globals::nativeStage ? Globals::nativeStage->stageWidth() / 3.0 : 0);
    m_CompleteListener = popup->addEventListener(AllianceMemberOptions::kEventComplete,
                                                 [this](rt::Event& event) { onMemberOptionsComplete(event); });
    container->addChild(popup);
    m_MemberOptionsDisplay = popup;
    HudManager::checkDisplay(popup, this, true);
    m_MemberOptions = std::dynamic_pointer_cast<AllianceMemberOptions>(getChildElementByDisplay(popup.get()));
}

void ChatScrollCollection::onMemberOptionsComplete(rt::Event&) {
    hideMemberOptions();
}

// A press outside the popup closes it. The press comes before the click, so if a press on the
// shown member's row closed the options as well, the click would find none shown and open them
// again.
void ChatScrollCollection::onMouseDownStage(rt::Event& event) {
    for (auto* display = dynamic_cast<rt::DisplayObject*>(event.target()); display; display = display->parent()) {
        if (display == m_MemberOptionsDisplay.get())
            return;
    }
    // The tap on the shown member's row toggles the options off by itself.
    if (const auto row = getChatScrollItemForMouseEvent(event); row && isShownMembersRow(*row))
        return;
    hideMemberOptions();
}

void ChatScrollCollection::destroyMemberOptions() {
    // Hiding comes first, while the popup and its name still exist: it removes the stage listener
    // and brightens the rows.
    hideMemberOptions();
    if (!m_MemberOptionsDisplay)
        return;
    // memberOptionsName reads the name from the display, so the variable has to go before the
    // display is released.
    removeVariable("friend", memberOptionsName());
    if (m_MemberOptions)
        std::erase(m_Children, std::static_pointer_cast<HudElement>(m_MemberOptions));
    if (auto* parent = m_MemberOptionsDisplay->parent())
        parent->removeChild(m_MemberOptionsDisplay.get());
    if (m_CompleteListener)
        m_MemberOptionsDisplay->removeEventListener(m_CompleteListener);
    m_CompleteListener = 0;
    if (m_MemberOptions)
        m_MemberOptions->cleanup();
    m_MemberOptions = nullptr;
    m_MemberOptionsDisplay = nullptr;
}

void ChatScrollCollection::cleanupInternal() {
    // Options go before rows because hiding them touches each row, and rows go before the base
    // cleanup because removing them uses the base class's scroll content.
    destroyMemberOptions();
    setMessageList(nullptr);
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
