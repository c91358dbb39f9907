// The engine constants: defaults and the upload of each group.
#include "engine/shader/opengl/zirn_shader_constant_gl.h"

#include <cmath>
#include <cstring>

#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector4d;
using Param = _sShaderConstantTable::ShaderParam;

// Turns the raw engine state in the block (matrices, lights, material, fog) into the values a
// shader's programs read, and sends each one only where a program's constant table holds a
// register for it. This list and the header's enum are tied by position: a table looks up name i
// and files the result as slot i, so both must change together. load fetches the two tables and
// hands them to the exec methods, which ask used for a slot before sending. Nothing records what
// was sent before, so each load sends the used groups again.
const char* const _sShaderConstant::aConstantName[kConstantCount] = {
    "vCameraPosition", "vCameraDirection", "mtxWorld",       "mtxWorldView",   "mtxWorldViewProj",
    "sLightNumber",    "aLightDirection",  "aHalfVector",    "aLighting",      "fShininess",
    "fOpacity",        "aDiffuseColor",    "aSpecularColor", "vAmbientColor",  "vConstantColor",
    "vUVOffset0",      "vUVOffset1",       "vUVOffset2",     "vUVOffset3",     "vUVOffset4",
    "vUVOffset5",      "vUVOffset6",       "vUVOffset7",     "vUVScale0",      "vUVScale1",
    "vUVScale2",       "vUVScale3",        "vUVScale4",      "vUVScale5",      "vUVScale6",
    "vUVScale7",       "sUVSetIndex0",     "sUVSetIndex1",   "sUVSetIndex2",   "sUVSetIndex3",
    "sUVSetIndex4",    "sUVSetIndex5",     "sUVSetIndex6",   "sUVSetIndex7",   "aVertexBlend",
    "sMaxInfluence",   "vFogParameter",
};

// Refilled by execBlendMatrix whenever it sends matrices; three rows for each of 96 matrices make
// 288 vectors. Being static, it is shared by all blocks, so two of them must not upload at the
// same time.
_sVector4d _sShaderConstant::s_aUpload[kUploadVectors];

namespace {

// The slot of id when the table uses it, else null.
const Param* used(const _sShaderConstantTable* t, uint32_t id) {
  // A null table is ordinary input: the shader may lack that program, or the program may have no
  // table yet. The send helpers rely on this and pass their table on unchecked.
  if (t == nullptr) return nullptr;
  const Param* p = t->getSlot(id);
  return p != nullptr && p->index != -1 ? p : nullptr;
}

// The upload reads four floats from &v.x, so x, y, z and w have to lie next to each other in the
// vector.
void sendVector(const _sShaderConstantTable* t, uint32_t id, const _sVector4d& v) {
  if (const Param* p = used(t, id)) t->upload(p->index, &v.x);
}

void sendFloat(const _sShaderConstantTable* t, uint32_t id, float v) {
  if (const Param* p = used(t, id)) t->setFloat(p, v);
}

void sendMatrix(const _sShaderConstantTable* t, uint32_t id, const _sMatrix44& m) {
  if (const Param* p = used(t, id)) t->setMatrix44(p, false, &m);
}

// A per-light list sent with the slot's element count: entries past the four lights go out as
// zero vectors.
void sendLightList(const _sShaderConstantTable* t, uint32_t id, const _sVector4d (&list)[4]) {
  const Param* p = used(t, id);
  if (p == nullptr) return;
  uint32_t n = p->elements;
  if (n <= 4) {
    t->setVectorArray(p, n, list);
    return;
  }
  // The cap keeps the padding loop and the upload inside the fixed buffer. With 8 elements,
  // entries 0 to 3 carry the list, 4 to 7 are zero, and 8 registers go out.
  if (n > static_cast<uint32_t>(_sShaderConstant::kUploadVectors)) n = _sShaderConstant::kUploadVectors;
  _sVector4d padded[_sShaderConstant::kUploadVectors];
  std::memcpy(padded, list, sizeof list);
  for (uint32_t i = 4; i < n; ++i) padded[i] = _sVector4d{0.0f, 0.0f, 0.0f, 0.0f};
  t->setVectorArray(p, n, padded);
}

_sMatrix44 to44(const _sMatrix34& m) {
  _sMatrix44 r;
  // The rows of the 3x4 matrix match the first three of the 4x4 one, so a single copy fills them.
  // The last row then becomes 0 0 0 1, which leaves a position's w as it was.
  std::memcpy(r.m, m.m, sizeof m.m);
  r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
  r.m[3][3] = 1.0f;
  return r;
}

// Needs a non-null shader, which load has checked. The result is null when the shader has no such
// program or the program has no table.
const _sShaderConstantTable* vertexTable(const _sShader* s) {
  return s->getVertexShader() != nullptr ? s->getVertexShader()->getShaderConstTable() : nullptr;
}

const _sShaderConstantTable* pixelTable(const _sShader* s) {
  return s->getPixelShader() != nullptr ? s->getPixelShader()->getShaderConstTable() : nullptr;
}

}  // namespace

// The defaults are neutral where values are combined: unit matrices, zero for the offsets that are
// added, one for the scales and colours that are multiplied. With no lights and no blend matrices
// counted, the colour products come out zero and no skinning registers are sent.
_sShaderConstant::_sShaderConstant()
    : vCameraPosition(_sVector4d::zero),
      vCameraDirection(_sVector4d::zero),
      mtxWorld(_sMatrix34::unit),
      mtxView(_sMatrix34::unit),
      mtxProjection(_sMatrix44::unit),
      mtxWorldInverse(_sMatrix34::unit),
      sLightNumber(0),
      vAmbientLight(_sVector4d::one),
      fShininess(5.0f),
      fOpacity(1.0f),
      vMaterialDiffuse(_sVector4d::one),
      vMaterialSpecular(_sVector4d::one),
      vMaterialAmbient(_sVector4d::one),
      vConstantColor(_sVector4d::one),
      vScreenOffset{0.0f, 0.0f},
      sBlendMatrixNumber(0),
      ulMaxInfluence(2),
      fFogOffset(0.0f),
      fFogScale(0.0f) {
  for (int i = 0; i < kLights; ++i) {
    aLightDirection[i] = aHalfVector[i] = aLightDiffuse[i] = aLightSpecular[i] = _sVector4d::zero;
    aLighting[i] = 0;
  }
  for (int i = 0; i < kStages; ++i) {
    aTextureUVOffset[i] = aAnimUVOffset[i] = _sVector4d::zero;
    aTextureUVScale[i] = aAnimUVScale[i] = _sVector4d::one;
    aUVSetIndex[i] = 0;
  }
  std::memset(aBlendMatrix, 0, sizeof aBlendMatrix);
}

// Either table may be null and its uploads are then skipped. Only execLight sends to the fragment
// program; the other groups serve the vertex program alone.
void _sShaderConstant::load(const _sShader* shader) {
  if (shader == nullptr) return;
  const _sShaderConstantTable* v = vertexTable(shader);
  const _sShaderConstantTable* f = pixelTable(shader);
  execCamera(v, f);
  execWorldViewProjection(v, f);
  execLight(v, f);
  execUVAnim(v, f);
  execBlendMatrix(v, f);
  execFog(v, f);
}

void _sShaderConstant::execCamera(const _sShaderConstantTable* v, const _sShaderConstantTable* /*f*/) {
  sendVector(v, kCameraPosition, vCameraPosition);
  sendVector(v, kCameraDirection, vCameraDirection);
}

// Works out which of the three matrices the program uses first, so a program that needs only the
// world matrix, or none, costs no matrix product.
void _sShaderConstant::execWorldViewProjection(const _sShaderConstantTable* v, const _sShaderConstantTable* /*f*/) {
  if (v == nullptr) return;
  const bool world = used(v, kWorld) != nullptr;
  const bool worldView = used(v, kWorldView) != nullptr;
  const bool wvp = used(v, kWorldViewProj) != nullptr;
  if (world) sendMatrix(v, kWorld, to44(mtxWorld));
  if (!worldView && !wvp) return;
  _sMatrix44 mv;
  // View times world is the base of both remaining matrices, so it is computed once and reused for
  // the projection product.
  mv.setMul(mtxView, mtxWorld);
  if (worldView) sendMatrix(v, kWorldView, mv);
  if (wvp) {
    _sMatrix44 pmv;
    pmv.setMul(mtxProjection, mv);
    // T x pmv, T the unit matrix with the screen offset in its fourth column: rows 0 and 1
    // gain the offset times row 3.
    if (vScreenOffset.x != 0.0f || vScreenOffset.y != 0.0f) {
      // Row 3 yields w, so the shift is scaled by w and survives the perspective divide as a
      // constant. With x = 1, w = 2 and an offset of 0.1, x becomes 1.2 and 1.2 / 2 = 0.6, which
      // is the old 0.5 plus 0.1. Row 3 itself is not changed.
      for (int c = 0; c < 4; ++c) {
        pmv.m[0][c] += vScreenOffset.x * pmv.m[3][c];
        pmv.m[1][c] += vScreenOffset.y * pmv.m[3][c];
      }
    }
    sendMatrix(v, kWorldViewProj, pmv);
  }
}

void _sShaderConstant::execLight(const _sShaderConstantTable* v, const _sShaderConstantTable* f) {
  // Bounds the loops over the four-entry light arrays; a negative count acts as none and 6 acts as
  // 4.
  const int32_t lights = sLightNumber < 0 ? 0 : (sLightNumber > kLights ? kLights : sLightNumber);
  sendFloat(v, kLightNumber, static_cast<float>(sLightNumber));
  sendFloat(v, kShininess, fShininess);
  sendFloat(f, kShininess, fShininess);
  sendFloat(v, kOpacity, fOpacity);
  sendFloat(f, kOpacity, fOpacity);

  // Multiplies a material colour with each active light's colour. Entries past the active count
  // are zeroed, so colours left over from earlier lights do not reach the program; w is 0 in all
  // of them.
  auto product = [&](const _sVector4d& material, const _sVector4d (&light)[kLights], _sVector4d (&out)[kLights]) {
    for (int32_t i = 0; i < kLights; ++i) {
      out[i] = i < lights ? _sVector4d{material.x * light[i].x, material.y * light[i].y, material.z * light[i].z, 0.0f}
                          : _sVector4d{0.0f, 0.0f, 0.0f, 0.0f};
    }
  };
  // The product is built once when either program uses it, and each send then checks its own table
  // again.
  if (used(v, kSpecularColor) != nullptr || used(f, kSpecularColor) != nullptr) {
    _sVector4d list[kLights];
    product(vMaterialSpecular, aLightSpecular, list);
    sendLightList(v, kSpecularColor, list);
    sendLightList(f, kSpecularColor, list);
  }
  if (used(v, kDiffuseColor) != nullptr || used(f, kDiffuseColor) != nullptr) {
    _sVector4d list[kLights];
    product(vMaterialDiffuse, aLightDiffuse, list);
    sendLightList(v, kDiffuseColor, list);
    sendLightList(f, kDiffuseColor, list);
  }
  if (used(v, kAmbientColor) != nullptr || used(f, kAmbientColor) != nullptr) {
    const _sVector4d ambient{vMaterialAmbient.x * vAmbientLight.x, vMaterialAmbient.y * vAmbientLight.y,
                             vMaterialAmbient.z * vAmbientLight.z, 0.0f};
    sendVector(v, kAmbientColor, ambient);
    sendVector(f, kAmbientColor, ambient);
  }
  sendVector(v, kConstantColor, vConstantColor);
  sendVector(f, kConstantColor, vConstantColor);
  sendLightList(v, kLightDirection, aLightDirection);
  sendLightList(f, kLightDirection, aLightDirection);
  if (used(v, kHalfVector) != nullptr || used(f, kHalfVector) != nullptr) {
    // The half vector is the normalized sum of the camera and light directions: (0, 0, 1) and (1,
    // 0, 0) add up to (1, 0, 1) and give about (0.707, 0, 0.707). The results are stored in the
    // block, so load modifies it.
    for (int32_t i = 0; i < lights; ++i) {
      float dx = vCameraDirection.x;
      // Exactly opposed directions would sum to zero and the division by the length would fail to
      // give a finite vector. The test looks at x alone, so it also nudges harmless pairs, such as
      // two directions whose x is 0.
      if (aLightDirection[i].x == -dx) dx += _sMath::EPSILON;
      const float hx = dx + aLightDirection[i].x;
      const float hy = vCameraDirection.y + aLightDirection[i].y;
      const float hz = vCameraDirection.z + aLightDirection[i].z;
      const float inv = 1.0f / std::sqrt(hx * hx + hy * hy + hz * hz);
      aHalfVector[i] = _sVector4d{hx * inv, hy * inv, hz * inv, 0.0f};
    }
    sendLightList(v, kHalfVector, aHalfVector);
    sendLightList(f, kHalfVector, aHalfVector);
  }
  for (const _sShaderConstantTable* t : {v, f}) {
    if (const Param* p = used(t, kLighting)) t->setIntArray(p, static_cast<uint32_t>(lights), aLighting);
  }
}

void _sShaderConstant::execUVAnim(const _sShaderConstantTable* v, const _sShaderConstantTable* /*f*/) {
  if (v == nullptr) return;
  // Stages have to be used without gaps from 0, as the first unused slot ends the loop. Eight
  // steps from slot 15 end at 22, just before the scales at 23.
  for (uint32_t n = 0; n < 8; ++n) {
    if (used(v, kUVOffset0 + n) == nullptr) break;
    sendVector(v, kUVOffset0 + n,
               _sVector4d{aTextureUVOffset[n].x + aAnimUVOffset[n].x, aTextureUVOffset[n].y + aAnimUVOffset[n].y,
                          0.0f, 0.0f});
  }
  // Scales combine by multiplication where offsets add: a texture scale of 2 with an animated
  // scale of 0.5 sends 1.
  for (uint32_t n = 0; n < 8; ++n) {
    if (used(v, kUVScale0 + n) == nullptr) break;
    sendVector(v, kUVScale0 + n,
               _sVector4d{aTextureUVScale[n].x * aAnimUVScale[n].x, aTextureUVScale[n].y * aAnimUVScale[n].y, 0.0f,
                          0.0f});
  }
  for (uint32_t n = 0; n < 8; ++n) {
    if (used(v, kUVSetIndex0 + n) == nullptr) break;
    sendVector(v, kUVSetIndex0 + n, _sVector4d{static_cast<float>(aUVSetIndex[n]), 0.0f, 0.0f, 0.0f});
  }
}

void _sShaderConstant::execBlendMatrix(const _sShaderConstantTable* v, const _sShaderConstantTable* /*f*/) {
  // Sent before the early return below, so a program that reads it gets it even when no matrices
  // are set.
  sendVector(v, kMaxInfluence, _sVector4d{static_cast<float>(ulMaxInfluence), 1.0f, 1.0f, 1.0f});
  const Param* p = used(v, kVertexBlend);
  if (p == nullptr || sBlendMatrixNumber <= 0) return;
  const int32_t matrices = sBlendMatrixNumber > kBlendMatrices ? kBlendMatrices : sBlendMatrixNumber;
  uint32_t n = 3u * static_cast<uint32_t>(matrices);
  // The program's array may be shorter than the matrix list: 20 matrices want 60 registers, but an
  // array of 50 elements receives 50, so the registers behind it stay untouched.
  if (p->elements < n) n = p->elements;
  uint32_t copied = 0;
  // Copies whole matrices, so copied can pass n by up to two rows (51 for an n of 50). The buffer
  // still holds them because matrices is at most 96.
  for (int32_t m = 0; copied < n && m < matrices; ++m) {
    for (int r = 0; r < 3; ++r) {
      const float* row = aBlendMatrix[m].m[r];
      s_aUpload[copied++] = _sVector4d{row[0], row[1], row[2], row[3]};
    }
  }
  v->setVectorArray(p, n, s_aUpload);
}

void _sShaderConstant::execFog(const _sShaderConstantTable* v, const _sShaderConstantTable* /*f*/) {
  const Param* p = used(v, kFogParameter);
  if (p == nullptr) return;
  _sMatrix34 mv;
  mv.setMul(mtxView, mtxWorld);
  // Row 2 of view times world gives the view-space z of an object-space position. Folding scale
  // and offset into it lets one four-component dot product (position w 1) yield offset - scale *
  // z. With row (0, 0, 1, 4), scale 0.5 and offset 3 the register is (0, 0, -0.5, 1); a vertex at
  // z = 2 has view z 6 and gets 0.
  const float* r = mv.m[2];
  const _sVector4d fog{-fFogScale * r[0], -fFogScale * r[1], -fFogScale * r[2], fFogOffset - fFogScale * r[3]};
  v->upload(p->index, &fog.x);
}
