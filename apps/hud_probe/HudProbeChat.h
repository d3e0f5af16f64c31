#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
class NativeStage;
class Sprite;
} // namespace rt
namespace game::hud {
class ChatWindow;
class HudElement;
} // namespace game::hud

namespace hudprobe {

// The chat window of the symbol mode:
//   --chat <x>[,<hostX>]  the bundled ChatWindowDialogMC as its class under a probe host at stage
//                         x hostX (default 0), the window at x, taken off the host at once as the
//                         home and challenge screens do
//   --trace-chat          once "chat start <x> parent <P> scale <s> target <t>", then after each
//                         frame that changed it "frame <n> chat x <x> <closed|in|open|out> panel
//                         <none|global|alliance> rooms <A>,<B>,<C>,<D> page <p> room <r>" (a room
//                         button's label, "-" when it is hidden)
// Script lines "<frame> chat open|close|retract|keep <0|1>|tab <global|alliance>|room <a|b|c|d>|page
// <left|right>": the host's opening (the window back on the host, then extend) and retract,
// the keep-open flag, and the click functions of the close, tab, room and arrow buttons, called
// directly (no press lock).
struct ProbeChatOptions {
    bool on = false;
    double x = 0;
    double hostX = 0;
    bool trace = false;
};

class ProbeChat {
public:
    ProbeChat(ProbeChatOptions options, const int& frame, std::ostream& out);
    ~ProbeChat();
    ProbeChat(const ProbeChat&) = delete;
    ProbeChat& operator=(const ProbeChat&) = delete;

    // Takes the options above (and their values); false for another argument.
    static bool takeOption(const std::vector<std::string>& arguments, size_t& index, ProbeChatOptions& options);
    static bool isStep(const std::string& op) { return op == "chat"; }
    // A runtime_error naming `where` unless the words make a chat line.
    static void checkStep(const std::vector<std::string>& words, const std::string& where);

    // Builds the host and its window on the stage (after the player's load).
    void start(rt::NativeStage& stage);
    void runStep(const std::vector<std::string>& words);
    void afterFrame(int frame);

private:
    std::string state() const;

    ProbeChatOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
    std::shared_ptr<rt::Sprite> m_Holder;
    std::shared_ptr<rt::DisplayObject> m_Art;
    std::shared_ptr<game::hud::HudElement> m_Host;
    std::shared_ptr<game::hud::ChatWindow> m_Window;
    std::string m_Last;
    bool m_StartedChat = false;
};

} // namespace hudprobe
