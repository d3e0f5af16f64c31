#include "managers/session/vo/DbStatVO.h"

#include "rt/lang/Object.h"

namespace managers::vo {

rt::ObjectPtr DbStatVO::toObject() const {
    rt::ObjectPtr object = rt::Object::create();
    object->dynamicMembers().reserve(2);
    object->set("type", rt::Value(type));
    object->set("val", rt::Value(val.toString()));
    return object;
}

} // namespace managers::vo
