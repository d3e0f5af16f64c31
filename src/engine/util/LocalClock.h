#pragma once

namespace engine {

// The local clock's arithmetic: milliseconds on the runtime's timer. The
// time manager answers with it too, so a creature's elapsed times and
// deadlines agree with the managers' without asking them.
class LocalClock {
public:
    LocalClock() = delete;

    static double now();
    // Milliseconds since `time`, never negative.
    static double timeSince(double time);
    // The time `seconds` from now, in whole milliseconds.
    static double deadlineInSecs(double seconds);
};

} // namespace engine
