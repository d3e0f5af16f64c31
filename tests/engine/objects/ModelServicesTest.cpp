// The model host as the engine sees it: display models, their loaders and
// the figures and rewards made of them reach whatever services are
// installed; without any, each call is logged and answered neutrally.
#include "engine/objects/ModelServices.h"

#include "engine/defs/loot/RewardTag.h"
#include "engine/objects/DLoader.h"
#include "engine/objects/Model.h"
#include "rt/app/Log.h"
#include "rt/geom/Point.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes each call it overrides as one line of text, arguments included, so a test can compare the
// whole sequence at once. Calls it does not override keep the base class's behaviour.
class RecordingModelServices final : public engine::ModelServices {
public:
    ModelPtr getModel(const std::string& url, const std::string& movieName,
                      const rt::Value& options) override {
        calls.push_back("getModel " + url + ":" + movieName);
        lastOptions = options;
        // The model is handed back without any art. Its URL is filled in because the later remove
        // and unload calls are recorded by it.
        auto model = engine::Model::create();
        model->m_UrlStr = url;
        return model;
    }
    void removeModel(const ModelPtr& model) override { calls.push_back("removeModel " + model->m_UrlStr); }
    bool unloadBackingAsset(const ModelPtr& model) override {
        calls.push_back("unloadBackingAsset " + model->m_UrlStr);
        return true;
    }
    std::optional<std::string> getImageFilename(std::string_view key, int32_t index) override {
        calls.push_back("getImageFilename " + std::string(key) + " " + std::to_string(index));
        return "ui/egg.png";
    }

    std::vector<std::string> calls;
    rt::Value lastOptions;
};

class ModelServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installing null selects the default services and returns the ones in place before, which
        // TearDown puts back.
        m_Previous = engine::ModelServices::install(nullptr);
        // Only messages of this channel are kept, so other logging cannot upset the counts. The
        // sink captures the fixture and must be replaced before the fixture is destroyed.
        m_PreviousSink =
            rt::Log::setSink([this](rt::LogLevel, std::string_view channel, std::string_view message) {
                if (channel == "ModelServices")
                    m_Logged.emplace_back(message);
            });
    }
    void TearDown() override {
        rt::Log::setSink(m_PreviousSink);
        engine::ModelServices::install(m_Previous);
    }

    static std::shared_ptr<engine::Model> modelOf(const std::string& url) {
        auto model = engine::Model::create();
        model->m_UrlStr = url;
        return model;
    }
    // A reward whose icon is not a fixed path: asking for it leads to an image lookup under
    // "collectible_egg" with index 0.
    static std::shared_ptr<engine::RewardTag> elementEgg() {
        auto reward = std::make_shared<engine::RewardTag>();
        reward->m_Type = engine::RewardTag::kRewardTypeEgg;
        auto spawnInfo = rt::Object::create();
        spawnInfo->set("m_SpawnType", 1);
        reward->m_SpawnInfoVO = spawnInfo;
        return reward;
    }

    std::shared_ptr<engine::ModelServices> m_Previous;
    rt::Log::Sink m_PreviousSink;
    std::vector<std::string> m_Logged;
};

TEST_F(ModelServicesTest, EngineCallsReachTheInstalledServices) {
    auto services = std::make_shared<RecordingModelServices>();
    engine::ModelServices::install(services);

    auto loader = engine::DLoader::create("art/pet.zip", "idle");
    // This has to hold before the options are read, since they are only filled in by getModel().
    ASSERT_EQ(services->calls, std::vector<std::string>{"getModel art/pet.zip:idle"});
    EXPECT_TRUE(services->lastOptions.get("onLoadCallback").as<rt::Function>())
        << "the loader hears of the load";
    // Releasing the loader disposes its model, which leaves the cache.
    loader->unload();
    // The result is the services' own true, passed back through the model; the default services
    // answer false to the same call.
    EXPECT_TRUE(modelOf("art/tree.swf")->unloadBackingAsset());
    EXPECT_EQ(elementEgg()->getIconPath(), std::optional<std::string>("ui/egg.png"));

    const std::vector<std::string> expected = {"getModel art/pet.zip:idle", "removeModel art/pet.zip",
                                               "unloadBackingAsset art/tree.swf",
                                               "getImageFilename collectible_egg 0"};
    EXPECT_EQ(services->calls, expected);
    // The default services log what they are asked, so an empty log shows that no call went past
    // the installed ones.
    EXPECT_TRUE(m_Logged.empty());
}

// With nothing installed, get() still returns a usable object. Its answers are null, false or an
// empty optional, so callers have to cope with getting no model, image or timer.
TEST_F(ModelServicesTest, TheDefaultLogsEachCallAndAnswersNeutrally) {
    engine::ModelServices& services = engine::ModelServices::get();
    const auto model = modelOf("art/tree.swf");

    // The loader is dropped at once. It never received a model, so no removal appears among the
    // expected calls.
    EXPECT_FALSE(engine::DLoader::create("art/pet.zip", "idle")->getContent());
    EXPECT_FALSE(services.createImage("art/tree.swf", 1, 1, 1, {}));
    EXPECT_FALSE(services.createMovie(nullptr, "idle", true));
    EXPECT_FALSE(services.hitTest(model, rt::Point(1, 1)));
    EXPECT_FALSE(model->unloadBackingAsset());
    EXPECT_FALSE(services.uiImagesReady());
    EXPECT_FALSE(services.getImageFile("pet_shadow", 0));
    EXPECT_EQ(elementEgg()->getIconPath(), std::nullopt);
    EXPECT_FALSE(services.secondTimer());

    // The order matches the calls above, including those made indirectly through the loader, the
    // model and the reward.
    const std::vector<std::string> calls = {
        "getModel art/pet.zip:idle", "createImage art/tree.swf",           "createMovie idle",
        "hitTest art/tree.swf",      "unloadBackingAsset art/tree.swf",    "uiImagesReady",
        "getImageFile pet_shadow 0", "getImageFilename collectible_egg 0", "secondTimer"};
    // Equal sizes are required before the loop indexes both lists. Each message only has to start
    // with the expected text; what follows it is left open.
    ASSERT_EQ(m_Logged.size(), calls.size());
    for (std::size_t index = 0; index < calls.size(); ++index)
        EXPECT_EQ(m_Logged[index].rfind(calls[index], 0), 0u) << m_Logged[index];
}

} // namespace
