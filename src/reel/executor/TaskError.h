#pragma once

#include "rt/lang/Object.h"

#include <exception>
#include <memory>
#include <string>

namespace reel::executor {

// An exception thrown by task code, kept as the value a future fails with.
class TaskError final : public rt::Object {
public:
    // Wraps the exception being handled; call it only inside a catch block.
    static std::shared_ptr<TaskError> fromCurrentException();
    explicit TaskError(std::exception_ptr exception);

    const std::exception_ptr& exception() const { return m_Exception; }
    // The exception's what(), or "unknown exception".
    const std::string& message() const { return m_Message; }
    [[noreturn]] void rethrow() const { std::rethrow_exception(m_Exception); }

    // "Name: message" for the runtime's errors, else the message.
    std::string toString() const override;

private:
    std::exception_ptr m_Exception;
    std::string m_Message;
    std::string m_Name;
};

} // namespace reel::executor
