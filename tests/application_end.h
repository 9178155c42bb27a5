#pragma once
#include "platform/windows/app.h"

#include <gtest/gtest.h>

// Ends the application after the last test of the program, as the program's main() does.
// Registered once per test program, however many test files include this.
class ApplicationEnd : public ::testing::Environment {
public:
    void TearDown() override { platform::ShutdownApplication(); }
};
inline const auto* const kApplicationEnd = ::testing::AddGlobalTestEnvironment(new ApplicationEnd);
