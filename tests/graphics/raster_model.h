#pragma once
#include <cstdint>

// A slow scalar model of the raster operations, kept apart from the engine's code: one pixel at a
// time, every rule spelled out as a branch, so the fast routines can be compared with it.
namespace model {

inline int Mul255(int x, int y)
{
    int t = x * y + 128;
    return ((t >> 8) + t) >> 8;
}
inline int Lerp(int d, int v, int a) { return d + Mul255(v - d, a); }
inline int Grey(int r, int g, int b) { return (76 * r + 150 * g + 29 * b) >> 8; }
inline int Union(int a, int b) { return (a + b - Mul255(a, b)) & 0xFF; }
inline int Clamp(int x) { return x < 0 ? 0 : x > 255 ? 255 : x; }

inline int Plain(int mode, int d, int s)
{
    switch (mode) {
    case 1: return s;
    case 2: return d + s > 255 ? 255 : d + s;
    case 3: return d - s < 0 ? 0 : d - s;
    case 4: return Mul255(d, s);
    case 6: return 255 - Mul255(255 - d, 255 - s);
    case 7: return Mul255(d, d + Mul255(2 * s, 255 - d));
    case 8: {
        int q = 256 * d / (256 - s);
        return q > 255 ? 255 : q;
    }
    case 9: return Clamp(255 - 256 * (255 - d) / (s + 1));
    case 10: return d < s ? d : s;
    case 11: return d > s ? d : s;
    case 12: return d > s ? d - s : s - d;
    case 13: {
        int t = (((127 - s) * (127 - d)) >> 7) - 127;
        return t < 0 ? -t : t;
    }
    case 14: return s < 128 ? (d * s) >> 7 : (32512 - (255 - d) * (255 - s)) >> 7;
    case 15: {
        int screen = 255 - Mul255(255 - d, 255 - s);
        return Mul255(d, screen) + Mul255(255 - d, Mul255(d, s));
    }
    }
    return -1;
}

inline int Weighted(int mode, int d, int s, int a)
{
    if (mode == 2 || mode == 3 || mode == 8 || mode == 12) {
        return Plain(mode, d, Mul255(s, a));
    }
    return Lerp(d, Plain(mode, d, s), a);
}

inline bool HasAlpha(int channels) { return channels == 2 || channels == 4; }

// Source value for colour k (0 blue, 1 green, 2 red; 0 alone for a grey destination).
inline int SourceValue(const uint8_t* s, int sc, int dc, int k)
{
    if (dc <= 2) {
        switch (sc) {
        case 1: return s[0];
        case 2: return s[1];
        case 3: return Grey(s[2], s[1], s[0]);
        default: return Grey(s[3], s[2], s[1]);
        }
    }
    switch (sc) {
    case 1: return s[0];
    case 2: return s[1];
    case 3: return s[k];
    default: return s[k + 1];
    }
}

// Normal drawing with weight w onto a pixel (the shared rule of the opacity transfer and of the
// alpha-to-alpha copies).
inline void NormalWeighted(uint8_t* d, int dc, const int* v, int w)
{
    int colours = dc >= 3 ? 3 : 1;
    if (HasAlpha(dc)) {
        if (d[0] == 0) {
            d[0] = uint8_t(w);
            for (int k = 0; k < colours; ++k) {
                d[1 + k] = uint8_t(v[k]);
            }
        } else {
            d[0] = uint8_t(Union(d[0], w));
            for (int k = 0; k < colours; ++k) {
                d[1 + k] = uint8_t(Lerp(d[1 + k], v[k], w));
            }
        }
    } else {
        for (int k = 0; k < colours; ++k) {
            d[k] = uint8_t(Lerp(d[k], v[k], w));
        }
    }
}

// One destination pixel of a drawing with mode 1 to 15 and opacity 1 or more. useBlendFamily:
// the blend transfers' rule even for mode 1.
inline void DrawPixel(uint8_t* d, int dc, const uint8_t* s, int sc, int mode, int opacity,
                      bool useBlendFamily = false)
{
    int colours = dc >= 3 ? 3 : 1;
    int first = HasAlpha(dc) ? 1 : 0;
    int v[3];
    for (int k = 0; k < colours; ++k) {
        v[k] = SourceValue(s, sc, dc, k);
    }
    bool full = opacity >= 255;
    if (mode == 1 && !useBlendFamily) {
        if (!full) {
            NormalWeighted(d, dc, v, HasAlpha(sc) ? Mul255(opacity, s[0]) : opacity);
            return;
        }
        int pair = dc * 10 + sc;
        switch (pair) {
        case 11: case 13: case 31: case 33: case 21: case 23: case 41: case 43:
            if (HasAlpha(dc)) {
                d[0] = 255;
            }
            for (int k = 0; k < colours; ++k) {
                d[first + k] = uint8_t(v[k]);
            }
            return;
        case 12: case 14: case 32:
            for (int k = 0; k < colours; ++k) {
                d[k] = uint8_t(Lerp(d[k], v[k], s[0]));
            }
            return;
        case 34:
            for (int k = 0; k < 3; ++k) {
                d[k] = uint8_t(d[k] - ((s[0] * (d[k] - v[k]) + 255) >> 8));
            }
            return;
        default:  // 22, 24, 42, 44
            NormalWeighted(d, dc, v, s[0]);
            return;
        }
    }
    // Blend modes: the alpha byte is left alone.
    for (int k = 0; k < colours; ++k) {
        uint8_t& c = d[first + k];
        int result;
        if (full) {
            result = HasAlpha(sc) ? Weighted(mode, c, v[k], s[0]) : Plain(mode, c, v[k]);
        } else {
            result = Weighted(mode, c, v[k], HasAlpha(sc) ? Mul255(opacity, s[0]) : opacity);
        }
        c = uint8_t(result);
    }
}

// Mask intensity of a mask pixel.
inline int MaskIntensity(const uint8_t* m, int mc)
{
    switch (mc) {
    case 1: return m[0];
    case 2: return m[1];
    case 3: return Grey(m[2], m[1], m[0]);
    default: return Grey(m[3], m[2], m[1]);
    }
}

// One destination pixel of a colour (blue, green, red bytes) painted through a mask pixel.
inline void MaskPixel(uint8_t* d, int dc, const uint8_t* m, int mc, const uint8_t* bgr)
{
    int v[3];
    if (dc <= 2) {
        v[0] = Grey(bgr[2], bgr[1], bgr[0]);
    } else {
        v[0] = bgr[0];
        v[1] = bgr[1];
        v[2] = bgr[2];
    }
    NormalWeighted(d, dc, v, MaskIntensity(m, mc));
}

}  // namespace model

namespace model {

// The rectangle clip of a transfer, step by step.
inline bool Clip(long& dx, long& dy, long& w, long& h, long& sx, long& sy, long dw, long dh,
                 long sw, long sh)
{
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    if (dw - dx < w) w = dw - dx;
    if (sw - sx < w) w = sw - sx;
    if (dh - dy < h) h = dh - dy;
    if (sh - sy < h) h = sh - sy;
    return w > 0 && h > 0;
}

}  // namespace model
