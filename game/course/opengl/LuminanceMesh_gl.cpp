// The bake's render and read-back: one 16 x 16 view executed into the target of its slot, and
// a slot's pixels read back and averaged per channel.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "game/course/LuminanceMesh.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/Render.h"
#include "game/renderer/RenderPass.h"

void cLuminanceMesh::cBaker::render(uint32_t i) {
  cFrameBuffer* buffer = target(i % ulAhead);
  aim(i);
  pRenderPass->attachFrameBuffer(buffer);
  pRenderPass->beginPacketList();
  pCourseObject->draw();
  _sRender::initializeRenderStatus();
  _sSceneManager* previous = _sScene::pCurrentSceneManager;
  _sScene::pCurrentSceneManager = pRenderPass;
  // The pass clears its target only when it has packets: a view of nothing is black, not the
  // previous vertex's view.
  cRender::setRenderTarget(buffer, true);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  pRenderPass->executePacketList();
  pRenderPass->initializePacketList();
  _sScene::pCurrentSceneManager = previous;
  cRender::setRenderTarget(nullptr, true);
}

uint32_t cLuminanceMesh::cBaker::readAverage(uint32_t slot) {
  GLint before = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &before);
  zirn::g_glh_helper.glBindFramebuffer(GL_FRAMEBUFFER_EXT, target(slot)->getFrameBufferObject());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, GLsizei(kSIZE), GLsizei(kSIZE), GL_RGBA, GL_UNSIGNED_BYTE, pPixel.get());
  zirn::g_glh_helper.glBindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(before));

  float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pPixel.get());
  for (uint32_t p = 0; p < ulPixelNumber; ++p) {
    for (int c = 0; c < 4; ++c) sum[c] += float(bytes[size_t(p) * 4u + size_t(c)]);
  }
  uint32_t channel[4];
  for (int c = 0; c < 4; ++c) channel[c] = uint32_t(sum[c] / float(ulPixelNumber));
  // Bytes red, green, blue, alpha to alpha, red, green, blue.
  return channel[3] << 24 | channel[0] << 16 | channel[1] << 8 | channel[2];
}
