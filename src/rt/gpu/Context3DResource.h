#pragma once

#include <cstdint>

namespace rt {

class Context3D;

enum class Context3DResourceKind : uint8_t { VertexBuffer, IndexBuffer, Program, Texture, RectangleTexture };

// Common part of the objects a GPU context creates (buffers, programs,
// textures). The object belongs to its context: disposing it, disposing the
// context or losing the context releases the GPU side; the object then stays
// as an empty shell whose uploads throw the runtime's "disposed" error and
// whose dispose does nothing.
class Context3DResource {
public:
    Context3DResource(const Context3DResource&) = delete;
    Context3DResource& operator=(const Context3DResource&) = delete;
    virtual ~Context3DResource();

    Context3DResourceKind resourceKind() const { return m_Kind; }
    // The context that made the object; null once released.
    Context3D* context() const { return m_Context; }
    bool isReleased() const { return m_Context == nullptr; }
    // The backend's name of the object (a GL object name, a recording id).
    uint32_t handle() const { return m_Handle; }

protected:
    Context3DResource(Context3D& context, Context3DResourceKind kind);

    // The owning context; throws rt::Error (#3694) once the object is released.
    Context3D& liveContext(const char* className) const;
    // Releases the GPU side (the runtime's dispose).
    void releaseResource();

private:
    friend class Context3D;

    Context3D* m_Context = nullptr;
    uint32_t m_Handle = 0;
    Context3DResourceKind m_Kind;
};

} // namespace rt
