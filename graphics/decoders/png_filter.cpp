#include "graphics/decoders/png_filter.h"

#include <emmintrin.h>

#include <cstring>

namespace {

// The pixel-wise forms for 3- and 4-byte pixels keep one pixel in the low bytes of a vector.
// A 3-byte pixel is moved with three-byte copies so that no byte past the row is touched.
template <size_t N>
__m128i LoadPixel(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, N);
    return _mm_cvtsi32_si128(int(v));
}

template <size_t N>
void StorePixel(uint8_t* p, __m128i v)
{
    uint32_t bits = uint32_t(_mm_cvtsi128_si32(v));
    std::memcpy(p, &bits, N);
}

__m128i Load4(const uint8_t* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(int(v));
}

void Store4(uint8_t* p, __m128i v)
{
    uint32_t bits = uint32_t(_mm_cvtsi128_si32(v));
    std::memcpy(p, &bits, 4);
}

// Runs one pixel step along a row. Steps work lane by lane, so for 3-byte pixels the loop may
// move four bytes at a time: the fourth is the next pixel's first byte, read before this
// pixel's store overwrites it (the row may be un-filtered in place) and rewritten by the next
// store. Only the last pixel goes back to three-byte moves.
template <size_t N, class Step>
void PixelLoop(uint8_t* out, const uint8_t* x, const uint8_t* prev, size_t length, Step step)
{
    if (length < N) {
        return;
    }
    size_t i = 0;
    __m128i xv = N == 4 || length >= 4 ? Load4(x) : LoadPixel<N>(x);
    for (; i + N + 4 <= length; i += N) {
        __m128i result = step(xv, Load4(prev + i));
        xv = Load4(x + i + N);
        Store4(out + i, result);
    }
    for (; i < length; i += N) {
        __m128i result = step(xv, LoadPixel<N>(prev + i));
        if (i + N < length) {
            xv = LoadPixel<N>(x + i + N);
        }
        StorePixel<N>(out + i, result);
    }
}

struct SubStep {
    __m128i a = _mm_setzero_si128();
    __m128i operator()(__m128i x, __m128i) { return a = _mm_add_epi8(a, x); }
};

struct AverageStep {
    __m128i a = _mm_setzero_si128();
    __m128i operator()(__m128i x, __m128i b)
    {
        // avg_epu8 rounds up; the odd sums get their 1 taken back.
        const __m128i one = _mm_set1_epi8(1);
        __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
        return a = _mm_add_epi8(x, mean);
    }
};

__m128i Abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

struct PaethStep {
    __m128i a = _mm_setzero_si128();  // 16-bit lanes
    __m128i c = _mm_setzero_si128();
    __m128i operator()(__m128i x, __m128i bytes)
    {
        const __m128i zero = _mm_setzero_si128();
        __m128i b = _mm_unpacklo_epi8(bytes, zero);
        __m128i pa = _mm_sub_epi16(b, c);
        __m128i pb = _mm_sub_epi16(a, c);
        __m128i pc = Abs16(_mm_add_epi16(pa, pb));
        pa = Abs16(pa);
        pb = Abs16(pb);
        // Lanes where a loses take b, and where b loses too, c.
        __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        __m128i takeC = _mm_and_si128(notA, _mm_cmpgt_epi16(pb, pc));
        __m128i takeB = _mm_andnot_si128(takeC, notA);
        __m128i pred = _mm_or_si128(_mm_andnot_si128(notA, a),
                                    _mm_or_si128(_mm_and_si128(takeB, b), _mm_and_si128(takeC, c)));
        __m128i sum = _mm_add_epi8(x, _mm_packus_epi16(pred, zero));
        a = _mm_unpacklo_epi8(sum, zero);
        c = b;
        return sum;
    }
};

void UnfilterUp(uint8_t* out, const uint8_t* x, const uint8_t* prev, size_t length)
{
    size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        __m128i v = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
    for (; i < length; ++i) {
        out[i] = uint8_t(x[i] + prev[i]);
    }
}

// Byte-wise forms for any distance: the first bpp bytes have no left neighbour.
void UnfilterBytes(uint8_t type, uint8_t* out, const uint8_t* x, const uint8_t* prev, size_t bpp, size_t length)
{
    size_t head = bpp < length ? bpp : length;
    switch (type) {
    case 1:
        std::memmove(out, x, head);
        for (size_t i = bpp; i < length; ++i) {
            out[i] = uint8_t(x[i] + out[i - bpp]);
        }
        break;
    case 3:
        for (size_t i = 0; i < head; ++i) {
            out[i] = uint8_t(x[i] + prev[i] / 2);
        }
        for (size_t i = bpp; i < length; ++i) {
            out[i] = uint8_t(x[i] + (out[i - bpp] + prev[i]) / 2);
        }
        break;
    case 4:
        for (size_t i = 0; i < head; ++i) {
            out[i] = uint8_t(x[i] + prev[i]);  // the predictor of (0, b, 0) is b
        }
        for (size_t i = bpp; i < length; ++i) {
            out[i] = uint8_t(x[i] + PaethPredictor(out[i - bpp], prev[i], prev[i - bpp]));
        }
        break;
    default:
        break;
    }
}

}  // namespace

void UnfilterRow(uint8_t type, uint8_t* out, const uint8_t* filtered, const uint8_t* previous, size_t bpp,
                 size_t length)
{
    if (type == 2) {
        UnfilterUp(out, filtered, previous, length);
        return;
    }
    if (type < 1 || type > 4) {
        if (out != filtered) {
            std::memmove(out, filtered, length);
        }
        return;
    }
    // The pixel-wise forms step whole pixels, so the row must be made of them.
    if ((bpp == 3 || bpp == 4) && length % bpp == 0) {
        const bool four = bpp == 4;
        switch (type) {
        case 1:
            four ? PixelLoop<4>(out, filtered, previous, length, SubStep())
                 : PixelLoop<3>(out, filtered, previous, length, SubStep());
            return;
        case 3:
            four ? PixelLoop<4>(out, filtered, previous, length, AverageStep())
                 : PixelLoop<3>(out, filtered, previous, length, AverageStep());
            return;
        default:
            four ? PixelLoop<4>(out, filtered, previous, length, PaethStep())
                 : PixelLoop<3>(out, filtered, previous, length, PaethStep());
            return;
        }
    }
    UnfilterBytes(type, out, filtered, previous, bpp, length);
}
