#pragma once

#include "rt/Forward.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {
class Dictionary;
}

namespace managers {

namespace vo {
class ABTestActionVO;
class ABTestGroupVO;
class ABTestTagVO;
} // namespace vo

// A/B tests of game content. The server keeps each player's test and group
// (Globals::m_AbTestId and m_AbTestGroupId, 0 = none); this manager ends an
// expired or unknown test, draws new players into a running test, and lets
// the catalogues choose, for each record id, the ordinary record or the
// variant of the player's group. Nothing is stored on the device.
//
// Catalogue records are plain runtime objects read through their "id",
// "name", "m_AbTestId" and "m_AbTestGroupId" properties; a catalogue's
// lookup table maps both the id (a number) and the name to a record.
class ABTestManager {
public:
    static constexpr std::string_view ACTION_TYPE_STORE_PRICE_ADJUST = "store price adjust";
    static constexpr std::string_view kDataKeyTags = "ABTestManager.allTags";
    static constexpr std::string_view kDataKeyGroups = "ABTestManager.allGroups";
    static constexpr std::string_view kJoinServiceName = "joinABTest";
    static constexpr std::string_view kClearServiceName = "clearABTest";

    using TagPtr = std::shared_ptr<vo::ABTestTagVO>;
    using GroupPtr = std::shared_ptr<vo::ABTestGroupVO>;
    using ActionPtr = std::shared_ptr<vo::ABTestActionVO>;
    // The catalogue's current record with an id, or null.
    using FindFunc = std::function<rt::ObjectPtr(int32_t id)>;

    // One catalogue record remembered for switching.
    struct ABTestPair {
        rt::ObjectPtr m_Tag;
        std::shared_ptr<rt::Dictionary> m_Hash;
        // The catalogue's list (an Array or a vector of records).
        rt::Value m_List;
    };

    ABTestManager() = delete;

    // ---- start-up step ----
    static void registerClassAliases();
    // Reads the definitions once; a second call does nothing.
    static void init();
    static bool inited() { return _inited; }

    // ---- tests and groups ----
    // Replaces the definitions and indexes the tests by id and name (the
    // loader's last step; tests). Later tests win over earlier ones.
    static void loadFinalize(std::vector<TagPtr> tags, std::vector<GroupPtr> groups);
    static TagPtr getTag(int32_t id);
    static TagPtr getTag(std::string_view name);
    // The actions of the player's group of an imported test (id above 1);
    // empty in every other case.
    static std::vector<ActionPtr> getCurrentTestGroupActions();
    static bool inGroup(int32_t groupId);

    // Ends an expired or unknown test and draws a player without a test into
    // a running one. Once per game start, after the start-up steps.
    static void doABTestAssignment();

    // ---- catalogue variants ----
    // Called for each record of a catalogue in list order while the
    // catalogue builds its lookup table; true when the record is the one this
    // player sees. Remembers ordinary records and variants for replaceTags.
    static bool finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>& hash,
                            const rt::Value& list, const FindFunc& find);
    // Puts every remembered ordinary record back into its lookup table, then,
    // for a group above 0, enters that group's variants in the lookup tables
    // and in place of their ordinary records in the catalogue lists.
    static void replaceTags(int32_t abTestId, int32_t abTestGroupId);

    static void joinABTestCallback(const rt::ArrayPtr& reply);

    // Back to the state at process start (tests).
    static void reset();

private:
    static void loadLocal();
    static void joinABTest(int32_t abTestId, int32_t abTestGroupId);
    static void clearABTest();
    static void clearABTestTags();

    static inline std::vector<TagPtr> allTags;
    static inline std::vector<GroupPtr> allGroups;
    static inline std::unordered_map<int32_t, TagPtr> s_TagById;
    static inline std::unordered_map<std::string, TagPtr> s_TagByName;
    // Test id -> group id -> records; group 0 holds the ordinary records
    // that the test's variants replace.
    static inline std::map<int32_t, std::map<int32_t, std::vector<ABTestPair>>> abTestPairs;
    static inline bool _inited = false;
};

} // namespace managers
