#pragma once

#include <string>

namespace managers {

// A fresh id for a request the server must carry out once however often it
// arrives (it pays or grants): sent as the transaction's last parameter, it
// goes again unchanged with the re-send of the batch in flight, and the
// server answers a repeated id from its stored first answer. 128 random bits
// as hex. (With the transactions, in TransactionManager.cpp.)
std::string newRequestId();

} // namespace managers
