// A colour laid over pixels at a strength from 0 (the pixel stays) to 255 (the colour replaces it), as text and
// shades are drawn: each of blue, green and red becomes (colour * a + pixel * (255 - a)) / 255, truncated, and the
// fourth byte stays. A colour is four bytes in a pixel's order, blue first; its fourth takes no part.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// x / 255, truncated, for any x up to 255 * 255: two shifts and two additions in place of a division. The sum
// stays below 65536, so the same steps serve in lanes of 16 bits.
constexpr uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

#if defined(__SSE2__)
// Two pixels' bytes at a time in eight lanes of 16 bits, wide enough for a byte times a strength.
namespace BlendLanes {

inline __m128i Low(__m128i bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }
inline __m128i High(__m128i bytes) { return _mm_unpackhi_epi8(bytes, _mm_setzero_si128()); }

// The colour in the lanes of both pixels.
inline __m128i Colour(const uint8_t* colour) {
    int32_t c;
    std::memcpy(&c, colour, 4);
    return Low(_mm_set1_epi32(c));
}

// Strengths as lanes: each pixel's in its blue, green and red, 0 in its fourth byte's, which so keeps its byte.
// `pair` holds the strength of the first pixel in its low 16 bits and of the second above.
inline __m128i Strengths(__m128i pair) {
    const __m128i each = _mm_unpacklo_epi16(pair, pair);
    return _mm_and_si128(_mm_unpacklo_epi32(each, each), _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0));
}

// The two pixels in `below` with the colour laid over each at its strength, divided as Div255 divides.
inline __m128i Blend(__m128i below, __m128i colour, __m128i strengths) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(colour, strengths),
                                      _mm_mullo_epi16(below, _mm_sub_epi16(_mm_set1_epi16(255), strengths)));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(sum, _mm_set1_epi16(1)), _mm_srli_epi16(sum, 8)), 8);
}

// Four, two or one pixel from `p`, at the strengths in the lanes of `a` (one pixel's in each 16 bits).
inline void BlendFour(uint8_t* p, __m128i colour, __m128i a) {
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = Blend(Low(below), colour, Strengths(a));
    const __m128i high = Blend(High(below), colour, Strengths(_mm_srli_si128(a, 4)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(low, high));
}
inline void BlendTwo(uint8_t* p, __m128i colour, __m128i a) {
    const __m128i blended = Blend(Low(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))), colour, Strengths(a));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(blended, blended));
}
inline void BlendOne(uint8_t* p, __m128i colour, uint32_t a) {
    int32_t below;
    std::memcpy(&below, p, 4);
    const __m128i blended =
        Blend(Low(_mm_cvtsi32_si128(below)), colour, Strengths(_mm_cvtsi32_si128(static_cast<int32_t>(a))));
    const int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(blended, blended));
    std::memcpy(p, &out, 4);
}

} // namespace BlendLanes
#endif

inline void BlendPixel(uint8_t* pixel, const uint8_t* colour, uint32_t a) {
#if defined(__SSE2__)
    BlendLanes::BlendOne(pixel, BlendLanes::Colour(colour), a);
#else
    for (int k = 0; k < 3; ++k) pixel[k] = static_cast<uint8_t>(Div255(colour[k] * a + pixel[k] * (255 - a)));
#endif
}

// `count` pixels from `pixels`, each at its own strength from `strengths`. Strengths of 0 leave their pixels
// untouched and strengths of 255 set the colour, four pixels at once where four such strengths come together.
inline void BlendPixels(uint8_t* pixels, const uint8_t* strengths, int count, const uint8_t* colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i lanes = BlendLanes::Colour(colour);
    for (; i + 4 <= count; i += 4) {
        uint32_t four;
        std::memcpy(&four, strengths + i, 4);
        if (four == 0) continue;
        uint8_t* p = pixels + static_cast<size_t>(i) * 4;
        if (four == 0xFFFFFFFF) {
            for (int k = 0; k < 4; ++k) std::memcpy(p + 4 * k, colour, 3);
            continue;
        }
        BlendLanes::BlendFour(p, lanes, BlendLanes::Low(_mm_cvtsi32_si128(static_cast<int32_t>(four))));
    }
    if (i + 2 <= count) {
        const int two = strengths[i] | strengths[i + 1] << 16;
        if (two != 0) BlendLanes::BlendTwo(pixels + static_cast<size_t>(i) * 4, lanes, _mm_cvtsi32_si128(two));
        i += 2;
    }
    if (i < count && strengths[i] != 0) BlendLanes::BlendOne(pixels + static_cast<size_t>(i) * 4, lanes, strengths[i]);
#else
    for (; i < count; ++i) {
        const uint32_t a = strengths[i];
        uint8_t* p = pixels + static_cast<size_t>(i) * 4;
        if (a == 255)
            std::memcpy(p, colour, 3);
        else if (a != 0)
            BlendPixel(p, colour, a);
    }
#endif
}

// `count` pixels from `pixels`, all at the one strength a.
inline void BlendPixels(uint8_t* pixels, int count, const uint8_t* colour, uint32_t a) {
#if defined(__SSE2__)
    const __m128i lanes = BlendLanes::Colour(colour);
    const __m128i strengths = _mm_set1_epi16(static_cast<int16_t>(a));
    int i = 0;
    for (; i + 4 <= count; i += 4) BlendLanes::BlendFour(pixels + static_cast<size_t>(i) * 4, lanes, strengths);
    if (i + 2 <= count) {
        BlendLanes::BlendTwo(pixels + static_cast<size_t>(i) * 4, lanes, strengths);
        i += 2;
    }
    if (i < count) BlendLanes::BlendOne(pixels + static_cast<size_t>(i) * 4, lanes, a);
#else
    for (int i = 0; i < count; ++i) BlendPixel(pixels + static_cast<size_t>(i) * 4, colour, a);
#endif
}
