#pragma once

#include "engine/util/Utils.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The layer manager shared by the GPU and the native stack: a registry of
// named containers over the stack's own child list. A layer is shown while
// its container is a child of the stack; the registry only remembers names.
// `layer` arguments are a container of the stack's kind or a layer name.
template <typename Base, typename Container, typename Record>
class DisplayLayerStack : public Base {
public:
    using ContainerPtr = std::shared_ptr<Container>;

    std::vector<Record> displayLayers;

    bool layerExists(const Container* clip) const {
        for (const Record& record : displayLayers) {
            if (record.clip && record.clip.get() == clip)
                return true;
        }
        return false;
    }

    ContainerPtr resolveClip(const rt::Value& layer) const {
        if (layer.isString()) {
            for (const Record& record : displayLayers) {
                if (record.clip && record.name == layer.asString())
                    return record.clip;
            }
            return nullptr;
        }
        return layer.isObject() ? layer.template as<Container>() : nullptr;
    }

    bool clipInArray(const Container* clip, const std::vector<rt::Value>& list) const {
        if (!clip)
            return false;
        for (const rt::Value& each : list) {
            if (resolveClip(each).get() == clip)
                return true;
        }
        return false;
    }

    void removeLayer(const rt::Value& layer) {
        const ContainerPtr clip = resolveClip(layer);
        if (!clip)
            return;
        for (auto it = displayLayers.begin(); it != displayLayers.end(); ++it) {
            if (it->clip == clip) {
                takeOff(clip.get());
                displayLayers.erase(it);
                return;
            }
        }
    }

    void showLayer(const rt::Value& layer) {
        if (const ContainerPtr clip = resolveClip(layer))
            this->addChild(clip);
    }

    void hideLayer(const rt::Value& layer) { takeOff(resolveClip(layer).get()); }

    void moveLayerToFront(const rt::Value& layer) {
        if (const ContainerPtr clip = resolveClip(layer))
            this->addChildAt(clip, frontIndex(clip.get()));
    }

    void moveLayerToBack(const rt::Value& layer) {
        if (const ContainerPtr clip = resolveClip(layer))
            this->addChildAt(clip, 0);
    }

    void showAllLayers() {
        for (const Record& record : snapshot()) {
            if (record.clip)
                this->addChild(record.clip);
        }
    }

    void hideAllLayers() {
        for (const Record& record : snapshot())
            takeOff(record.clip.get());
    }

    void showAllExcept(const rt::Value& layers) {
        const std::vector<rt::Value> list = exceptionList(layers);
        for (const Record& record : snapshot()) {
            if (!record.clip)
                continue;
            if (clipInArray(record.clip.get(), list))
                takeOff(record.clip.get());
            else
                this->addChild(record.clip);
        }
    }

    // An Array as it is; any other true value as a list of one; false values as none.
    static std::vector<rt::Value> exceptionList(const rt::Value& layers) {
        std::vector<rt::Value> list;
        if (const auto array = layers.isObject() ? layers.template as<rt::Array>() : nullptr) {
            for (uint32_t i = 0; i < array->length(); ++i)
                list.push_back(array->at(i));
        } else if (layers.toBoolean()) {
            list.push_back(layers);
        }
        return list;
    }

protected:
    void registerLayer(const ContainerPtr& clip, const std::string& name) {
        displayLayers.push_back(Record{clip, name});
        this->addChild(clip);
    }

    void toggle(const rt::Value& layer) {
        const ContainerPtr clip = resolveClip(layer);
        if (!clip)
            return;
        if (clip->parent())
            takeOff(clip.get());
        else
            this->addChild(clip);
    }

    void showOnly(const rt::Value& layers) {
        const std::vector<rt::Value> list = exceptionList(layers);
        for (const Record& record : snapshot()) {
            if (!record.clip)
                continue;
            if (clipInArray(record.clip.get(), list))
                this->addChild(record.clip);
            else
                takeOff(record.clip.get());
        }
    }

    static void takeOff(Container* clip) { Utils::safeRemovaleOfDisplayObject(clip); }

protected:
    // A screenshot side: the option's whole number, else the stage's size;
    // false when neither is there (options are read before the stage).
    template <typename Stage>
    static bool shotSize(const rt::Value& options, std::string_view key, const Stage* stage, bool wantWidth,
                         int32_t& size) {
        const rt::Value value = Utils::getObjectVal(options, key, rt::Value());
        if (!value.isUndefined()) {
            size = rt::num::toInt32(value.toNumber());
            return true;
        }
        if (!stage)
            return false;
        size = wantWidth ? stage->stageWidth() : stage->stageHeight();
        return true;
    }

private:
    // Adding at the child count moves a child of this stack to the top; the
    // containers' own addChildAt wants the last index for a child already here.
    int frontIndex(const Container* clip) const {
        const int count = this->numChildren();
        return clip->parent() == this ? count - 1 : count;
    }

    // Layer operations may run listeners that register layers: walk a copy.
    std::vector<Record> snapshot() const { return displayLayers; }
};

} // namespace engine
