/*
 * Keeps an exception as a value, rethrowing it once in the constructor to read its texts.
 */
#include "reel/executor/TaskError.h"

#include "rt/lang/Error.h"

namespace reel::executor {

std::shared_ptr<TaskError> TaskError::fromCurrentException() {
    return std::make_shared<TaskError>(std::current_exception());
}

TaskError::TaskError(std::exception_ptr exception) : m_Exception(std::move(exception)) {
    try {
        // Needs a non-null pointer. Only the rt::Error branch sets m_Name, and toString leaves out
        // the prefix when it is empty.
        std::rethrow_exception(m_Exception);
    } catch (const rt::Error& error) {
        m_Name = error.name();
        m_Message = error.what();
    } catch (const std::exception& error) {
        m_Message = error.what();
    } catch (...) {
        m_Message = "unknown exception";
    }
}

std::string TaskError::toString() const {
    return m_Name.empty() ? m_Message : m_Name + ": " + m_Message;
}

} // namespace reel::executor
