// The camera-facing turns of the game's modules, shared by the billboard modules and the
// particle modules' camera turns: the render layer's current camera (the engine camera of the
// current drawing environment's camera: its eye, its target and its up axis, row 1 of its
// view matrix), a turn of a matrix to face it, and a turn about one of the matrix's own axes
// toward it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "kit2d/math/qet_matrix.h"

struct sVelmCamera {
  KfVector position{0.0f, 0.0f, 0.0f, 0.0f};
  KfVector target{0.0f, 0.0f, 0.0f, 0.0f};
  KfVector up{0.0f, 1.0f, 0.0f, 0.0f};
};

// The current camera; false (out untouched) when the drawing environment has none.
bool velmCurrentCamera(sVelmCamera* out);

// The current camera read once for a run of particles that all face it: the camera and its
// up axis already made unit (what every turn toward it would compute again).
struct sVelmCameraView {
  bool present = false;
  sVelmCamera camera;
  KfVector up{0.0f, 1.0f, 0.0f, 0.0f};
};
sVelmCameraView velmCurrentCameraView();

// unit(camera eye - the matrix's translation).
KfVector velmToCamera(const QetMatrix* m, const sVelmCamera& camera);
// Whether the matrix's origin lies behind the camera: (target - eye) . unit(eye - origin)
// above 1.5707964.
bool velmIsBehindCamera(const QetMatrix* m, const sVelmCamera& camera);
// The rotation columns become x = unit(up x z), up = unit(camera up) and z = unit(eye -
// origin); with keepScale each of the first three rows is then multiplied by the length its
// first three elements had before. The translation stays. Returns z.
KfVector velmTurnToCamera(QetMatrix* m, const sVelmCamera& camera, bool keepScale);
// QetVectorUnit's result, term for term (a vector shorter than its epsilon becomes +X).
[[gnu::always_inline]] inline KfVector velmTurnUnit(float x, float y, float z) {
  const float len2 = x * x + y * y + z * z;
  if (len2 < 1.1920929e-7f) return KfVector{1.0f, 0.0f, 0.0f, 0.0f};
  const float k = 1.0f / std::sqrt(len2);
  return KfVector{x * k, y * k, z * k, 0.0f};
}
// The turn toward an eye with a unit up axis (velmTurnToCamera's steps). In line, in scalars
// (no vector built through memory): the particle modules turn every particle of every pass.
[[gnu::always_inline]] inline KfVector velmTurnToEye(QetMatrix* m, const KfVector& eye, const KfVector& up,
                                                     bool keepScale) {
  float* const e = m->m;
  const float t0 = e[3], t1 = e[7], t2 = e[11];
  const float l0 = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  const float l1 = std::sqrt(e[4] * e[4] + e[5] * e[5] + e[6] * e[6]);
  const float l2 = std::sqrt(e[8] * e[8] + e[9] * e[9] + e[10] * e[10]);
  const KfVector z = velmTurnUnit(eye.x - t0, eye.y - t1, eye.z - t2);
  const KfVector x = velmTurnUnit(up.y * z.z - up.z * z.y, up.z * z.x - up.x * z.z, up.x * z.y - up.y * z.x);
  // The rotation columns x, up and z (QetMatrixSetRotateColumn), each row times its length,
  // the translation kept. Each row is stored whole, at once: what reads the matrix next (the
  // quad's store) reads it by pairs and rows, which a row stored element by element would make
  // wait for every element.
  using Row = float __attribute__((vector_size(16)));
  const Row r0 = keepScale ? Row{x.x * l0, up.x * l0, z.x * l0, t0} : Row{x.x, up.x, z.x, t0};
  const Row r1 = keepScale ? Row{x.y * l1, up.y * l1, z.y * l1, t1} : Row{x.y, up.y, z.y, t1};
  const Row r2 = keepScale ? Row{x.z * l2, up.z * l2, z.z * l2, t2} : Row{x.z, up.z, z.z, t2};
  std::memcpy(e, &r0, sizeof r0);
  std::memcpy(e + 4, &r1, sizeof r1);
  std::memcpy(e + 8, &r2, sizeof r2);
  return z;
}
#if defined(__SSE2__)
// Four matrices turned as velmTurnToEye turns each keeping the scale, transposed: lane k of
// col[r][c] is element c of row r of matrix k after the turn (columns x, up and z times the
// row's length, the translation kept). Every lane does the scalar turn's operations in its
// order (products, sums, square roots and divisions of single floats each rounded alone), so
// each matrix gets the scalar turn's bits, and the square roots and divisions of four
// matrices are one instruction each instead of four waiting on each other.
struct VelmTurnedFour {
  __m128 col[3][4];
};
[[gnu::always_inline]] inline VelmTurnedFour velmTurnFour(const float* const e[4], const KfVector& eye,
                                                         const KfVector& up) {
  const auto unit = [](__m128& x, __m128& y, __m128& z) {
    const __m128 len2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
    const __m128 k = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(len2));
    // A vector shorter than the epsilon becomes +X (a NaN length compares false: scaled).
    const __m128 tiny = _mm_cmplt_ps(len2, _mm_set1_ps(1.1920929e-7f));
    const auto pick = [&tiny](__m128 scaled, __m128 instead) {
      return _mm_or_ps(_mm_and_ps(tiny, instead), _mm_andnot_ps(tiny, scaled));
    };
    x = pick(_mm_mul_ps(x, k), _mm_set1_ps(1.0f));
    y = pick(_mm_mul_ps(y, k), _mm_setzero_ps());
    z = pick(_mm_mul_ps(z, k), _mm_setzero_ps());
  };
  const __m128 ex = _mm_set1_ps(eye.x), ey = _mm_set1_ps(eye.y), ez = _mm_set1_ps(eye.z);
  const __m128 ux = _mm_set1_ps(up.x), uy = _mm_set1_ps(up.y), uz = _mm_set1_ps(up.z);
  // Row r of the four matrices, transposed: c[r][k] holds element k of row r in each lane.
  __m128 c[3][4];
  for (int r = 0; r < 3; ++r) {
    __m128 a = _mm_loadu_ps(e[0] + 4 * r), b = _mm_loadu_ps(e[1] + 4 * r);
    __m128 d = _mm_loadu_ps(e[2] + 4 * r), f = _mm_loadu_ps(e[3] + 4 * r);
    _MM_TRANSPOSE4_PS(a, b, d, f);
    c[r][0] = a, c[r][1] = b, c[r][2] = d, c[r][3] = f;
  }
  __m128 l[3];
  for (int r = 0; r < 3; ++r) {
    l[r] = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c[r][0], c[r][0]), _mm_mul_ps(c[r][1], c[r][1])),
                                  _mm_mul_ps(c[r][2], c[r][2])));
  }
  __m128 zx = _mm_sub_ps(ex, c[0][3]), zy = _mm_sub_ps(ey, c[1][3]), zz = _mm_sub_ps(ez, c[2][3]);
  unit(zx, zy, zz);
  __m128 xx = _mm_sub_ps(_mm_mul_ps(uy, zz), _mm_mul_ps(uz, zy));
  __m128 xy = _mm_sub_ps(_mm_mul_ps(uz, zx), _mm_mul_ps(ux, zz));
  __m128 xz = _mm_sub_ps(_mm_mul_ps(ux, zy), _mm_mul_ps(uy, zx));
  unit(xx, xy, xz);
  const __m128 xs[3] = {xx, xy, xz}, us[3] = {ux, uy, uz}, zs[3] = {zx, zy, zz};
  VelmTurnedFour out;
  for (int r = 0; r < 3; ++r) {
    out.col[r][0] = _mm_mul_ps(xs[r], l[r]);
    out.col[r][1] = _mm_mul_ps(us[r], l[r]);
    out.col[r][2] = _mm_mul_ps(zs[r], l[r]);
    out.col[r][3] = c[r][3];
  }
  return out;
}
#endif
// velmTurnToEye keeping the scale for each of n matrices, four at a time through the lanes of
// one register each step (velmTurnFour).
inline void velmTurnRunToEye(QetMatrix* const* ms, int n, const KfVector& eye, const KfVector& up) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    float* const e[4] = {ms[i]->m, ms[i + 1]->m, ms[i + 2]->m, ms[i + 3]->m};
    const VelmTurnedFour t = velmTurnFour(e, eye, up);
    for (int r = 0; r < 3; ++r) {
      __m128 a = t.col[r][0], b = t.col[r][1], d = t.col[r][2], f = t.col[r][3];
      _MM_TRANSPOSE4_PS(a, b, d, f);
      _mm_storeu_ps(e[0] + 4 * r, a);
      _mm_storeu_ps(e[1] + 4 * r, b);
      _mm_storeu_ps(e[2] + 4 * r, d);
      _mm_storeu_ps(e[3] + 4 * r, f);
    }
  }
#endif
  for (; i < n; ++i) velmTurnToEye(ms[i], eye, up, true);
}
// A particle's quad as the particle modules write it from its turned matrix (the quad of
// velmStoreParticleQuad): where its six vertices go (null: nothing written), its size, its
// centre, its colour word and its texture coordinates. Trivial: filled by whoever makes it,
// every particle of every pass.
struct VelmQuadJob {
  _sPolyVertexPCT* out;
  float width, height;
  float centre[3];
  uint32_t colour;
  float u0, u1, v0, v1;
};
#if defined(__SSE2__)
// Two vertices of position, colour and (u, v) (48 bytes at out) as three 16-byte rows: a
// (x, y, z and the colour's bits), a's (u, v) with b's x and y, b's z and colour with b's (u,
// v); the coordinates are lanes of uv, picked by Ua, Va, Ub and Vb.
template <int Ua, int Va, int Ub, int Vb>
[[gnu::always_inline]] inline void velmPutVertexPair(float* out, __m128 uv, __m128 a, __m128 b) {
  _mm_storeu_ps(out, a);
  _mm_storeu_ps(out + 4, _mm_shuffle_ps(uv, b, _MM_SHUFFLE(1, 0, Va, Ua)));
  _mm_storeu_ps(out + 8, _mm_shuffle_ps(b, uv, _MM_SHUFFLE(Vb, Ub, 3, 2)));
}
// The quads of four particles written straight from their turned matrices, transposed
// (velmTurnFour): the same corners as velmStoreParticleQuad computes from the stored matrices,
// each coordinate (m0 x + m1 y) + (m2 z + m3) of its row, for four particles in the lanes of
// one register, then turned into vertices of position and colour.
[[gnu::always_inline]] inline void velmStoreTurnedQuads(const VelmTurnedFour& t, const VelmQuadJob* jobs) {
  // The jobs' size and centre, and their centres' z and colour words, as rows of four
  // transposed: each field of the four jobs in the lanes of one register.
  static_assert(offsetof(VelmQuadJob, height) == offsetof(VelmQuadJob, width) + 4 &&
                    offsetof(VelmQuadJob, centre) == offsetof(VelmQuadJob, width) + 8 &&
                    offsetof(VelmQuadJob, colour) == offsetof(VelmQuadJob, centre) + 12 &&
                    offsetof(VelmQuadJob, u0) == offsetof(VelmQuadJob, colour) + 4,
                "width, height, centre, colour and u0 in a row");
  const auto row = [jobs](int k, size_t at) {
    return _mm_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(&jobs[k]) + at));
  };
  __m128 w = row(0, offsetof(VelmQuadJob, width)), h = row(1, offsetof(VelmQuadJob, width));
  __m128 cx = row(2, offsetof(VelmQuadJob, width)), cy = row(3, offsetof(VelmQuadJob, width));
  _MM_TRANSPOSE4_PS(w, h, cx, cy);
  __m128 cz = row(0, offsetof(VelmQuadJob, centre) + 8), colour = row(1, offsetof(VelmQuadJob, centre) + 8);
  __m128 u2 = row(2, offsetof(VelmQuadJob, centre) + 8), u3 = row(3, offsetof(VelmQuadJob, centre) + 8);
  _MM_TRANSPOSE4_PS(cz, colour, u2, u3);
  const __m128 half = _mm_set1_ps(0.5f);
  w = _mm_mul_ps(w, half);
  h = _mm_mul_ps(h, half);
  const __m128 x0 = _mm_sub_ps(cx, w), x1 = _mm_add_ps(cx, w);
  const __m128 y0 = _mm_sub_ps(cy, h), y1 = _mm_add_ps(cy, h);
  __m128 ax0[3], ax1[3], by0[3], by1[3], c[3];
  for (int r = 0; r < 3; ++r) {
    ax0[r] = _mm_mul_ps(t.col[r][0], x0), ax1[r] = _mm_mul_ps(t.col[r][0], x1);
    by0[r] = _mm_mul_ps(t.col[r][1], y0), by1[r] = _mm_mul_ps(t.col[r][1], y1);
    c[r] = _mm_add_ps(_mm_mul_ps(t.col[r][2], cz), t.col[r][3]);
  }
  // The corner at (x, y) of each particle: a row of x, y, z and the colour word.
  const auto corner = [&](const __m128* ax, const __m128* by, __m128 out[4]) {
    __m128 px = _mm_add_ps(_mm_add_ps(ax[0], by[0]), c[0]);
    __m128 py = _mm_add_ps(_mm_add_ps(ax[1], by[1]), c[1]);
    __m128 pz = _mm_add_ps(_mm_add_ps(ax[2], by[2]), c[2]);
    __m128 pc = colour;
    _MM_TRANSPOSE4_PS(px, py, pz, pc);
    out[0] = px, out[1] = py, out[2] = pz, out[3] = pc;
  };
  __m128 p01[4], p00[4], p11[4], p10[4];
  corner(ax0, by1, p01);
  corner(ax0, by0, p00);
  corner(ax1, by1, p11);
  corner(ax1, by0, p10);
  static_assert(sizeof(_sPolyVertexPCT) == 24 && offsetof(_sPolyVertexPCT, u) == 16, "x, y, z, colour, u, v");
  static_assert(offsetof(VelmQuadJob, u1) == offsetof(VelmQuadJob, u0) + 4 &&
                    offsetof(VelmQuadJob, v0) == offsetof(VelmQuadJob, u0) + 8 &&
                    offsetof(VelmQuadJob, v1) == offsetof(VelmQuadJob, u0) + 12,
                "u0, u1, v0, v1 in a row");
  for (int k = 0; k < 4; ++k) {
    const VelmQuadJob& j = jobs[k];
    if (j.out == nullptr) continue;
    // The six vertices as three pairs, their texture coordinates lanes of (u0, u1, v0, v1).
    const __m128 uv = _mm_loadu_ps(&j.u0);
    float* const out = &j.out[0].x;
    velmPutVertexPair<0, 2, 0, 3>(out, uv, p01[k], p00[k]);       // (u0, v0), (u0, v1)
    velmPutVertexPair<1, 2, 0, 3>(out + 12, uv, p11[k], p00[k]);  // (u1, v0), (u0, v1)
    velmPutVertexPair<1, 2, 1, 3>(out + 24, uv, p11[k], p10[k]);  // (u1, v0), (u1, v1)
  }
}
#endif
// A particle draw's live list a run at a time: `update(p, &placed)` updates each particle and
// places it (a Placed holds its matrix `m`), then each full run and the last one are faced
// (`face(placed, turned)`). With turnsFirst the run's matrices are turned toward the view's
// camera together first (velmTurnRunToEye) and `turned` is true; then four particles at a
// time for which `direct(placed, &job)` says that the facing would only write the quad of
// the turned matrix, with what job holds, have their quads written straight from the turn
// (velmStoreTurnedQuads) instead. A facing must draw no random number and touch only its own
// particle and its own slots, so every draw keeps its order and the facing of one particle
// overlaps the next one's.
template <class Particle, class Placed, class Update, class Face, class Direct>
void velmFaceParticleRuns(Particle* live, bool turnsFirst, const sVelmCameraView& view, Update update, Face face,
                          Direct direct) {
  constexpr int kRun = 16;
  constexpr int kFours = kRun / 4;
  Placed run[kRun];
  int n = 0;
  // The run's first count particles faced (a value of the loop's own: kept in a register).
  const auto faceRun = [&](const int count) {
    int i = 0;
    if (turnsFirst) {
#if defined(__SSE2__)
      // The fours whose quads are written straight from the turn: all turned first, then all
      // written, so that the turns' long chains of square roots and divisions run side by
      // side instead of one four's after the last one's quads.
      VelmQuadJob jobs[kRun];
      for (; i + 4 <= count; i += 4) {
        bool quads = true;
        for (int k = 0; k < 4 && quads; ++k) quads = direct(run[i + k], &jobs[i + k]);
        if (!quads) break;
      }
      VelmTurnedFour turned[kFours];
      for (int k = 0; k < i; k += 4) {
        const float* const e[4] = {run[k].m.m, run[k + 1].m.m, run[k + 2].m.m, run[k + 3].m.m};
        turned[k >> 2] = velmTurnFour(e, view.camera.position, view.up);
      }
      for (int k = 0; k < i; k += 4) velmStoreTurnedQuads(turned[k >> 2], jobs + k);
#endif
      QetMatrix* ms[kRun] = {};
      for (int k = i; k < count; ++k) ms[k - i] = &run[k].m;
      velmTurnRunToEye(ms, count - i, view.camera.position, view.up);
    }
    for (; i < count; ++i) face(run[i], turnsFirst);
  };
  for (Particle* p = live; p != nullptr; p = p->next) {
    update(p, &run[n]);
    if (++n == kRun) {
      faceRun(n);
      n = 0;
    }
  }
  faceRun(n);
}
// The same turn toward a view's camera (view.present), with its unit up axis.
inline KfVector velmTurnToCamera(QetMatrix* m, const sVelmCameraView& view, bool keepScale) {
  return velmTurnToEye(m, view.camera.position, view.up, keepScale);
}
// Turns the matrix about its own axis 0 (X), 1 (Y) or 2 (Z) so that it faces the camera as
// far as that axis allows (the eye taken into the matrix's frame as a direction; integer kit
// angles); any other axis turns nothing.
void velmTurnAboutAxis(QetMatrix* m, const sVelmCamera& camera, int32_t axis);
// The translation moved by distance along the direction.
void velmMoveAlong(QetMatrix* m, const KfVector& direction, float distance);
