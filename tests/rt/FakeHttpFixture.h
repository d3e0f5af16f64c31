#pragma once

// Shared by the HTTP tests of this layer: a fresh application and the fake
// transport for every test, and a journal of what happened.

#include "rt/app/Application.h"
#include "rt/net/FakeHttpTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vex::test {

class FakeHttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::Application::reset();
        fake = rt::FakeHttpTransport::install();
    }
    void TearDown() override {
        rt::setHttpTransport(nullptr);
        rt::Application::reset();
    }
    void runFrames(int count) {
        for (int frame = 0; frame < count; ++frame)
            rt::Application::instance().runFrame();
    }

    std::shared_ptr<rt::FakeHttpTransport> fake;
    std::vector<std::string> journal;
};

} // namespace vex::test
