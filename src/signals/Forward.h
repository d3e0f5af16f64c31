/*
 * Declares the signal classes by name, with shared_ptr aliases for four of them, so other headers
 * can mention them without their definitions.
 */
#pragma once

#include <memory>

namespace signals {

class AbstractSignal;
class Cons;
class Connection;
class Listener;
class MappedSignal;
class RListener;
class Reactor;
class Registration;
class Signal;
class SignalView;
class UnitSignal;

using ConnectionPtr = std::shared_ptr<Connection>;
using SignalPtr = std::shared_ptr<Signal>;
using SignalViewPtr = std::shared_ptr<SignalView>;
using UnitSignalPtr = std::shared_ptr<UnitSignal>;

} // namespace signals
