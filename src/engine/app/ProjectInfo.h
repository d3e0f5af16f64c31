#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The project's names and the hash the server knows it by.
class ProjectInfo {
public:
    ProjectInfo() = delete;

    static constexpr std::string_view PROJECT = "z5";
    static constexpr std::string_view PROJECT_DIR = "z5/";
    static constexpr std::string_view PROJECT_P4DEPOT = "//z5/";
    // The "projectId" form field of transactions and session starts: the
    // setting shared with the server.
    static uint32_t PROJECT_HASH();
};

} // namespace game
