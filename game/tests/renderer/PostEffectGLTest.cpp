// The post effects on the tests' Mesa with the programs tools/mkgameshaders writes: the shaders
// built from the delivered compiled files (only the combiner variants compiled), and every
// pass checked by the pixels it leaves: fill, the plain and windowed copies, the stretch, the
// combiner variants (tone, sepia, glare, the 2.5 blur, offset and margin, the fallback of
// flags without a variant), the glare chain's ping-pong offsets, depth of field by depth, the
// warp through its table, the blur, the render-target set-up and the banded depth copy.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/shader/cg/cg.h"
#include "engine/shader/opengl/zirn_pixel_shader_gl.h"
#include "engine/shader/opengl/zirn_shader_constant_table_gl.h"
#include "engine/shader/opengl/zirn_vertex_shader_gl.h"
#include "engine/shader/zirn_shader.h"
#include "game/renderer/PostEffect.h"
#include "game/tests/renderer/RenderTargetFixture.h"

namespace {

using render_test::download;
using render_test::Image;
using render_test::near;
using render_test::Texel;
using render_test::upload;

const Texel kBlack = {0, 0, 0, 255};
const Texel kWhite = {255, 255, 255, 255};
const Texel kRed = {255, 0, 0, 255};
const Texel kGreen = {0, 255, 0, 255};
const Texel kBlue = {0, 0, 255, 255};

class PostEffectOnMesa : public render_test::RenderTargetTest {
protected:
  PostEffectOnMesa() : RenderTargetTest(true) {}
  void SetUp() override {
    RenderTargetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    compiles_ = cgStandInCreateProgramCalls();
    ASSERT_TRUE(post_.initialize());
    compiles_ = cgStandInCreateProgramCalls() - compiles_;
  }
  void release() override { post_.destroy(); }

  // A w x h buffer holding the image.
  cFrameBuffer* holding(const Image& image, uint8_t depthBits = 0, uint8_t stencilBits = 0) {
    cFrameBuffer* fb = buffer(static_cast<uint32_t>(image.w), static_cast<uint32_t>(image.h), depthBits, stencilBits);
    upload(fb->getColorTexture(), image);
    return fb;
  }
  Image image(const cFrameBuffer* fb) const { return download(fb->getParam().pColorTexture); }

  cPostEffect post_;
  uint32_t compiles_ = 0;
};

// Left half a, right half b; with top, the upper half's blue channel full.
Image halves(int w, int h, Texel a, Texel b, bool top = false) {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Texel t = x < w / 2 ? a : b;
      if (top && y >= h / 2) t.b = 255;
      out.set(x, y, t);
    }
  return out;
}

Image single(int w, int h, int x, int y, Texel t = kWhite) {
  Image out(w, h, kBlack);
  out.set(x, y, t);
  return out;
}

// A texture's compare mode, the binding of the active unit left as it was.
GLint compareModeOf(const _sSerial::_sTexture* texture) {
  GLint before = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
  glBindTexture(GL_TEXTURE_2D, texture->glTexture);
  GLint compare = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compare);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(before));
  return compare;
}

int32_t slotIndex(const _sShaderConstantTable* table, uint32_t id) {
  const _sShaderConstantTable::ShaderParam* p = table != nullptr ? table->getSlot(id) : nullptr;
  return p != nullptr ? p->index : -2;
}

TEST_F(PostEffectOnMesa, ShadersComeFromTheDeliveredFilesAndTheCombinersAreCompiled) {
  EXPECT_EQ(compiles_, 14u) << "the seven combiner variants' two programs; the others from their files";
  for (uint32_t id = 0; id < cPostEffect::kSHADER_ID_NUM; ++id) {
    EXPECT_NE(post_.getShader(static_cast<cPostEffect::SHADER_ID>(id)), nullptr) << id;
  }
  std::vector<unsigned long> variants;
  for (unsigned long flags = 0; flags < 32; ++flags) {
    if (post_.isExistCombiner(flags)) variants.push_back(flags);
  }
  EXPECT_EQ(variants, (std::vector<unsigned long>{0, 1, 4, 6, 9, 12, 14}));
  EXPECT_EQ(post_.getCombinerMap().at(12), static_cast<uint32_t>(cPostEffect::kSHADER_ID_COMBINER_TB));
  EXPECT_NE(cPostEffect::s_pdlEntireQuad, nullptr);

  // The parameter IDs land on the registers and units of the programs.
  const _sShader* dof = post_.getShader(cPostEffect::kSHADER_ID_DOF);
  const _sShaderConstantTable* dofPixel = dof->getPixelShader()->getShaderConstTable();
  EXPECT_EQ(slotIndex(dofPixel, cPostEffect::kPARAM_DOF_GRADATION), 0);
  EXPECT_EQ(slotIndex(dofPixel, cPostEffect::kPARAM_DOF_DEPTH_PARAM), 1);
  EXPECT_EQ(slotIndex(dofPixel, cPostEffect::kPARAM_DOF_BLURED), 0);
  EXPECT_EQ(slotIndex(dofPixel, cPostEffect::kPARAM_DOF_DEPTH), 1);
  const _sShader* generator = post_.getShader(cPostEffect::kSHADER_ID_GLARE_GENERATOR);
  EXPECT_EQ(slotIndex(generator->getVertexShader()->getShaderConstTable(), cPostEffect::kPARAM_GLARE_UV_OFFSET), 0);
  EXPECT_EQ(slotIndex(post_.getShader(cPostEffect::kSHADER_ID_COMBINER_T)->getPixelShader()->getShaderConstTable(),
                      cPostEffect::kPARAM_COMBINER_TONE_MATRIX),
            7);
  EXPECT_EQ(slotIndex(post_.getShader(cPostEffect::kSHADER_ID_COMBINER)->getPixelShader()->getShaderConstTable(),
                      cPostEffect::kPARAM_COMBINER_TONE_MATRIX),
            -1)
      << "the plain combiner has no tone";

  post_.loadShader(cPostEffect::kSHADER_ID_BLUR);
  EXPECT_EQ(post_.getCurrentShader(), post_.getShader(cPostEffect::kSHADER_ID_BLUR));
  // Built again: the map is emptied first and filled again.
  post_.initializeShader();
  EXPECT_EQ(post_.getCombinerMap().size(), 7u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PostEffectOnMesa, TheRenderTargetSetUpByTable) {
  cFrameBuffer* target = buffer(32, 16, 24, 8);
  for (const bool depthTest : {false, true}) {
    _sRender::setEnableAlphaBlend(true);
    _sRender::applyCullMode(_sScene::kCULLMODE_CCW);
    _sRender::setEnablePunchThrough(true, 64);
    glViewport(3, 4, 5, 6);
    post_.setRenderTarget(target, true, depthTest);
    EXPECT_EQ(_sRender::bk_pFrameBuffer, target);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << depthTest;
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << depthTest;
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST)) << depthTest;
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depthTest);
  }
}

TEST_F(PostEffectOnMesa, FillAndThePlainCopies) {
  cFrameBuffer* target = buffer(64, 64);
  post_.setRenderTarget(target);
  post_.fillRenderTarget({0.25f, 0.5f, 0.75f, 1.0f});
  Image out = image(target);
  for (int y : {0, 31, 63})
    for (int x : {0, 32, 63}) EXPECT_TRUE(near(out.at(x, y), {64, 128, 191, 255}, 1)) << x << "," << y;

  // Left red, right green, the upper half with blue.
  const cFrameBuffer* source = holding(halves(64, 64, kRed, kGreen, true));
  _sSerial::_sTexture* texture = source->getParam().pColorTexture;
  post_.loadShader(cPostEffect::kSHADER_ID_FILL);
  post_.drawTexture(texture);
  EXPECT_EQ(post_.getCurrentShader(), post_.getShader(cPostEffect::kSHADER_ID_FILL)) << "the current shader stays";
  out = image(target);
  EXPECT_TRUE(near(out.at(8, 8), kRed));
  EXPECT_TRUE(near(out.at(56, 8), kGreen));
  EXPECT_TRUE(near(out.at(8, 56), {255, 0, 255, 255}));
  EXPECT_TRUE(near(out.at(56, 56), {0, 255, 255, 255}));

  struct Window {
    const char* what;
    float x, y;
    _sSerial::_sVectorStruct2d uv0, uv1;
    int px, py;
    Texel expected;
  };
  const Window windows[] = {
      {"moved right, left half of the texture", 0.5f, 0, {0, 0}, {0.5f, 1}, 40, 8, kRed},
      {"moved right: nothing left of it", 0.5f, 0, {0, 0}, {0.5f, 1}, 8, 8, kBlack},
      {"the right half", 0.5f, 0, {0.5f, 0}, {1, 1}, 40, 8, kGreen},
      {"the upper half at the bottom edge", 0, 0, {0, 0.5f}, {1, 1}, 8, 2, {255, 0, 255, 255}},
      {"the lower half at the top edge", 0, 0, {0, 0}, {1, 0.5f}, 8, 61, kRed},
  };
  for (const Window& w : windows) {
    post_.fillRenderTarget({0, 0, 0, 1});
    post_.drawTexture(texture, w.x, w.y, w.uv0, w.uv1);
    EXPECT_TRUE(near(image(target).at(w.px, w.py), w.expected)) << w.what;
  }

  // The stretch rectangle: the right half of the texture over the left half of the target.
  post_.fillRenderTarget({0, 0, 0, 1});
  post_.drawTexture(texture);
  cPostEffect::stretchRectangle(0.5f, 0, 0.5f, 1, -1, -1, 1, 2);
  out = image(target);
  EXPECT_TRUE(near(out.at(8, 8), kGreen));
  EXPECT_TRUE(near(out.at(56, 8), kGreen));
  EXPECT_TRUE(near(out.at(8, 56), {0, 255, 255, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The stretch copies the first texture's colour and the second's depth: what is drawn over
// the copy afterwards with the depth test is hidden where the copied scene lies in front.
TEST_F(PostEffectOnMesa, StretchCopiesTheColourAndTheDepthOfTheScene) {
  cFrameBuffer* scene = holding(halves(64, 64, kRed, kBlue), 24, 8);
  // The scene's depth: 0.25 on the left half, 0.75 on the right.
  post_.setRenderTarget(scene, true, false);
  _sRender::setEnableWriteDepth(true);
  glEnable(GL_SCISSOR_TEST);
  for (const int half : {0, 1}) {
    glScissor(32 * half, 0, 32, 64);
    glClearDepth(half == 0 ? 0.25 : 0.75);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  glClearDepth(1.0);
  // A target of half the size, its depth cleared to the far end, depth test and writes on.
  cFrameBuffer* target = buffer(32, 32, 24, 8);
  post_.setRenderTarget(target, true, true);
  _sRender::setDepthMode(static_cast<_sScene::DEPTHBUFFER_KIND>(1), _sScene::kCMPKIND_LESSEQUAL, true);
  glClear(GL_DEPTH_BUFFER_BIT);
  post_.stretchFrameBuffer(scene->getColorTexture(), scene->getDepthTexture());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  float depth[2] = {};
  glReadPixels(8, 16, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
  glReadPixels(24, 16, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
  EXPECT_NEAR(depth[0], 0.25f, 1e-3f) << "the scene's near half";
  EXPECT_NEAR(depth[1], 0.75f, 1e-3f) << "the scene's far half";
  // A quad at window depth 0.5 over the copy: behind the near half, in front of the far one.
  post_.fillRenderTarget({0, 1, 0, 1});
  const Image out = image(target);
  EXPECT_TRUE(near(out.at(8, 16), kRed)) << "the near scene hides it";
  EXPECT_TRUE(near(out.at(24, 16), kGreen)) << "it shows over the far scene";
  // The scene's depth texture compares again as its flags ask.
  EXPECT_EQ(compareModeOf(scene->getDepthTexture()), GL_COMPARE_R_TO_TEXTURE);
}

TEST_F(PostEffectOnMesa, CombinerVariantsByTable) {
  struct Case {
    const char* what;
    unsigned long flags;
    Texel source, glare;
    float composite, luminance, chroma;
    Texel expected;
  };
  const Case cases[] = {
      {"plain", 0, {200, 100, 50, 255}, kBlack, 1, 1, 1, {200, 100, 50, 255}},
      {"neutral tone", 4, {200, 100, 50, 255}, kBlack, 1, 1, 1, {200, 100, 50, 255}},
      {"no chroma", 4, kRed, kBlack, 1, 1, 0, {76, 76, 76, 255}},
      {"half contrast", 4, kWhite, kBlack, 0.5f, 1, 1, {191, 191, 191, 255}},
      {"sepia", 6, {128, 128, 128, 255}, kBlack, 1, 1, 1, {154, 128, 102, 255}},
      {"glare", 1, {100, 0, 0, 255}, {0, 50, 0, 255}, 1, 1, 1, {100, 50, 0, 255}},
      {"glare saturates", 1, {200, 0, 0, 255}, {100, 0, 0, 255}, 1, 1, 1, {255, 0, 0, 255}},
      {"glare and blur", 9, {100, 0, 0, 255}, {0, 50, 0, 255}, 1, 1, 1, {100, 50, 0, 255}},
      {"tone, sepia and blur", 14, {128, 128, 128, 255}, kBlack, 1, 1, 1, {154, 128, 102, 255}},
      // Flags without a variant draw with the plain combiner.
      {"sepia alone", 2, {200, 100, 50, 255}, kBlack, 1, 1, 0, {200, 100, 50, 255}},
      {"unknown bits", 0x30, {200, 100, 50, 255}, kBlack, 1, 1, 0, {200, 100, 50, 255}},
  };
  cFrameBuffer* source = buffer(64, 64);
  cFrameBuffer* glare = buffer(64, 64);
  cFrameBuffer* target = buffer(64, 64);
  for (const Case& c : cases) {
    upload(source->getColorTexture(), Image(64, 64, c.source));
    upload(glare->getColorTexture(), Image(64, 64, c.glare));
    post_.setRenderTarget(target);
    post_.fillRenderTarget({0, 0, 1, 1});
    post_.combine(c.flags, source->getColorTexture(), glare->getColorTexture(), nullptr, nullptr, {0, 0}, c.composite,
                  c.luminance, c.chroma, nullptr, nullptr);
    EXPECT_TRUE(near(image(target).at(32, 32), c.expected, 3)) << c.what;
  }
  // The fallback copies the source where it lies: slot 0, the warp, would read the source through
  // the black "glare" as its table, the lower left texel everywhere.
  upload(source->getColorTexture(), halves(64, 64, kRed, kGreen));
  upload(glare->getColorTexture(), Image(64, 64, kBlack));
  for (const unsigned long flags : {2ul, 0x30ul}) {
    post_.fillRenderTarget({0, 0, 1, 1});
    post_.combine(flags, source->getColorTexture(), glare->getColorTexture(), nullptr, nullptr, {0, 0}, 1, 1, 1,
                  nullptr, nullptr);
    const Image out = image(target);
    EXPECT_TRUE(near(out.at(8, 32), kRed)) << flags;
    EXPECT_TRUE(near(out.at(56, 32), kGreen)) << flags;
  }
  EXPECT_FALSE(post_.isExistCombiner(2)) << "the fallback enters nothing";
  EXPECT_EQ(post_.getCombinerMap().size(), 7u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PostEffectOnMesa, CombineShiftsByTheOffsetAndCropsByTheMargin) {
  // Columns: a blue quarter, then red to the middle, then green.
  Image pattern(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pattern.set(x, y, x < 16 ? kBlue : (x < 32 ? kRed : kGreen));
  const cFrameBuffer* source = holding(pattern);
  cFrameBuffer* target = buffer(64, 64);
  struct Case {
    const char* what;
    _sSerial::_sVector2d offset, margin;
    int x;
    Texel expected;
  };
  const Case cases[] = {
      {"no shift", {0, 0}, {0, 0}, 2, kBlue},
      {"shifted by half", {0.5f, 0}, {0, 0}, 2, kGreen},
      {"cropped by a quarter", {0, 0}, {0.25f, 0}, 2, kRed},
      {"cropped: the right edge", {0, 0}, {0.25f, 0}, 61, kGreen},
  };
  for (const Case& c : cases) {
    post_.setRenderTarget(target);
    post_.combine(0, source->getParam().pColorTexture, nullptr, nullptr, &c.offset, c.margin, 1, 1, 1, nullptr,
                  nullptr);
    EXPECT_TRUE(near(image(target).at(c.x, 32), c.expected)) << c.what;
  }
}

TEST_F(PostEffectOnMesa, TheBlurVariantsSoftenOneTexelOfTheScreen) {
  const int cx = 680, cy = 384;
  const cFrameBuffer* source = holding(single(1360, 768, cx, cy));
  cFrameBuffer* target = buffer(1360, 768);
  post_.setRenderTarget(target);
  post_.combine(cPostEffect::kCOMBINER_TONE | cPostEffect::kCOMBINER_BLUR, source->getParam().pColorTexture, nullptr,
                nullptr, nullptr, {0, 0}, 1, 1, 1, nullptr, nullptr);
  Image out = image(target);
  // The kernel 1 2 1 across and down.
  EXPECT_NEAR(out.at(cx, cy).r, 64, 3);
  EXPECT_NEAR(out.at(cx + 1, cy).r, 32, 3);
  EXPECT_NEAR(out.at(cx, cy - 1).r, 32, 3);
  EXPECT_NEAR(out.at(cx - 1, cy + 1).r, 16, 3);
  EXPECT_EQ(out.at(cx + 2, cy).r, 0);
  EXPECT_EQ(out.at(cx, cy + 2).r, 0);
  // Without the blur the texel stays alone.
  post_.combine(cPostEffect::kCOMBINER_TONE, source->getParam().pColorTexture, nullptr, nullptr, nullptr, {0, 0}, 1, 1,
                1, nullptr, nullptr);
  out = image(target);
  EXPECT_NEAR(out.at(cx, cy).r, 255, 2);
  EXPECT_EQ(out.at(cx + 1, cy).r, 0);
}

TEST_F(PostEffectOnMesa, GlarePicksBrightPixelsAndPingPongsWithGrowingOffsets) {
  // The bright pick.
  Image levels(64, 64, kBlack);
  levels.set(10, 10, kWhite);
  levels.set(20, 10, {128, 128, 128, 255});
  levels.set(30, 10, {224, 224, 224, 255});
  const cFrameBuffer* scene = holding(levels);
  cFrameBuffer* target = buffer(64, 64);
  post_.setRenderTarget(target);
  post_.pickoutGlaredPixel(scene->getParam().pColorTexture);
  Image out = image(target);
  EXPECT_TRUE(near(out.at(10, 10), kWhite));
  EXPECT_TRUE(near(out.at(20, 10), kBlack));
  EXPECT_TRUE(near(out.at(30, 10), {131, 131, 131, 255}, 3));

  // Two passes: first -> second with 2 texels, second -> first with 4; the first returned.
  const int c = 32;
  cFrameBuffer* first = holding(single(64, 64, c, c));
  cFrameBuffer* second = holding(Image(64, 64, kBlack));
  EXPECT_EQ(post_.blurGlareBuffer(first, second, 2, {1, 1}), first);
  const Image pass1 = image(second);
  for (const int dx : {-2, 2})
    for (const int dy : {-2, 2}) EXPECT_NEAR(pass1.at(c + dx, c + dy).r, 64, 1) << dx << "," << dy;
  EXPECT_EQ(pass1.at(c, c).r, 0);
  EXPECT_EQ(pass1.at(c + 4, c + 4).r, 0);
  const Image pass2 = image(first);
  for (const int dx : {-6, -2, 2, 6})
    for (const int dy : {-6, -2, 2, 6}) EXPECT_NEAR(pass2.at(c + dx, c + dy).r, 16, 1) << dx << "," << dy;
  EXPECT_EQ(pass2.at(c, c).r, 0);
  EXPECT_EQ(pass2.at(c + 4, c + 4).r, 0);

  // No pass: the first, and nothing drawn.
  upload(second->getColorTexture(), Image(64, 64, kBlack));
  EXPECT_EQ(post_.blurGlareBuffer(second, first, 0, {1, 1}), second);
  EXPECT_EQ(image(second).at(c + 2, c + 2).r, 0);

  // One pass with the scale: the offset doubles across only; the second returned.
  upload(first->getColorTexture(), single(64, 64, c, c));
  EXPECT_EQ(post_.blurGlareBuffer(first, second, 1, {2, 1}), second);
  const Image scaled = image(second);
  EXPECT_NEAR(scaled.at(c + 4, c + 2).r, 64, 1);
  EXPECT_EQ(scaled.at(c + 2, c + 2).r, 0);

  // The finalizer spreads by 2 (passes + 1) texels.
  post_.setRenderTarget(target);
  post_.finalizeGlareBuffer(first->getColorTexture(), 2);
  out = image(target);
  for (const int dx : {-6, 6})
    for (const int dy : {-6, 6}) EXPECT_NEAR(out.at(c + dx, c + dy).r, 64, 1) << dx << "," << dy;
  EXPECT_EQ(out.at(c, c).r, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PostEffectOnMesa, BlurTextureAveragesTheFourDiagonalTaps) {
  const cFrameBuffer* source = holding(single(64, 64, 32, 32));
  cFrameBuffer* target = buffer(64, 64);
  post_.setRenderTarget(target);
  post_.blurTexture(source->getParam().pColorTexture, {1.0f / 64, 1.0f / 64});
  const Image out = image(target);
  EXPECT_NEAR(out.at(33, 33).r, 64, 1);
  EXPECT_NEAR(out.at(31, 33).r, 64, 1);
  EXPECT_NEAR(out.at(31, 31).r, 64, 1);
  EXPECT_EQ(out.at(32, 32).r, 0);
  EXPECT_EQ(out.at(33, 32).r, 0);
}

TEST_F(PostEffectOnMesa, DepthOfFieldBlendsTheBlurredCopyByDepth) {
  // Sharp one-texel columns; the near half at depth 0, the far half at depth 1.
  Image stripes(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) stripes.set(x, y, x % 2 == 0 ? kWhite : kBlack);
  cFrameBuffer* scene = holding(stripes, 24, 8);
  cFrameBuffer* workA = buffer(64, 64);
  cFrameBuffer* workB = buffer(64, 64);
  post_.setRenderTarget(scene, true, false);
  _sRender::setEnableWriteDepth(true);
  glEnable(GL_SCISSOR_TEST);
  for (const int half : {0, 1}) {
    glScissor(32 * half, 0, 32, 64);
    glClearDepth(half);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  // Opacity 0 at the near distance 1, 1 at the far distance 100; the blur's taps half a texel
  // away turn the columns into grey.
  post_.processDOF(scene, workA, workB, 1.0f / 99, -1.0f / 99, {0.5f / 64, 0.5f / 64}, 1.0f, 100.0f);
  _sRender::setColorMask(true, true, true, true);
  const Image out = image(scene);
  EXPECT_TRUE(near(out.at(4, 32), kWhite)) << "near: sharp";
  EXPECT_TRUE(near(out.at(5, 32), kBlack)) << "near: sharp";
  EXPECT_TRUE(near(out.at(40, 32), {128, 128, 128, 255}, 3)) << "far: blurred";
  EXPECT_TRUE(near(out.at(41, 32), {128, 128, 128, 255}, 3)) << "far: blurred";
  // The depth texture compares again, as its flags ask, for the shadow passes that sample it.
  EXPECT_EQ(compareModeOf(scene->getDepthTexture()), GL_COMPARE_R_TO_TEXTURE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PostEffectOnMesa, TheWarpReadsWhereItsTableSays) {
  struct Case {
    const char* what;
    bool mirror;
    Texel left, right;
  };
  // Each table texel names the texel to read: its own, or the one across the vertical middle.
  const Case cases[] = {{"identity", false, kRed, kGreen}, {"mirror", true, kGreen, kRed}};
  for (const Case& c : cases) {
    Image table(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const double u = (x + 0.5) / 64.0;
        const int r = static_cast<int>(std::lround((c.mirror ? 1.0 - u : u) * 255.0));
        const int g = static_cast<int>(std::lround((y + 0.5) / 64.0 * 255.0));
        table.set(x, y, {r, g, 0, 255});
      }
    const cFrameBuffer* morph = holding(table);
    cFrameBuffer* target = holding(halves(64, 64, kRed, kGreen));
    cFrameBuffer* work = buffer(64, 64);
    cFrameBuffer* small = buffer(8, 8);
    post_.morphSpherically(target, work, small, morph->getParam().pColorTexture);
    const Image warped = image(work);
    EXPECT_TRUE(near(warped.at(8, 32), c.left, 3)) << c.what;
    EXPECT_TRUE(near(warped.at(56, 32), c.right, 3)) << c.what;
    EXPECT_TRUE(near(image(small).at(1, 4), c.left, 3)) << c.what << ": the reduced copy";
    const Image out = image(target);
    EXPECT_TRUE(near(out.at(8, 32), c.left, 3)) << c.what << ": half the warp and half its reduced copy";
    EXPECT_TRUE(near(out.at(56, 32), c.right, 3)) << c.what;
  }
}

struct DepthCopyCall {
  bool copy;
  int32_t x, y, w, h;
  bool depthTest, stencilTest, fragmentProgram;
};
std::vector<DepthCopyCall>* g_depthCopies = nullptr;

void recordWindowPos(int32_t x, int32_t y) { g_depthCopies->push_back({false, x, y, 0, 0, false, false, false}); }
void recordCopyPixels(int32_t x, int32_t y, int32_t w, int32_t h) {
  g_depthCopies->push_back({true, x, y, w, h, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE,
                            glIsEnabled(GL_STENCIL_TEST) == GL_TRUE, glIsEnabled(GL_FRAGMENT_PROGRAM_ARB) == GL_TRUE});
}

TEST_F(PostEffectOnMesa, DepthCopyGoesInBandsOfAtMost512Rows) {
  struct Case {
    uint32_t height;
    std::vector<int32_t> rows;  // each band's first row and height
  };
  const Case cases[] = {{100, {0, 100}}, {512, {0, 512}}, {513, {0, 512, 512, 1}}, {768, {0, 512, 512, 256}}};
  const cPostEffect::sDepthCopyGL recorder = {recordWindowPos, recordCopyPixels};
  cFrameBuffer* target = buffer(64, 64, 24, 8);
  for (const Case& c : cases) {
    std::vector<DepthCopyCall> calls;
    g_depthCopies = &calls;
    cPostEffect::setDepthCopyGL(&recorder);
    post_.setRenderTarget(target);
    post_.loadShader(cPostEffect::kSHADER_ID_FILL);
    _sRender::setEnableStencil(true);
    GLint stackBefore = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &stackBefore);
    cPostEffect::copyDepth2Color(1360, c.height);
    cPostEffect::setDepthCopyGL(nullptr);
    g_depthCopies = nullptr;
    ASSERT_EQ(calls.size(), c.rows.size()) << c.height;
    for (size_t i = 0; i < calls.size(); i += 2) {
      EXPECT_FALSE(calls[i].copy) << c.height;
      EXPECT_EQ(calls[i].x, 0);
      EXPECT_EQ(calls[i].y, c.rows[i]) << c.height << ": the window position of band " << i / 2;
      EXPECT_TRUE(calls[i + 1].copy);
      EXPECT_EQ(calls[i + 1].y, c.rows[i]) << c.height;
      EXPECT_EQ(calls[i + 1].w, 1360);
      EXPECT_EQ(calls[i + 1].h, c.rows[i + 1]) << c.height;
      EXPECT_FALSE(calls[i + 1].depthTest);
      EXPECT_FALSE(calls[i + 1].stencilTest);
      EXPECT_FALSE(calls[i + 1].fragmentProgram);
    }
    GLint stackAfter = -1;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &stackAfter);
    EXPECT_EQ(stackAfter, stackBefore) << "the attributes are popped";
    EXPECT_FALSE(_sRender::bk_fragmentProgram);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, _sRender::bk_isEnableDepthTest) << "GL and the record agree";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.height;
  }
}

}  // namespace
