// The catalogues' start-up calls reach the installed CatalogueServices; the
// default logs each of them and answers as a game without managers would.

#include "engine/defs/CatalogueServices.h"

#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/DefsCatalogue.h"
#include "rt/app/Log.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps what the catalogues pass in, for the tests to compare. Its finalizeTag answers false where
// the default answers true for a record, so a false result shows that the answer came from here.
class RecordingCatalogueServices : public engine::CatalogueServices {
public:
    // Stores both callbacks without running them, so a test can tell registering a step from
    // running it.
    void registerStep(std::string_view name, std::function<void()> init, std::function<bool()> inited,
                      std::vector<std::string> dependencies) override {
        m_StepName = name;
        m_StepInit = std::move(init);
        m_StepInited = std::move(inited);
        m_StepDependencies = std::move(dependencies);
    }
    // Calls the lookup while it is at hand and keeps what it finds for id 5, which shows that the
    // caller's function arrives in working order. A null lookup is allowed and gives null.
    bool finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>& hash,
                     const rt::Value& list, const FindFunc& find) override {
        m_FinalizedTag = tag;
        m_FinalizedHash = hash;
        m_FinalizedList = list;
        m_FoundByFind = find ? find(5) : nullptr;
        return false;
    }
    void registerClassAliases(std::string_view catalogueName) override { m_AliasCatalogue = catalogueName; }
    // Notes every id asked for, including those it has no planet for.
    std::shared_ptr<engine::CampaignPlanetTag> getCampaignPlanetTagById(int32_t id) override {
        m_AskedPlanets.push_back(id);
        return id == m_Planet->id ? m_Planet : nullptr;
    }

    std::string m_StepName;
    std::function<void()> m_StepInit;
    std::function<bool()> m_StepInited;
    std::vector<std::string> m_StepDependencies;
    rt::ObjectPtr m_FinalizedTag;
    std::shared_ptr<rt::Dictionary> m_FinalizedHash;
    rt::Value m_FinalizedList = rt::Value::undefined();
    rt::ObjectPtr m_FoundByFind;
    std::string m_AliasCatalogue;
    std::vector<int32_t> m_AskedPlanets;
    // Never null from the start, as the lookup above reads its id without a check.
    std::shared_ptr<engine::CampaignPlanetTag> m_Planet = std::make_shared<engine::CampaignPlanetTag>();
};

// Builds a planet whose name follows from its id, so id 9 is "planet_9" and a test can tell from a
// text which planet was used.
std::shared_ptr<engine::CampaignPlanetTag> catalogueServicesPlanet(int32_t id,
                                                                   std::vector<int32_t> requirements) {
    auto planet = std::make_shared<engine::CampaignPlanetTag>();
    planet->id = id;
    planet->m_LocName = "planet_" + std::to_string(id);
    planet->m_PlanetRequirements = rt::Value(rt::Vector<int32_t>::create(std::move(requirements)));
    return planet;
}

// Starts each test with the default services and gathers the lines they log. The services and the
// log sink are shared by the whole process, so both are put back afterwards.
class CatalogueServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing null brings the default back and returns the services that were in place,
        // which TearDown needs.
        m_Previous = engine::CatalogueServices::install(nullptr);
        // The sink holds a pointer to this fixture and must be taken out before the fixture is
        // destroyed.
        m_PreviousSink =
            rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
                // Lines of other channels are dropped, so the counts in the tests cover the
                // services' own lines alone.
                if (channel == "CatalogueServices")
                    m_Lines.emplace_back(message);
            });
    }
    void TearDown() override {
        rt::Log::setSink(m_PreviousSink);
        engine::CatalogueServices::install(m_Previous);
    }

    std::shared_ptr<engine::CatalogueServices> m_Previous;
    rt::Log::Sink m_PreviousSink;
    std::vector<std::string> m_Lines;
};

} // namespace

TEST_F(CatalogueServicesTest, TheCataloguesCallsReachTheInstalledServices) {
    auto services = std::make_shared<RecordingCatalogueServices>();
    services->m_Planet = catalogueServicesPlanet(9, {});
    engine::CatalogueServices::install(services);
    EXPECT_EQ(&engine::CatalogueServices::get(), services.get());

    int inits = 0;
    engine::DefsCatalogueSupport::registerStep(
        "SampleTags", [&inits] { ++inits; }, [] { return true; }, {"GlobalDataManager", "ABTestManager"});
    EXPECT_EQ(services->m_StepName, "SampleTags");
    EXPECT_EQ(services->m_StepDependencies, (std::vector<std::string>{"GlobalDataManager", "ABTestManager"}));
    // Calling an empty std::function throws, hence the stop here before the two calls.
    ASSERT_TRUE(services->m_StepInit && services->m_StepInited);
    services->m_StepInit();
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(services->m_StepInited());

    const auto tag = catalogueServicesPlanet(3, {});
    const auto hash = rt::Dictionary::create();
    const rt::Value list(rt::Vector<int32_t>::create());
    // Held as a base pointer, the type the lookup returns, and compared by identity further down.
    const rt::ObjectPtr found = catalogueServicesPlanet(5, {});
    EXPECT_FALSE(engine::DefsCatalogueSupport::finalizeTag(tag, hash, list, [&found](int32_t id) {
        return id == 5 ? found : nullptr;
    })) << "the services' answer";
    EXPECT_EQ(services->m_FinalizedTag, tag);
    EXPECT_EQ(services->m_FinalizedHash, hash);
    // Compares the objects behind the values: the list must arrive as the same object, not as an
    // equal copy.
    EXPECT_EQ(services->m_FinalizedList.asObject(), list.asObject());
    EXPECT_EQ(services->m_FoundByFind, found);

    engine::DefsCatalogueSupport::registerClassAliases("SampleTags");
    EXPECT_EQ(services->m_AliasCatalogue, "SampleTags");

    // With requirements 7 and 9 the planet asks for the last one alone, so a single id is recorded
    // and its name is the answer.
    EXPECT_EQ(catalogueServicesPlanet(4, {7, 9})->previousPlanetRequirement(), "planet_9");
    EXPECT_EQ(services->m_AskedPlanets, std::vector<int32_t>{9});
    // The default's log lines must be absent while other services are installed.
    EXPECT_TRUE(m_Lines.empty());

    EXPECT_EQ(engine::CatalogueServices::install(nullptr), services)
        << "install returns the services replaced";
}

TEST_F(CatalogueServicesTest, TheDefaultLogsEachCallAndAnswersNeutrally) {
    // SetUp installed null, so this is the default.
    auto& services = engine::CatalogueServices::get();
    bool initRan = false;
    services.registerStep(
        "SampleTags", [&initRan] { initRan = true; }, [] { return false; }, {"GlobalDataManager"});
    // The default notes the step but leaves its init function uncalled.
    EXPECT_FALSE(initRan);

    const auto tag = catalogueServicesPlanet(3, {});
    EXPECT_TRUE(services.finalizeTag(tag, rt::Dictionary::create(), rt::Value::null(), nullptr))
        << "without A/B tests every record is seen";
    // A null record is refused, yet the call is logged like the others. That makes it the third of
    // the five lines expected below.
    EXPECT_FALSE(services.finalizeTag(nullptr, rt::Dictionary::create(), rt::Value::null(), nullptr));
    services.registerClassAliases("SampleTags");
    EXPECT_EQ(services.getCampaignPlanetTagById(9), nullptr);

    // Stops the test on a wrong count, since the lines are read by index next.
    ASSERT_EQ(m_Lines.size(), 5u);
    EXPECT_EQ(m_Lines[0], "registerStep SampleTags");
    EXPECT_NE(m_Lines[1].find("finalizeTag"), std::string::npos);
    // The line also names the record's class, so a reader of the log can tell which kind was
    // finalized.
    EXPECT_NE(m_Lines[1].find("CampaignPlanetTag"), std::string::npos);
    EXPECT_EQ(m_Lines[3], "registerClassAliases SampleTags");
    EXPECT_EQ(m_Lines[4], "getCampaignPlanetTagById 9");
}
