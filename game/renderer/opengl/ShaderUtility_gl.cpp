// cShaderUtility::loadState: a material's fixed-function state primed outside a render
// callback. Alpha-to-coverage goes on for punch-through shapes drawn by a scene manager into a
// target whose creation record asks for multisampling (the record's sample word), the only
// targets where coverage exists; outside a scene manager's pass it is left alone.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/zirn_state.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/ShaderDriver.h"
#include "game/renderer/ShaderUtility.h"

void cShaderUtility::loadState(const _sSerial::_sState* state) {
  if (state == nullptr) return;
  // 1. Cull mode against the engine's cache.
  _sRender::applyCullMode(static_cast<_sScene::CULL_MODE>(state->cullMode));
  // 2. The textures by slot.
  const int textures = state->getTextureNumber();
  for (int i = 0; i < textures; ++i) {
    if (const _sSerial::_sTexture* texture = state->getTexture(i))
      _sRender::loadTexture(static_cast<unsigned long>(i), texture);
  }
  // 3.
  iShaderDriver::loadDepthBias(state);
  // 4.
  const _sSceneManager* manager = _sSceneManager::getCurrent();
  if (manager == nullptr) return;
  const _sSceneFrameBuffer* target = manager->getAttachedFrameBuffer();
  const bool coverage =
      state->fillType == _sScene::kFILL_PUNCHTHROUGH && target != nullptr && target->getParam().ulSample != 0;
  if (coverage) {
    _sRender::getGL().enable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
  } else {
    _sRender::getGL().disable(GL_SAMPLE_ALPHA_TO_COVERAGE_ARB);
  }
}
