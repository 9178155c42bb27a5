/*
 * Checks the screen-transition byte routines against per-byte integer models of each rule:
 * cross-fade, hard wipe and soft wipe. The wipes are checked in two forms. The packed form follows
 * saturating byte arithmetic, and the plain form follows carry and an exact lerp. ExpectAllBytes
 * runs a routine over one shared input set for each weight in kWeights and compares every output
 * byte with its model. Further tests check that narrow and wide vector paths agree, try single
 * known bytes, and run the soft wipe in place.
 */
#include "graphics/screen_transitions.h"

#include "graphics/raster/transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The rules written out per byte, independently of the vector code.
int Mul255(int x, int y)
{
    // Rounded x * y / 255 without a division: adding t >> 8 corrects the divide by 256. For x = y
    // = 255, t = 65153, t >> 8 = 254 and (254 + 65153) >> 8 = 255.
    int t = x * y + 128;
    return ((t >> 8) + t) >> 8;
}

// The gap v - d may be negative, and the shifts then round down, so Lerp(255, 0, 1) gives 255 +
// (-1) = 254.
int Lerp(int d, int v, int a)
{
    return d + Mul255(v - d, a);
}

// Divides by 256, not 255, so f = t = 255 at a = 128 gives 65025 >> 8 = 254.
int CrossFadeModel(int f, int t, int a)
{
    return (f * (255 - a) + t * a) >> 8;
}

// With r = 254 and a = 1, the saturating sum reaches 255 and gives to, while the plain sum does
// not carry and gives from.
int WipeHardModel(int f, int t, int r, int a, bool mmx)
{
    if (mmx) {
        return std::min(r + a, 255) == 255 ? t : f;  // saturating byte add
    }
    return r + a >= 256 ? t : f;  // carry out of the byte add
}

int WipeSoftModel(int f, int t, int r, int a, bool mmx)
{
    // w is the byte's own weight. The packed form clamps w to 0..255 and floors the scaled gap, so
    // w = 255 stops one short of to. The plain form takes from below 0, to from 256 upward, and an
    // exact Lerp between.
    int w = r + 2 * a - 255;
    if (mmx) {
        w = std::clamp(w, 0, 255);
        // Floor, not truncation: f = 255, t = 0, w = 1 gives 255 + floor(-255 / 256) = 254.
        return f + static_cast<int>(std::floor((t - f) * w / 256.0));
    }
    if (w < 0) {
        return f;
    }
    if (w >= 256) {
        return t;
    }
    return Lerp(f, t, w);
}

// Every (from, to) byte pair four times with a spread of rule bytes, and a length that leaves a
// tail after the last whole vector.
struct Inputs {
    Inputs()
    {
        // from is the low byte of i and to the next byte up, so each run of 65536 bytes holds
        // every (from, to) pair once.
        const size_t n = 4 * 65536 + 13;
        from.resize(n);
        to.resize(n);
        rule.resize(n);
        for (size_t i = 0; i < n; ++i) {
            from[i] = static_cast<uint8_t>(i);
            to[i] = static_cast<uint8_t>(i >> 8);
            // The (i >> 16) * 59 term shifts the rule bytes between the four rounds, so a pair
            // meets a different rule byte each time.
            rule[i] = static_cast<uint8_t>(i * 167 + (i >> 16) * 59);
        }
    }
    std::vector<uint8_t> from, to, rule;
};

const Inputs& GetInputs()
{
    // Built once on first use and only read, so every test shares it.
    static const Inputs inputs;
    return inputs;
}

const int kWeights[] = {1, 2, 63, 127, 128, 129, 200, 253, 254};

template <class Run, class Model>
void ExpectAllBytes(const char* what, Run run, Model model)
{
    const Inputs& in = GetInputs();
    // Filled once and reused for every weight. A byte a routine never writes keeps 0xCD or an
    // earlier result, so it fails unless the model happens to match.
    std::vector<uint8_t> out(in.from.size(), 0xCD);
    for (int a : kWeights) {
        run(out.data(), a);
        for (size_t i = 0; i < out.size(); ++i) {
            // ASSERT_EQ leaves the helper at the first wrong byte, which also skips the remaining
            // weights.
            ASSERT_EQ(out[i], model(in.from[i], in.to[i], in.rule[i], a))
                << what << " a=" << a << " byte " << i << " f=" << int(in.from[i]) << " t=" << int(in.to[i])
                << " r=" << int(in.rule[i]);
        }
    }
}

TEST(ScreenTransitions, CrossFadeMatchesTheRuleForEveryBytePair)
{
    const Inputs& in = GetInputs();
    ExpectAllBytes(
        "cross-fade", [&](uint8_t* out, int a) { CrossFadeBytes(out, in.from.data(), in.to.data(), in.from.size(), a); },
        [](int f, int t, int, int a) { return CrossFadeModel(f, t, a); });
}

TEST(ScreenTransitions, HardWipeMatchesBothFormsForEveryBytePair)
{
    const Inputs& in = GetInputs();
    // The flag picks packed or plain arithmetic in the routine, and the model follows the same
    // flag.
    for (bool mmx : {true, false}) {
        ExpectAllBytes(
            mmx ? "hard wipe, packed" : "hard wipe, plain",
            [&](uint8_t* out, int a) {
                WipeHardBytes(out, in.from.data(), in.to.data(), in.rule.data(), in.from.size(), a, mmx);
            },
            [mmx](int f, int t, int r, int a) { return WipeHardModel(f, t, r, a, mmx); });
    }
}

TEST(ScreenTransitions, SoftWipeMatchesBothFormsForEveryBytePair)
{
    const Inputs& in = GetInputs();
    for (bool mmx : {true, false}) {
        ExpectAllBytes(
            mmx ? "soft wipe, packed" : "soft wipe, plain",
            [&](uint8_t* out, int a) {
                WipeSoftBytes(out, in.from.data(), in.to.data(), in.rule.data(), in.from.size(), a, mmx);
            },
            [mmx](int f, int t, int r, int a) { return WipeSoftModel(f, t, r, a, mmx); });
    }
}

// The tests above run with the widest vectors the processor has; the 128-bit forms give the same
// bytes for every input and weight.
TEST(ScreenTransitions, NarrowAndWideFormsGiveTheSameBytes)
{
    const Inputs& in = GetInputs();
    const size_t n = in.from.size();
    // Turns wide routines back on before returning, so later calls and tests run wide. Form 0 is
    // the cross-fade, 1 and 2 the hard wipe packed and plain, and 3 and 4 the soft wipe packed and
    // plain.
    auto run = [&](bool wide, int a, int form) {
        AllowWideRoutines(wide);
        std::vector<uint8_t> out(n);
        switch (form) {
        case 0: CrossFadeBytes(out.data(), in.from.data(), in.to.data(), n, a); break;
        case 1: WipeHardBytes(out.data(), in.from.data(), in.to.data(), in.rule.data(), n, a, true); break;
        case 2: WipeHardBytes(out.data(), in.from.data(), in.to.data(), in.rule.data(), n, a, false); break;
        case 3: WipeSoftBytes(out.data(), in.from.data(), in.to.data(), in.rule.data(), n, a, true); break;
        case 4: WipeSoftBytes(out.data(), in.from.data(), in.to.data(), in.rule.data(), n, a, false); break;
        }
        AllowWideRoutines(true);
        return out;
    };
    for (int form = 0; form < 5; ++form) {
        for (int a : kWeights) {
            const std::vector<uint8_t> narrow = run(false, a, form);
            const std::vector<uint8_t> wide = run(true, a, form);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_EQ(narrow[i], wide[i]) << "form " << form << " a=" << a << " byte " << i;
            }
        }
    }
}

// Single bytes of the kinds the game's transitions are known for, in both forms.
TEST(ScreenTransitions, KnownBytes)
{
    enum Kind { kFade, kHard, kSoft };
    struct Case {
        Kind kind;
        bool mmx;
        int f, t, r, a;
        int expected;
    };
    const Case cases[] = {
        {kFade, true, 0, 255, 0, 128, 127},
        {kFade, false, 0, 255, 0, 128, 127},
        {kFade, true, 255, 255, 0, 128, 254},  // two white bytes do not stay white
        {kFade, false, 255, 255, 0, 128, 254},
        {kHard, true, 10, 20, 254, 1, 20},   // packed: 254 + 1 saturates to 255
        {kHard, true, 10, 20, 255, 1, 20},
        {kHard, true, 10, 20, 253, 1, 10},
        {kHard, false, 10, 20, 254, 1, 10},  // plain: only a carry counts
        {kHard, false, 10, 20, 255, 1, 20},
        {kSoft, false, 0, 255, 0, 128, 1},     // w = 1: BlendLerp(0, 255, 1)
        {kSoft, false, 255, 0, 0, 128, 254},   // BlendLerp(255, 0, 1)
        {kSoft, true, 0, 255, 0, 128, 0},      // floor(255 / 256)
        {kSoft, true, 255, 0, 0, 128, 254},    // 255 + floor(-255 / 256)
        {kSoft, false, 0, 255, 255, 254, 255},  // w past 255: all to
        {kSoft, true, 0, 255, 255, 254, 254},   // held at 255: never quite to
        {kSoft, false, 7, 200, 0, 127, 7},      // w < 0: all from
        {kSoft, true, 7, 200, 0, 127, 7},
    };
    // Every input byte holds the same value, so every output byte, body and tail alike, must equal
    // the expected one.
    for (const Case& c : cases) {
        // Long enough for the vector body, with the byte of interest in it and in the tail.
        std::vector<uint8_t> from(37, uint8_t(c.f)), to(37, uint8_t(c.t)), rule(37, uint8_t(c.r)), out(37);
        switch (c.kind) {
        case kFade: CrossFadeBytes(out.data(), from.data(), to.data(), out.size(), c.a); break;
        case kHard: WipeHardBytes(out.data(), from.data(), to.data(), rule.data(), out.size(), c.a, c.mmx); break;
        case kSoft: WipeSoftBytes(out.data(), from.data(), to.data(), rule.data(), out.size(), c.a, c.mmx); break;
        }
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(out[i], c.expected) << "kind " << c.kind << " mmx " << c.mmx << " f=" << c.f << " t=" << c.t
                                          << " r=" << c.r << " a=" << c.a << " byte " << i;
        }
    }
}

TEST(ScreenTransitions, DestinationMayBeAnInput)
{
    const Inputs& in = GetInputs();
    std::vector<uint8_t> expected(in.from.size()), inPlace = in.from;
    WipeSoftBytes(expected.data(), in.from.data(), in.to.data(), in.rule.data(), expected.size(), 100, false);
    // inPlace starts as a copy of from and serves as both from and destination. The result must
    // match the run into a separate buffer.
    WipeSoftBytes(inPlace.data(), inPlace.data(), in.to.data(), in.rule.data(), inPlace.size(), 100, false);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(inPlace[i], expected[i]) << "byte " << i;
    }
}

}  // namespace
