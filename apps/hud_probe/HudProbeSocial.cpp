/*
 * Drives alliance and chat screens from stored JSON and script words, and writes what happens as
 * text lines to one stream. setUp() hands the files to the managers as if they were server replies
 * and installs observers that print layouts, redraws and sends. After that, runStep() finds a
 * widget in the tree by its type and binds, switches or presses it, and reply() answers a send
 * that was held back. The observers are set through static calls and capture this object, so it
 * must outlive their use; the destructor undoes what the options had set up.
 */
#include "hud_probe/HudProbeSocial.h"

#include "formats/json/JSON.h"
#include "game/hud/FriendsInfoBinding.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/AllianceBinding.h"
#include "game/hud/alliance/AllianceMemberScrollCollection.h"
#include "game/hud/alliance/AllianceScrollCollection.h"
#include "game/hud/alliance/AllianceMemberScrollCollectionItem.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/AllianceChatPanel.h"
#include "game/hud/chat/ChatScrollCollection.h"
#include "game/hud/chat/ChatScrollItem.h"
#include "game/hud/chat/GlobalChatOptions.h"
#include "game/hud/chat/GlobalChatPanel.h"
#include "game/hud/chat/GlobalChatScrollCollection.h"
#include "game/hud/chat/GlobalChatScrollItem.h"
#include "engine/app/Globals.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/vo/GlobalChatMessageVO.h"
#include "rt/platform/NativeStage.h"
#include "game/hud/common/AllianceMemberOptions.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/alliance/vo/AllianceMessageVO.h"
#include "managers/session/TransactionManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace hudprobe {

namespace {

using game::hud::AllianceMemberOptions;

// The decoder sees only the text, so its error is rethrown with the option and the path in front.
// That tells the user which of several files is at fault.
rt::Value probeSocialJsonFile(const std::string& path, const std::string& option) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(option + ": cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    try {
        return formats::json::JSON::decode(text.str());
    } catch (const std::exception& error) {
        throw std::runtime_error(option + ": " + path + ": " + error.what());
    }
}

// Depth-first search that tests an element before its children, so the outermost match on the
// first matching branch wins. A null element or a depth above 64 counts as no match, which also
// bounds the recursion. The raw pointer belongs to the tree and must not be kept beyond it.
AllianceMemberOptions* probeSocialPanel(game::hud::HudElement* element, int depth = 0) {
    if (!element || depth > 64)
        return nullptr;
    if (auto* panel = dynamic_cast<AllianceMemberOptions*>(element))
        return panel;
    for (const auto& child : element->children()) {
        if (auto* found = probeSocialPanel(child.get(), depth + 1))
            return found;
    }
    return nullptr;
}

// The same walk for a member list. runStep() uses the null result in two ways: "members" makes it
// an error, while "options" takes it as a sign to try the global chat.
game::hud::AllianceMemberScrollCollection* probeSocialMemberList(game::hud::HudElement* element, int depth = 0) {
    if (!element || depth > 64)
        return nullptr;
    if (auto* list = dynamic_cast<game::hud::AllianceMemberScrollCollection*>(element))
        return list;
    for (const auto& child : element->children()) {
        if (auto* found = probeSocialMemberList(child.get(), depth + 1))
            return found;
    }
    return nullptr;
}

// The same walk with the wanted type as a parameter; callers name the type explicitly because it
// cannot be deduced from the arguments.
template <typename Page> Page* probeSocialChatPage(game::hud::HudElement* element, int depth = 0) {
    if (!element || depth > 64)
        return nullptr;
    if (auto* page = dynamic_cast<Page*>(element))
        return page;
    for (const auto& child : element->children()) {
        if (auto* found = probeSocialChatPage<Page>(child.get(), depth + 1))
            return found;
    }
    return nullptr;
}

// To a thousandth: the art's scaled strokes leave float dust.
std::string probeSocialRounded(double value) {
    // 12.34567 becomes 12345.67, rounds to 12346 and prints as 12.346. A whole number such as 40
    // stays 40.
    return rt::num::toString(std::round(value * 1000) / 1000);
}

// Throws where the searches return null, so the steps that call it can use the reference without a
// test. A page that exists but has no chat log yet gives the same error, and `op` names the step
// in it.
game::hud::GlobalChatScrollCollection& probeSocialGlobalList(game::hud::HudElement* root, const std::string& op) {
    auto* page = probeSocialChatPage<game::hud::GlobalChatPanel>(root);
    if (!page || !page->chatLog())
        throw std::runtime_error(op + " wants a --symbol with a global chat page");
    return *page->chatLog();
}

} // namespace

// Only stores its arguments. Nothing is installed until setUp(), and the stream must outlive this
// object because the observers write to it.
ProbeSocialTrace::ProbeSocialTrace(ProbeSocialOptions options, const int& frame, std::ostream& out)
    : m_Options(std::move(options)), m_Frame(frame), m_Out(out) {}

// Each block mirrors an option that setUp() acted on, so a run leaves alone the managers and
// observers it did not touch. An observer left installed would call into a destroyed object at the
// next layout or redraw.
ProbeSocialTrace::~ProbeSocialTrace() {
    if (m_Options.traceChatRows) {
        game::hud::AllianceScrollCollection::setLayoutObserver(nullptr);
        game::hud::ChatScrollCollection::setLayoutObserver(nullptr);
        game::hud::GlobalChatScrollCollection::setLayoutObserver(nullptr);
    }
    // The messages were merged into state that the manager holds for the whole process, so they
    // would otherwise show up in the next run's room.
    if (!m_Options.chatMessages.empty())
        managers::GlobalChatManager::reset();
    // The alliance and its messages are this run's: a later run in the process starts without them.
    if (!m_Options.playerAlliance.empty() || !m_Options.allianceMessages.empty())
        managers::AllianceManager::reset();
    if (m_Options.traceOptions) {
        AllianceMemberOptions::setRedrawObserver(nullptr);
        game::hud::GlobalChatOptions::setRedrawObserver(nullptr);
    }
    // The held sends are this run's: a reply line of a later run answers the
    // first held send of its service, which must not be one of these.
    if (m_Options.printSends)
        managers::TransactionManager::reset();
}

// Returns false with `index` and `options` untouched when the argument is not one of these. For an
// option with a file, `index` is left on the file name: "--players" at 3 takes the file at 4 and
// leaves 4, so a caller that steps by one goes on at 5.
bool ProbeSocialTrace::takeOption(const std::vector<std::string>& arguments, size_t& index,
                                  ProbeSocialOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--trace-options") {
        options.traceOptions = true;
        return true;
    }
    if (argument == "--print-sends") {
        options.printSends = true;
        return true;
    }
    // This test and the assignment below must be kept in step. The last branch there takes
    // whatever is left over, which is "--player-alliance" only because everything else has been
    // turned away here. A new file option needs a line in both places.
    if (argument != "--player-alliance" && argument != "--players" && argument != "--alliance-messages" &&
        argument != "--chat-messages")
        return false;
    // The file is read from the next argument, so an option at the very end of the list is refused
    // before that index is used.
    if (index + 1 >= arguments.size())
        throw std::runtime_error(argument + " wants a file");
    (argument == "--players"            ? options.players
     : argument == "--alliance-messages" ? options.allianceMessages
     : argument == "--chat-messages"     ? options.chatMessages
                                         : options.playerAlliance) = arguments[++index];
    return true;
}

// Call it once the options are final. It may throw halfway, for example on an unreadable file; the
// object is already constructed by then, so its destructor still removes what was installed. The
// files are read in a fixed order, whatever order the arguments had.
void ProbeSocialTrace::setUp() {
    // Comes before the files are fed in, so a send caused by one of the merges below is held and
    // printed as well.
    if (m_Options.printSends) {
        // Recorded, never sent.
        if (!managers::TransactionManager::inited())
            managers::TransactionManager::init();
        managers::TransactionManager::setSendingHeld(true);
        // Missing parameters are written as an empty list, so a line has a JSON list after the
        // service name in either case, for example "3 send <service> []".
        managers::TransactionManager::setQueueObserver([this](std::string_view service, const rt::ArrayPtr& params) {
            m_Out << m_Frame << " send " << service << ' '
                  << formats::json::JSON::encode(params ? rt::Value(params) : rt::Value(rt::Array::create())) << '\n';
        });
    }
    if (!m_Options.playerAlliance.empty()) {
        const rt::Value reply = probeSocialJsonFile(m_Options.playerAlliance, "--player-alliance");
        // The second test turns away a list, so only a plain object reaches the alliance handler.
        if (!reply.isObject() || reply.as<rt::Array>())
            throw std::runtime_error("--player-alliance wants a reply object");
        managers::AllianceManager::onPlayerAllianceResponse(reply);
    }
    if (!m_Options.allianceMessages.empty()) {
        const rt::Value list = probeSocialJsonFile(m_Options.allianceMessages, "--alliance-messages");
        const auto messages = list.as<rt::Array>();
        if (!messages)
            throw std::runtime_error("--alliance-messages wants a list of message objects");
        // Merged as the reply of a fetch is.
        auto reply = rt::Array::create();
        // The handler is given a list of two entries, `true` and then the messages. It is called
        // directly, so the merge happens here without any request having been made.
        reply->push(rt::Value(true));
        reply->push(list);
        managers::AllianceManager::onMessageCallComplete(nullptr, reply);
    }
    if (!m_Options.chatMessages.empty()) {
        const rt::Value list = probeSocialJsonFile(m_Options.chatMessages, "--chat-messages");
        // Checked before wrapping, because the wrapper is a list whatever the file holds, and a
        // wrong file could no longer be told apart afterwards.
        if (!list.as<rt::Array>())
            throw std::runtime_error("--chat-messages wants a list of message objects");
        // Merged into the current room as the reply of a fetch is.
        auto reply = rt::Array::create();
        reply->push(rt::Value(true));
        reply->push(list);
        managers::GlobalChatManager::onGetMessagesComplete(nullptr, reply);
    }
    if (m_Options.traceChatRows) {
        game::hud::GlobalChatScrollCollection::setLayoutObserver(
            [this](const game::hud::GlobalChatScrollCollection& list) {
                // Writes one line per layout, with id, y and height per row: rows 40 and 41 at
                // frame 12 could read "12 rows 40:0:32.5,41:32.5:20". An empty list prints "-", so
                // a layout without rows still leaves a line.
                m_Out << m_Frame << " rows ";
                const auto rows = list.rows();
                if (rows.empty())
                    m_Out << '-';
                for (size_t index = 0; index < rows.size(); ++index) {
                    const auto& display = rows[index]->getDisplay();
                    m_Out << (index ? "," : "") << rows[index]->message()->m_Id << ':'
                          << probeSocialRounded(display->y()) << ':' << probeSocialRounded(display->height());
                }
                m_Out << '\n';
            });
        game::hud::AllianceScrollCollection::setLayoutObserver(
            [this](const game::hud::AllianceScrollCollection& list) {
                m_Out << m_Frame << " rows ";
                const auto rows = list.rows();
                const auto& alliances = list.shownAlliances();
                if (rows.empty())
                    m_Out << '-';
                // The ids come from a second list that runs parallel to the rows, and the index
                // pairs them. The loop stops at the shorter of the two, so neither is read past
                // its end.
                for (size_t index = 0; index < rows.size() && index < alliances.size(); ++index)
                    m_Out << (index ? "," : "") << alliances[index]->id << ':' << probeSocialRounded(rows[index]->y())
                          << ':' << probeSocialRounded(rows[index]->height());
                m_Out << '\n';
            });
        // Uses the same word and form as the two observers above. When a symbol holds more than
        // one of these lists, the line itself does not say which of them wrote it; only the ids
        // do.
        game::hud::ChatScrollCollection::setLayoutObserver([this](const game::hud::ChatScrollCollection& list) {
            m_Out << m_Frame << " rows ";
            const auto rows = list.rows();
            if (rows.empty())
                m_Out << '-';
            for (size_t index = 0; index < rows.size(); ++index) {
                const auto& display = rows[index]->getDisplay();
                // To a thousandth: the art's scaled strokes leave float dust.
                const auto rounded = [](double value) { return rt::num::toString(std::round(value * 1000) / 1000); };
                m_Out << (index ? "," : "") << rows[index]->message()->m_Id << ':' << rounded(display->y()) << ':'
                      << rounded(display->height());
            }
            m_Out << '\n';
        });
    }
    if (!m_Options.players.empty()) {
        const rt::Value list = probeSocialJsonFile(m_Options.players, "--players");
        const auto players = list.as<rt::Array>();
        // A file with a single player object is refused as well; even one player has to stand in a
        // list.
        if (!players)
            throw std::runtime_error("--players wants a list of player objects");
        managers::PlayerInfoManager::playerInfosFromArray(players);
    }
    if (m_Options.traceOptions) {
        // A redraw with member 77 may print "5 options 77 at 10 20 shown <class>:0:18 bg 60",
        // where each button has its class name, y and height. Without a member the id is "none"
        // and the buttons are "-"; a missing background also gives "-".
        AllianceMemberOptions::setRedrawObserver([this](const AllianceMemberOptions& panel) {
            const auto member = panel.member();
            const auto& display = panel.getDisplay();
            m_Out << m_Frame << " options " << (member ? rt::num::toString(member->friendID) : std::string("none"))
                  << " at " << rt::num::toString(display->x()) << ' ' << rt::num::toString(display->y()) << " shown ";
            const auto& shown = panel.shownButtons();
            if (!member || shown.empty())
                m_Out << '-';
            // The member is tested in the loop as well, to match the "-" above: without one no
            // button is listed, even if the panel still holds some.
            for (size_t index = 0; member && index < shown.size(); ++index) {
                const auto& button = shown[index]->getDisplay();
                m_Out << (index ? "," : "") << button->qualifiedClassName() << ':' << rt::num::toString(button->y())
                      << ':' << rt::num::toString(button->height());
            }
            const auto& background = panel.background();
            m_Out << " bg " << (background ? rt::num::toString(background->getDisplay()->height()) : std::string("-"))
                  << '\n';
        });
        // The same line for the global chat popup, with two differences: the id is that of the
        // message's author, not of the message, and the numbers are rounded to a thousandth, which
        // the member panel's are not.
        game::hud::GlobalChatOptions::setRedrawObserver([this](const game::hud::GlobalChatOptions& popup) {
            const auto message = popup.message();
            const auto& display = popup.getDisplay();
            m_Out << m_Frame << " options " << (message ? std::to_string(message->m_AuthorId) : std::string("none"))
                  << " at " << probeSocialRounded(display->x()) << ' ' << probeSocialRounded(display->y())
                  << " shown ";
            const auto shown = popup.shownButtons();
            if (!message || shown.empty())
                m_Out << '-';
            for (size_t index = 0; message && index < shown.size(); ++index) {
                const auto& button = shown[index]->getDisplay();
                m_Out << (index ? "," : "") << button->qualifiedClassName() << ':' << probeSocialRounded(button->y())
                      << ':' << probeSocialRounded(button->height());
            }
            const auto& background = popup.background();
            m_Out << " bg " << (background ? probeSocialRounded(background->height()) : std::string("-")) << '\n';
        });
    }
}

// `json` is the entry for one send, not a whole server answer. Both the decoder's error and a
// value that is not a list are reported with the service name, as a script may hold many reply
// lines.
void ProbeSocialTrace::reply(const std::string& service, const std::string& json) {
    rt::Value decoded;
    try {
        decoded = formats::json::JSON::decode(json);
    } catch (const std::exception& error) {
        throw std::runtime_error("reply " + service + ": " + error.what());
    }
    const auto entry = decoded.as<rt::Array>();
    if (!entry)
        throw std::runtime_error("reply " + service + " wants a JSON list, as the server's reply entry");
    // The false result is the only sign that no send of this service was waiting. It is raised as
    // an error so that a mistyped service name does not pass as a step without effect.
    if (!managers::TransactionManager::answerHeld(service, entry))
        throw std::runtime_error("reply: no unanswered " + service + " (recorded with --print-sends)");
}

// Each named branch returns, so the code after the last of them serves any other `op`, which its
// messages call "friend". The tree is searched afresh in every step and no widget pointer is kept,
// so a step may follow one that rebuilt the screen.
void ProbeSocialTrace::runStep(game::hud::HudElement* root, const std::string& op, const std::string& word) {
    if (op == "members") {
        auto* list = probeSocialMemberList(root);
        if (!list)
            throw std::runtime_error("members wants a --symbol with an alliance member list");
        // Bound in the list's scope, as the alliance window binds the alliance it shows.
        game::hud::HudVariableManager::addToHash(
            list->getRootName() + "." + game::hud::HudVariableManager::kValueAlliance,
            game::hud::AllianceBinding::of(managers::AllianceManager::playerAlliance()));
        // The alliance is bound first, so that the rows made by this rebuild can be taken from it.
        list->rebuildCollection();
        // setUp() installs no observer for the member list, so this step writes the line itself,
        // once, after the rebuild. The id in it is the member's.
        if (m_Options.traceChatRows) {
            m_Out << m_Frame << " rows ";
            const auto rows = list->rows();
            if (rows.empty())
                m_Out << '-';
            const auto rounded = [](double value) { return rt::num::toString(std::round(value * 1000) / 1000); };
            for (size_t index = 0; index < rows.size(); ++index) {
                const auto& display = rows[index]->getDisplay();
                m_Out << (index ? "," : "") << rt::num::toString(rows[index]->member()->friendID) << ':'
                      << rounded(display->y()) << ':' << rounded(display->height());
            }
            m_Out << '\n';
        }
        return;
    }
    if (op == "panel") {
        // The word is checked before any search, so a typing error is reported the same way
        // whether or not the symbol has a chat page.
        if (word != "on" && word != "off")
            throw std::runtime_error("panel wants on or off, not " + word);
        // The alliance page is tried first. In a tree that holds both kinds, only this one is
        // switched and the global page stays as it is.
        if (auto* page = probeSocialChatPage<game::hud::AllianceChatPanel>(root)) {
            word == "on" ? page->enable() : page->disable();
            return;
        }
        auto* global = probeSocialChatPage<game::hud::GlobalChatPanel>(root);
        if (!global)
            throw std::runtime_error("panel wants a --symbol with a chat page");
        word == "on" ? global->enable() : global->disable();
        return;
    }
    if (op == "options") {
        // A member list anywhere in the tree decides the meaning of `word`: with one it is a
        // member id, without one it is a message id in the global chat. A word that gives no
        // finite number matches no row in either case and ends in an error.
        if (auto* members = probeSocialMemberList(root)) {
            // A member list: the options button of that member's row, tapped as a player taps it.
            const double id = rt::num::toNumber(word);
            std::shared_ptr<game::hud::ButtonElement> button;
            for (const auto& row : members->rows())
                if (std::isfinite(id) && row->member() && row->member()->friendID == id)
                    button = row->button("OptionsButtonMC");
            if (!button)
                throw std::runtime_error("options: no row with an options button for member " + word);
            // The lock is shared by the buttons, so it is cleared first; a press in an earlier
            // step then has no bearing on this one.
            game::hud::ButtonElement::resetClickLock();
            const auto press = button->pressAsPlayer();
            // Only a press that did not go through is printed, with the word for its result. A
            // successful one shows by what it causes, such as a redraw line.
            if (press != game::hud::ButtonElement::PlayerPress::Pressed)
                m_Out << m_Frame << " options " << word << ' ' << game::hud::ButtonElement::playerPressWord(press)
                      << '\n';
            return;
        }
        auto& list = probeSocialGlobalList(root, op);
        const double id = rt::num::toNumber(word);
        const auto row = std::isfinite(id) ? list.getGlobalChatScrollItem(rt::num::toInt32(id)) : nullptr;
        if (!row || !row->optionsButton())
            throw std::runtime_error("options: no row of message " + word + " in the global chat list");
        auto* stage = game::Globals::nativeStage;
        // A row below the window is scrolled into it first, as a player would.
        if (!row->getDisplay()->visible()) {
            // The scroll is followed by an update so that the row has its new place before the
            // click point is worked out. The button is fetched after both for the same reason.
            list.scrollToObject(row->getDisplay());
            list.updateDisplay();
        }
        const auto& button = row->optionsButton();
        // The parent is needed because the button's x and y are in the parent's coordinates. For a
        // button at 100, 40 the point is 112, 46 there, and localToGlobal() turns it into stage
        // coordinates.
        if (!stage || !button->parent())
            throw std::runtime_error("options wants the list on the stage");
        // The bubble's middle, clear of the mascot beside it.
        const rt::Point at = button->parent()->localToGlobal(rt::Point(button->x() + 12, button->y() + 6));
        // Down and up at the same point make one click. It enters through the stage and not
        // through pressAsPlayer(), so there is no result to print as there is for a member row.
        stage->injectMouse("mouseDown", at.x, at.y);
        stage->injectMouse("mouseUp", at.x, at.y);
        return;
    }
    if (op == "press") {
        auto& list = probeSocialGlobalList(root, op);
        const auto& popup = list.globalChatOptions();
        // A popup that does not exist and one without a button of this name both leave `button`
        // null and share the error below. That is why the message suggests opening the popup
        // first.
        const auto button = popup ? popup->button(word) : nullptr;
        if (!button)
            throw std::runtime_error("press: the options popup has no " + word + " (open it with options)");
        game::hud::ButtonElement::resetClickLock();
        const auto press = button->pressAsPlayer();
        if (press != game::hud::ButtonElement::PlayerPress::Pressed)
            m_Out << m_Frame << " press " << word << ' ' << game::hud::ButtonElement::playerPressWord(press) << '\n';
        return;
    }
    AllianceMemberOptions* panel = probeSocialPanel(root);
    if (!panel)
        throw std::runtime_error("friend wants a --symbol with a member options panel");
    // Null is what "none" binds: the panel then has no member. Each check below throws before the
    // binding is changed, so a wrong id leaves the panel with the member it had.
    rt::Value member = rt::Value::null();
    if (word != "none") {
        const double id = rt::num::toNumber(word);
        if (!std::isfinite(id))
            throw std::runtime_error("friend wants a member id or none, not " + word);
        const auto found = managers::AllianceManager::getPlayerAllianceMember(rt::num::toInt32(id));
        if (!found)
            throw std::runtime_error("friend: no member " + word + " in the player's alliance (--player-alliance)");
        member = game::hud::FriendsInfoBinding::of(found);
    }
    // Bound under the panel's name in its parent's scope, as a host binds it.
    game::hud::HudVariableManager::addToHash(panel->getRootName() + ".friend", member);
    // Binding only stores the value under a name. The panel is updated explicitly, so the change
    // shows within this step and, with the options trace on, a redraw can be printed at this
    // frame.
    panel->updateDisplay();
}

} // namespace hudprobe
