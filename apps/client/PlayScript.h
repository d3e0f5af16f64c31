#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// One step of a play script: what a player does with the mouse and keys, or
// what they should see. A script is text, one step a line ("#" starts a
// comment), or the same steps joined by ";" on the command line:
//   tap <x> <y>                      a press and release at that window point
//   drag <x1> <y1> <x2> <y2> [ms]    a press, a move over ms (300), a release
//   drag <target> <dx> <dy> [ms]     the same from where the target is (see press)
//   drag <target> <target> [ms]      from one target to another
//   drag finger [ms]                 the drag a first battle's finger shows
//   long-press <x> <y>               a press held for a second
//   long-press <target>
//   wheel <steps>                    the mouse wheel (negative: towards the player)
//   key <name>                       a key pressed and released (SDL's names: Escape, F11, Return)
//   resize <w> <h>                   the window resized as a user's drag does
//   wait <frames>
//   wait-mode <GAME_MODE_...> [frames]     until the game is in that mode
//   wait-dialog <class> [frames]           until that dialog is on top
//   press <target> [frames]          a tap on what the player sees: "text", an
//                                    instance path (mainHud.shopBtn), a
//                                    dialog class and child (StoreDialog/cancel,
//                                    StoreDialog/"Buy"), a tile (tile:habitat)
//                                    or a campaign planet (planet:Verdant; a
//                                    quoted planet title is one too) or a
//                                    beast of a battle (beast:player,
//                                    beast:enemy:2)
//   press-if-shown <target> [frames] a press when the target comes up within
//                                    its frames (60), else nothing: what a
//                                    chance shows (a first rune's notice)
//   expect-mode <GAME_MODE_...>
//   expect-dialog <class>            the top dialog
//   expect-no-dialog
//   expect-text "<text>"             shown somewhere on the stage
//   expect-no-text "<text>"
//   expect-currency <kind> <n>       lunar, dust, stargems or fuel, as its bar shows it
//   expect-pets <n>
//   expect-exit <code> [frames]      the client ends with that code
//   fight [frames]                   a battle fought by drags to its end: the
//                                    finger's drag while a first battle shows
//                                    one, else each idle beast of the player
//                                    dragged onto the first enemy target
//   include <file>                   the steps of another script (its path
//                                    from this script's folder; inline: from
//                                    the current folder), as if written here
// Waits, presses and expects give up after their frames (an optional last
// number; defaults below): an expect looks for what it wants for a short
// while (a dialog sliding in) before it fails.
struct PlayStep {
    enum class Kind {
        Tap,
        Drag,
        LongPress,
        Wheel,
        Key,
        Resize,
        Wait,
        WaitMode,
        WaitDialog,
        Press,
        PressIfShown,
        ExpectMode,
        ExpectDialog,
        ExpectNoDialog,
        ExpectText,
        ExpectNoText,
        ExpectCurrency,
        ExpectPets,
        ExpectExit,
        Fight,
    };
    Kind kind = Kind::Wait;
    // The line in its script (from 1) and the step as written; a step of an
    // included file keeps the line of the include and is written after that
    // file's name and its own line ("first-hour.play:12: press ...").
    int32_t line = 0;
    std::string source;
    // The step's numbers (points, sizes, counts) in order.
    std::vector<int64_t> numbers;
    // Its word: a key, mode, dialog class, target, text or currency kind.
    std::string word;
    // A drag's second target, when it goes from one target to another.
    std::string toWord;
    // Frames a waiting step may take.
    int64_t frameLimit = 0;
};

struct PlayScript {
    static constexpr int64_t kPressFrames = 150;
    static constexpr int64_t kMaybeFrames = 60;
    static constexpr int64_t kWaitFrames = 900;
    static constexpr int64_t kExpectFrames = 90;
    static constexpr int64_t kExitFrames = 600;
    static constexpr int64_t kFightFrames = 5400;
    // A step's numbers stay within what a window and a run can hold.
    static constexpr int64_t kLargestNumber = 100000000;
    // Files that include files: deeper is a file that includes itself.
    static constexpr int kDeepestInclude = 8;

    std::vector<PlayStep> steps;

    // Lines of a file; nothing and the reason ("line 3: ...") when a line is
    // no step. Includes are read from folder (empty: the current folder).
    static std::optional<PlayScript> parse(std::string_view text, std::string* error,
                                           const std::string& folder = {});
    // The file at path, its includes read from its folder.
    static std::optional<PlayScript> load(const std::string& path, std::string* error);
    // The inline form: steps separated by ";".
    static std::optional<PlayScript> parseInline(std::string_view steps, std::string* error);
    static const char* kindName(PlayStep::Kind kind);
};

} // namespace client
