#pragma once

#include "engine/objects/GameObj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace engine {

class LootTag;

// One loaded art entry of a pickup: a vector movie clip and the facing and
// animation name of its entry.
class LootImage {
public:
    int32_t rot = 0;
    bool isLoaded = false;
    std::string animName;
    std::shared_ptr<rt::MovieClip> movieClip;

    bool hitTestImage(double x, double y) const;
    double width() const;
    double height() const;
    void setScaleX(double value);
    void setScaleY(double value);
};

// A pickup on the playfield: shows the art of a loot definition, pops up when
// an image arrives, becomes tappable and collects itself two to three
// seconds after the spawn (time spent paused does not count). Collecting
// grants nothing of its own.
class Loot : public GameObj {
public:
    static constexpr double AUTO_COLLECT_SECONDS = 2.0;

    // tagOrId: a LootTag or a definition id. params: "spawnDelayInSecs" (0), "pos" (an IsoVec, none).
    Loot(const rt::Value& tagOrId, int32_t value, const rt::Value& params);
    Loot() : Loot(rt::Value::null(), 0, rt::Value::null()) {}

    // (Re)loads the definition's art, one image per entry.
    void load();
    // Every image arrived (also when there are none).
    bool isLoaded() const;
    // The completion of one art load; ignored once the pickup is cleaned up.
    static void loaderCallback(const std::shared_ptr<rt::MovieClip>& clip, LootImage& image, Loot& loot);

    void spawn();
    void onSpawnAnimComplete();
    // A tap: the listeners go, then collect.
    void onCollect();
    void pauseLoot();
    void unpauseLoot();
    void setCurImage(const std::shared_ptr<LootImage>& image);
    void incAnim();
    void playAnim(std::string_view animName);
    // "" means the current animation (the first one when none is current yet).
    std::shared_ptr<LootImage> getImage(std::string_view animName);
    void addAnimName(std::string_view animName);
    // The reward step: pickups grant nothing in this game.
    virtual void giveReward(const rt::Value& params) {}
    virtual void collect() {}
    void onCollectComplete();

    void update() override;
    void igRender(double t) override;
    bool hitTest(int32_t px, int32_t py) const override;
    void cleanup() override;

    // Whether the tap listeners are registered.
    bool tapListening() const { return m_TapListening; }

    // Null after cleanup.
    std::unique_ptr<std::vector<std::shared_ptr<LootImage>>> images;
    std::shared_ptr<LootImage> curImage;
    std::vector<std::string> animNameArray;
    int32_t curAnimIndex = 0;
    std::string curAnimName;
    std::shared_ptr<LootTag> tag;
    int32_t value = 0;
    bool collected = false;
    double spawnTime = 0;
    double pauseTime = -1;
    bool autoCollect = true;
    double autoCollectTime = 0;
    double spawnDelayInSecs = 0;
    // The invisible enlarged tap area behind the image; made once.
    std::shared_ptr<gpu2d::display::DisplayObject> clickPadding;

private:
    bool m_TapListening = false;
    // Callbacks hold it weakly: they do nothing once the pickup is destroyed.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

} // namespace engine
