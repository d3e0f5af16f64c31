/*
 * Serves the files of one folder over HTTP and adds a patch URL, changeable at run time, to
 * successful replies. A file request passes through the test hooks first, which may delay or
 * replace the answer, then through the path check and the file read. Requests may run on several
 * server threads, so the patch URL is read and written under m_Mutex. The route handlers capture
 * this, so the endpoint must outlive the server's use of them.
 */
#include "standin/CdnEndpoint.h"
#include "standin/HttpReplies.h"

#include "standin/FormFields.h"
#include "standin/TestHooks.h"

#include "rt/app/Log.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

namespace standin {

namespace {

constexpr const char* kCdnEndpointLog = "CdnEndpoint";

// The match is case-sensitive: "a.png" is sent as image/png, "a.PNG" as application/octet-stream.
const char* contentTypeOf(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    if (extension == ".json")
        return "application/json";
    if (extension == ".png")
        return "image/png";
    if (extension == ".jpg" || extension == ".jpeg")
        return "image/jpeg";
    if (extension == ".xml")
        return "text/xml";
    if (extension == ".txt")
        return "text/plain";
    if (extension == ".mp3")
        return "audio/mpeg";
    return "application/octet-stream";
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file gives an empty string, not nullopt, so it is served with an empty body and not
    // as a 404.
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

CdnEndpoint::CdnEndpoint(std::filesystem::path folder, std::string patchUrl, TestHooks* hooks)
    : m_Folder(std::move(folder)), m_Hooks(hooks), m_PatchUrl(std::move(patchUrl)) {}

// Judges the text of the path alone, without touching the disk. Only a whole ".." part is refused:
// "a/../b" fails, "a..b/c" passes.
bool CdnEndpoint::isInsideFolder(std::string_view relativePath) {
    // A backslash separates folders on some platforms only, and a NUL would end the path early in
    // system calls.
    if (relativePath.empty() || relativePath.find('\\') != std::string_view::npos ||
        relativePath.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path path(relativePath);
    // Joining a folder with an absolute path discards the folder, so rooted paths have to be
    // refused before serve joins them.
    if (path.has_root_path())
        return false;
    for (const std::filesystem::path& part : path) {
        if (part == "..")
            return false;
    }
    return true;
}

void CdnEndpoint::route(httplib::Server& http) {
    if (m_Hooks) {
        http.Post("/__standin/patch", [this](const httplib::Request& request, httplib::Response& response) {
            onPatch(request, response);
        });
    }
    // The patch route above is bound first, so it works without a folder too.
    if (m_Folder.empty())
        return;
    std::error_code error;
    // A missing folder is only logged. The routes are still bound, and since serve looks at the
    // disk on each request, files are found once the folder exists.
    if (!std::filesystem::is_directory(m_Folder, error))
        rt::Log::error(kCdnEndpointLog, "no content-delivery folder at " + m_Folder.string());
    // Both patterns capture the path below the folder: "/cdn/a/b.json" gives "a/b.json", and
    // "/x/assets/xml/c.sno" gives "assets/xml/c.sno".
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        serve(request.matches[1].str(), response);
    };
    http.Get(R"(/cdn/(.+))", handler);
    // The client takes paths holding "/xml/" from the server root it puts its
    // branch in: "<serverUrl><branch>/assets/xml/globaldataios.sno".
    http.Get(R"(/(?:[^/]+/)?(assets/(?:[^/]+/)*xml/.+))", handler);
}

void CdnEndpoint::serve(const std::string& relativePath, httplib::Response& response) const {
    std::optional<FaultScript> fault;
    if (m_Hooks) {
        // Recorded before a fault is taken, so requests that end in a fault are logged as well.
        m_Hooks->record(kLogService, {{"path", relativePath}}, 0);
        fault = m_Hooks->takeForFile(relativePath);
    }
    if (fault) {
        switch (fault->action) {
        case FaultAction::Delay:
            // Holds up the thread handling this request; the file is then served as usual.
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            break;
        case FaultAction::Drop:
            dropReply(response);
            return;
        case FaultAction::Http:
            response.status = fault->httpStatus;
            return;
        case FaultAction::Empty:
            response.set_content(fault->body, "text/plain");
            return;
        case FaultAction::Error:
        case FaultAction::Message:
            // Refused for file scripts when they are added.
            break;
        }
    }
    const std::optional<std::string> bytes =
        isInsideFolder(relativePath) ? readFile(m_Folder / relativePath) : std::nullopt;
    if (!bytes) {
        response.status = 404;
        return;
    }
    response.set_content(*bytes, contentTypeOf(relativePath));
}

// ---- the replacement data file ---------------------------------------------------------

void CdnEndpoint::addPatchUrl(const FormFields& form, nlohmann::json& reply) const {
    // is_object has to be tested before value, which throws on other JSON types.
    if (form.get("resume") == "true" || !reply.is_object() || reply.value("success", false) != true)
        return;
    if (std::string url = patchUrl(); !url.empty())
        reply["patchUrl"] = std::move(url);
}

std::string CdnEndpoint::patchUrl() const {
    // The copy is made under the lock, so the caller holds no reference to text another thread may
    // replace.
    const std::lock_guard lock(m_Mutex);
    return m_PatchUrl;
}

void CdnEndpoint::setPatchUrl(std::string patchUrl) {
    const std::lock_guard lock(m_Mutex);
    m_PatchUrl = std::move(patchUrl);
}

void CdnEndpoint::onPatch(const httplib::Request& request, httplib::Response& response) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // gets the 400 below.
    const nlohmann::json json = nlohmann::json::parse(request.body, nullptr, false);
    if (!json.is_object() || !json.contains("patchUrl") ||
        !(json["patchUrl"].is_string() || json["patchUrl"].is_null())) {
        response.status = 400;
        sendJson(response, {{"success", false}, {"error", "expected {\"patchUrl\": text or null}"}});
        return;
    }
    // Null clears the URL, after which addPatchUrl leaves replies unchanged.
    setPatchUrl(json["patchUrl"].is_string() ? json["patchUrl"].get<std::string>() : std::string());
    sendJson(response, {{"success", true}});
}

} // namespace standin
