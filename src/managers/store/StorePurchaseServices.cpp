/*
 * Keeps one program-wide services object, which get hands out and install swaps. The default
 * bodies mostly log the question's name once and return 0, null or nothing; usdBought returns 0
 * without logging. saveNow and verifyStoreReceipt do real work instead, passing it to
 * SaveDataManager and TransactionManager. An override replaces its default body completely, log
 * line included.
 */
#include "managers/store/StorePurchaseServices.h"

#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/store/StoreManager.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Value.h"

#include <set>
#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kStorePurchaseServicesLog = "StorePurchaseServices";

// Built on first use and returned by reference, so install can replace the pointer in place.
std::shared_ptr<StorePurchaseServices>& installedStorePurchaseServices() {
    static std::shared_ptr<StorePurchaseServices> s_Services = std::make_shared<StorePurchaseServices>();
    return s_Services;
}

} // namespace

// The reference does not keep its object alive: once install has replaced it, that object lives
// only as long as someone holds a pointer to it.
StorePurchaseServices& StorePurchaseServices::get() {
    return *installedStorePurchaseServices();
}

std::shared_ptr<StorePurchaseServices>
StorePurchaseServices::install(std::shared_ptr<StorePurchaseServices> services) {
    // The move leaves the slot null until the next statement refills it, with a new default if
    // services is null, so get can dereference without a check.
    std::shared_ptr<StorePurchaseServices> previous = std::move(installedStorePurchaseServices());
    installedStorePurchaseServices() =
        services ? std::move(services) : std::make_shared<StorePurchaseServices>();
    return previous;
}

StorePurchaseServices::~StorePurchaseServices() = default;

double StorePurchaseServices::getFuel() {
    logUnanswered("getFuel");
    return 0;
}

void StorePurchaseServices::setFuel(double) {
    logUnanswered("setFuel");
}

std::shared_ptr<io2::PromotionSaveData> StorePurchaseServices::getPromotionSaveData(int32_t) {
    logUnanswered("getPromotionSaveData");
    return nullptr;
}

void StorePurchaseServices::setRegularStartSts(uint32_t) {
    logUnanswered("setRegularStartSts");
}

void StorePurchaseServices::setRegularNextSts(uint32_t) {
    logUnanswered("setRegularNextSts");
}

void StorePurchaseServices::setLastPromotionPurchased(int32_t) {
    logUnanswered("setLastPromotionPurchased");
}

void StorePurchaseServices::setLastPromotionPurchasedSts(uint32_t) {
    logUnanswered("setLastPromotionPurchasedSts");
}

void StorePurchaseServices::recordStorePurchase(double, uint32_t) {
    logUnanswered("recordStorePurchase");
}

double StorePurchaseServices::usdBought() {
    return 0;
}

void StorePurchaseServices::saveNow() {
    SaveDataManager::exec();
    TransactionManager::flush();
}

void StorePurchaseServices::verifyStoreReceipt(const std::string& receipt, ReceiptReply reply) {
    TransactionManager::queue(
        StoreManager::kVerifyStoreReceipt,
        [reply = std::move(reply)](const rt::ArrayPtr& entry) {
            // The answer is element 1: an entry of length 2 passes on its second element, a null
            // entry or one of length 1 gives a null value. Calling an empty std::function would
            // throw, hence the test.
            if (reply)
                reply(entry && entry->length() > 1 ? entry->at(1) : rt::Value::null());
        },
        receipt);
    TransactionManager::flush();
}

void StorePurchaseServices::insufficientFundsStargemsDialog(const std::string&) {
    logUnanswered("insufficientFundsStargemsDialog");
}

void StorePurchaseServices::storePurchaseFailedDialog() {
    logUnanswered("storePurchaseFailedDialog");
}

void StorePurchaseServices::storeItemLimitDialog(int32_t) {
    logUnanswered("storeItemLimitDialog");
}

void StorePurchaseServices::storePurchaseBusyDialog() {
    logUnanswered("storePurchaseBusyDialog");
}

void StorePurchaseServices::refreshMainHud() {
    logUnanswered("refreshMainHud");
}

void StorePurchaseServices::logUnanswered(std::string_view what) {
    // Shared by all instances: three getFuel calls log one line, even if another default is
    // installed in between.
    static std::set<std::string, std::less<>> s_Logged;
    if (s_Logged.insert(std::string(what)).second)
        rt::Log::info(kStorePurchaseServicesLog, "nothing answers " + std::string(what));
}

} // namespace managers
