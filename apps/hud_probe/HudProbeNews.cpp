#include "hud_probe/HudProbeNews.h"

#include "engine/app/Globals.h"
#include "game/session/GameServices.h"
#include "hud_probe/HudProbe.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/net/HttpTransport.h"
#include "rt/platform/UrlOpener.h"

#include <filesystem>
#include <ostream>
#include <utility>
#include <vector>

namespace hudprobe {

namespace {

constexpr int32_t kProbeNewsWordsPerPanel = 100;
constexpr int32_t kProbeNewsWithoutBanners = 0;
// Frames the fetch may take before the probe gives up on it.
constexpr int kProbeNewsFrames = 60;
// Polls of the transport within the opening frame.
constexpr int kProbeNewsPolls = 4;

class ProbeUrlOpener final : public rt::UrlOpener {
public:
    ProbeUrlOpener(const int& frame, std::ostream& out) : m_Frame(frame), m_Out(out) {}
    bool open(const std::string& url) override {
        m_Out << m_Frame << " url " << url << '\n';
        return true;
    }

private:
    const int& m_Frame;
    std::ostream& m_Out;
};

struct ProbeNewsState {
    bool served = false;
    std::vector<std::string> previousCdns;
    std::string previousCdnUrl;
    std::string previousStorage;
};

ProbeNewsState& probeNewsState() {
    static ProbeNewsState state;
    return state;
}

void deliverProbeNewsWhenFetched(int framesLeft) {
    if (!managers::GlobalDataManager::dailyNewsInited()) {
        if (framesLeft <= 0) {
            rt::Log::error("hud_probe", "the daily news did not arrive");
            return;
        }
        rt::Application::instance().callLater(0, [framesLeft] { deliverProbeNewsWhenFetched(framesLeft - 1); });
        return;
    }
    managers::GlobalDataManager::requestDailyNewsPanels(
        kProbeNewsWordsPerPanel, kProbeNewsWithoutBanners,
        [](const managers::GlobalDataManager::NewsPanels& panels) { game::GameServices::showNewsPanels(panels); });
}

} // namespace

ProbeUrlTrace::ProbeUrlTrace(ProbeNewsOptions options, const int& frame, std::ostream& out)
    : m_Options(options), m_Frame(frame), m_Out(out) {}

ProbeUrlTrace::~ProbeUrlTrace() {
    if (m_Started)
        rt::UrlOpener::install(std::move(m_Previous));
}

bool ProbeUrlTrace::takeOption(const std::string& argument, ProbeNewsOptions& options) {
    if (argument != "--print-urls")
        return false;
    options.printUrls = true;
    return true;
}

void ProbeUrlTrace::start() {
    if (!m_Options.printUrls)
        return;
    m_Previous = rt::UrlOpener::install(std::make_shared<ProbeUrlOpener>(m_Frame, m_Out));
    m_Started = true;
}

void openProbeNews() {
    ProbeNewsState& state = probeNewsState();
    if (!state.served) {
        state.served = true;
        state.previousCdns = game::Globals::SERVER_DEV_CDNS;
        state.previousCdnUrl = rt::Config::instance().getString("cdnUrl");
        state.previousStorage = rt::Config::instance().getString("storageDir");
        std::error_code ignored;
        serveProbeCdnDownloads((std::filesystem::temp_directory_path(ignored) / "hud_probe_news").string());
        game::Globals::SERVER_DEV_CDNS = {kProbeCdnUrl};
    }
    managers::GlobalDataManager::dailyNewsInit();
    // The probe's delivery folder answers at once: the reply is taken in this frame, so the
    // dialog opens on the frame of its script line.
    for (int poll = 0; poll < kProbeNewsPolls && !managers::GlobalDataManager::dailyNewsInited(); ++poll)
        rt::httpTransport().poll();
    deliverProbeNewsWhenFetched(kProbeNewsFrames);
}

void resetProbeNews() {
    ProbeNewsState& state = probeNewsState();
    if (!state.served)
        return;
    rt::setHttpTransport(nullptr);
    game::Globals::SERVER_DEV_CDNS = state.previousCdns;
    rt::Config::instance().set("cdnUrl", state.previousCdnUrl);
    rt::Config::instance().set("storageDir", state.previousStorage);
    state = ProbeNewsState();
}

} // namespace hudprobe
