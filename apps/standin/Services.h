#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace standin {

class Database;
class ServiceRegistry;

// Every service the server answers. Each feature's file offers one
// register function; this is the one list that calls them.
void registerAllServices(ServiceRegistry& services);

// Opens the server's file and makes sure every table of the players and of
// the services exists (the server at start, the admin commands). Null with
// the reason in `error` when the file cannot be opened or a table made.
std::unique_ptr<Database> openStorage(const std::filesystem::path& path, const ServiceRegistry& services,
                                      std::string* error);

} // namespace standin
