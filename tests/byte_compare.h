/*
 * Compares a payload with the expected bytes and stops at the first difference, naming its index;
 * works on a raw buffer or a whole byte vector.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Compares a payload byte by byte and names the first differing index.
inline void ExpectBytes(const uint8_t* got, size_t gotSize, const Bytes& expected, const std::string& what = {})
{
    // Sizes are asserted first, so the loop never reads past the end of got.
    ASSERT_EQ(gotSize, expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Widened to int so a byte prints as a number; with what "header" and a mismatch at index
        // 3, the message ends "header, byte 3".
        ASSERT_EQ(int{got[i]}, int{expected[i]}) << what << (what.empty() ? "" : ", ") << "byte " << i;
    }
}

inline void ExpectBytes(const Bytes& got, const Bytes& expected, const std::string& what = {})
{
    ExpectBytes(got.data(), got.size(), expected, what);
}
