#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// Four floats processed together in SSE2 registers (every x86-64 has them). Each operation rounds like its
// scalar counterpart (no fused multiply-add, exact square root and division), so a loop written with it gives
// the same per-lane results as the same loop written with floats. Comparisons give masks: every bit set in a
// lane where the comparison holds.
#if defined(__SSE2__)

struct Float4 {
    __m128 v;

    static Float4 Broadcast(float f) { return {_mm_set1_ps(f)}; }
    static Float4 Zero() { return {_mm_setzero_ps()}; }
    static Float4 Load(const float* p) { return {_mm_loadu_ps(p)}; }
    void Store(float* p) const { _mm_storeu_ps(p, v); }
    // The first three lanes only, for packed x, y, z triples.
    void Store3(float* p) const {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
        _mm_store_ss(p + 2, _mm_movehl_ps(v, v));
    }
    float Lane(int i) const {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        return lanes[i];
    }

    friend Float4 operator+(Float4 a, Float4 b) { return {_mm_add_ps(a.v, b.v)}; }
    friend Float4 operator-(Float4 a, Float4 b) { return {_mm_sub_ps(a.v, b.v)}; }
    friend Float4 operator*(Float4 a, Float4 b) { return {_mm_mul_ps(a.v, b.v)}; }
    friend Float4 operator/(Float4 a, Float4 b) { return {_mm_div_ps(a.v, b.v)}; }
    friend Float4 operator-(Float4 a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
    friend Float4 operator<(Float4 a, Float4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
    friend Float4 operator>(Float4 a, Float4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
    friend Float4 operator==(Float4 a, Float4 b) { return {_mm_cmpeq_ps(a.v, b.v)}; }
    friend Float4 operator&(Float4 a, Float4 b) { return {_mm_and_ps(a.v, b.v)}; }

    // The lane's value where the mask is set, else zero.
    friend Float4 KeepWhere(Float4 mask, Float4 a) { return {_mm_and_ps(mask.v, a.v)}; }
    friend Float4 Select(Float4 mask, Float4 whenSet, Float4 otherwise) {
        return {_mm_or_ps(_mm_and_ps(mask.v, whenSet.v), _mm_andnot_ps(mask.v, otherwise.v))};
    }
    // Min and max return the second operand when either is NaN, like the scalar `a < b ? a : b` forms.
    friend Float4 Min(Float4 a, Float4 b) { return {_mm_min_ps(a.v, b.v)}; }
    friend Float4 Max(Float4 a, Float4 b) { return {_mm_max_ps(a.v, b.v)}; }
    friend Float4 Sqrt(Float4 a) { return {_mm_sqrt_ps(a.v)}; }
    friend Float4 Abs(Float4 a) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)}; }
    // Towards zero, for lanes within the range of a 32-bit integer.
    friend Float4 Truncate(Float4 a) { return {_mm_cvtepi32_ps(_mm_cvttps_epi32(a.v))}; }
    // Whether any lane of a mask is set.
    friend bool Any(Float4 mask) { return _mm_movemask_ps(mask.v) != 0; }
    // (y, z, x, w): with it a cross product of packed x, y, z triples takes two multiplies and a subtraction.
    friend Float4 RotateXYZ(Float4 a) { return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 0, 2, 1))}; }
};

// Turns four rows of four into four columns: x, y, z, w of four points into four lanes each.
inline void Transpose(Float4& a, Float4& b, Float4& c, Float4& d) { _MM_TRANSPOSE4_PS(a.v, b.v, c.v, d.v); }

// Reads four packed x, y, z triples (twelve floats) into one axis a lane: the inverse of StorePacked3 of four.
inline void LoadPacked3(const float* in, Float4& x, Float4& y, Float4& z) {
    const __m128 a = _mm_loadu_ps(in), b = _mm_loadu_ps(in + 4), c = _mm_loadu_ps(in + 8);
    // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3.
    const __m128 x2y2x3y3 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));
    const __m128 y0z0y1z1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));
    const __m128 y1z1z2z3 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(3, 0, 1, 0));
    x.v = _mm_shuffle_ps(a, x2y2x3y3, _MM_SHUFFLE(2, 0, 3, 0));
    y.v = _mm_shuffle_ps(y0z0y1z1, x2y2x3y3, _MM_SHUFFLE(3, 1, 2, 0));
    z.v = _mm_shuffle_ps(y0z0y1z1, y1z1z2z3, _MM_SHUFFLE(3, 2, 3, 1));
}

// Writes the first `count` (up to four) of the points whose x, y and z are in the lanes of x, y and z as packed
// x, y, z triples.
inline void StorePacked3(Float4 x, Float4 y, Float4 z, float* out, std::size_t count) {
    Float4 w = Float4::Zero();
    Transpose(x, y, z, w);
    if (count == 4) {
        // Each full store runs one float into the next triple, which the next store then writes.
        x.Store(out);
        y.Store(out + 3);
        z.Store(out + 6);
        w.Store3(out + 9);
        return;
    }
    const Float4 rows[4] = {x, y, z, w};
    for (std::size_t k = 0; k < count; ++k) rows[k].Store3(out + 3 * k);
}

// The largest of the four lanes.
inline float HorizontalMax(Float4 a) {
    const __m128 pairs = _mm_max_ps(a.v, _mm_movehl_ps(a.v, a.v));
    return _mm_cvtss_f32(_mm_max_ss(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 1, 1, 1))));
}

// Cross product of two x, y, z triples held in the first three lanes, rounded exactly like Vector3::Cross.
inline Float4 Cross3(Float4 a, Float4 b) { return RotateXYZ(a * RotateXYZ(b) - RotateXYZ(a) * b); }

#else
#error "engine::Float4 needs SSE2; add the target's vector registers here"
#endif

}  // namespace engine
