/*
 * Builds one row per full member of the bound alliance, sorted by medals, and manages the
 * selection that opens the member options panel. Each row gets a unique name, and its variables
 * are stored under that name, so the row's own element can read its member. The position in
 * m_MemberList, the child index in the scrolled content and m_SelectedMemberIndex all count the
 * same thing, and selection relies on that. A selection dims the other rows, binds the member to
 * the panel and listens for presses on the stage; deselectMember undoes all three and has to run
 * before rows or panel go away.
 */
#include "game/hud/alliance/AllianceMemberScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/alliance/AllianceMemberScrollCollectionItem.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/player/Player.h"
#include "game/session/Debug.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/social/FriendsInfoVO.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/platform/NativeStage.h"

#include <algorithm>
#include <utility>

namespace game::hud {

RT_DEFINE_CLASS(AllianceMemberScrollCollection, "com.vexmoor.game.hud.dialog", ScrollCollection,
                [](rt::ClassBuilder<AllianceMemberScrollCollection>&) {})
RT_DEFINE_CLASS(AllianceMemberPosition, "com.vexmoor.game.hud.dialog", rt::Object,
                [](rt::ClassBuilder<AllianceMemberPosition>& c) { c.reader("toString", &AllianceMemberPosition::text); })

std::string AllianceMemberPosition::text() const {
    return std::to_string(m_Position);
}

using managers::AllianceManager;

namespace {

// Filters of another kind fail the cast and count as not ours. Exact comparison of doubles works
// here because the values are passed on from the one static matrix and not computed again.
bool memberListIsNotSelectedFilter(const rt::BitmapFilter& filter) {
    const auto* matrix = dynamic_cast<const rt::ColorMatrixFilter*>(&filter);
    return matrix && std::equal(matrix->matrix().begin(), matrix->matrix().end(),
                                AllianceMemberScrollCollection::s_DesaturateMatrix().begin());
}

// The rows' own art names: each build makes new rows.
std::string memberListRowName(int32_t made) {
    return "member" + std::to_string(made);
}

} // namespace

const std::array<double, 20>& AllianceMemberScrollCollection::s_DesaturateMatrix() {
    // Red, green and blue each become 0.11 times the sum of all three, and alpha stays as it is. A
    // colour of 200, 100, 50 turns into 38.5 in every channel, and white into about 84, so the row
    // gets both grey and dark.
    constexpr double s = kSaturationComponent;
    static const std::array<double, 20> matrix = {s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 0, 0, s, s, s, 1, 0};
    return matrix;
}

const std::shared_ptr<rt::ColorMatrixFilter>& AllianceMemberScrollCollection::s_NotSelectedFilter() {
    static const std::shared_ptr<rt::ColorMatrixFilter> filter = rt::ColorMatrixFilter::create(
        std::vector<double>(s_DesaturateMatrix().begin(), s_DesaturateMatrix().end()));
    return filter;
}

bool AllianceMemberScrollCollection::isDimmed(const rt::DisplayObject& row) {
    // The display keeps copies of its filters: the dimming is known by its matrix.
    const auto filters = row.filters();
    return std::any_of(filters.begin(), filters.end(), [](const std::shared_ptr<rt::BitmapFilter>& filter) {
        return memberListIsNotSelectedFilter(*filter);
    });
}

AllianceMemberScrollCollection::AllianceMemberScrollCollection(DisplayPtr display, HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

AllianceMemberScrollCollection::~AllianceMemberScrollCollection() = default;

void AllianceMemberScrollCollection::initBehaviour() {
    // The content holds the rows only, so a row's child index is its member's index.
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void AllianceMemberScrollCollection::initVariablesInternal() {
    // The flag keeps a repeated run from adding a second listener. The player is remembered weakly
    // so that the clean-up removes the listener from this same object, even if Player::player()
    // returns another one by then.
    if (const auto& player = Player::player(); player && !m_GiftListening) {
        m_GiftPlayer = player;
        m_GiftListening = true;
        m_GiftListener = player->addEventListener(Player::kEventGiveGift, [this](gpu2d::events::Event&) { onGiveGift(); });
    }
    ScrollCollection::initVariablesInternal();
}

void AllianceMemberScrollCollection::onGiveGift() {
    // The last slot used: every row's gift turns disabled.
    const auto& local = Player::player();
    // While more gifts can be given nothing is redrawn here: the row that was clicked updates
    // itself.
    if (!local || local->canGiveGift(-1))
        return;
    updateDisplay();
    for (const auto& row : rows())
        row->updateDisplay();
}

// ---- the rows ----

void AllianceMemberScrollCollection::rebuildCollection() {
    // Removal comes first because adding does not look for rows that already exist.
    removeCollectionElements();
    addCollectionElements();
}

void AllianceMemberScrollCollection::addCollectionElements() {
    // With no alliance bound, or one without a member list, no rows are made.
    const auto alliance = AllianceBinding::alliance(getValue(HudVariableManager::kValueAlliance));
    if (!alliance || !alliance->members)
        return;
    m_MemberList.clear();
    for (const MemberPtr& member : *alliance->members) {
        // Null entries and people whose rank is not that of a full member get no row. The row
        // number therefore counts the filtered list and not alliance->members.
        if (member && AllianceManager::rankIsMember(member->allianceRank))
            m_MemberList.push_back(member);
    }
    // Sorted upwards and then turned round: medals of 300, 50 and 900 become 50, 300, 900 and
    // finally 900, 300, 50. Members whom the comparison holds equal come in no fixed order, since
    // std::sort is not stable.
    std::sort(m_MemberList.begin(), m_MemberList.end(), [](const MemberPtr& a, const MemberPtr& b) {
        return managers::FriendsInfoVO::compareByMedals(*a, *b) < 0;
    });
    std::reverse(m_MemberList.begin(), m_MemberList.end());
    const auto& local = Player::player();
    const bool ownAlliance = alliance->id == AllianceManager::playerAllianceId();
    // Held while rows are added one by one and released after the loop; each hold needs its
    // release.
    holdRowLayout();
    for (size_t index = 0; index < m_MemberList.size(); ++index) {
        const MemberPtr& member = m_MemberList[index];
        auto row = art::ArtLibrary::create(kRowSymbol);
        // The loop is left with break and not return, so that the row layout is still released and
        // the display updated. Without the symbol no further row could be made either.
        if (!row) {
            Debug::error("AllianceMemberScrollCollection " + getRootName() + ": no art symbol " + kRowSymbol);
            break;
        }
        // The counter goes on over rebuilds: after a first build of three rows, member0 to
        // member2, the next one starts at member3. Variables of an old row can thus never be taken
        // for those of a new one.
        row->setName(memberListRowName(m_RowsMade++));
        // The name has to be set before this, since it is the scope of both variables. The
        // position shown starts at 1 while the index starts at 0.
        addVariable(rt::Value(std::make_shared<AllianceMemberPosition>(static_cast<int32_t>(index + 1))), "index",
                    row->name());
        addVariable(FriendsInfoBinding::of(member), "friend", row->name());
        row->setX(0);
        // With rows 60 high the step is 72, so the third row sits at 144.
        row->setY(static_cast<double>(index) * (row->height() + s_YSpacing));
        row->setCacheAsBitmap(true);
        const bool me = local && member->friendID == local->playerID;
        // The last-login texts stay only on other members' rows in the player's own alliance.
        if (me || !ownAlliance) {
            if (auto* container = dynamic_cast<rt::DisplayObjectContainer*>(row.get())) {
                for (const char* name : {"friend$secondsAgo", "loginText"}) {
                    if (auto text = container->getChildByName(name))
                        text->setVisible(false);
                }
            }
        }
        addScrollableObject(row);
        // Comes last, when the row has its name, its variables and its place in the list.
        HudManager::checkDisplay(row, this, true);
    }
    releaseRowLayout();
    updateDisplay();
}

// Puts the content and the scroll position back to the start, so the next list begins at its top.
void AllianceMemberScrollCollection::removeCollectionElements() {
    if (m_DragObject)
        m_DragObject->setY(0);
    // A copy, because removeScrollableObject takes entries out of the list while the loop runs.
    const auto rowsNow = m_AllScrollObjects;
    holdRowLayout();
    for (const auto& row : rowsNow) {
        if (!art::isSymbol(row.get(), kRowSymbol))
            continue;
        removeVariable("index", row->name());
        removeVariable("friend", row->name());
        // The element is cleaned up and then taken out of m_Children by hand; the local pointer
        // keeps it alive between the two steps.
        if (const auto element = getChildElementByDisplay(row.get())) {
            element->cleanup();
            std::erase(m_Children, element);
        }
        removeScrollableObject(row);
    }
    releaseRowLayout();
    m_ScrollObjectRelativePosition = 0;
    m_MemberList.clear();
}

// Returns the rows in child order, the order in which members were added. Use this and not rows()
// wherever an index has to match m_MemberList.
std::vector<std::shared_ptr<rt::DisplayObject>> AllianceMemberScrollCollection::contentRows() const {
    std::vector<std::shared_ptr<rt::DisplayObject>> found;
    if (auto* content = getDragObjectAsContainer()) {
        for (int32_t index = 0; index < content->numChildren(); ++index)
            found.push_back(content->getChildAt(index));
    }
    return found;
}

std::vector<std::shared_ptr<AllianceMemberScrollCollectionItem>> AllianceMemberScrollCollection::rows() const {
    std::vector<std::shared_ptr<AllianceMemberScrollCollectionItem>> found;
    for (const auto& row : contentRows()) {
        // Rows without an element of this type are left out, so a position in this result need not
        // be a member's index.
        if (auto element = std::dynamic_pointer_cast<AllianceMemberScrollCollectionItem>(getChildElementByDisplay(row.get())))
            found.push_back(std::move(element));
    }
    return found;
}

void AllianceMemberScrollCollection::setFinalObjects() {
    if (!m_DragObject)
        return;
    // The base's limit is replaced below: only its window is needed (measuring costs a walk of every row).
    ensureMaskRectangle();
    if (!m_MaskObject) {
        // The art lacks its window: the list does not scroll.
        if (!m_NoMaskLogged) {
            m_NoMaskLogged = true;
            Debug::error("AllianceMemberScrollCollection " + getRootName() + ": no MaskObjectMC; the list does not scroll");
        }
        m_FinalObjectPosition.y = 0;
        return;
    }
    // Content 1000 high in a window of 400 scrolls by up to 630. Content of 200 would give -170,
    // which is raised to 0, and the list stays put.
    m_FinalObjectPosition.y = std::max(0.0, m_DragObject->height() - m_MaskObject->height() + kScrollPastEnd);
}

// ---- selection ----

std::string AllianceMemberScrollCollection::memberOptionsName() const {
    return m_MemberOptionsDisplay ? m_MemberOptionsDisplay->name() : std::string("memberOptions");
}

void AllianceMemberScrollCollection::showMemberOptions(const rt::DisplayObject* row) {
    if (!row)
        return;
    // In another alliance the call is ignored: its members have no options here.
    const auto alliance = AllianceBinding::alliance(getValue(HudVariableManager::kValueAlliance));
    if (!alliance || alliance->id != AllianceManager::playerAllianceId())
        return;
    const auto content = contentRows();
    // The row is found by identity, and its place among the children is its member's index.
    for (size_t index = 0; index < content.size(); ++index) {
        if (content[index].get() == row) {
            selectMember(static_cast<int32_t>(index));
            return;
        }
    }
}

void AllianceMemberScrollCollection::selectMember(int32_t index) {
    // Selecting the selected member again changes nothing, and an index outside the list is
    // ignored.
    if (index == m_SelectedMemberIndex || index < 0 || static_cast<size_t>(index) >= m_MemberList.size())
        return;
    if (!m_MemberOptions)
        createMemberOptions();
    // Has to run before the new index is stored, because it uses the old one to find the row
    // without dimming. The old selection is given up even when no panel could be made.
    deselectMember();
    if (!m_MemberOptions)
        return;
    m_SelectedMemberIndex = index;
    addVariable(FriendsInfoBinding::of(m_MemberList[static_cast<size_t>(index)]), "friend", memberOptionsName());
    m_MemberOptions->updateDisplay();
    const auto content = contentRows();
    for (size_t at = 0; at < content.size(); ++at) {
        const auto& row = content[at];
        if (static_cast<int32_t>(at) != index) {
            // filters() hands out a copy, so the changed list is set again. The dimming goes to
            // the end, where deselectMember looks for it, and leaves the row's own filters alone.
            auto filters = row->filters();
            filters.push_back(s_NotSelectedFilter());
            row->setFilters(filters);
            continue;
        }
        auto* container = dynamic_cast<rt::DisplayObjectContainer*>(row.get());
        const auto options = container ? container->getChildByName("optionsBtn") : nullptr;
        if (options) {
            // A button at x 300 and 40 wide puts the panel at 340. These are coordinates inside
            // the row, so the panel's height does not depend on which row was chosen.
            m_MemberOptionsDisplay->setX(options->x() + options->width());
            m_MemberOptionsDisplay->setY(options->y());
        }
    }
    // One listener per selection, removed by its id in deselectMember. It leaves the selection
    // alone for presses inside the panel.
    if (Globals::nativeStage && !m_StageListener)
        m_StageListener = Globals::nativeStage->addEventListener(
            "mouseDown", rt::bind(this, &AllianceMemberScrollCollection::onMouseDownStage), false, 1);
}

void AllianceMemberScrollCollection::deselectMember() {
    if (m_SelectedMemberIndex == -1)
        return;
    if (m_StageListener && Globals::nativeStage)
        Globals::nativeStage->removeEventListener(m_StageListener);
    m_StageListener = 0;
    const auto content = contentRows();
    for (size_t at = 0; at < content.size(); ++at) {
        if (static_cast<int32_t>(at) == m_SelectedMemberIndex)
            continue;
        // Rows made after the selection carry no dimming to take off.
        auto filters = content[at]->filters();
        if (!filters.empty() && memberListIsNotSelectedFilter(*filters.back())) {
            filters.pop_back();
            content[at]->setFilters(filters);
        }
    }
    // The panel is kept for the next selection, so its member is replaced by null and it is
    // redrawn, rather than being left on the last one.
    addVariable(rt::Value::null(), "friend", memberOptionsName());
    if (m_MemberOptions)
        m_MemberOptions->updateDisplay();
    // Given up last, since the loop above needs it to skip the selected row.
    m_SelectedMemberIndex = -1;
}

void AllianceMemberScrollCollection::onMouseDownStage(rt::Event& event) {
    // Walks from the pressed object up through its parents. Meeting the panel on the way means the
    // press was inside it, and the selection stays.
    for (auto* display = dynamic_cast<rt::DisplayObject*>(event.target()); display; display = display->parent()) {
        if (display == m_MemberOptionsDisplay.get())
            return;
    }
    deselectMember();
}

void AllianceMemberScrollCollection::onMemberOptionsComplete(rt::Event&) {
    deselectMember();
}

void AllianceMemberScrollCollection::createMemberOptions() {
    auto* container = getDisplayAsContainer();
    auto panel = art::ArtLibrary::create(kMemberOptionsSymbol);
    // On this return m_MemberOptions stays null, which selectMember takes as having no panel.
    if (!container || !panel)
        return;
    panel->setName("memberOptions");
    // A first place, two thirds across the stage (800 on a stage of 1200), until selectMember
    // moves it next to the row's button.
    panel->setX(Globals::nativeStage ? Globals::nativeStage->stageWidth() * 2.0 / 3.0 : 0);
    m_CompleteListener = panel->addEventListener(AllianceMemberOptions::kEventComplete,
                                                 [this](rt::Event& event) { onMemberOptionsComplete(event); });
    container->addChild(panel);
    m_MemberOptionsDisplay = panel;
    HudManager::checkDisplay(panel, this, true);
    m_MemberOptions = std::dynamic_pointer_cast<AllianceMemberOptions>(getChildElementByDisplay(panel.get()));
}

void AllianceMemberScrollCollection::destroyMemberOptions() {
    // Goes first, while the panel and its name still exist: deselecting binds null under that name
    // and redraws the panel. The variable itself is removed below, also before the name is lost.
    deselectMember();
    if (!m_MemberOptionsDisplay)
        return;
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

void AllianceMemberScrollCollection::cleanupInternal() {
    // The panel goes before the rows, because deselecting walks the rows to take their dimming
    // off.
    destroyMemberOptions();
    removeCollectionElements();
    if (m_GiftListening) {
        // A player that no longer exists has taken its listeners along, so there is nothing to
        // remove.
        if (const auto player = m_GiftPlayer.lock())
            player->removeEventListener(Player::kEventGiveGift, m_GiftListener);
        m_GiftListening = false;
        m_GiftListener = {};
    }
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
