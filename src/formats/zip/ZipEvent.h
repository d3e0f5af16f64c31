#pragma once

#include "formats/Forward.h"
#include "rt/events/Event.h"

#include <memory>
#include <string>

namespace formats::zip {

// Announces one archive entry whose data are complete.
class ZipEvent : public rt::Event {
public:
    static constexpr const char* FILE_LOADED = "fileLoaded";

    explicit ZipEvent(std::string type, ZipFilePtr file = nullptr, bool bubbles = false,
                      bool cancelable = false);
    ZipEvent(const ZipEvent& other);
    ~ZipEvent() override;

    const ZipFilePtr& file() const { return m_File; }

    std::shared_ptr<rt::Event> clone() const override;
    // [ZipEvent type="fileLoaded" filename="library.json" bubbles=false cancelable=false eventPhase=2]
    std::string toString() const override;

private:
    ZipFilePtr m_File;
};

} // namespace formats::zip
