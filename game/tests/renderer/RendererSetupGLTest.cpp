// cRenderer's set-up and teardown on the tests' Mesa, on a scratch data tree: the seventeen
// numbered passes as the renderer's table has them, the mirrored back-mirror camera, the frame
// buffers' sampling against the window, the tone textures read back from GL, the stand-in of a
// missing renderer file, and a teardown that leaves no pass and no renderer texture behind.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "engine/system/System.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/RendererConfig.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderUtility.h"
#include "game/renderer/ShadowLight.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

using renderer_test::RendererFixture;

// Checks a fully set-up cRenderer against fixed expectations, both through its public state and
// through pixels and texture names asked of GL itself. RendererFixture has the renderer ready
// before a test body runs and supplies renderer_, manager_ and camera_, so a body inspects them or
// calls a service and looks again. Other configurations come from sibling fixtures that override
// settings() or writesDatabase(), since those choices have to stand before the set-up reads them.
// The expected rectangles rest on the fixture's 1360 x 768 window and change with it.
class RendererSetupOnMesa : public RendererFixture {};

// One expected pass. The rows of kPasses are filled by position, so the order of these fields must
// match the order of values there; swapping two of the bools would still compile.
struct PassRow {
  // Serves both as the index for getRenderPass() and as the key in the _sSceneManager registry,
  // which must agree on the same object.
  int number;
  unsigned long capacity;
  // In the rows these read colour, depth, stencil: pass 4's false, true, false clears depth alone.
  bool clearColour, clearDepth, clearStencil;
  uint32_t colour;  // 0xAARRGGBB
  // Non-zero for passes 2, 3, 16 and 17. Passes 14 and 16 draw into the same shadow buffer, yet
  // only 16 carries the bias of 128.
  int32_t depthBias;
};

// The table of the renderer's passes, with the frame buffer and camera checked separately.
const PassRow kPasses[] = {
    {2, 1024, false, false, false, 0xFFFFFFFFu, 128},  {3, 2048, false, true, true, 0xFFFFFFFFu, 128},
    {4, 2048, false, true, false, 0xE60000FFu, 0},     {5, 512, false, false, false, 0xE6000040u, 0},
    {6, 512, false, false, false, 0xE6000040u, 0},     {7, 512, true, true, true, 0xE6000040u, 0},
    {8, 512, false, true, false, 0xE6000040u, 0},      {9, 512, false, false, false, 0xE6000040u, 0},
    {10, 2048, false, true, true, 0xE6000000u, 0},     {11, 1024, true, true, false, 0xE6000040u, 0},
    {12, 1024, false, true, false, 0xE6004000u, 0},    {13, 1024, false, true, true, 0xFFFFFFFFu, 0},
    {14, 1024, false, true, true, 0xFFFFFFFFu, 0},     {15, 1024, false, true, true, 0xFFFFFFFFu, 0},
    {16, 1024, true, true, true, 0xFFFFFFFFu, 128},    {17, 1024, true, true, true, 0xFFFFFFFFu, 128},
};

::testing::AssertionResult viewportIs(const _sScreenCoord& v, int x, int y, int w, int h) {
  // Compares the rectangle but not slFrameWidth and slFrameHeight, so a wrong frame size passes
  // here. Returning an AssertionResult lets a failing EXPECT_TRUE print both rectangles instead of
  // a bare "false".
  if (v.slX == x && v.slY == y && v.slWidth == w && v.slHeight == h) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << v.slX << ", " << v.slY << ", " << v.slWidth << ", " << v.slHeight
                                       << ") is not (" << x << ", " << y << ", " << w << ", " << h << ")";
}

// Number 1 is checked by hand because it is the fixture's own manager_, not a pass the renderer
// made; the table then covers 2 to 17. The loop comes first, since the target, camera and viewport
// checks below dereference passes without a test of their own.
TEST_F(RendererSetupOnMesa, EveryPassStandsAsTheTableSays) {
  ASSERT_EQ(_sSceneManager::get(1), manager_.get());
  EXPECT_FALSE(manager_->isEnableClearColor());
  EXPECT_FALSE(manager_->isEnableClearDepth());
  EXPECT_TRUE(manager_->isEnableClearStencil());
  EXPECT_EQ(manager_->getBackgroundColor().ulColor, 0xFFFFFFFFu);
  for (const PassRow& row : kPasses) {
    // Adds the pass name to every failure inside the loop, where the line number alone would not
    // tell which row was wrong.
    SCOPED_TRACE(cRenderer::getSceneManagerName(row.number));
    cRenderPass* pass = renderer_->getRenderPass(row.number);
    ASSERT_NE(pass, nullptr);
    // The registry must hand out the very object the renderer holds, not an equal one, so the
    // pointers are compared.
    EXPECT_EQ(_sSceneManager::get(static_cast<unsigned long>(row.number)), pass);
    EXPECT_EQ(pass->getPacketListSize(), row.capacity);
    EXPECT_EQ(pass->isEnableClearColor(), row.clearColour);
    EXPECT_EQ(pass->isEnableClearDepth(), row.clearDepth);
    EXPECT_EQ(pass->isEnableClearStencil(), row.clearStencil);
    EXPECT_EQ(pass->getClearStencilValue(), 0u);
    EXPECT_EQ(pass->getBackgroundColor().ulColor, row.colour);
    EXPECT_EQ(pass->getDepthBiasBase(), row.depthBias);
  }
  cRenderer& r = *renderer_;
  // Neither this helper nor cam checks for a null pass. The ASSERT_NE in the loop above has
  // already ended the test if one of 2 to 17 is missing.
  auto fb = [&](int n) { return r.getRenderPass(n)->getAttachedFrameBuffer(); };
  auto cam = [&](int n) { return r.getRenderPass(n)->getAttachedCamera(); };
  // Targets.
  EXPECT_EQ(fb(2), nullptr);
  // Passes 2 and 3 have no frame buffer attached, and their viewports further down are given in
  // window pixels.
  EXPECT_EQ(fb(3), nullptr);
  // Passes 4 and 5 share one target. Pass 4 clears its depth, while pass 5 clears nothing and so
  // adds to what is already there.
  EXPECT_EQ(fb(4), r.pGlareTargetFrameBuffer);
  EXPECT_EQ(fb(5), r.pGlareTargetFrameBuffer);
  EXPECT_EQ(fb(6), r.pReducedFrameBuffer);
  EXPECT_EQ(fb(7), r.pBlendFrameBuffer);
  // Passes 8, 9 and 10 share the main buffer, and none of them clears colour; by the table 8
  // clears depth, 9 nothing, and 10 depth and stencil.
  EXPECT_EQ(fb(8), r.pMainFrameBuffer);
  EXPECT_EQ(fb(9), r.pMainFrameBuffer);
  EXPECT_EQ(fb(10), r.pMainFrameBuffer);
  EXPECT_EQ(fb(11), r.pRoadSpecularFrameBuffer);
  EXPECT_EQ(fb(12), r.pCarSpecularFrameBuffer);
  EXPECT_EQ(fb(13), r.pCharacterShadowFrameBuffer);
  EXPECT_EQ(fb(14), r.pShadowFrameBuffer[0]);
  EXPECT_EQ(fb(15), r.pShadowFrameBuffer[1]);
  // Passes 16 and 17 reuse the buffers and the lights of 14 and 15. They differ in clearing colour
  // as well and in the depth bias.
  EXPECT_EQ(fb(16), r.pShadowFrameBuffer[0]);
  EXPECT_EQ(fb(17), r.pShadowFrameBuffer[1]);
  // Cameras.
  EXPECT_EQ(cam(2), r.getNaviMapCamera());
  // The addresses are compared: these passes point at the fixture's camera itself, so a later
  // change to camera_ reaches them without being copied.
  for (int n : {3, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(cam(n), &camera_) << n;
  EXPECT_EQ(cam(4), r.getBackMirrorCamera());
  EXPECT_EQ(cam(12), &r.getCarSpecularCamera());
  EXPECT_EQ(cam(13), r.getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_CHARACTER));
  EXPECT_EQ(cam(14), r.getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_0));
  EXPECT_EQ(cam(16), r.getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_0));
  EXPECT_EQ(cam(15), r.getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_1));
  EXPECT_EQ(cam(17), r.getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_1));
  // Viewports: the design rectangles scaled onto the 1360 x 768 window and main buffer.
  EXPECT_TRUE(viewportIs(r.getRenderPass(2)->viewportRef(), 73, 513, 190, 190));
  EXPECT_TRUE(viewportIs(r.getRenderPass(3)->viewportRef(), 0, 0, 1360, 768));
  // The mirror is centred across the window: 424 + 512 + 424 = 1360. Its 512 / 102 = 5.0196 is the
  // aspect the mirror camera is checked with in the next test.
  EXPECT_TRUE(viewportIs(r.getRenderPass(4)->viewportRef(), 424, 32, 512, 102));
  EXPECT_TRUE(viewportIs(r.getBackMirrorViewport(), 424, 32, 512, 102));
  EXPECT_TRUE(viewportIs(r.getRenderPass(10)->viewportRef(), 0, 0, 1360, 768));
  // A quarter of the main size each way: 1360 / 4 = 340 and 768 / 4 = 192.
  EXPECT_TRUE(viewportIs(r.getRenderPass(6)->viewportRef(), 0, 0, 340, 192));
  EXPECT_TRUE(viewportIs(r.getRenderPass(11)->viewportRef(), 0, 0, 64, 64));
  // Twice as wide as high, which has to match the aspect of 2 expected of the car specular camera.
  EXPECT_TRUE(viewportIs(r.getRenderPass(12)->viewportRef(), 0, 0, 512, 256));
  EXPECT_TRUE(viewportIs(r.getRenderPass(13)->viewportRef(), 0, 0, 512, 512));
  // Further settings.
  EXPECT_TRUE(r.getRenderPass(3)->isEnableKeepOrder());
  EXPECT_FALSE(r.getRenderPass(10)->isEnableKeepOrder());
  // The mirrored projection reverses the winding of triangles on screen. Without inverse culling
  // the mirror pass would drop the front faces and show the back ones.
  EXPECT_TRUE(r.getRenderPass(4)->isEnableInverseCulling());
  EXPECT_FALSE(r.getRenderPass(10)->isEnableInverseCulling());
  EXPECT_EQ(r.getRenderPass(4)->getMaxQueryPacketNumber(), 128u);
  EXPECT_EQ(r.getRenderPass(10)->getMaxQueryPacketNumber(), 128u);
  EXPECT_EQ(r.getRenderPass(5)->getMaxQueryPacketNumber(), 0u);
  EXPECT_FALSE(r.getRenderPass(10)->isEnablePostrenderPunchThrough());
  EXPECT_FALSE(r.getRenderPass(12)->isEnablePostrenderPunchThrough());
  // Null because the default settings use flat reflections; RendererSetupCubeOnMesa checks the
  // opposite case.
  EXPECT_EQ(r.getRenderPass(12)->getCubeFrameBuffer(), nullptr);
  // The set-up's other steps.
  EXPECT_FLOAT_EQ(_sScene::fTextureLODBiasBase, -1.03125f);
  EXPECT_TRUE(viewportIs(r.getStretchViewport(), 0, 0, 1360, 768));
  EXPECT_EQ(r.getDebugVectorNumber(), 0u);
  EXPECT_NE(r.getSunQueryPacket(), nullptr);
  EXPECT_NE(r.getLineArt(), nullptr);
  // Asserted because the timer exists even while it is switched off, which the next line checks.
  ASSERT_NE(r.getGPUTimer(), nullptr);
  EXPECT_FALSE(r.isEnableGPUTimer());
  EXPECT_EQ(cRenderer::getDebugger(), nullptr);
}

// Builds an unmirrored camera with the same perspective and requires the mirror camera to differ
// from it in one matrix row alone.
TEST_F(RendererSetupOnMesa, TheBackMirrorSeesTheWorldMirroredAndTheOthersFollowTheMainCamera) {
  _sCamera plain;
  // The mirror sees 0.3 of the main field of view, at the aspect of its 512 x 102 viewport.
  plain.setPerspective(camera_.fFovY * 0.3f, 5.019608f, camera_.fNear, camera_.fFar);
  const _sCamera* mirror = renderer_->getBackMirrorCamera();
  ASSERT_NE(mirror, nullptr);
  for (int j = 0; j < 4; ++j) {
    // Row 0 yields clip-space x, so negating it swaps left and right and leaves height and depth
    // as they were.
    EXPECT_FLOAT_EQ(mirror->mtxProjection.m[0][j], -plain.mtxProjection.m[0][j]) << j;
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(mirror->mtxProjection.m[i][j], plain.mtxProjection.m[i][j]);
  }
  // The comparisons above would also accept zeros on both sides, as -0 equals 0. A strictly
  // negative x scale shows that the flip is really there.
  EXPECT_LT(mirror->mtxProjection.m[0][0], 0.0f);
  // The car reflection's 140-degree camera at the buffer's aspect, the main camera's view.
  const _sCamera& specular = renderer_->getCarSpecularCamera();
  // The angle is kept in radians: 140 * pi / 180 = 2.44346.
  EXPECT_FLOAT_EQ(specular.fFovY, 2.4434609f);
  EXPECT_FLOAT_EQ(specular.fAspect, 2.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(specular.mtxView.m[i][j], camera_.mtxView.m[i][j]);
  // The navigation map looks orthographically at 266 units square.
  const _sCamera* navi = renderer_->getNaviMapCamera();
  ASSERT_NE(navi, nullptr);
  EXPECT_EQ(navi->projKind, _sCamera::kORTHO);
  // An orthographic width of 266 units maps onto the clip range of -1 to 1, which is 2 long, hence
  // a scale of 2 / 266 = 0.00752.
  EXPECT_NEAR(navi->mtxProjection.m[0][0], 2.0f / 266.0f, 1e-6f);
  // Shadow lights: the main camera's view, a perspective of its field of view at aspect 1.
  const cShadowLight* shadow = renderer_->getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_1);
  ASSERT_NE(shadow, nullptr);
  EXPECT_FLOAT_EQ(shadow->fFovY, camera_.fFovY);
  EXPECT_FLOAT_EQ(shadow->fAspect, 1.0f);
  // The character light is orthographic, unlike the perspective light 1 checked above, so the
  // lights cannot share one projection set-up.
  EXPECT_EQ(renderer_->getShadowLight(cRenderer::kSHADOW_CLIPPER_ID_CHARACTER)->projKind, _sCamera::kORTHO);
}

// The 64 tone textures, decoded by GL: magenta with the tone level in green.
TEST_F(RendererSetupOnMesa, ToneTexturesCarryTheLevelInGreen) {
  // Samples both ends and the middle of the 64 levels. The greens follow index * 255 / 63: index
  // 31 gives 125.5, cut to 125, and 63 gives 255.
  struct Case {
    uint32_t index;
    int green;
  };
  for (const Case c : {Case{0, 0}, Case{31, 125}, Case{63, 255}}) {
    SCOPED_TRACE(c.index);
    _sSerial::_sTexture* texture = renderer_->pToneTexture[c.index];
    ASSERT_NE(texture, nullptr);
    // "tonetex063" takes ten characters and a terminator, which fits in 16; %03u pads the index so
    // that names keep one length.
    char expected[16];
    std::snprintf(expected, sizeof expected, "tonetex%03u", c.index);
    EXPECT_STREQ(texture->getName(), expected);
    EXPECT_EQ(texture->minFilter, _sScene::kTEXTUREFILTERMODE_POINT);
    EXPECT_EQ(texture->mipFilter, _sScene::kTEXTUREFILTERMODE_NONE);
    EXPECT_EQ(texture->textureType, _sScene::kTEXTURE_TYPE_EX7);
    // glGetTexImage writes the whole of level 0, so this buffer has to hold all of it: 4 x 4
    // texels of three bytes, 48 in total.
    std::vector<uint8_t> rgb(4 * 4 * 3);
    glBindTexture(GL_TEXTURE_2D, texture->glTexture);
    // Rows are packed without padding, which the index 3 * t below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (size_t t = 0; t < 16; ++t) {
      EXPECT_EQ(rgb[3 * t], 255);
      // Allows one step for rounding between the level and the stored byte, while red and blue are
      // at full scale and must be exact.
      EXPECT_NEAR(rgb[3 * t + 1], c.green, 1);
      EXPECT_EQ(rgb[3 * t + 2], 255);
    }
  }
  // The service picks them by level.
  EXPECT_EQ(renderer_->getShadowToneTexture(1.0f), renderer_->pToneTexture[63]);
  // The level scales to an index that is cut, not rounded: 0.5 * 63 = 31.5 picks 31.
  EXPECT_EQ(renderer_->getShadowToneTexture(0.5f), renderer_->pToneTexture[31]);
  // Converting NaN to an integer is undefined in C++, so it must be caught before the index is
  // formed; the top level is the expected answer.
  EXPECT_EQ(renderer_->getShadowToneTexture(std::nanf("")), renderer_->pToneTexture[63]);
}

// Follows the pointers from buffers to textures to GL names, so a buffer that exists but is joined
// to the wrong texture is noticed too.
TEST_F(RendererSetupOnMesa, TexturesAndDriversAreWiredAsTheRendererNamesThem) {
  cRenderer& r = *renderer_;
  EXPECT_STREQ(r.pMainFrameBuffer->getColorTexture()->getName(), "_user_main");
  EXPECT_STREQ(r.pBlendFrameBuffer->getColorTexture()->getName(), "_user_blend");
  EXPECT_EQ(r.pGlareTargetFrameBuffer->getColorTexture(), nullptr) << "the glare target owns no texture";
  // Depth alone is kept for the character shadow, so code that walks over the frame buffers must
  // expect a null colour texture.
  EXPECT_EQ(r.pCharacterShadowFrameBuffer->getColorTexture(), nullptr);
  EXPECT_STREQ(r.pShadowFrameBuffer[1]->getDepthTexture()->getName(), "_user_ShadowMapDepth1");
  EXPECT_STREQ(r.pCharacterShadowFrameBuffer->getDepthTexture()->getName(), "_user_CharacterShadowMapDepth");
  EXPECT_STREQ(r.pSnapshotFrameBuffer->getColorTexture()->getName(), "_user_SnapshotedTexture");
  EXPECT_EQ(r.getSnapshotTexture(), r.pSnapshotFrameBuffer->getColorTexture());
  EXPECT_EQ(r.pSnapshotFrameBuffer->getWidth(), 1360u);
  // The main and reduced depth textures without the depth-comparison bit; the shadows' keep it.
  EXPECT_EQ(r.pMainFrameBuffer->getDepthTexture()->textureFlags & _sSerial::_sTexture::kFLAG_DEPTH_B, 0);
  EXPECT_EQ(r.pReducedFrameBuffer->getDepthTexture()->textureFlags & _sSerial::_sTexture::kFLAG_DEPTH_B, 0);
  // The flag is tested with opposite outcomes for main and shadow buffers, so setting it alike for
  // every depth texture would fail one side.
  EXPECT_NE(r.pShadowFrameBuffer[0]->getDepthTexture()->textureFlags & _sSerial::_sTexture::kFLAG_DEPTH_B, 0);
  EXPECT_NE(r.pMainFrameBuffer->getAAFrameBuffer(), 0u);
  // At equal size the main buffer samples by the nearest texel.
  EXPECT_EQ(r.pMainFrameBuffer->getColorTexture()->minFilter, _sScene::kTEXTUREFILTERMODE_POINT);
  // The work buffers and the morph table belong to flat reflections.
  ASSERT_NE(r.pCarSpecularWorkFrameBuffer, nullptr);
  ASSERT_NE(r.pCarSpecularWorkSmallFrameBuffer, nullptr);
  // An eighth of the 512 x 256 car specular target each way, which keeps the aspect of 2.
  EXPECT_EQ(r.pCarSpecularWorkSmallFrameBuffer->getWidth(), 64u);
  EXPECT_EQ(r.pCarSpecularWorkSmallFrameBuffer->getHeight(), 32u);
  ASSERT_NE(r.pMorphTable, nullptr);
  EXPECT_STREQ(r.pMorphTable->getName(), "morphmap");
  // The data tree's textures.
  ASSERT_NE(r.pDummyLightMap, nullptr);
  EXPECT_STREQ(r.pDummyLightMap->getName(), "dummyLight");
  // Two texture objects share one image: the padding texture borrows the picture of the dummy
  // light map and depends on it.
  EXPECT_EQ(r.pPaddingTexture->getTextureImage(), r.pDummyLightMap->getTextureImage());
  EXPECT_EQ(r.pLineTexture->wrapU, 0);
  EXPECT_STREQ(r.pDiffuseMapTexture->getName(), "_user_DiffuseMap");
  ASSERT_NE(r.pDiffuseMapDatabase, nullptr);
  // pDiffuseMapTexture keeps its own name but carries the GL name of the database's first texture,
  // so loading another map must update that GL name.
  EXPECT_EQ(r.pDiffuseMapTexture->glTexture, r.pDiffuseMapDatabase->getTexture(0)->glTexture);
  // Without this, two textures that were never uploaded would both be 0 and pass the equality
  // above.
  EXPECT_NE(r.pDiffuseMapTexture->glTexture, 0u);
  // The drivers, registered and given their maps.
  ASSERT_NE(r.getShaderDriverManager(), nullptr);
  ASSERT_NE(r.getShaderPreset(), nullptr);
  ASSERT_NE(r.pCourseShader, nullptr);
  ASSERT_NE(r.pCarShader, nullptr);
  // The alpha-mask shader of the data tree's program, on the engine's vertex program.
  ASSERT_NE(cShaderUtility::getShaderManager(), nullptr);
  EXPECT_NE(cShaderUtility::getShaderManager()->getShaderByName("alpha_mask_C_T2"), nullptr);
  EXPECT_NE(cShaderUtility::getShaderManager()->getPixelShaderByName("am_ps_C_T2"), nullptr);
  // After the set-up's uploads the colour mask is whole again.
  GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
  // The array starts as GL_FALSE, so a query that wrote nothing would fail the loop instead of
  // passing by chance.
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  for (GLboolean m : mask) EXPECT_EQ(m, GL_TRUE);
  // GL holds an error until it is asked for, so this also reports one left behind by the set-up.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A failed load must leave both the database and the GL name in place, and a later good load must
// replace both. The order matters: the two failures run first, against the map from the set-up.
TEST_F(RendererSetupOnMesa, AMissingDiffuseMapKeepsTheCurrentOne) {
  cRenderer& r = *renderer_;
  _sSerial::_sSceneDatabase* before = r.pDiffuseMapDatabase;
  // Copied by value, because the texture object stays and its glTexture field is what a load
  // overwrites.
  const unsigned int name = r.pDiffuseMapTexture->glTexture;
  EXPECT_FALSE(r.loadDiffuseMap("./data/RENDERER/none.zfo", 0));
  // This file exists but has no texture at index 1, so the refusal comes from the index and not
  // from opening the file.
  EXPECT_FALSE(r.loadDiffuseMap("./data/RENDERER/diffuse.zfo", 1)) << "one texture only";
  EXPECT_EQ(r.pDiffuseMapDatabase, before);
  EXPECT_EQ(r.pDiffuseMapTexture->glTexture, name);
  EXPECT_TRUE(r.loadDiffuseMap("./data/RENDERER/dummyLight.zfo", 0));
  EXPECT_NE(r.pDiffuseMapDatabase, before);
  EXPECT_EQ(r.pDiffuseMapTexture->glTexture, r.pDiffuseMapDatabase->getTexture(0)->glTexture);
}

TEST_F(RendererSetupOnMesa, TerminateLeavesNoPassAndNoRendererTexture) {
  cRenderer& r = *renderer_;
  // The GL names are copied out before terminate(), as the objects that hold them cannot be relied
  // on afterwards.
  std::vector<unsigned int> names;
  for (_sSerial::_sTexture* t : r.pToneTexture) names.push_back(t->glTexture);
  // The list names buffers that own a colour texture. The glare target and the character shadow
  // buffer return null there and would be dereferenced in the loop.
  for (cFrameBuffer* fb : {r.pMainFrameBuffer, r.pBlendFrameBuffer, r.pShadowFrameBuffer[0], r.pGlareFrameBuffer[1],
                           r.pReducedFrameBuffer, r.pSnapshotFrameBuffer, r.pCarSpecularFrameBuffer}) {
    names.push_back(fb->getColorTexture()->glTexture);
  }
  names.push_back(r.pShadowFrameBuffer[1]->getDepthTexture()->glTexture);
  names.push_back(r.pDummyLightMap->glTexture);
  names.push_back(r.pMorphTable->glTexture);
  // Proves that each name is a live texture beforehand; otherwise the false expected after
  // terminate() could mean it never was one.
  for (unsigned int n : names) ASSERT_TRUE(glIsTexture(n)) << n;
  // terminate() empties the renderer without destroying it: r is still read below, and its
  // pointers must be null and not left dangling.
  r.terminate();
  made_ = false;
  for (int n = 2; n <= 17; ++n) EXPECT_EQ(_sSceneManager::get(static_cast<unsigned long>(n)), nullptr) << n;
  EXPECT_EQ(_sSceneManager::get(1), manager_.get()) << "the root stays the application's";
  for (unsigned int n : names) EXPECT_FALSE(glIsTexture(n)) << n;
  EXPECT_EQ(r.pConfig, nullptr);
  EXPECT_EQ(r.getShaderDriverManager(), nullptr);
  EXPECT_EQ(r.pToneTexture[0], nullptr);
}

// A smaller main buffer under the 1360 x 768 window is stretched: sampled linearly.
class RendererSetupSmallMainOnMesa : public RendererFixture {
protected:
  // Only the buffer shrinks while the window stays as it is, so the two sizes differ and the
  // picture has to be scaled.
  std::string settings() const override { return "[ FRAME_BUFFER_MAIN ]\nWidth = 1024\nHeight = 600\n"; }
};

TEST_F(RendererSetupSmallMainOnMesa, TheMainBufferSamplesLinearly) {
  // Makes sure the settings text took effect; with the default size the filter checks below would
  // test the wrong case.
  ASSERT_EQ(renderer_->pMainFrameBuffer->getWidth(), 1024u);
  EXPECT_EQ(renderer_->pMainFrameBuffer->getColorTexture()->minFilter, _sScene::kTEXTUREFILTERMODE_LINEAR);
  EXPECT_EQ(renderer_->pMainFrameBuffer->getColorTexture()->magFilter, _sScene::kTEXTUREFILTERMODE_LINEAR);
  // The main pass follows the size of its buffer, not that of the window.
  EXPECT_TRUE(viewportIs(renderer_->getRenderPass(10)->viewportRef(), 0, 0, 1024, 600));
  // Back to the buffer's own size: POINT again.
  renderer_->setStretchViewport({0, 0, 1024, 600, 1024, 600});
  // setStretchViewport() chooses the filter anew on every call, so the filter is not fixed at
  // set-up: 1024 x 600 onto 1024 x 600 needs no blending of texels.
  EXPECT_EQ(renderer_->pMainFrameBuffer->getColorTexture()->minFilter, _sScene::kTEXTUREFILTERMODE_POINT);
}

// Cube reflections: no warp buffers, no morph table, a cube map and a cube pass.
class RendererSetupCubeOnMesa : public RendererFixture {
protected:
  std::string settings() const override { return "[ SHADER_CONFIG ]\nENABLE_CUBE_SPECULAR = 1\n"; }
};

// The counterpart of the flat reflections checked in the default set-up. Code that uses the work
// buffers or the morph table has to allow for null in this mode.
TEST_F(RendererSetupCubeOnMesa, CubeReflectionsMakeNoWarpBuffers) {
  EXPECT_EQ(renderer_->pCarSpecularWorkFrameBuffer, nullptr);
  EXPECT_EQ(renderer_->pCarSpecularWorkSmallFrameBuffer, nullptr);
  EXPECT_EQ(renderer_->pMorphTable, nullptr);
  ASSERT_NE(renderer_->pCarSpecularFrameBuffer, nullptr);
  EXPECT_NE(renderer_->pCarSpecularFrameBuffer->getColorTexture()->textureFlags & _sSerial::_sTexture::kFLAG_CUBEMAP, 0);
  EXPECT_NE(renderer_->getRenderPass(12)->getCubeFrameBuffer(), nullptr);
}

// A renderer file that is not there: reported, and a neutral 1 x 1 texture in its place.
class RendererSetupMissingFileOnMesa : public RendererFixture {
protected:
  // Holds back one file and lets the others be written, so a failure here points to the handling
  // of that file alone.
  bool writesDatabase(const std::string& name) const override { return name != "dummyLight"; }
};

TEST_F(RendererSetupMissingFileOnMesa, ANeutralTextureStandsIn) {
  _sSerial::_sTexture* standIn = renderer_->pDummyLightMap;
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(standIn, renderer_->dummyLight.pStandIn);
  EXPECT_EQ(renderer_->dummyLight.pDatabase, nullptr);
  // Filled with values that differ from the expected 0, 0, 0, 255, so a read that writes nothing
  // cannot pass. Four bytes are enough for one RGBA texel.
  uint8_t rgba[4] = {1, 2, 3, 4};
  glBindTexture(GL_TEXTURE_2D, standIn->glTexture);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[1], 0);
  EXPECT_EQ(rgba[2], 0);
  EXPECT_EQ(rgba[3], 255);
  // The padding shows the stand-in's image, and the rest is set up as usual.
  EXPECT_EQ(renderer_->pPaddingTexture->getTextureImage(), standIn->getTextureImage());
  // The highest pass number stands for the rest: one absent file must not stop the set-up half
  // way.
  EXPECT_NE(renderer_->getRenderPass(17), nullptr);
}

}  // namespace

namespace {

// Fills the queue exactly, then tries one more. Entry 0 passes no colour and entry 1 alone sets
// the flag, so the two defaults can be told apart afterwards.
TEST_F(RendererSetupOnMesa, TheDebugVectorQueueHolds128AndQueuesWhiteByDefault) {
  for (int i = 0; i < 128; ++i) {
    const _sSerial::_sColor8 red = _sSerial::_sColor8::fromARGB(255, 255, 0, 0);
    ASSERT_TRUE(renderer_->drawVector({0, 0, 0}, {1, 0, 0}, i == 0 ? nullptr : &red, i == 1)) << i;
  }
  EXPECT_FALSE(renderer_->drawVector({0, 0, 0}, {1, 0, 0}, nullptr, false)) << "the 129th is dropped";
  ASSERT_EQ(renderer_->getDebugVectorNumber(), 128u);
  EXPECT_EQ(renderer_->getDebugVectors()[0].color.ulColor, 0xFFFFFFFFu);
  // Packed as 0xAARRGGBB, the opaque red from fromARGB(255, 255, 0, 0) reads 0xFFFF0000.
  EXPECT_EQ(renderer_->getDebugVectors()[1].color.ulColor, 0xFFFF0000u);
  EXPECT_EQ(renderer_->getDebugVectors()[1].ucFlag, 1);
  EXPECT_EQ(renderer_->getDebugVectors()[0].ucFlag, 0);
}

}  // namespace

namespace {

// The services the shader drivers read of the renderer, once it is set up whole: the tone
// texture of the top level, the fill of the current target through the post effects (the
// shadow borer's carve), and the frame time the UV scrolls run on.
TEST_F(RendererSetupOnMesa, TheDriversServicesAnswerFromTheSetUp) {
  EXPECT_EQ(renderer_->getShadowToneTexture(1.0f), renderer_->pToneTexture[63]);
  ASSERT_NE(renderer_->getPostEffect(), nullptr);
  cFrameBuffer target;
  // Colour only, with no depth or stencil, as a fill needs neither.
  ASSERT_TRUE(target.initialize(8, 8, _sScene::kTEXTUREFORMAT_RGBA8, 0, 0, nullptr, nullptr, false, false));
  cRender::setRenderTarget(&target, false);
  const _sScreenCoord viewport{0, 0, 8, 8, 8, 8};
  _sRender::setViewport(&viewport);
  // Blending off and all channels writable, because either one left over from the set-up would mix
  // the fill with the target's old contents or hide part of it.
  _sRender::setEnableAlphaBlend(false);
  _sRender::setColorMask(true, true, true, true);
  renderer_->fillRenderTarget({1.0f, 0.5f, 0.0f, 1.0f});
  uint8_t rgba[4] = {};
  glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_EQ(rgba[0], 255);
  // Half intensity is 0.5 * 255 = 127.5, which may be stored as 127 or 128.
  EXPECT_NEAR(rgba[1], 128, 1);
  EXPECT_EQ(rgba[2], 0);
  // The target is unbound before it is destroyed, so that GL does not go on drawing into a deleted
  // buffer.
  cRender::setRenderTarget(nullptr, true);
  target.destroy();
  // The frame time is latched by the update (not while paused) and read class-wide.
  renderer_->ulFrameTime = 7;
  renderer_->beginUpdate(false);
  EXPECT_EQ(cRenderer::getCurrentFrameTime(), 7u);
  renderer_->beginUpdate(true);
  // The expected value is read from _sSystem and not written as a number, so the check does not
  // depend on how long a frame takes here.
  EXPECT_EQ(cRenderer::getCurrentFrameTime(), _sSystem::getFrameTime());
  renderer_->endUpdate();
}

}  // namespace
