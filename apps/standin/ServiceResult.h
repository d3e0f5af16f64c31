#pragma once

#include "rt/lang/Value.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace standin {

// What a service answers: a value for its reply entry, or an error code that
// turns the whole batch's reply into an error reply (and rolls back the
// batch's changes).
class ServiceResult {
public:
    ServiceResult() = default;
    ServiceResult(const rt::Value& value) : m_Value(value) {}
    // A reply entry of several results: [info, value, more...].
    ServiceResult(const rt::Value& value, std::vector<rt::Value> more) : m_Value(value), m_More(std::move(more)) {}

    static ServiceResult error(uint32_t code) {
        ServiceResult result;
        result.m_ErrorCode = code;
        return result;
    }

    bool isError() const { return m_ErrorCode != 0; }
    uint32_t errorCode() const { return m_ErrorCode; }
    const rt::Value& value() const { return m_Value; }
    const std::vector<rt::Value>& moreValues() const { return m_More; }

private:
    rt::Value m_Value = rt::Value::null();
    std::vector<rt::Value> m_More;
    uint32_t m_ErrorCode = 0;
};

} // namespace standin
