#pragma once

#include "rt/Value.h"

#include <cstdint>
#include <utility>

namespace standin {

// What a service answers: a value for its reply entry, or an error code that
// turns the whole batch's reply into an error reply (and rolls back the
// batch's changes).
class ServiceResult {
public:
    ServiceResult() = default;
    ServiceResult(const rt::Value& value) : m_Value(value) {}

    static ServiceResult error(uint32_t code) {
        ServiceResult result;
        result.m_ErrorCode = code;
        return result;
    }

    bool isError() const { return m_ErrorCode != 0; }
    uint32_t errorCode() const { return m_ErrorCode; }
    const rt::Value& value() const { return m_Value; }

private:
    rt::Value m_Value = rt::Value::null();
    uint32_t m_ErrorCode = 0;
};

} // namespace standin
