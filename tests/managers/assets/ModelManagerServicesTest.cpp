// The managers' answers to the engine's model host, as bindEngineServices
// installs them.
#include "managers/assets/ModelManagerServices.h"

#include "managers/DataTableFixture.h"
#include "managers/ModelManagerFixture.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "engine/objects/ModelServices.h"
#include "gpu2d/display/Image.h"
#include "managers/assets/UIManager.h"
#include "managers/assets/vo/UIImageAssetVO.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/TimeManager.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/events/EventDispatcher.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using managers::ModelManager;

class ModelManagerServicesTest : public vex::test::ModelManagerFixture {};

TEST_F(ModelManagerServicesTest, BoundModelsAreMadeLoadedAndForgottenByTheCache) {
    // Emptying the slot first means that the host checked below does not come from an earlier
    // install.
    engine::ModelServices::install(nullptr);
    managers::bindEngineServices();
    engine::ModelServices& services = engine::ModelServices::get();
    ASSERT_TRUE(dynamic_cast<managers::ModelManagerServices*>(&services));

    auto model = services.getModel("art/tree.swf", "", rt::Value::null());
    ASSERT_TRUE(model);
    EXPECT_EQ(ModelManager::modelArray(), std::vector<std::shared_ptr<engine::Model>>{model});
    ASSERT_EQ(loaders->requests.size(), 1u);
    loaders->deliverArt(0, vex::test::filledRect(0, 0, 40, 30));
    // Delivery alone is not enough: this call completes the load, after which the baked image and
    // its texture record can be looked up.
    ModelManager::handleCallbacks(0);
    ASSERT_TRUE(model->getIsLoaded());
    EXPECT_TRUE(model->getImage()) << "the image is baked by the cache";
    EXPECT_TRUE(ModelManager::textureVOOf(model->getImage().get()));

    // The local pointer still holds the model, so it leaves the array because of dispose and not
    // because its last reference went away.
    model->dispose();
    EXPECT_TRUE(ModelManager::modelArray().empty());
}

// Runs on data tables instead of the model fixture. The installed host and both managers are
// global state, so the host is saved and put back, and the managers are reset, before the base
// fixture is torn down.
class ModelManagerServicesTablesTest : public vex::test::DataTableTest {
protected:
    void SetUp() override {
        DataTableTest::SetUp();
        m_Previous = engine::ModelServices::install(nullptr);
        managers::UIManager::reset();
        managers::UIManager::registerClassAliases();
        managers::TimeManager::init();
    }
    void TearDown() override {
        managers::TimeManager::reset();
        managers::UIManager::reset();
        engine::ModelServices::install(m_Previous);
        DataTableTest::TearDown();
    }

    std::shared_ptr<engine::ModelServices> m_Previous;
};

TEST_F(ModelManagerServicesTablesTest, UiImagesAndTheSecondTickComeFromTheirManagers) {
    managers::bindEngineServices();
    engine::ModelServices& services = engine::ModelServices::get();
    // The same services reference answers false here and true after UIManager::init, so the answer
    // must follow the manager's current state and not a copy taken at binding.
    EXPECT_FALSE(services.uiImagesReady());

    // The table nests a list of assets, each with its own list of files. This one has a single
    // asset with a single file, so index 0 is the only valid one.
    auto asset = std::make_shared<managers::vo::UIImageAssetVO>();
    asset->m_Name = "pet_shadow";
    asset->m_Filenames = rt::VectorObject::create(engine::vo::FilenameTagVO::kAlias);
    auto file = std::make_shared<engine::vo::FilenameTagVO>();
    file->_filename = "ui/pet_shadow.png";
    asset->m_Filenames->push(rt::Value(file));
    auto images = rt::VectorObject::create(managers::vo::UIImageAssetVO::kAlias);
    images->push(rt::Value(asset));
    auto table = rt::Object::create();
    table->set(managers::UIManager::kDataKeyImageAssetList, rt::Value(images));
    loadDataTable(table);
    // Must follow loadDataTable, since the image list is taken from the loaded table.
    managers::UIManager::init();

    EXPECT_TRUE(services.uiImagesReady());
    ASSERT_TRUE(services.getImageFile("pet_shadow", 0));
    EXPECT_EQ(services.getImageFile("pet_shadow", 0)->getFilename(), "ui/pet_shadow.png");
    EXPECT_EQ(services.getImageFilename("pet_shadow", 0), std::optional<std::string>("ui/pet_shadow.png"));
    // An index past the end yields no value rather than an empty name.
    EXPECT_EQ(services.getImageFilename("pet_shadow", 1), std::nullopt);
    // Without this check, the comparison below would also pass if both timers were null.
    ASSERT_TRUE(managers::TimeManager::secondTimer());
    EXPECT_EQ(services.secondTimer(), managers::TimeManager::secondTimer());
}

} // namespace
