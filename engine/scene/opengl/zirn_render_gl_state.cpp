// _sRender: the cached setters, the rules of culling and depth bias, the texture units, the
// reset of the render status and its read-back.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/system/System.h"

namespace {

const _sRenderGL& gl() { return _sRender::getGL(); }

// Byte to float through the single-precision 1/255, as every colour of the layer.
constexpr float kByteScale = 1.0f / 255.0f;
// The tolerance of the engine's depth tests: 2^-23.
constexpr float kEpsilon = 1.1920929e-7f;
// The compare value that the reset and the punch-through path record, while they apply GREATER.
constexpr int32_t kPunchThroughCompare = 4;

// Changes a GL capability only when the shadow differs, which saves redundant calls. This holds
// only while shadow and GL agree: code that enables or disables a capability directly must update
// its shadow too, or the next toggle may be skipped wrongly.
void toggle(bool& shadow, bool on, uint32_t capability) {
  if (shadow == on) return;
  shadow = on;
  if (on) {
    gl().enable(capability);
  } else {
    gl().disable(capability);
  }
}

// GL takes function, reference and mask in one call, so a change to one of them resends all three
// from the shadows. Setters must store their new value before calling this.
void applyStencilFunc() {
  gl().stencilFunc(_sRender::zcmp_list[_sRender::bk_stencil_func], _sRender::bk_stencil_ref, _sRender::bk_stencil_mask);
}

// Sends the three operations together in the order GL expects: stencil fail, depth fail, pass. As
// above, the shadow has to be written first.
void applyStencilOp() {
  gl().stencilOp(_sRender::stencil_op_table[_sRender::bk_stencil_op_fail],
                 _sRender::stencil_op_table[_sRender::bk_stencil_op_zfail],
                 _sRender::stencil_op_table[_sRender::bk_stencil_op_pass]);
}

}  // namespace

void _sRender::setEnableAlphaBlend(bool on) { toggle(bk_isAlphaBlend, on, GL_BLEND); }

void _sRender::setEnableScissorTest(bool on) { toggle(bk_isEnableScissorTest, on, GL_SCISSOR_TEST); }

void _sRender::setEnableStencil(bool on) { toggle(bk_isEnableStencil, on, GL_STENCIL_TEST); }

void _sRender::setEnableMultiSample(bool on) { toggle(bk_isEnableMultiSample, on, GL_MULTISAMPLE); }

// The depth mask is not a GL capability, so it cannot go through toggle and repeats the same
// compare and store. changeDepthMode and clear share this shadow.
void _sRender::setEnableWriteDepth(bool on) {
  if (bk_isWriteDepth == on) return;
  bk_isWriteDepth = on;
  gl().depthMask(on);
}

// Sent without comparison; the four shadows only record what was last applied.
void _sRender::setColorMask(bool r, bool g, bool b, bool a) {
  bk_isWriteR = r;
  bk_isWriteG = g;
  bk_isWriteB = b;
  bk_isWriteA = a;
  gl().colorMask(r, g, b, a);
}

// The alpha function is resent only when the threshold differs from the recorded one, and this
// happens whether the test is being switched on or off. The threshold is on a 0 to 255 scale: 64
// becomes about 0.251. GL clamps the reference to 1, so with GREATER a threshold of 255 or more
// lets no fragment through.
void _sRender::setEnablePunchThrough(bool on, uint32_t threshold) {
  toggle(bk_isPunchThrough, on, GL_ALPHA_TEST);
  const uint32_t value = static_cast<uint32_t>(threshold);
  if (value == bk_ulThresholdNumber) return;
  bk_ulThresholdNumber = value;
  bk_AlphaCompareKind = kPunchThroughCompare;
  gl().alphaFunc(GL_GREATER, static_cast<float>(value) / 255.0f);
}

// These two take the compare kind as an engine CMP_KIND and hand it to GL through zcmp_list,
// as the depth and stencil functions do, never as a raw GL value (which GL would refuse).
void _sRender::setAlphaTestFunc(_sScene::CMP_KIND function) {
  // Combines the new compare kind with the threshold already recorded. The kind indexes zcmp_list
  // without a range check, so it must be a valid entry.
  gl().alphaFunc(zcmp_list[function], static_cast<float>(bk_ulThresholdNumber) / 255.0f);
  bk_AlphaCompareKind = function;
}

// The counterpart of setAlphaTestFunc: replaces the threshold and keeps the recorded compare kind.
void _sRender::setAlphaTestRef(uint32_t reference) {
  bk_ulThresholdNumber = static_cast<uint32_t>(reference);
  gl().alphaFunc(zcmp_list[bk_AlphaCompareKind], static_cast<float>(bk_ulThresholdNumber) / 255.0f);
}

void _sRender::changeDepthMode(_sScene::DEPTHBUFFER_KIND kind, _sScene::CMP_KIND function, bool write) {
  // With the test off, the requested function and write flag are ignored and their shadows stay
  // untouched. GL writes no depth either while the test is disabled, so the mask does not matter
  // until the test returns.
  if (kind == 0) {
    toggle(bk_isEnableDepthTest, false, GL_DEPTH_TEST);
    return;
  }
  toggle(bk_isEnableDepthTest, true, GL_DEPTH_TEST);
  // Function and mask are compared separately, so a change to one does not resend the other.
  if (function != bk_DepthCompareKind) {
    bk_DepthCompareKind = function;
    gl().depthFunc(zcmp_list[function]);
  }
  if (write != bk_isWriteDepth) {
    bk_isWriteDepth = write;
    gl().depthMask(write);
  }
}

// The mode and factors are table indices and must be in range. Colour and alpha factors are kept
// apart only when separate blending is switched on and supported; otherwise one pair serves both.
void _sRender::changeBlendMode(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst) {
  if (mode != bk_BlendMode) {
    bk_BlendMode = static_cast<uint8_t>(mode);
    gl().blendEquation(bope_list[mode]);
  }
  if (zirn::g_glh_helper.is_blend_equation_separate && bk_isBlendModeSeparate) {
    // The alpha equation and factors stay as recorded.
    if (src == bk_BlendSrc && dst == bk_BlendDst) return;
    bk_BlendSrc = static_cast<uint8_t>(src);
    bk_BlendDst = static_cast<uint8_t>(dst);
    gl().blendFuncSeparate(bfct_list[src], bfct_list[dst], bfct_list[bk_BlendSrcAlpha], bfct_list[bk_BlendDstAlpha]);
    return;
  }
  // All four factors must match before the call can be skipped. If an earlier separate setup left
  // a different alpha factor, blendFunc is still needed even when the colour pair is unchanged.
  if (src == bk_BlendSrc && dst == bk_BlendDst && src == bk_BlendSrcAlpha && dst == bk_BlendDstAlpha) {
    bk_BlendModeAlpha = static_cast<uint8_t>(mode);
    return;
  }
  gl().blendFunc(bfct_list[src], bfct_list[dst]);
  // blendFunc sets colour and alpha factors alike, so the alpha shadows take the same values.
  // Leaving them would make a later comparison believe the old alpha factors are still active.
  bk_BlendSrc = bk_BlendSrcAlpha = static_cast<uint8_t>(src);
  bk_BlendDst = bk_BlendDstAlpha = static_cast<uint8_t>(dst);
  bk_BlendModeAlpha = static_cast<uint8_t>(mode);
}

void _sRender::setBlendModeSeparate(_sScene::BLEND_MODE mode, _sScene::BLEND_FACTOR src, _sScene::BLEND_FACTOR dst,
                                    _sScene::BLEND_MODE modeAlpha, _sScene::BLEND_FACTOR srcAlpha,
                                    _sScene::BLEND_FACTOR dstAlpha) {
  // Without separate mode the whole request is dropped, the colour part included; callers then
  // have to use changeBlendMode.
  if (!bk_isBlendModeSeparate) return;
  if (mode != bk_BlendMode) {
    bk_BlendMode = static_cast<uint8_t>(mode);
    gl().blendEquation(bope_list[mode]);
  }
  if (modeAlpha != bk_BlendModeAlpha) {
    bk_BlendModeAlpha = static_cast<uint8_t>(modeAlpha);
    if (zirn::g_glh_helper.is_blend_equation_separate) {
      gl().blendEquationSeparate(bope_list[mode], bope_list[modeAlpha]);
    }
  }
  // The factors are sent as one group of four, so a single difference resends them all.
  if (src == bk_BlendSrc && dst == bk_BlendDst && srcAlpha == bk_BlendSrcAlpha && dstAlpha == bk_BlendDstAlpha) return;
  bk_BlendSrc = static_cast<uint8_t>(src);
  bk_BlendDst = static_cast<uint8_t>(dst);
  bk_BlendSrcAlpha = static_cast<uint8_t>(srcAlpha);
  bk_BlendDstAlpha = static_cast<uint8_t>(dstAlpha);
  gl().blendFuncSeparate(bfct_list[src], bfct_list[dst], bfct_list[srcAlpha], bfct_list[dstAlpha]);
}

void _sRender::setBlendColor(const _sSerial::_sColor8& colour) {
  // The packed 32-bit value is compared, so one test covers all four channels.
  if (colour.ulColor == bk_BlendColor) return;
  bk_BlendColor = colour.ulColor;
  gl().blendColor(colour.getRed() * kByteScale, colour.getGreen() * kByteScale, colour.getBlue() * kByteScale,
                  colour.getAlpha() * kByteScale);
}

// The stencil setters below share one pattern: leave if the value is unchanged, store it, then
// resend the group it belongs to.
void _sRender::setStencilFunc(_sScene::CMP_KIND function) {
  if (function == bk_stencil_func) return;
  bk_stencil_func = function;
  applyStencilFunc();
}

void _sRender::setStencilRef(int32_t reference) {
  const int32_t value = static_cast<int32_t>(reference);
  if (value == bk_stencil_ref) return;
  bk_stencil_ref = value;
  applyStencilFunc();
}

void _sRender::setStencilMask(uint32_t mask) {
  const uint32_t value = static_cast<uint32_t>(mask);
  if (value == bk_stencil_mask) return;
  bk_stencil_mask = value;
  applyStencilFunc();
}

// The write mask has a GL call of its own. It limits which stencil bits can be changed, while
// setStencilMask limits which bits are compared.
void _sRender::setStencilWriteMask(uint32_t mask) {
  const uint32_t value = static_cast<uint32_t>(mask);
  if (value == bk_stencil_write_mask) return;
  bk_stencil_write_mask = value;
  gl().stencilMask(value);
}

void _sRender::setStencilFail(_sScene::STENCIL_OP_MODE op) {
  if (op == bk_stencil_op_fail) return;
  bk_stencil_op_fail = op;
  applyStencilOp();
}

void _sRender::setStencilZFail(_sScene::STENCIL_OP_MODE op) {
  if (op == bk_stencil_op_zfail) return;
  bk_stencil_op_zfail = op;
  applyStencilOp();
}

void _sRender::setStencilPass(_sScene::STENCIL_OP_MODE op) {
  if (op == bk_stencil_op_pass) return;
  bk_stencil_op_pass = op;
  applyStencilOp();
}

// Works together with the clockwise front face set by initializeRenderStatus: counter-clockwise
// triangles are back faces, so the CCW mode culls GL_BACK and the other culling mode GL_FRONT.
void _sRender::applyCullMode(_sScene::CULL_MODE mode) {
  if (mode == bk_CullMode) return;
  if (mode == _sScene::kCULLMODE_NONE) {
    gl().disable(GL_CULL_FACE);
  } else {
    // The capability is switched on only when coming from NONE; between two culling modes it is
    // already on and only the face changes.
    if (bk_CullMode == _sScene::kCULLMODE_NONE) gl().enable(GL_CULL_FACE);
    gl().cullFace(mode == _sScene::kCULLMODE_CCW ? GL_BACK : GL_FRONT);
  }
  // Stored last, because the test above needs the previous mode.
  bk_CullMode = static_cast<uint8_t>(mode);
}

// Both values are negated, so a positive bias pulls polygons towards the viewer: bias 3 with slope
// 1.5 gives a factor of -1.5 and -6 units.
void _sRender::applyDepthBias(int32_t bias, float slope) {
  // A slope that differs by no more than the tolerance counts as unchanged and is not stored
  // either, so small steps are measured against the last value applied. A NaN slope fails the
  // comparison and is sent on each call.
  if (bias == bk_slDepthBias && std::fabs(bk_fDepthBiasSlope - slope) <= kEpsilon) return;
  // A NaN slope is not 0: the offset is set with it.
  if (bias != 0 || !(slope == 0.0f)) {
    gl().polygonOffset(-slope, -2.0f * static_cast<float>(bias));
    toggle(bk_isPolygonOffsetFill, true, GL_POLYGON_OFFSET_FILL);
  } else {
    // The offset is also zeroed, so nothing of the old bias remains should the capability be
    // enabled again.
    gl().polygonOffset(0.0f, 0.0f);
    toggle(bk_isPolygonOffsetFill, false, GL_POLYGON_OFFSET_FILL);
  }
  bk_slDepthBias = bias;
  bk_fDepthBiasSlope = slope;
}

void _sRender::setActiveTexture(int32_t unit) {
  // Without multitexture there is just the one unit, so there is nothing to select.
  if (!zirn::g_glh_helper.is_multitexture || bk_activeTexture == unit) return;
  bk_activeTexture = unit;
  gl().activeTexture(GL_TEXTURE0 + static_cast<uint32_t>(unit));
}

// Keeps one texture name per unit, with 0 meaning that texturing is off there. Enable, disable and
// bind act on GL's active unit, so the unit has to be selected before each of them.
void _sRender::bindTexture(int32_t unit, uint32_t target, uint32_t name) {
  if (unit < 0 || unit >= kTextureUnits) return;
  // Name 0 disables the target instead of binding texture 0. If the unit is already empty, not
  // even the active unit changes.
  if (name == 0) {
    if (bk_texture[unit] == 0) return;
    bk_texture[unit] = 0;
    setActiveTexture(unit);
    gl().disable(target);
    return;
  }
  setActiveTexture(unit);
  // Only the step from empty to used needs the enable. This test must precede the store below,
  // which overwrites the old name.
  if (bk_texture[unit] == 0) gl().enable(target);
  if (bk_texture[unit] == name) return;
  bk_texture[unit] = name;
  gl().bindTexture(target, name);
}

// Brings shadows and GL to one known state. It writes the members and calls GL directly instead of
// using the setters, because these skip the GL call when the shadow already matches, which is of
// no use when the real GL state is unknown, as after a change of context.
void _sRender::initializeRenderStatus() {
  const _sRenderGL& g = gl();
  // 1. The shadow members.
  bk_isAlphaBlend = false;
  bk_isBlendModeSeparate = false;
  bk_BlendMode = _sScene::kBLENDMODE_ADD;
  bk_BlendSrc = _sScene::kBLENDFACTOR_ONE;
  bk_BlendDst = _sScene::kBLENDFACTOR_ZERO;
  bk_BlendModeAlpha = _sScene::kBLENDMODE_ADD;
  bk_BlendSrcAlpha = _sScene::kBLENDFACTOR_ONE;
  bk_BlendDstAlpha = _sScene::kBLENDFACTOR_ZERO;
  bk_isPunchThrough = false;
  bk_AlphaCompareKind = kPunchThroughCompare;
  bk_ulThresholdNumber = 128;
  bk_CullMode = _sScene::kCULLMODE_CCW;
  bk_isEnableDepthTest = true;
  bk_DepthCompareKind = _sScene::kCMPKIND_LESSEQUAL;
  bk_isWriteDepth = true;
  bk_isPolygonOffsetFill = false;
  bk_slDepthBias = 0;
  bk_fDepthBiasSlope = 0.0f;
  bk_isFog = false;
  bk_isWriteR = bk_isWriteG = bk_isWriteB = bk_isWriteA = true;
  bk_isEnableStencil = false;
  bk_stencil_func = _sScene::kCMPKIND_ALWAYS;
  bk_stencil_ref = 0;
  bk_stencil_mask = 0xFFFFFFFFu;
  bk_stencil_write_mask = 0xFFFFFFFFu;
  bk_stencil_op_fail = bk_stencil_op_zfail = bk_stencil_op_pass = _sScene::kSTENCILOPMODE_KEEP;
  bk_isEnableScissorTest = false;
  bk_isEnableMultiSample = true;
  bk_vertexProgram = false;
  bk_fragmentProgram = false;
  // No unit has the number -1, so the next setActiveTexture is sent whatever unit it asks for.
  bk_activeTexture = -1;
  for (uint32_t& unit : bk_texture) unit = 0;
  bk_viewport = {0, 0, 0, 0, -1, -1};
  bk_scissor = {0, 0, 0, 0, -1, -1};
  // The target is forgotten as well, so a caller that has just selected one must store it again
  // afterwards, as setRenderTarget does.
  bk_pFrameBuffer = nullptr;
  pCurrentState = nullptr;
  pCurrentModel = nullptr;
  pCurrentDisplayList = nullptr;

  // 2 to 4.
  g.polygonMode(GL_FRONT, GL_FILL);
  g.clearDepth(1.0);
  g.clearStencil(0);
  g.disable(GL_DITHER);
  g.disable(GL_BLEND);
  // 5, 6. Blending.
  if (zirn::g_glh_helper.is_blend_equation_separate) {
    g.blendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
  } else {
    g.blendEquation(GL_FUNC_ADD);
  }
  // The equation and the function are separate GL features, so each has its own test and its own
  // fallback.
  if (zirn::g_glh_helper.is_blend_func_separate) {
    g.blendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
  } else {
    g.blendFunc(GL_ONE, GL_ZERO);
  }
  // 7. Alpha test.
  g.disable(GL_ALPHA_TEST);
  g.alphaFunc(GL_GREATER, 0.5f);
  // 8. Culling: front faces clockwise, back faces culled.
  g.frontFace(GL_CW);
  g.enable(GL_CULL_FACE);
  g.cullFace(GL_BACK);
  // 9. Depth.
  g.enable(GL_DEPTH_TEST);
  g.depthFunc(GL_LEQUAL);
  g.depthMask(true);
  // 10. Fog and depth bias.
  g.disable(GL_FOG);
  g.disable(GL_POLYGON_OFFSET_FILL);
  g.polygonOffset(0.0f, 0.0f);
  // 11. Colour mask, depth test again, stencil test.
  g.colorMask(true, true, true, true);
  g.enable(GL_DEPTH_TEST);
  g.disable(GL_STENCIL_TEST);
  // 12. Stencil state, unless the frame buffer has none.
  if ((_sSystem::ulFlags & _sSystem::kFLAG_NO_STENCIL) == 0) {
    // The write mask is opened fully here; a narrower one left from before would also restrict
    // later stencil clears.
    g.stencilMask(0xFFFFFFFFu);
    g.disable(GL_STENCIL_TEST);
    g.stencilFunc(GL_ALWAYS, 0, 0xFFFFFFFFu);
    g.stencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  } else {
    g.disable(GL_STENCIL_TEST);
  }
  // 13. Scissor and multisampling.
  g.disable(GL_SCISSOR_TEST);
  g.enable(GL_MULTISAMPLE);
  // 14. No program object, no ARB programs.
  g.useProgramObject(0);
  g.disable(GL_VERTEX_PROGRAM_ARB);
  g.disable(GL_FRAGMENT_PROGRAM_ARB);
  // 15. The programs bound are no longer known.
  _sShaderManager::clearShadowingShader();
}

// Reads GL state into local scratch variables only, leaving the shadow members untouched. The
// arrays have four elements because the scissor box, the colour mask and the clear colours each
// return four values.
void _sRender::putCurrentRenderState() {
  const _sRenderGL& g = gl();
  bool flag = false;
  int32_t values[4] = {};
  float clear[4] = {};
  bool mask[4] = {};
  g.getBooleanv(GL_SCISSOR_TEST, &flag);
  g.getIntegerv(GL_SCISSOR_BOX, values);
  g.getBooleanv(GL_ALPHA_TEST, &flag);
  g.getIntegerv(GL_ALPHA_TEST_FUNC, values);
  g.getFloatv(GL_ALPHA_TEST_REF, clear);
  g.getBooleanv(GL_STENCIL_TEST, &flag);
  g.getIntegerv(GL_STENCIL_FUNC, values);
  g.getIntegerv(GL_STENCIL_VALUE_MASK, values);
  g.getIntegerv(GL_STENCIL_REF, values);
  g.getIntegerv(GL_STENCIL_FAIL, values);
  g.getIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, values);
  g.getIntegerv(GL_STENCIL_PASS_DEPTH_PASS, values);
  g.getBooleanv(GL_DEPTH_TEST, &flag);
  g.getIntegerv(GL_DEPTH_FUNC, values);
  g.getBooleanv(GL_BLEND, &flag);
  g.getIntegerv(GL_BLEND_SRC, values);
  g.getIntegerv(GL_BLEND_DST, values);
  g.getBooleanv(GL_DITHER, &flag);
  g.getBooleanv(GL_INDEX_LOGIC_OP, &flag);
  g.getBooleanv(GL_COLOR_LOGIC_OP, &flag);
  g.getIntegerv(GL_LOGIC_OP_MODE, values);
  g.getIntegerv(GL_DRAW_BUFFER, values);
  g.getIntegerv(GL_INDEX_WRITEMASK, values);
  g.getBooleanv(GL_COLOR_WRITEMASK, mask);
  g.getBooleanv(GL_DEPTH_WRITEMASK, &flag);
  g.getIntegerv(GL_STENCIL_WRITEMASK, values);
  g.getFloatv(GL_COLOR_CLEAR_VALUE, clear);
  g.getFloatv(GL_INDEX_CLEAR_VALUE, clear);
  g.getFloatv(GL_DEPTH_CLEAR_VALUE, clear);
  g.getIntegerv(GL_STENCIL_CLEAR_VALUE, values);
  g.getFloatv(GL_ACCUM_CLEAR_VALUE, clear);
}
