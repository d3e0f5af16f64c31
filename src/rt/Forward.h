/*
 * Declares runtime classes by name and gives four of them shared_ptr aliases, so that headers can
 * refer to them without their full definitions.
 */
#pragma once

#include <cstdint>
#include <memory>

namespace rt {

class Array;
class ByteArray;
class ClassInfo;
class ClassRegistry;
class Date;
class Dictionary;
class Error;
class Event;
class EventDispatcher;
class Function;
class Object;
class Value;
class XML;
template<typename T>
class Vector;

using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<Array>;
using ByteArrayPtr = std::shared_ptr<ByteArray>;
using DictionaryPtr = std::shared_ptr<Dictionary>;

} // namespace rt
