#pragma once
#include <cstddef>
#include <cstdint>

// The per-byte rules of the screen transitions, over flat arrays of n bytes: byte i of dst
// comes from f = from[i], t = to[i] and r = rule[i]. dst may be one of the inputs. a is 1 to
// 254; the screens handle the ends themselves.
//
// The configuration's "EnableMMX" picks one of two arithmetic forms, packed (mmx) or plain,
// that a game's transitions were tuned with: they differ in the wipes, so both are kept exact.

// (f * (255 - a) + t * a) >> 8 in both forms: two white bytes give 254.
void CrossFadeBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, size_t n, int a);

// t once the rule is passed, else f: packed when r + a >= 255, plain when r + a >= 256.
void WipeHardBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                   bool mmx);

// Weight w = r + 2a - 255, held to 0..255: packed f + floor((t - f) * w / 256), which never
// quite reaches t; plain BlendLerp(f, t, w), which does at w = 255.
void WipeSoftBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                   bool mmx);
