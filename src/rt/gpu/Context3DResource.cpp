/*
 * The context pointer both leads to the release of the GPU side and marks that it still exists, so
 * a second release does nothing.
 */
#include "rt/gpu/Context3DResource.h"

#include "rt/gpu/Context3D.h"
#include "rt/lang/Error.h"

#include <string>

namespace rt {

Context3DResource::Context3DResource(Context3D& context, Context3DResourceKind kind)
    : m_Context(&context), m_Kind(kind) {}

// Derived parts are already destroyed here, so the release can rely only on this base's fields.
Context3DResource::~Context3DResource() {
    if (m_Context)
        m_Context->releaseResource(*this);
}

Context3D& Context3DResource::liveContext(const char* className) const {
    if (!m_Context)
        throw Error(
            std::string(className) + ": the object was disposed by an earlier call of dispose() on it", 3694);
    return *m_Context;
}

void Context3DResource::releaseResource() {
    if (m_Context)
        m_Context->releaseResource(*this);
}

} // namespace rt
