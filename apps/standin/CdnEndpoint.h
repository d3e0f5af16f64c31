#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
class Server;
} // namespace httplib

namespace standin {

class FormFields;
class TestHooks;

// The files the client downloads, from the content-delivery folder that
// contentc builds ("contentc cdn"):
//   GET cdn/<path>                       any file of the folder (assets, the daily news)
//   GET [<segment>/]assets/.../xml/...   the data and level files (paths with an "xml"
//                                        folder), which the client fetches from the game
//                                        server's root with its branch segment rather than
//                                        from the content base; served from the folder
// and the replacement data file that session starts name ("patchUrl").
//
// With test hooks, scripted faults whose "path" matches apply to these
// requests, each request is logged as service "cdn" with {"path"}, and
// `POST __standin/patch` with {"patchUrl": text or null} changes the
// replacement file ("" or null: none).
class CdnEndpoint {
public:
    static constexpr const char* kLogService = "cdn";

    // Nothing is served when the folder is empty; `patchUrl` "" names no replacement.
    CdnEndpoint(std::filesystem::path folder, std::string patchUrl, TestHooks* hooks);

    void route(httplib::Server& http);

    // Adds "patchUrl" to the good reply of a session start (not of a resume).
    void addPatchUrl(const FormFields& form, nlohmann::json& reply) const;
    std::string patchUrl() const;
    void setPatchUrl(std::string patchUrl);

    // Whether a path (relative, "/" separators) stays inside the folder.
    static bool isInsideFolder(std::string_view relativePath);

private:
    void serve(const std::string& relativePath, httplib::Response& response) const;
    void onPatch(const httplib::Request& request, httplib::Response& response);

    std::filesystem::path m_Folder;
    TestHooks* m_Hooks = nullptr;
    mutable std::mutex m_Mutex;
    std::string m_PatchUrl;
};

} // namespace standin
