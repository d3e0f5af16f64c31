/*
 * Shows one multiplayer event before it starts and lets the player register or cancel. enable()
 * fetches the manager's newest record, fills in the details through initElements(), then picks a
 * view and runs one timer step by hand; after that the second timer calls onSecondTimer(), which
 * follows the record and hides the panel once the event is gone or has become a pool. The
 * cancellation question is held in a static member, so one is tracked for all panels of this
 * class, and showing, hiding or asking again closes it. Elements missing from the art are left out
 * rather than treated as errors.
 */
#include "game/hud/tournaments/MPTournamentRegisterElements.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/defs/loot/TournamentRestrictionTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/hud/tournaments/TournamentReward.h"
#include "game/player/Player.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentEvent.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/session/TimeManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/events/EventDispatcher.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace game::hud {

namespace {

// The element ids a restriction allows (a vector of ints or an array); none for anything else.
std::vector<int32_t> registerElementIds(const rt::Value& list) {
    // An empty result carries meaning for the caller: initElements() reads it as no limit on
    // elements, not as nothing allowed.
    std::vector<int32_t> ids;
    if (const auto vector = list.as<rt::VectorInt>())
        ids = vector->items();
    else if (const auto array = list.as<rt::Array>()) {
        for (const rt::Value& item : array->items())
            ids.push_back(item.toInt32());
    }
    return ids;
}

// Both overloads accept null, so the views can be switched without checking which texts and
// buttons the art holds.
void registerShow(const std::shared_ptr<HudText>& text, bool shown) {
    if (text)
        text->getDisplay()->setVisible(shown);
}

void registerShow(const std::shared_ptr<ButtonElement>& button, bool shown) {
    if (button)
        button->getDisplay()->setVisible(shown);
}

} // namespace

constexpr double kGrey = MPTournamentRegisterElements::kSaturationComponent;
const std::array<double, 20> MPTournamentRegisterElements::s_DesaturateMatrix = {
    kGrey, kGrey, kGrey, 0, 0, kGrey, kGrey, kGrey, 0, 0, kGrey, kGrey, kGrey, 0, 0, kGrey, kGrey, kGrey, 1, 0};

const std::shared_ptr<rt::ColorMatrixFilter>& MPTournamentRegisterElements::s_NotSelectedFilter() {
    // Created on the first call and then shared by each dimmed icon.
    static const auto filter =
        rt::ColorMatrixFilter::create(std::vector<double>(s_DesaturateMatrix.begin(), s_DesaturateMatrix.end()));
    return filter;
}

RT_DEFINE_CLASS(MPTournamentRegisterElements, "com.vexmoor.game.hud.dialog", HudElement,
                [](rt::ClassBuilder<MPTournamentRegisterElements>&) {})

MPTournamentRegisterElements::MPTournamentRegisterElements(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {
    m_Display->setVisible(false);
}

MPTournamentRegisterElements::~MPTournamentRegisterElements() = default;

void MPTournamentRegisterElements::initVariablesInternal() {
    using managers::LocalizationManager;
    // Gives null when the child is missing or is not a HudText, which is why each text is tested
    // before use.
    auto text = [this](const char* name) { return std::dynamic_pointer_cast<HudText>(getChildElementByName(name)); };
    m_TimeRemaining = text("timeRemaining");
    m_TimeRemainingTitle = text("timeRemainingTitle");
    m_Desc = text("desc");
    m_PartySizeText = text("party_size_text");
    m_PartySizeValue = text("party_size_value");
    m_TwoOfThreeText = text("twoOfThreeText");
    m_TwoOfThreeBeasts = text("twoOfThreeBeasts");
    if (m_TimeRemainingTitle)
        m_TimeRemainingTitle->setText(LocalizationManager::msg("time_until_tournament"));
    if (m_PartySizeText)
        m_PartySizeText->setText(LocalizationManager::msg("party_size"));
    if (m_TwoOfThreeText)
        m_TwoOfThreeText->setText(LocalizationManager::msg("two_of_three_text"));
    HudElement::initVariablesInternal();
    for (const auto& child : children()) {
        auto button = std::dynamic_pointer_cast<ButtonElement>(child);
        if (!button)
            continue;
        // The buttons are told apart by the class name of their art symbol, not by instance name.
        // If two children carry the same symbol, the later one wins.
        const std::string symbol = button->getDisplay()->qualifiedClassName();
        if (symbol == "RegisterButtonMC")
            m_RegisterButton = button;
        else if (symbol == "TournamentCancelRegistrationButtonMC")
            m_CancelRegistrationButton = button;
    }
    if (m_RegisterButton) {
        // The click functions capture a plain this, so cleanupInternal() has to remove them before
        // the panel goes away.
        m_RegisterButton->addClickFunction([this](rt::MouseEvent& event) { onRegisterClick(event); });
        if (auto label = m_RegisterButton->getChildElement<HudText>())
            label->setText(LocalizationManager::msg("tournament_register_button"));
    }
    if (m_CancelRegistrationButton)
        m_CancelRegistrationButton->addClickFunction([this](rt::MouseEvent& event) { onCancelClick(event); });
}

bool MPTournamentRegisterElements::isEnabled() const { return m_Display->visible(); }

void MPTournamentRegisterElements::enable(const EventPtr& event) {
    // Null asks for the event shown last, which disable() keeps in m_Event. If there is none, or
    // the manager no longer has it, the call returns and leaves the panel exactly as it was.
    const EventPtr& asked = event ? event : m_Event;
    const EventPtr newest = asked ? MPTournamentManager::getEvent(asked->m_Id) : nullptr;
    if (!newest)
        return;
    m_Event = newest;
    // Must come before the view is chosen: it writes the event's description into m_Desc, which
    // the closing view then replaces with its own message.
    initElements();
    listenForSeconds(true);
    const bool registered = MPTournamentManager::isRegistered(m_Event->m_Id);
    // Tested before the registration, so a registered player also sees the closing view, without a
    // cancel button.
    if (MPTournamentManager::isClosing(m_Event.get())) {
        m_View = View::Closing;
        registerShow(m_Desc, true);
        if (m_Desc)
            m_Desc->setText(managers::LocalizationManager::msg("tournament_not_enough_players"));
        setTimeRemainingVisibility(false);
        registerShow(m_PartySizeText, false);
        registerShow(m_PartySizeValue, false);
        registerShow(m_RegisterButton, false);
        registerShow(m_CancelRegistrationButton, false);
    } else if (registered) {
        m_View = View::Registered;
        registerShow(m_Desc, false);
        setTimeRemainingVisibility(true);
        registerShow(m_PartySizeText, false);
        registerShow(m_PartySizeValue, false);
        registerShow(m_RegisterButton, false);
        registerShow(m_CancelRegistrationButton, true);
    } else {
        m_View = View::Open;
        registerShow(m_Desc, true);
        setTimeRemainingVisibility(false);
        registerShow(m_PartySizeText, true);
        registerShow(m_PartySizeValue, true);
        registerShow(m_RegisterButton, true);
        registerShow(m_CancelRegistrationButton, false);
    }
    // A question left open may concern an event shown earlier, so it is closed whenever an event
    // is shown.
    closeCancelDialog();
    rt::Event tick(rt::Event::kTimer);
    // Runs one tick now instead of waiting up to a second for the countdown. It has to follow the
    // view switch, because past the start it hides the title and the cancel button that the
    // registered view has just shown.
    onSecondTimer(tick);
    updateDisplay();
    m_Display->setVisible(true);
}

void MPTournamentRegisterElements::initElements() {
    using managers::LocalizationManager;
    if (!m_Event)
        return;
    const TournamentEvent* event = m_Event.get();
    const auto restriction = MPTournamentManager::getTournamentRestriction(event);
    const int32_t tier = MPTournamentManager::getTier(event);
    const int32_t cup = MPTournamentManager::getCup(event);
    const bool registered = MPTournamentManager::isRegistered(m_Event->m_Id);
    int32_t place = 1;
    // The place goes up even when a reward is missing from the art, so "third" gets place 3
    // whether or not "second" exists.
    for (const char* name : {"first", "second", "third"}) {
        if (auto reward = std::dynamic_pointer_cast<TournamentReward>(getChildElementByName(name)))
            reward->setPlace(place, tier, cup);
        ++place;
    }
    // A restriction brings its own name and description keys; without one, the title key is built
    // from the event's rarity and the description is the general one.
    if (auto title = std::dynamic_pointer_cast<HudText>(getChildElementByName("title")))
        title->setText(restriction ? LocalizationManager::msg(restriction->m_Name)
                                   : LocalizationManager::msg("tournament_rarity_" + m_Event->m_Rarity.toString()));
    if (m_Desc)
        m_Desc->setText(LocalizationManager::msg(restriction ? std::string_view(restriction->m_Desc)
                                                             : std::string_view("tournament_register_info")));
    if (auto shownTier = std::dynamic_pointer_cast<HudText>(getChildElementByName("tier")))
        shownTier->setText(MPTournamentManager::getLocalizedTier(event));
    // Without a restriction the party size reads 6.
    if (m_PartySizeValue)
        m_PartySizeValue->setText(std::to_string(restriction ? restriction->m_MaxParty : 6));
    if (auto cupImage = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName("cup")))
        cupImage->setCupImage(cup);
    for (const char* name : {"leftSymbol", "rightSymbol"}) {
        if (auto symbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName(name)))
            symbol->setRarity(m_Event->m_RarityId);
    }
    const bool twoOfThree = restriction && restriction->m_TwoOfThree;
    const std::vector<int32_t> allowed =
        restriction ? registerElementIds(restriction->m_SpecificElements) : std::vector<int32_t>{};
    if (const auto* container = getDisplayAsContainer()) {
        for (std::string_view name : elementNames) {
            const auto icon = container->getChildByName(std::string(name));
            if (!icon)
                continue;
            // The icons give way to the names of the beasts under a two-of-three rule, and a
            // registered player sees neither.
            icon->setVisible(!registered && !twoOfThree);
            const int32_t id = managers::ElementManager::nameToId(name);
            // An icon is dimmed only if there is a list and its id is not on it. A list holding
            // just the id of "flame" dims the other five; an empty list dims none.
            const bool barred = !allowed.empty() && std::find(allowed.begin(), allowed.end(), id) == allowed.end();
            // The empty list of filters matters too: it clears the grey left by an event shown
            // before.
            icon->setFilters(barred ? std::vector<std::shared_ptr<rt::BitmapFilter>>{s_NotSelectedFilter()}
                                    : std::vector<std::shared_ptr<rt::BitmapFilter>>{});
        }
    }
    if (twoOfThree && m_TwoOfThreeBeasts) {
        std::string joined;
        // The separator is added only once there is text before it, so three names A, B and C give
        // "A, B, C" and no names give an empty text.
        for (const auto& beast : MPTournamentManager::getRandomNames(*m_Event))
            joined += (joined.empty() ? "" : ", ") + beast;
        m_TwoOfThreeBeasts->setText(joined);
    }
    registerShow(m_TwoOfThreeText, !registered && twoOfThree);
    registerShow(m_TwoOfThreeBeasts, !registered && twoOfThree);
}

std::string MPTournamentRegisterElements::iconStates() const {
    std::string states;
    const auto* container = getDisplayAsContainer();
    for (std::string_view name : elementNames) {
        const auto icon = container ? container->getChildByName(std::string(name)) : nullptr;
        // Hidden is tested before the filters, so a dimmed icon that is hidden reads h. With only
        // "flame" allowed and the icons visible, the result is "dsdddd"; without a container it is
        // "------".
        states += !icon ? '-' : !icon->visible() ? 'h' : icon->filters().empty() ? 's' : 'd';
    }
    return states;
}

void MPTournamentRegisterElements::setTimeRemainingVisibility(bool visible) {
    registerShow(m_TimeRemaining, visible);
    registerShow(m_TimeRemainingTitle, visible);
}

void MPTournamentRegisterElements::onSecondTimer(rt::Event&) {
    // The event started with the player in a pool, or is gone: the hub shows what follows.
    const EventPtr newest = m_Event ? MPTournamentManager::getEvent(m_Event->m_Id) : nullptr;
    // A TournamentPool under the same event id means the player now has a pool, which this panel
    // does not show.
    if (!newest || std::dynamic_pointer_cast<TournamentPool>(newest)) {
        disable();
        return;
    }
    // Taking the new record on each tick lets a changed start time reach the countdown.
    m_Event = newest;
    if (!m_TimeRemaining)
        return;
    double seconds = m_Event->m_Start - managers::TimeManager::getServerTime();
    // A NaN or infinite difference becomes 0 and so takes the path of a start already reached.
    if (!std::isfinite(seconds))
        seconds = 0;
    // From the start until the manager reports a pool or drops the event, the countdown gives way
    // to a preparing message and cancelling is no longer offered.
    if (seconds <= 0) {
        registerShow(m_TimeRemainingTitle, false);
        registerShow(m_CancelRegistrationButton, false);
        m_TimeRemaining->setText(managers::LocalizationManager::msg("preparing_multiplayer_tournament"));
        return;
    }
    // At 60 seconds or more the seconds flag is passed: 75 uses it, 59 does not.
    const uint32_t flags = seconds >= 60 ? managers::TimeManager::kTimeFlagSeconds : 0u;
    m_TimeRemaining->setText(managers::TimeManager::secsToString(seconds, -1, flags));
}

void MPTournamentRegisterElements::onRegisterClick(rt::MouseEvent&) {
    if (!m_Event)
        return;
    // Nothing is registered here: the click only opens the party dialog with the event and the
    // player's record, which is passed as a null value if there is none.
    if (MPTournamentManager::canRegister(*m_Event)) {
        auto options = rt::Object::create();
        const auto& record = MPTournamentManager::player();
        options->set("tournamentPlayer", record ? rt::Value(std::static_pointer_cast<rt::Object>(record)) : rt::Value::null());
        options->set("tournamentEvent", rt::Value(std::static_pointer_cast<rt::Object>(m_Event)));
        HudCreationManager::spaceshipDialog(Player::kPartyIdTournament, false, rt::Value(options));
        return;
    }
    const auto restriction = MPTournamentManager::getTournamentRestriction(m_Event.get());
    // The restriction's own error text is preferred; an empty key or no restriction falls back to
    // the general requirement message.
    const std::string key = restriction && !restriction->m_Error.empty() ? restriction->m_Error
                                                                         : std::string("tournament_requirement_error");
    HudCreationManager::errorDialog(managers::LocalizationManager::msg(key), false);
}

void MPTournamentRegisterElements::onCancelClick(rt::MouseEvent&) {
    using managers::LocalizationManager;
    if (!m_Event)
        return;
    closeCancelDialog();
    // The hub is held weakly: closed before the reload completes, it re-selects nothing.
    auto* hub = getParentByType<dialog::TournamentDialog>();
    std::weak_ptr<dialog::TournamentDialog> weakHub;
    if (hub)
        weakHub = std::static_pointer_cast<dialog::TournamentDialog>(hub->shared_from_this());
    // The callback outlives this call and perhaps the panel, so it captures the event and the weak
    // hub but not this.
    const EventPtr event = m_Event;
    auto reselect = [weakHub, event] {
        // The hub may still exist after it was closed, so both conditions are tested.
        if (const auto shown = weakHub.lock(); shown && !shown->isClosed())
            shown->selectThisTournament(event);
    };
    // The event id travels with the dialog as a callback parameter, and the callback below reads
    // it as its second argument, after the result.
    auto params = rt::Array::create();
    params->push(rt::Value(event->m_Id));
    auto options = rt::Object::create();
    options->set("callbackParams", rt::Value(params));
    options->set("title", rt::Value(LocalizationManager::msg("tournament_deregister_title")));
    options->set("info", rt::Value(LocalizationManager::msg("tournament_deregister_info")));
    s_CancelDialog = HudCreationManager::confirmationDialogSimple(
        [reselect](const std::vector<rt::Value>& arguments) {
            // Missing arguments fall back to a result of 0 and an id of -1, so a short list is not
            // read past its end.
            const int32_t result = arguments.empty() ? 0 : arguments[0].toInt32();
            const int32_t id = arguments.size() > 1 ? arguments[1].toInt32() : -1;
            MPTournamentManager::cancelRegistration(result, reselect, id);
        },
        rt::Value(options));
}

void MPTournamentRegisterElements::closeCancelDialog() {
    // The static is cleared before close(), so a call that comes back here during closing finds
    // nothing left to close. The local copy keeps the dialog alive until close() returns.
    const auto open = s_CancelDialog;
    s_CancelDialog.reset();
    if (open && open->isActive())
        open->close();
}

void MPTournamentRegisterElements::listenForSeconds(bool listen) {
    const auto& timer = managers::TimeManager::secondTimer();
    // Calls that change nothing are ignored, so showing the panel repeatedly does not add a second
    // listener. Without a timer m_Listening stays as it was, and the next enable() tries again.
    if (listen == m_Listening || !timer)
        return;
    if (listen)
        timer->addEventListener(rt::Event::kTimer, rt::bind(this, &MPTournamentRegisterElements::onSecondTimer));
    else
        timer->removeEventListener(rt::Event::kTimer, rt::bind(this, &MPTournamentRegisterElements::onSecondTimer));
    m_Listening = listen;
}

// Leaves m_Event set, so that enable() without an argument can bring the same event back.
void MPTournamentRegisterElements::disable() {
    listenForSeconds(false);
    closeCancelDialog();
    m_View = View::Hidden;
    m_Display->setVisible(false);
}

void MPTournamentRegisterElements::cleanupInternal() {
    // Comes first, while the display and the event are still held, and takes the listener bound to
    // this object off the timer.
    disable();
    s_CancelDialog.reset();
    if (m_RegisterButton)
        m_RegisterButton->removeClickFunction();
    if (m_CancelRegistrationButton)
        m_CancelRegistrationButton->removeClickFunction();
    m_RegisterButton.reset();
    m_CancelRegistrationButton.reset();
    m_Event.reset();
    HudElement::cleanupInternal();
}

} // namespace game::hud
