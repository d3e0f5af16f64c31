/*
 * Runs a chat window on the stage without the screens that normally host it, and prints a line
 * when its visible state changes. takeOption fills the options and checkStep vets the words of a
 * script line. start must then build the holder, art, host element and window, because runStep,
 * state and afterFrame work on those objects. runStep calls the window's functions directly, while
 * afterFrame compares the text from state() with the last one it kept. The destructor undoes what
 * start set up.
 */
#include "hud_probe/HudProbeChat.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/chat/ChatWindow.h"
#include "managers/social/GlobalChatManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Sprite.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace hudprobe {

namespace {

using game::hud::ChatWindow;

const char* probeChatSlide(ChatWindow::Slide slide) {
    switch (slide) {
    case ChatWindow::Slide::Closed:
        return "closed";
    case ChatWindow::Slide::SlidingIn:
        return "in";
    case ChatWindow::Slide::Open:
        return "open";
    case ChatWindow::Slide::SlidingOut:
        return "out";
    }
    // Reached when the value matches none of the four enumerators, so the trace line still has a
    // word in this place.
    return "?";
}

const char* probeChatPanel(int32_t panel) {
    return panel == ChatWindow::kChatPanelGlobal     ? "global"
           : panel == ChatWindow::kChatPanelAlliance ? "alliance"
                                                     : "none";
}

// Reads the text as one finite number within the bounds. Conversion failures are caught here so
// that the caller gets one message that names the option, whatever the reason.
double probeChatNumber(const std::string& text, const std::string& option) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stod stops at the first character it can't use, so the length test catches trailing text:
    // "12px" leaves used at 2 against a size of 4. "nan" and "inf" are read in full and need the
    // isfinite test.
    if (used != text.size() || !std::isfinite(value) || value < -100000 || value > 100000)
        throw std::runtime_error(option + ": \"" + text + "\" is no x from -100000 to 100000");
    return value;
}

} // namespace

ProbeChat::ProbeChat(ProbeChatOptions options, const int& frame, std::ostream& out)
    : m_Options(options), m_Frame(frame), m_Out(out) {}

// The null tests let this run when start returned early or threw halfway. The host is cleaned up
// while its holder is still on the stage, and the holder is detached after that.
ProbeChat::~ProbeChat() {
    if (m_Host)
        m_Host->cleanup();
    if (m_Holder && m_Holder->parent())
        m_Holder->parent()->removeChild(m_Holder.get());
    // The flag is one for the process: a later run starts without it.
    ChatWindow::reset();
    // A manager that was already running before start belongs to someone else and keeps its state.
    if (m_StartedChat)
        managers::GlobalChatManager::reset();
}

// On a match with --chat the index is left on the value just taken, so the caller goes on from the
// argument after it. For any other argument neither the index nor the options change.
bool ProbeChat::takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeChatOptions& options) {
    const std::string& argument = arguments[index];
    if (argument == "--trace-chat") {
        options.trace = true;
        return true;
    }
    if (argument != "--chat")
        return false;
    if (index + 1 >= arguments.size())
        throw std::runtime_error("--chat wants <x>[,<hostX>]");
    const std::string& value = arguments[++index];
    const size_t comma = value.find(',');
    options.on = true;
    // Without a comma, find gives npos and substr takes the whole text. "120,-40" gives x 120 and
    // hostX -40, while "120" gives x 120 and hostX 0.
    options.x = probeChatNumber(value.substr(0, comma), "--chat");
    options.hostX = comma == std::string::npos ? 0 : probeChatNumber(value.substr(comma + 1), "--chat");
    return true;
}

// runStep reads words[0] and the first letter of the room without testing them, so a line has to
// pass here before it is run. The words start at the operation and leave out the leading "chat".
void ProbeChat::checkStep(const std::vector<std::string>& words, const std::string& where) {
    // The count includes the operation itself: 1 means it stands alone, 2 that the second word
    // must be in the list. An extra word makes the line fail.
    const auto is = [&](size_t count, std::initializer_list<const char*> second) {
        if (words.size() != count)
            return false;
        if (count == 1)
            return true;
        for (const char* word : second)
            if (words[1] == word)
                return true;
        return false;
    };
    // An empty list becomes an empty operation, which matches no form and ends in the error below.
    const std::string op = words.empty() ? std::string() : words[0];
    const bool ok = ((op == "open" || op == "close" || op == "retract") && is(1, {})) ||
                    (op == "keep" && is(2, {"0", "1"})) || (op == "tab" && is(2, {"global", "alliance"})) ||
                    (op == "room" && is(2, {"a", "b", "c", "d"})) || (op == "page" && is(2, {"left", "right"}));
    if (!ok)
        throw std::runtime_error(where + ": chat wants open, close, retract, keep <0|1>, tab <global|alliance>, "
                                         "room <a|b|c|d> or page <left|right>");
}

void ProbeChat::start(rt::NativeStage& stage) {
    // Without the option the members stay null; afterFrame then does nothing and runStep throws.
    if (!m_Options.on)
        return;
    // The rooms of the content's tuning, as the game's start-up reads them.
    if (!managers::GlobalChatManager::inited()) {
        managers::GlobalChatManager::init();
        m_StartedChat = true;
    }
    m_Holder = rt::Sprite::create();
    m_Holder->setName("chatHost");
    m_Holder->setX(m_Options.hostX);
    stage.addChild(m_Holder);
    m_Art = art::ArtLibrary::create("ChatWindowDialogMC");
    if (!m_Art)
        throw std::runtime_error("--chat: the art has no ChatWindowDialogMC");
    m_Art->setName("chat");
    m_Art->setX(m_Options.x);
    // The art has to be under the holder before the host element is made, since the window is then
    // asked for as a child element of that host.
    m_Holder->addChild(m_Art);
    m_Host = game::hud::HudElement::create<game::hud::HudElement>(m_Holder, nullptr);
    m_Window = m_Host->getChildElement<ChatWindow>();
    if (!m_Window)
        throw std::runtime_error("--chat: ChatWindowDialogMC is not built as the chat window");
    // m_Art keeps the symbol alive while it has no parent, so a later "open" can put the same one
    // back.
    m_Holder->removeChild(m_Art.get());
    game::hud::HudManager::update();
    // With a holder at 100 and a scale of 2 the target is trunc(100 * -0.5) - 1 = -51. A scale
    // that is zero, negative or not finite counts as 1, which also keeps the division defined.
    if (m_Options.trace) {
        // The target as it will be once the host holds the window again.
        const double scale =
            std::isfinite(game::Globals::s_GlobalScale) && game::Globals::s_GlobalScale > 0 ? game::Globals::s_GlobalScale : 1;
        m_Out << "chat start " << rt::num::toString(m_Art->x()) << " parent " << rt::num::toString(m_Holder->x())
              << " scale " << rt::num::toString(scale) << " target "
              << rt::num::toString(std::trunc(m_Holder->x() * (-1 / scale)) - 1) << '\n';
    }
    // The state at the start is the base for comparison, so a frame is printed only once something
    // differs from it.
    m_Last = state();
}

// Needs words that passed checkStep: the else branches take any other word as "alliance" or
// "right".
void ProbeChat::runStep(const std::vector<std::string>& words) {
    if (!m_Window)
        throw std::runtime_error("chat wants --chat");
    const std::string& op = words[0];
    const std::string word = words.size() > 1 ? words[1] : std::string();
    if (op == "open") {
        // As the hosts open it: nothing while it is on the host.
        if (!m_Art->parent()) {
            m_Holder->addChild(m_Art);
            m_Window->extend();
        }
    } else if (op == "close") {
        m_Window->onClickChatButton();
    } else if (op == "retract") {
        m_Window->retract();
    } else if (op == "keep") {
        ChatWindow::keepExtended(word == "1");
    } else if (op == "tab") {
        if (word == "global")
            m_Window->onGlobalButtonClick();
        else
            m_Window->onAllianceButtonClick();
    } else if (op == "room") {
        // Turns the letter into an index from zero: 'a' is 0 and 'd' is 3.
        m_Window->onRoomClick(word[0] - 'a');
    } else if (op == "page") {
        if (word == "left")
            m_Window->onLeftArrowsClick();
        else
            m_Window->onRightArrowsClick();
    }
}

// Builds the line that afterFrame both compares and prints, so anything left out here can't cause
// a trace line. An x of 12.34567 becomes 12346 / 1000 and prints as 12.346.
std::string ProbeChat::state() const {
    // To a thousandth: the steps' float dust stays out of the line.
    std::string line = "chat x " + rt::num::toString(std::round(m_Art->x() * 1000) / 1000) + ' ' +
                       probeChatSlide(m_Window->slide()) +
                       " panel " + probeChatPanel(m_Window->activePanel()) + " rooms ";
    for (int32_t button = 0; button < ChatWindow::kRoomButtons; ++button) {
        const auto& room = m_Window->roomButton(button);
        // A button that doesn't exist is shown like a hidden one, as "-", so the list keeps one
        // entry for each position.
        const bool shown = room && room->getDisplay()->visible();
        line += (button ? "," : "") + (shown ? m_Window->roomName(button) : std::string("-"));
    }
    line += " page " + std::to_string(m_Window->currentChatRoomsRange()) + " room " +
            std::to_string(m_Window->currentChatRoom());
    return line;
}

// Meant to be called after every frame, but writes only on a change. The frame number stays out of
// the compared text, as it would otherwise make each frame look new.
void ProbeChat::afterFrame(int frame) {
    if (!m_Window || !m_Options.trace)
        return;
    std::string now = state();
    if (now == m_Last)
        return;
    m_Out << "frame " << frame << ' ' << now << '\n';
    m_Last = std::move(now);
}

} // namespace hudprobe
