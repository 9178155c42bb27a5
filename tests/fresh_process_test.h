#pragma once
#include <gtest/gtest.h>

#include <string>

// For death tests whose statement must run in a process of its own, started afresh (the
// "threadsafe" style runs the test program again) rather than forked from this one, where a
// service that starts once per process may have started already. Nothing in the test body
// before the statement may start such a service: the fresh process runs it too. The style is put
// back afterwards.
class FreshProcessTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style); }

private:
    std::string style = GTEST_FLAG_GET(death_test_style);
};
