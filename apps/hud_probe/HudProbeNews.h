#pragma once

// The daily news of a probe run: "open newsInfoDialog" builds the pages from
// the built delivery folder's news file as the game does (100 words a page,
// banners not awaited) and hands them to the game's answer; --print-urls
// prints "<frame> url <address>" for each address given to the URL opener.

#include <iosfwd>
#include <memory>
#include <string>

namespace rt {
class UrlOpener;
}

namespace hudprobe {

struct ProbeNewsOptions {
    bool printUrls = false;
};

class ProbeUrlTrace {
public:
    ProbeUrlTrace(ProbeNewsOptions options, const int& frame, std::ostream& out);
    ~ProbeUrlTrace();
    ProbeUrlTrace(const ProbeUrlTrace&) = delete;
    ProbeUrlTrace& operator=(const ProbeUrlTrace&) = delete;

    // True when the argument is one of this module's options (then taken).
    static bool takeOption(const std::string& argument, ProbeNewsOptions& options);
    void start();

private:
    ProbeNewsOptions m_Options;
    const int& m_Frame;
    std::ostream& m_Out;
    std::shared_ptr<rt::UrlOpener> m_Previous;
    bool m_Started = false;
};

// Fetches the news from the probe's delivery folder; the dialog opens in the
// same frame when the reply is there at once, else on the frame it arrives.
void openProbeNews();
// Gives back the delivery address and transport the news took (end of a run).
void resetProbeNews();

} // namespace hudprobe
