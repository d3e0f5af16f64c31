/*
 * Drives the static ModelManager through recording loaders and a clock moved by hand, so each test
 * decides when art arrives and when time passes. Most tests follow one path: getModel records a
 * request in loaders->requests, deliverArt or fail answers it by index, and handleCallbacks plays
 * a frame step that runs the queued loads. Until that step a model whose art has arrived still
 * counts as not loaded. Sources, models, pools and the queue are shared static state, so the
 * checks on counts, indexes and keys rely on each test starting from a fresh manager.
 */
#include "managers/ModelManagerFixture.h"

#include "engine/objects/vo/ModelTextureVO.h"
#include "gpu2d/textures/Texture.h"
#include "managers/session/InitManager.h"
#include "rt/NativeDisplaySupport.h"
#include "rt/app/Log.h"
#include "rt/display/Shape.h"
#include "rt/geom/Point.h"
#include "rt/lang/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Model;
using managers::ModelManager;

class ModelManagerTest : public vex::test::ModelManagerFixture {
protected:
    std::shared_ptr<rt::Shape> art() { return vex::test::filledRect(0, 0, 40, 30); }

    // A model of a path whose art has arrived and whose queued load has run.
    std::shared_ptr<Model> loadedModel(const std::string& path, const rt::Value& params = rt::Value::null()) {
        // Taken before getModel because a path that is already loaded makes no new request. The
        // old size is also the index of the request getModel may add: with 2 requests made so far,
        // a new path adds index 2, and that is the one to answer.
        const std::size_t before = loaders->requests.size();
        auto model = ModelManager::getModel(path, "", params);
        if (loaders->requests.size() > before)
            loaders->deliverArt(before, art());
        // A step of 0 ms runs the queued load without moving any deferred countdown. It also runs
        // whatever else is queued at that moment.
        ModelManager::handleCallbacks(0);
        return model;
    }
};

// The two requests ask for different frames on purpose: only the first one reaches the loader, so
// its frame 3 wins over the 5 of the second model.
TEST_F(ModelManagerTest, ModelsOfOnePathShareOneSourceAndOneFetch) {
    auto first = ModelManager::getModel("art/tree.swf", "", options({{"frame", 3}}));
    auto second = ModelManager::getModel("art/tree.swf", "", options({{"frame", 5}}));
    ASSERT_EQ(ModelManager::sourceArray().size(), 1u);
    EXPECT_EQ(sourceOf("art/tree.swf")->m_RefCount, 2);
    EXPECT_EQ(first->sourceObj, second->sourceObj);
    ASSERT_EQ(loaders->requests.size(), 1u);

    loaders->deliverArt(0, art());
    EXPECT_FALSE(first->getIsLoaded()) << "loads wait for the frame step";
    EXPECT_TRUE(ModelManager::handleCallbacks(0));
    for (const auto& model : {first, second}) {
        EXPECT_TRUE(model->getIsLoaded());
        EXPECT_EQ(model->curFrame(), 3)
            << "every waiting model takes the frame of the request that started the load";
    }

    // A model of a loaded source is queued, and loads on the next step.
    auto third = ModelManager::getModel("art/tree.swf", "");
    EXPECT_FALSE(third->getIsLoaded());
    ModelManager::handleCallbacks(0);
    EXPECT_TRUE(third->getIsLoaded());
    EXPECT_EQ(loaders->requests.size(), 1u);
    EXPECT_FALSE(ModelManager::handleCallbacks(0)) << "nothing left to do";

    // The dump names each model's source.
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so the previous sink goes back right after
    // the dump and before the first ASSERT, which would leave the test early and keep a dangling
    // sink installed.
    const rt::Log::Sink previous = rt::Log::setSink(
        [&lines](rt::LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
    ModelManager::dump();
    rt::Log::setSink(previous);
    // One line for each of the three models, all naming the same source with its count of 3.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("sourceObj:art/tree.swf (loaded) ref:3 urlStr: art/tree.swf"), std::string::npos) << line;
}

// Keys come from a running counter, not from the queue's size or the tag: removing key 1 does not
// free it, and a second entry under the same tag "a" gets its own key 3 beside key 2.
TEST_F(ModelManagerTest, QueueKeysCountUpAndADisposedModelNeverLoads) {
    auto noop = rt::Function::create([](const std::vector<rt::Value>&) { return rt::Value(); }, 0);
    EXPECT_EQ(ModelManager::addBestStageQualityCallback(noop, "a"), 1u);
    ModelManager::removeBestStageQualityCallback(1);
    EXPECT_EQ(ModelManager::addBestStageQualityCallback(noop, "a"), 2u);
    EXPECT_EQ(ModelManager::addBestStageQualityCallback(noop, "a"), 3u);
    // Empties the queue but does not restart the counter, which is why the first model queued
    // below gets key 4.
    ModelManager::handleCallbacks(0);

    auto disposed = ModelManager::getModel("art/rock.swf", "");
    auto kept = ModelManager::getModel("art/rock.swf", "");
    loaders->deliverArt(0, art());
    EXPECT_EQ(disposed->m_BestStageQualityKey, 4);
    // Disposing withdraws the queued load and marks the key, so the step below loads only the
    // model that was kept. The shared source drops from two references to one.
    disposed->dispose();
    EXPECT_EQ(disposed->m_BestStageQualityKey, Model::kDisposedQueueKey);
    ModelManager::handleCallbacks(0);
    EXPECT_FALSE(disposed->getIsLoaded());
    EXPECT_TRUE(kept->getIsLoaded());
    EXPECT_EQ(ModelManager::modelArray().size(), 1u);
    EXPECT_EQ(kept->sourceObj->m_RefCount, 1);
}

// A reload is seen through the display object, which it replaces. Holding the old image in a
// shared pointer keeps its address from being reused, so comparing pointers is reliable.
TEST_F(ModelManagerTest, DeferredReloadCountsDownAndSkipsStepsOverTheBudget) {
    auto model = loadedModel("art/bush.swf");
    const auto imageBefore = model->getDisplayObject();
    ASSERT_TRUE(imageBefore);

    ModelManager::scheduleDeferredReload(model, 100);
    ModelManager::handleCallbacks(40);
    ModelManager::handleCallbacks(40);
    EXPECT_EQ(model->getDisplayObject(), imageBefore) << "60 and 20 ms left";
    ModelManager::handleCallbacks(40);
    const auto rebaked = model->getDisplayObject();
    EXPECT_NE(rebaked, imageBefore) << "fires on the third step (100 - 120 < 0)";

    // A step whose queued work has already taken more than 5 ms fires nothing.
    ModelManager::scheduleDeferredReload(model, 100);
    ModelManager::handleCallbacks(40);
    ModelManager::handleCallbacks(40);
    auto slow = rt::Function::create(
        [this](const std::vector<rt::Value>&) {
            // Moves the test clock by 6 ms, just over the 5 ms budget, so that the queued work
            // seems slow without any real waiting.
            clock->advance(6);
            return rt::Value();
        },
        0);
    ModelManager::addBestStageQualityCallback(slow, "slow");
    // The countdown reaches 100 - 120 = -20 here, but the slow callback runs first in the same
    // step and uses up the budget. The reload stays scheduled and fires on the next step, at -60.
    ModelManager::handleCallbacks(40);
    EXPECT_EQ(model->getDisplayObject(), rebaked);
    ModelManager::handleCallbacks(40);
    EXPECT_NE(model->getDisplayObject(), rebaked) << "the countdown went on meanwhile";

    const auto beforeImmediate = model->getDisplayObject();
    // No step follows: the reload happens inside the call, so the new image can be checked at
    // once.
    ModelManager::scheduleDeferredReload(model, 0);
    EXPECT_NE(model->getDisplayObject(), beforeImmediate) << "below 1 ms: at once";
}

// The source model's state is used only when the options are null. Once options are passed, a
// missing entry takes its plain default: with only scaleY given as 2, scaleX becomes 1 and not the
// original's 3.
TEST_F(ModelManagerTest, CloneModelDefaultsToTheCopiedModelsState) {
    auto original = loadedModel("art/gate.swf", options({{"scaleX", 3},
                                                         {"scaleY", 3},
                                                         {"frame", 2},
                                                         {"looping", false},
                                                         {"offsetX", 7},
                                                         {"offsetY", 8}}));

    auto copy = ModelManager::cloneModel(original, options({{"scaleY", 2}}));
    EXPECT_EQ(scaleOf(*copy, "scaleX"), 1);
    EXPECT_EQ(scaleOf(*copy, "scaleY"), 2);

    auto same = ModelManager::cloneModel(original, rt::Value::null());
    EXPECT_EQ(scaleOf(*same, "scaleX"), 3);
    EXPECT_EQ(scaleOf(*same, "scaleY"), 3);
    EXPECT_EQ(same->initFrame, 2);
    EXPECT_FALSE(same->m_IsLooping);
    EXPECT_EQ(same->getOffsetX(), 7);
    EXPECT_EQ(same->getOffsetY(), 8);
    EXPECT_EQ(same->sourceObj, original->sourceObj);
}

TEST_F(ModelManagerTest, AFailedLoadSettlesEveryModelOfItsPath) {
    std::vector<Model*> told;
    auto onError = rt::Function::create(
        [&told](const std::vector<rt::Value>& arguments) {
            // Raw pointers are enough for the comparison, since the test's own shared pointers
            // keep the models alive.
            told.push_back(arguments.at(0).as<Model>().get());
            return rt::Value();
        },
        1);
    auto withCallback = ModelManager::getModel("art/lost.swf", "", options({{"onErrorCallback", onError}}));
    auto without = ModelManager::getModel("art/lost.swf", "");
    EXPECT_FALSE(ModelManager::allLoaded());

    // Everything is settled inside the failure itself, with no frame step: the error callback
    // runs, its model leaves the model list, and the source leaves the source list so that the
    // path can be requested again.
    loaders->fail(0);
    EXPECT_EQ(told, std::vector<Model*>{withCallback.get()});
    EXPECT_EQ(ModelManager::modelArray(), std::vector<std::shared_ptr<Model>>{without})
        << "the model with a callback is cleaned up";
    EXPECT_FALSE(without->getIsLoaded());
    EXPECT_TRUE(ModelManager::allLoaded()) << "a battle polling for its models must not wait for ever";
    EXPECT_TRUE(ModelManager::sourceArray().empty());

    // The next request of the path fetches again; the failed model keeps its own source.
    auto retry = ModelManager::getModel("art/lost.swf", "");
    ASSERT_EQ(loaders->requests.size(), 2u);
    loaders->deliverArt(1, art());
    ModelManager::handleCallbacks(0);
    EXPECT_TRUE(retry->getIsLoaded());
    EXPECT_FALSE(without->getIsLoaded());
    // The old source and the new one have the same path. Releasing the old one must not remove the
    // entry that the retried model now uses.
    without->dispose();
    EXPECT_EQ(sourceOf("art/lost.swf"), retry->sourceObj) << "releasing the old source leaves the new one";
}

// Both ways of letting go, dispose and cleanup, give back one reference. The count goes from 2 to
// 1 without unloading anything, and only the step to 0 unloads the clip and drops the textures.
TEST_F(ModelManagerTest, TheLastModelReleasesItsSourceAndItsUnusedTextures) {
    EXPECT_TRUE(ModelManager::allLoaded());
    auto first = loadedModel("art/hut.swf");
    auto second = loadedModel("art/hut.swf");
    // Keeps the source object alive after the manager has dropped it, so that its count and
    // texture list can still be read.
    auto source = first->sourceObj;
    // A record no image uses: made, never shown.
    auto unused = std::make_shared<managers::vo::ModelTextureVO>();
    unused->m_Texture = gpu2d::textures::Texture::empty(8, 8);
    // Stored under 9, a key none of the models show, so no image would ever release this texture
    // and the source has to do it.
    ModelManager::addTextureVO(source, unused, 9, {});

    first->dispose();
    EXPECT_EQ(source->m_RefCount, 1);
    EXPECT_TRUE(loaders->unloadedClips.empty());
    second->cleanup();
    EXPECT_EQ(source->m_RefCount, 0);
    EXPECT_TRUE(ModelManager::sourceArray().empty());
    ASSERT_EQ(loaders->unloadedClips.size(), 1u);
    EXPECT_EQ(loaders->unloadedClips[0], loaders->requests[0].clip);
    EXPECT_EQ(source->m_TextureArray, nullptr);
    EXPECT_EQ(second->sourceObj, nullptr);
    EXPECT_TRUE(unused->m_Texture == nullptr) << "a released source disposes the textures nothing shows";
    EXPECT_TRUE(ModelManager::modelArray().empty());
}

// A pool is told apart by its name, path and tag, and works as a stack. Releasing the first model
// makes the size 1, adding another makes it 2, and the next acquire returns the one added last.
TEST_F(ModelManagerTest, SimplePoolsHandBackTheLastReleasedModel) {
    EXPECT_EQ(ModelManager::getPoolSize("fx", "art/spark.swf", "burst"), 0);
    auto fresh = ModelManager::acquireModelFromSimplePool("fx", "art/spark.swf", "burst");
    EXPECT_EQ(ModelManager::getPoolSize("fx", "art/spark.swf", "burst"), 0) << "a new model is not pooled";

    ModelManager::releaseModelToSimplePool("fx", fresh);
    ModelManager::addModelToSimplePool("fx", "art/spark.swf", "burst");
    // addModelToSimplePool returns nothing that is used here, so the new model is picked up from
    // the end of the model list.
    auto added = ModelManager::modelArray().back();
    EXPECT_EQ(ModelManager::getPoolSize("fx", "art/spark.swf", "burst"), 2);
    EXPECT_EQ(ModelManager::acquireModelFromSimplePool("fx", "art/spark.swf", "burst"), added);

    ModelManager::destroyPool("unknown");
    // Only models resting in the pool are cleaned up. The first one is, while the acquired one
    // belongs to its user and stays in the list.
    ModelManager::destroyPool("fx");
    EXPECT_EQ(ModelManager::getPoolSize("fx", "art/spark.swf", "burst"), 0);
    EXPECT_EQ(ModelManager::modelArray(), std::vector<std::shared_ptr<Model>>{added})
        << "the pooled model was cleaned up";
}

TEST_F(ModelManagerTest, LoadNoticesAndCleanUpsWaitForTheFrameStep) {
    int notices = 0;
    auto onLoad = rt::Function::create(
        [&notices](const std::vector<rt::Value>&) {
            ++notices;
            return rt::Value();
        },
        1);
    auto model = ModelManager::getModel("art/flag.swf", "", options({{"onLoadCallback", onLoad}}));
    loaders->deliverArt(0, art());
    EXPECT_EQ(notices, 0) << "loads and their notices wait for the frame step";
    ModelManager::handleCallbacks(0);
    EXPECT_EQ(notices, 1);
    ModelManager::handleCallbacks(0);
    EXPECT_EQ(notices, 1) << "once";

    // Queuing a model twice, or a null, must do no harm: the model stays listed until the next
    // step, which removes it once.
    ModelManager::deferredUnload(model);
    ModelManager::deferredUnload(model);
    ModelManager::deferredUnload(nullptr);
    EXPECT_EQ(ModelManager::modelArray().size(), 1u);
    ModelManager::handleCallbacks(0);
    EXPECT_TRUE(ModelManager::modelArray().empty());
}

// The throwing entry is queued first, so the recording one proves that the step carries on after
// an error. The second step returns false, which shows that the failed entry is not kept for
// another try.
TEST_F(ModelManagerTest, AThrowingQueuedLoadIsLoggedAndTheRestRun) {
    std::vector<int> ran;
    auto throwing = rt::Function::create(
        [](const std::vector<rt::Value>&) -> rt::Value { throw rt::Error("broken art"); }, 0);
    auto recording = rt::Function::create(
        [&ran](const std::vector<rt::Value>& arguments) {
            ran.push_back(arguments.at(0).toInt32());
            return rt::Value();
        },
        1);
    ModelManager::addBestStageQualityCallback(throwing, "a");
    ModelManager::addBestStageQualityCallback(recording, "b", {rt::Value(7)});
    EXPECT_TRUE(ModelManager::handleCallbacks(0));
    EXPECT_EQ(ran, std::vector<int>{7});
    EXPECT_FALSE(ModelManager::handleCallbacks(0));
}

TEST_F(ModelManagerTest, NullModelsRaiseReferenceErrors) {
    // Wrapped in functions so one loop can check them all and report the index of a call that
    // fails to throw. addModel gets a real source, leaving the null model as the only cause.
    const std::vector<std::function<void()>> calls = {
        [] { ModelManager::addModel(std::make_shared<managers::vo::ModelSourceVO>(), nullptr); },
        [] { ModelManager::releaseModelToSimplePool("fx", nullptr); },
        [] { ModelManager::getModelByFilenameTag(nullptr); },
        [] { ModelManager::cloneModel(nullptr); },
        [] { ModelManager::hitTest(nullptr, rt::Point()); },
        [] { ModelManager::scheduleDeferredReload(nullptr, 10); },
        [] { ModelManager::removeModel(nullptr); },
    };
    for (std::size_t index = 0; index < calls.size(); ++index)
        EXPECT_THROW(calls[index](), rt::ReferenceError) << "call " << index;
}

TEST_F(ModelManagerTest, TheStartUpStepRunsInit) {
    // Undoes the setup already done for the test, so that the inited flag and the default texture
    // can only come from the registered step.
    ModelManager::reset();
    Model::resetDefaultTexture();
    managers::InitManager::reset();
    ModelManager::registerStep();
    bool isComplete = false;
    // The callback holds a reference to a local, so it must not run after the test has returned.
    managers::InitManager::start([&isComplete] { isComplete = true; });
    rt::Event tick("timer");
    managers::InitManager::update(tick);
    EXPECT_TRUE(isComplete);
    EXPECT_TRUE(ModelManager::inited());
    EXPECT_TRUE(Model::defaultTexture()) << "made once the step runs";
    managers::InitManager::reset();
}

} // namespace
