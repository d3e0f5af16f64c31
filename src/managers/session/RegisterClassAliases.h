#pragma once

#include <span>
#include <string_view>

namespace rt {
class ClassInfo;
}

namespace managers {

// Registers the AMF 3 class alias of every record class that the data file,
// the level files and server replies carry, so that they decode as typed
// records. Runs early in start-up and again right before the data table is
// decoded; registering an alias again for the same class is harmless.
//
// The registrations are one table, in order, each row naming the catalogue
// that makes it; a catalogue's own registerClassAliases registers its rows
// (registerRowsOf). A row without a class is left unregistered. The game
// registers the aliases of its own records (the battle record) itself.
class RegisterClassAliases {
public:
    using ClassInfoGetter = const rt::ClassInfo& (*)();

    struct ClassAliasRow {
        std::string_view catalogue;
        std::string_view alias;
        // The record type's staticClassInfo, or null while nothing builds it.
        ClassInfoGetter classInfo;
    };

    RegisterClassAliases() = delete;

    static void registerClassAliases();
    static void registerRowsOf(std::string_view catalogue);
    static std::span<const ClassAliasRow> rows();
};

} // namespace managers
