#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Dictionary;
class Value;
} // namespace rt

namespace engine {

class CampaignPlanetTag;

// What the definitions catalogues ask of the managers above them: their
// start-up steps, the A/B-test choice of each record, their rows of the
// class-alias table, and the campaign's planets. managers::bindEngineServices
// installs the real answers; the default logs each call and answers as a
// game without those managers would (no step, every record seen, no alias, no
// planet), which serves tools and tests.
class CatalogueServices {
public:
    using FindFunc = std::function<rt::ObjectPtr(int32_t id)>;

    static CatalogueServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<CatalogueServices> install(std::shared_ptr<CatalogueServices> services);

    virtual ~CatalogueServices();

    // Registers a start-up step that runs init once its dependencies are inited.
    virtual void registerStep(std::string_view name, std::function<void()> init, std::function<bool()> inited,
                              std::vector<std::string> dependencies);
    // Whether this player sees the record (ordinary, or the variant of the
    // player's A/B group); notes variants for a later exchange.
    virtual bool finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>& hash,
                             const rt::Value& list, const FindFunc& find);
    // Registers the catalogue's own rows of the class-alias table.
    virtual void registerClassAliases(std::string_view catalogueName);
    // The campaign planet of the id; null when there is none.
    virtual std::shared_ptr<CampaignPlanetTag> getCampaignPlanetTagById(int32_t id);

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace engine
