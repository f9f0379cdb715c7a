#include "engine/render/NormalStencil.h"

#if ENGINE_NORMALS_EIGHT_WIDE

#include <immintrin.h>

#include <algorithm>
#include <array>

#include "engine/math/Mathf.h"

// Only the functions marked so use AVX2; everything else in the program stays runnable on any x86-64, and these
// run only where NormalStencil::Widest() found the instructions. The arithmetic is the four-wide pass's, operation
// for operation and with no fused multiply-add, so every lane rounds as it does there.
#define ENGINE_AVX2 __attribute__((target("avx2")))
// Helpers go into their callers whole, so a row's loads and shuffles stay in registers.
#define ENGINE_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace engine {
namespace {

struct Lanes {
    __m256 x, y, z;
};

// Vertices k and k + 4 as the two halves of one row.
ENGINE_AVX2_INLINE __m256 Row(const float* positions, const std::uint32_t* index, int k) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(positions + 3 * std::size_t{index[k]})),
                                _mm_loadu_ps(positions + 3 * std::size_t{index[k + 4]}), 1);
}

// Eight vertices' positions, one axis a lane, each half transposed as the four-wide pass does.
ENGINE_AVX2_INLINE Lanes Gather(const float* positions, const std::uint32_t* index) {
    const __m256 r0 = Row(positions, index, 0), r1 = Row(positions, index, 1), r2 = Row(positions, index, 2),
                 r3 = Row(positions, index, 3);
    const __m256 xy01 = _mm256_unpacklo_ps(r0, r1), zw01 = _mm256_unpackhi_ps(r0, r1);
    const __m256 xy23 = _mm256_unpacklo_ps(r2, r3), zw23 = _mm256_unpackhi_ps(r2, r3);
    return {_mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(1, 0, 1, 0)),
            _mm256_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 2, 3, 2)),
            _mm256_shuffle_ps(zw01, zw23, _MM_SHUFFLE(1, 0, 1, 0))};
}

ENGINE_AVX2_INLINE Lanes Offset(const Lanes& p, const Lanes& from) {
    return {_mm256_sub_ps(p.x, from.x), _mm256_sub_ps(p.y, from.y), _mm256_sub_ps(p.z, from.z)};
}

// Eight packed x, y, z triples (24 floats), one axis a lane: each half is read and shuffled as LoadPacked3 reads
// four.
ENGINE_AVX2_INLINE __m256 Halves(const float* low, const float* high) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
}

ENGINE_AVX2_INLINE Lanes LoadPacked(const float* in) {
    const __m256 a = Halves(in, in + 12), b = Halves(in + 4, in + 16), c = Halves(in + 8, in + 20);
    const __m256 x2y2x3y3 = _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));
    const __m256 y0z0y1z1 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));
    const __m256 y1z1z2z3 = _mm256_shuffle_ps(b, c, _MM_SHUFFLE(3, 0, 1, 0));
    return {_mm256_shuffle_ps(a, x2y2x3y3, _MM_SHUFFLE(2, 0, 3, 0)),
            _mm256_shuffle_ps(y0z0y1z1, x2y2x3y3, _MM_SHUFFLE(3, 1, 2, 0)),
            _mm256_shuffle_ps(y0z0y1z1, y1z1z2z3, _MM_SHUFFLE(3, 2, 3, 1))};
}

ENGINE_AVX2_INLINE Lanes LoadRow(const float* positions, std::uint32_t word, const std::uint32_t* laneIndices) {
    if (word & NormalStencil::ContiguousRow)
        return LoadPacked(positions + 3 * std::size_t{word & ~NormalStencil::ContiguousRow});
    return Gather(positions, laneIndices + word);
}

ENGINE_AVX2_INLINE __m256 CrossTerm(__m256 a, __m256 b, __m256 c, __m256 d) {
    return _mm256_sub_ps(_mm256_mul_ps(a, b), _mm256_mul_ps(c, d));
}

// Writes half of the eight lanes (0 for the first four vertices, 1 for the last) as packed x, y, z triples.
ENGINE_AVX2_INLINE void StoreHalf(const Lanes& n, int half, float* out) {
    __m128 x = half ? _mm256_extractf128_ps(n.x, 1) : _mm256_castps256_ps128(n.x),
           y = half ? _mm256_extractf128_ps(n.y, 1) : _mm256_castps256_ps128(n.y),
           z = half ? _mm256_extractf128_ps(n.z, 1) : _mm256_castps256_ps128(n.z), w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    // Each full store runs one float into the next triple, which the next store then writes.
    _mm_storeu_ps(out, x);
    _mm_storeu_ps(out + 3, y);
    _mm_storeu_ps(out + 6, z);
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 9), w);
    _mm_store_ss(out + 11, _mm_movehl_ps(w, w));
}

ENGINE_AVX2_INLINE Lanes FaceSums(const float* positions, std::span<const std::uint32_t> words,
                                  const std::uint32_t* laneIndices) {
    const Lanes centre = LoadRow(positions, words[0], laneIndices);
    Lanes sum{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
    if (words.size() > 1) {
        Lanes previous = Offset(LoadRow(positions, words[1], laneIndices), centre);
        for (std::size_t k = 2; k < words.size(); ++k) {
            const Lanes next = Offset(LoadRow(positions, words[k], laneIndices), centre);
            sum.x = _mm256_add_ps(sum.x, CrossTerm(previous.y, next.z, previous.z, next.y));
            sum.y = _mm256_add_ps(sum.y, CrossTerm(previous.z, next.x, previous.x, next.z));
            sum.z = _mm256_add_ps(sum.z, CrossTerm(previous.x, next.y, previous.y, next.x));
            previous = next;
        }
    }
    return sum;
}

ENGINE_AVX2_INLINE void StoreNormalized(const Lanes& sum, Vector3* out) {
    const __m256 squares = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(sum.x, sum.x), _mm256_mul_ps(sum.y, sum.y)),
                                         _mm256_mul_ps(sum.z, sum.z));
    const __m256 length = _mm256_sqrt_ps(squares);
    const __m256 directed = _mm256_cmp_ps(length, _mm256_set1_ps(Mathf::NormalizeEpsilon), _CMP_GT_OQ);
    const __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), length);
    // As the four-wide pass: a lane without a direction keeps its normal.
    const Lanes old = LoadPacked(&out->x);
    const Lanes normal{_mm256_blendv_ps(old.x, _mm256_mul_ps(sum.x, inverse), directed),
                       _mm256_blendv_ps(old.y, _mm256_mul_ps(sum.y, inverse), directed),
                       _mm256_blendv_ps(old.z, _mm256_mul_ps(sum.z, inverse), directed)};
    StoreHalf(normal, 0, &out[0].x);
    StoreHalf(normal, 1, &out[4].x);
}

}  // namespace

ENGINE_AVX2 void NormalStencil::EightWideGroups(const NormalStencil& stencil, const Vector3* positions,
                                                std::size_t firstGroup, std::size_t endGroup, Vector3* out) {
    const float* floats = &positions->x;
    // As the four-wide pass: a batch's sums, then their normalization.
    std::array<Lanes, NormalizeBatch> sums;
    for (std::size_t batch = firstGroup; batch < endGroup; batch += NormalizeBatch) {
        const std::size_t groups = std::min(NormalizeBatch, endGroup - batch);
        for (std::size_t i = 0; i < groups; ++i) {
            const std::size_t g = batch + i;
            sums[i] = FaceSums(
                floats,
                {stencil.rowWords.data() + stencil.groupRows[g], stencil.groupRows[g + 1] - stencil.groupRows[g]},
                stencil.laneIndices.data());
        }
        for (std::size_t i = 0; i < groups; ++i) StoreNormalized(sums[i], out + GroupVertices * i);
        out += groups * GroupVertices;
    }
}

}  // namespace engine

#endif
