/*
 * Declares the gpu2d classes by name alone, so headers that pass them by pointer or reference need
 * not include the full definitions. The shared_ptr aliases work with these incomplete types too;
 * code that creates an object or calls its members must include the real header.
 */
#pragma once

#include <memory>

namespace gpu2d {

namespace agal {
class AGALMiniAssembler;
}

namespace animation {
class Juggler;
}

namespace core {
class Gpu2D;
class RenderSupport;
} // namespace core

namespace display {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Quad;
class QuadBatch;
class Sprite;
class Stage;
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;
using QuadBatchPtr = std::shared_ptr<QuadBatch>;
} // namespace display

namespace events {
class EnterFrameEvent;
class Event;
class EventDispatcher;
class KeyboardEvent;
class ResizeEvent;
class TouchProcessor;
} // namespace events

namespace filters {
class FragmentFilter;
}

namespace textures {
class AtfData;
class ConcreteTexture;
class RenderTexture;
class SubTexture;
class Texture;
class TextureOptions;
using TexturePtr = std::shared_ptr<Texture>;
} // namespace textures

namespace utils {
class VertexData;
}

} // namespace gpu2d
