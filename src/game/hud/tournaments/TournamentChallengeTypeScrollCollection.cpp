/*
 * Lists either the multiplayer tournament events or the trial tournaments, one button per entry,
 * and tells the tournament window which one is selected. setEvents clears the list, stores the
 * mode and fills the list for it; m_Mode then decides how entries are removed and how
 * selectDefault picks one. Multiplayer entries carry their event, while trial entries have their
 * tag bound as kValueTournament under the clip's name. A tap or selectDefault moves
 * m_SelectedButton and passes the choice to the window, and the last choices live in static fields
 * of TournamentDialog, so they outlast a rebuilt list.
 */
#include "game/hud/tournaments/TournamentChallengeTypeScrollCollection.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/events/ButtonMouseEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentEventButton.h"
#include "game/hud/tournaments/TournamentListContent.h"
#include "game/session/Debug.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "managers/combat/ChallengeManager.h"
#include "managers/combat/vo/TournamentTag.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace game::hud {

RT_DEFINE_CLASS(TournamentChallengeTypeScrollCollection, "com.vexmoor.game.hud.tournaments", ScrollCollection,
                [](rt::ClassBuilder<TournamentChallengeTypeScrollCollection>&) {})

TournamentChallengeTypeScrollCollection::TournamentChallengeTypeScrollCollection(DisplayPtr display,
                                                                                 HudElement* parent)
    : ScrollCollection(std::move(display), parent, kDirectionY, false, true) {}

TournamentChallengeTypeScrollCollection::~TournamentChallengeTypeScrollCollection() = default;

// Null when the direct parent is not a TournamentDialog, so each caller tests the result before
// telling the window anything.
dialog::TournamentDialog* TournamentChallengeTypeScrollCollection::dialog() const {
    return dynamic_cast<dialog::TournamentDialog*>(m_Parent);
}

void TournamentChallengeTypeScrollCollection::initVariablesInternal() {
    ScrollCollection::initVariablesInternal();
    // The top of the target area becomes the y of the first entry in placeEntry.
    if (const auto area = childElementBySymbol("ScrollCollectionTargetAreaMC"))
        m_InitialY = area->getDisplay()->y();
}

void TournamentChallengeTypeScrollCollection::setEvents(int32_t mode) {
    // Has to run before m_Mode changes, since resetList goes by the old mode to know whether the
    // entries have a kValueTournament to remove.
    resetList();
    m_Mode = mode;
    // A mode other than these two leaves the list empty, and the window is still refreshed.
    if (mode == dialog::TournamentDialog::kModeMultiplayer)
        setupMultiplayerTournyList();
    else if (mode == dialog::TournamentDialog::kModeChallenges)
        setupChallengesList();
    if (auto* window = dialog())
        window->updateTournamentDisplay();
}

void TournamentChallengeTypeScrollCollection::resetList() {
    if (!m_AllButtons)
        return;
    for (const auto& entry : *m_AllButtons) {
        // Only setupChallengesList binds this variable, so multiplayer entries have none to
        // remove. The clip's name is its scope and is read before the entry's cleanup.
        if (m_Mode == dialog::TournamentDialog::kModeChallenges)
            removeVariable(kValueTournament, entry->getDisplay()->name());
        entry->cleanup();
        std::erase(m_Children, std::static_pointer_cast<HudElement>(entry));
    }
    m_AllButtons.reset();
    // Has to go with the entries: selectDefault returns at once while a selection is held and
    // would choose nothing in a rebuilt list.
    m_SelectedButton = nullptr;
    removeAllScrollableObjects();
}

// Has checkDisplay build the HUD element on the clip, then takes it from the end of m_Children. If
// nothing was built, an older entry sits there, which the display comparison rules out. Callers
// skip the entry on null.
std::shared_ptr<TournamentEventButton>
TournamentChallengeTypeScrollCollection::addEntry(const std::shared_ptr<rt::DisplayObject>& clip) {
    HudManager::checkDisplay(clip, this, true);
    // The art's class table may not know the symbol: then no entry came of it.
    auto entry = m_Children.empty() ? nullptr : std::dynamic_pointer_cast<TournamentEventButton>(m_Children.back());
    return entry && entry->getDisplay() == clip ? entry : nullptr;
}

std::shared_ptr<rt::DisplayObject> TournamentChallengeTypeScrollCollection::placeEntry(const std::string& name,
                                                                                       int32_t index) {
    std::shared_ptr<rt::DisplayObject> clip = art::ArtLibrary::create(kEntrySymbol);
    if (!clip)
        return nullptr;
    // An empty name keeps the clip's own, which setupChallengesList then reads back as the scope.
    if (!name.empty())
        clip->setName(name);
    // While m_InitialY is NaN no start is known, and the list begins at 0. With a top of 20 and
    // clips 80 high, index 2 lands at 20 + 2 * (80 + kEntryGap).
    const double top = std::isnan(m_InitialY) ? 0 : m_InitialY;
    clip->setY(top + index * (clip->height() + kEntryGap));
    addScrollableObject(clip);
    return clip;
}

void TournamentChallengeTypeScrollCollection::setupMultiplayerTournyList() {
    m_AllButtons.emplace();
    int32_t index = 0;
    for (const auto& event : MPTournamentManager::getAllEvents()) {
        if (!event)
            continue;
        const auto clip = placeEntry({}, index);
        // Each entry uses the same symbol, so a failed create ends the loop instead of being tried
        // for the remaining events.
        if (!clip)
            break;
        const auto entry = addEntry(clip);
        if (!entry)
            continue;
        m_AllButtons->push_back(entry);
        entry->addClickFunction([this](rt::MouseEvent& click) { onTournamentSelected(click); });
        entry->addEventInfo(*event);
        // Counts entries kept, not events seen, so a null event leaves no gap in the list.
        ++index;
    }
}

void TournamentChallengeTypeScrollCollection::setupChallengesList() {
    m_AllButtons.emplace();
    std::unordered_set<std::string> scopes;
    int32_t index = 0;
    for (const auto& tag : managers::ChallengeManager::getTournamets()) {
        if (!tag)
            continue;
        const std::string shown =
            tag->m_NameTag.empty() ? std::string() : managers::LocalizationManager::msg(tag->m_NameTag);
        // Each entry's "tournament" needs a scope of its own, even when two names read alike.
        std::string scope = shown;
        if (!scope.empty()) {
            // Three tags that all read "Arena" get the scopes "Arena", "Arena~2" and "Arena~3".
            // The loop goes on past a suffixed name that is already taken.
            for (int32_t suffix = 2; scopes.contains(scope); ++suffix)
                scope = shown + "~" + std::to_string(suffix);
        }
        const auto clip = placeEntry(scope, index);
        if (!clip)
            break;
        // Read from the clip rather than from scope, which is empty for a tag without a name.
        const std::string name = clip->name();
        scopes.insert(name);
        // Bound before addEntry, so the variable is already there when the entry is built, and
        // removed again below if no entry comes of the clip.
        addVariable(rt::Value(tag), kValueTournament, name);
        const auto entry = addEntry(clip);
        if (!entry) {
            removeVariable(kValueTournament, name);
            continue;
        }
        m_AllButtons->push_back(entry);
        entry->addClickFunction([this](rt::MouseEvent& click) { onChallengeSelected(click); });
        // The label is the plain text without the suffix, so two entries may read alike though
        // their scopes differ. A tag without a name shows its clip's name.
        entry->setButtonText(shown.empty() ? name : shown);
        ++index;
    }
    setFinalObjects();
}

// Gives the list a selection when it has none, and leaves an existing one alone. An empty or
// missing list selects nothing, and the window is not told.
void TournamentChallengeTypeScrollCollection::selectDefault() {
    if (m_SelectedButton)
        return;
    // Trial pass: the remembered tournament when it is listed, else the first entry.
    std::shared_ptr<managers::vo::TournamentTag> remembered;
    const auto& lastChallenge = dialog::TournamentDialog::s_LastSelectedChallenge;
    if (m_AllButtons && m_Mode == dialog::TournamentDialog::kModeChallenges) {
        for (const auto& entry : *m_AllButtons) {
            // Compares the tag objects themselves, whereas the multiplayer pass compares ids. An
            // equal tag held in another object does not match, and the first entry is taken.
            if (lastChallenge && entry->getValue(kValueTournament).as<managers::vo::TournamentTag>() == lastChallenge) {
                m_SelectedButton = entry;
                remembered = lastChallenge;
                break;
            }
        }
        // A remembered tournament no longer listed: the window expects a trial tournament, so the first.
        if (!m_SelectedButton && !m_AllButtons->empty()) {
            m_SelectedButton = m_AllButtons->front();
            remembered = m_SelectedButton->getValue(kValueTournament).as<managers::vo::TournamentTag>();
        }
        if (m_SelectedButton) {
            m_SelectedButton->select();
            if (auto* window = dialog())
                window->selectThisChallenge(remembered);
        }
        return;
    }
    if (!m_AllButtons)
        return;
    // Multiplayer pass: the remembered event's entry, else the first entry whose event is known.
    const auto& lastEvent = dialog::TournamentDialog::s_LastSelectedTournament;
    std::shared_ptr<TournamentEventButton> fallback;
    // With event ids 5, 7 and 9 listed, a remembered 9 selects the third entry, while a remembered
    // 4 or none falls back to the first. Entries without a known event are passed over for both.
    for (const auto& entry : *m_AllButtons) {
        const auto event = entry->getEventInfo();
        if (!event)
            continue;
        if (lastEvent && event->m_Id == lastEvent->m_Id) {
            m_SelectedButton = entry;
            break;
        }
        if (!fallback)
            fallback = entry;
    }
    if (!m_SelectedButton)
        m_SelectedButton = fallback;
    if (!m_SelectedButton)
        return;
    m_SelectedButton->select();
    if (auto* window = dialog())
        window->selectThisTournament(m_SelectedButton->getEventInfo());
}

// Selects by event id, as a tap on the entry would, except that an entry already selected is
// selected anew and the window told again. An event that is not listed leaves the selection as it
// was.
void TournamentChallengeTypeScrollCollection::selectTournamentEvent(const TournamentEvent& event) {
    if (!m_AllButtons)
        return;
    for (const auto& entry : *m_AllButtons) {
        const auto known = entry->getEventInfo();
        if (known && known->m_Id == event.m_Id) {
            selectTournament(entry);
            return;
        }
    }
}

void TournamentChallengeTypeScrollCollection::deselectEvent() {
    if (m_SelectedButton)
        m_SelectedButton->deselect();
    // With no selection held, selectDefault can choose an entry again.
    m_SelectedButton = nullptr;
}

// A list not yet built and an empty one both count as 0.
int32_t TournamentChallengeTypeScrollCollection::getListCount() const {
    return m_AllButtons ? static_cast<int32_t>(m_AllButtons->size()) : 0;
}

int32_t TournamentChallengeTypeScrollCollection::getLength() const { return getListCount(); }

void TournamentChallengeTypeScrollCollection::selectTournament(const std::shared_ptr<TournamentEventButton>& button) {
    // Checked before the old selection is touched, so an entry without a known event leaves that
    // selection in place.
    const auto event = button->getEventInfo();
    // An event the manager no longer knows has nothing to show.
    if (!event)
        return;
    if (m_SelectedButton)
        m_SelectedButton->deselect();
    m_SelectedButton = button;
    // Remembered outside the list, so that selectDefault finds this event again after resetList
    // has dropped the entries.
    dialog::TournamentDialog::s_LastSelectedTournament = event;
    button->select();
    addVariable(rt::Value(event), kValueTournamentEvent, "");
    if (auto* window = dialog())
        window->selectThisTournament(event);
}

void TournamentChallengeTypeScrollCollection::onTournamentSelected(rt::MouseEvent& event) {
    auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    // Null for an event that is not a ButtonMouseEvent. A tap on the selected entry is dropped
    // too, so the window is not told the same choice twice.
    const auto button = click ? click->targetButtonAs<TournamentEventButton>() : nullptr;
    if (!button || button == m_SelectedButton)
        return;
    selectTournament(button);
}

void TournamentChallengeTypeScrollCollection::onChallengeSelected(rt::MouseEvent& event) {
    auto* click = dynamic_cast<engine::ButtonMouseEvent*>(&event);
    const auto button = click ? click->targetButtonAs<TournamentEventButton>() : nullptr;
    if (!button || button == m_SelectedButton)
        return;
    if (m_SelectedButton)
        m_SelectedButton->deselect();
    m_SelectedButton = button;
    button->select();
    // The tag comes from the entry's own scope, where setupChallengesList bound it.
    if (auto* window = dialog())
        window->selectThisChallenge(button->getValue(kValueTournament).as<managers::vo::TournamentTag>());
}

// Visibility follows the enabled state here: disable hides the whole list, so enable has to show
// it again.
void TournamentChallengeTypeScrollCollection::enable() {
    ScrollCollection::enable();
    m_Display->setVisible(true);
}

void TournamentChallengeTypeScrollCollection::disable() {
    ScrollCollection::disable();
    m_Display->setVisible(false);
}

void TournamentChallengeTypeScrollCollection::initBehaviour() {
    tournamentListEmptyContent(childElementBySymbol("MaskParentObjectMC"));
    ScrollCollection::initBehaviour();
}

void TournamentChallengeTypeScrollCollection::setFinalObjects() {
    ScrollCollection::setFinalObjects();
    // Room after the last entry.
    m_FinalObjectPosition.y += kEndScrollBuffer;
}

void TournamentChallengeTypeScrollCollection::cleanupInternal() {
    // Needs the entries' clips and m_Mode to remove the bound tags, so it comes before the base
    // cleanup.
    resetList();
    m_AllButtons.reset();
    m_SelectedButton = nullptr;
    ScrollCollection::cleanupInternal();
}

} // namespace game::hud
