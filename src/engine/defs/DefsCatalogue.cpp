/*
 * Does the work of the catalogue templates that does not depend on the record type. It checks a
 * list from the data table, brings keys into the form under which records are filed, and looks
 * them up. Filing and lookup must both use hashKey(), or a record entered under one form would be
 * missed under the other. Steps, aliases and the choice of visible records are passed to the
 * CatalogueServices installed at the time of the call.
 */
#include "engine/defs/DefsCatalogue.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/CatalogueServices.h"
#include "engine/defs/GlobalData.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"

#include <cmath>

namespace engine {

// The returned pointer refers into the list object itself, so the caller must keep that object
// alive while using it. DefsList does so by storing the value beside the pointer.
const std::vector<rt::Value>* DefsCatalogueSupport::listItems(const rt::Value& value,
                                                              const rt::ClassInfo& type, std::string_view key,
                                                              std::string_view channel) {
    const rt::Object* list = value.asObject().get();
    const std::vector<rt::Value>* items = nullptr;
    if (const auto* array = dynamic_cast<const rt::Array*>(list))
        items = &array->items();
    else if (const auto* vector = dynamic_cast<const rt::VectorObject*>(list))
        items = &vector->items();
    // Undefined can only be the looked-up value itself, as such items are skipped below, so it is
    // reported as a missing key. Anything else is reported with its class.
    const auto reject = [&](const rt::Value& offender, std::string_view reason) {
        std::string line = std::string(channel) + ": ";
        if (offender.isUndefined())
            line += "the data table has no \"" + std::string(key) + "\"";
        else
            line += "\"" + std::string(key) + "\" is unusable, " + std::string(reason) + " (" +
                    rt::getQualifiedClassName(offender) + ")";
        rt::Log::error(channel, line + "; using no records");
        return nullptr;
    };
    if (!items)
        return reject(value, "it is no list");
    // One item of a wrong class rejects the whole list, however many good records it holds. In
    // return, readers can treat each item that is not null as a record of the type.
    for (const rt::Value& item : *items) {
        if (item.isNullish())
            continue;
        const rt::ClassInfo* itemType = item.isObject() ? item.asObject()->classInfo() : nullptr;
        if (!itemType || !itemType->isSubclassOf(type))
            return reject(item, "an item is no " + type.name());
    }
    return items;
}

rt::Value DefsCatalogueSupport::dataValue(std::string_view key) {
    return engine::GlobalData::get(key);
}

rt::Value DefsCatalogueSupport::hashKey(const rt::Value& key) {
    if (!key.isString())
        return key;
    const std::string& text = key.asString();
    // Only text that starts like a number can spell one.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == 'I'))
        return key;
    const double number = rt::num::toNumber(text);
    if (std::isnan(number) || rt::num::toString(number) != text)
        return key;
    return rt::Value(number);
}

rt::Value DefsCatalogueSupport::lookup(const rt::Dictionary& hash, const rt::Value& key) {
    // The normalised form is tried first because enterTag() files names that way. For "5" the
    // number 5 is looked up, then the text itself if that finds nothing.
    const rt::Value normalised = hashKey(key);
    rt::Value found = hash.lookup(normalised);
    // A name entered as given (the A/B test manager enters names unchanged).
    if (found.isUndefined() && normalised.isNumber() && key.isString())
        found = hash.lookup(key);
    return found;
}

bool DefsCatalogueSupport::finalizeTag(const rt::ObjectPtr& tag, const std::shared_ptr<rt::Dictionary>& hash,
                                       const rt::Value& list, const FindFunc& find) {
    // On false, loadFinalize() enters the record under neither id nor name, though it stays in the
    // catalogue's list.
    return CatalogueServices::get().finalizeTag(tag, hash, list, find);
}

std::string DefsCatalogueSupport::localize(std::string_view tag) {
    return managers::LocalizationManager::msg(tag);
}

void DefsCatalogueSupport::registerStep(std::string_view name, std::function<void()> init,
                                        std::function<bool()> inited,
                                        std::initializer_list<std::string_view> dependencies) {
    // The names are copied into strings because the views do not own their text, and a registered
    // step may be kept after this call returns.
    std::vector<std::string> names;
    names.reserve(dependencies.size());
    for (std::string_view dependency : dependencies)
        names.emplace_back(dependency);
    // The real services have to be installed before catalogues register, since the default ones do
    // not keep the step.
    CatalogueServices::get().registerStep(name, std::move(init), std::move(inited), std::move(names));
}

void DefsCatalogueSupport::registerClassAliases(std::string_view catalogueName) {
    // The same order applies here: the default services only log the name.
    CatalogueServices::get().registerClassAliases(catalogueName);
}

} // namespace engine
