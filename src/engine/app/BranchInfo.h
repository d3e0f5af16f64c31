#pragma once

#include <string_view>

namespace game {

// The source branch the build came from.
class BranchInfo {
public:
    BranchInfo() = delete;

    static constexpr std::string_view BRANCH = "hotfix";
    static constexpr std::string_view BRANCH_DIR = "hotfix/";
};

} // namespace game
