#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// The runtime's Error: thrown for programming errors and by runtime calls that
// the original reported through exceptions (end of file, range errors, ...).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, int errorID = 0, std::string name = "Error")
        : std::runtime_error(message), m_ErrorID(errorID), m_Name(std::move(name)) {}

    int errorID() const { return m_ErrorID; }
    const std::string& name() const { return m_Name; }
    std::string message() const { return what(); }

private:
    int m_ErrorID = 0;
    std::string m_Name;
};

// Reading past the end of a byte array.
class EOFError : public Error {
public:
    explicit EOFError(const std::string& message) : Error(message, 2030, "EOFError") {}
};

class RangeError : public Error {
public:
    explicit RangeError(const std::string& message, int errorID = 0) : Error(message, errorID, "RangeError") {}
};

class TypeError : public Error {
public:
    explicit TypeError(const std::string& message, int errorID = 0) : Error(message, errorID, "TypeError") {}
};

class ArgumentError : public Error {
public:
    explicit ArgumentError(const std::string& message, int errorID = 0) : Error(message, errorID, "ArgumentError") {}
};

class ReferenceError : public Error {
public:
    explicit ReferenceError(const std::string& message, int errorID = 0) : Error(message, errorID, "ReferenceError") {}
};

// Malformed encoded data (AMF 3, compressed streams).
class DecodeError : public Error {
public:
    explicit DecodeError(const std::string& message, int errorID = 0) : Error(message, errorID, "DecodeError") {}
};

} // namespace rt
