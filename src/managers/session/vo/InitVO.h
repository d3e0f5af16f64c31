#pragma once

#include <functional>
#include <string>
#include <vector>

namespace managers::vo {

// One registered start-up step of InitManager.
struct InitVO {
    // Begins the step; called exactly once.
    std::function<void()> initFunc;
    // Whether the step's work is done; called on every pass until it first says true.
    std::function<bool()> completeFunc;
    std::string name;
    // Names of the steps that must be complete before this one starts.
    std::vector<std::string> dependencies;
    bool initStarted = false;
    bool complete = false;
    // Milliseconds the synchronous call of initFunc took (steps started by a tick only).
    double funcTime = 0;
};

} // namespace managers::vo
