#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace rt {
class DisplayObject;
}

namespace game::hud {

class HudElement;
struct HudArtRow;
enum class HudConstruction : uint8_t;

// The element classes the art-name table can make, by class name. Each class
// registers here as it is built; a row whose class has none yet makes a
// plain HudElement (so the tree and its scopes stay right) and logs one line
// per class.
class HudElementFactory {
public:
    using ElementPtr = std::shared_ptr<HudElement>;
    using Maker = std::function<ElementPtr(const std::shared_ptr<rt::DisplayObject>& display,
                                           HudElement* parent, HudConstruction form)>;
    // For button classes: hands the release sound to a made element.
    using SoundSetter = std::function<void(HudElement& element, int32_t soundId)>;

    HudElementFactory() = delete;

    static bool isRegistered(std::string_view className);
    // The element of the row over the display object; null for the "nothing" form.
    static ElementPtr make(const HudArtRow& row, const std::shared_ptr<rt::DisplayObject>& display,
                           HudElement* parent);
    // The release sound of a button made from the art name `key`: its own
    // entry when above 0, else the "default" entry, else 0.
    static int32_t buttonSoundFor(std::string_view key);
    // Classes already logged as missing are logged again (tests).
    static void reset();
};

} // namespace game::hud
