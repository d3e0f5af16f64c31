#pragma once

#include <stdexcept>
#include <string>

namespace standin {

// A statement the server itself wrote failed (disk full, a broken file, a
// bug in the SQL). The request that hit it is answered with HTTP 500 and its
// transaction rolled back.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace standin
