/*
 * Covers two helpers for running callbacks: one holds calls back while the application is
 * inactive, the other fits the argument list to the function it calls.
 */
#include "gpu2d/utils/SystemUtil.h"
#include "gpu2d/utils/Execute.h"
#include "rt/app/Application.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gpu2d::utils::SystemUtil;

TEST(SystemUtil, CallsWaitForTheApplicationToBecomeActive) {
    // Both classes keep static state, so it is reset before and after to isolate this test from
    // others.
    rt::Application::reset();
    SystemUtil::reset();
    EXPECT_TRUE(SystemUtil::isDesktop());
    std::vector<std::string> log;
    SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("now"); });
    rt::Application::instance().setActive(false);
    SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("first"); });
    SystemUtil::executeWhenApplicationIsActive([&] { log.push_back("second"); });
    // Just "now" has run, as the application was active then; the other two wait and later run in
    // the order they were queued.
    EXPECT_EQ(log.size(), 1u);
    rt::Application::instance().setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "first", "second"}));
    SystemUtil::reset();
    rt::Application::reset();
}

TEST(Execute, PassesAsManyArgumentsAsTheFunctionDeclares) {
    std::vector<rt::Value> received;
    auto twoParameters = rt::Function::create(
        [&](const std::vector<rt::Value>& arguments) {
            received = arguments;
            return rt::Value();
        },
        2);
    // Missing arguments are filled with null up to the declared two.
    gpu2d::utils::execute(twoParameters);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(received[0].isNull());
    // Surplus arguments are cut from the end, leaving 1 and 2.
    gpu2d::utils::execute(twoParameters, {1, 2, 3, 4});
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].toInt32(), 2);
    // A null function is accepted and does nothing.
    gpu2d::utils::execute(nullptr);
}

} // namespace
