// _sSceneManager's type 3 packets: an immediate primitive drawn with its attribute.
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_attribute.h"
#include "engine/scene/zirn_scene_manager.h"

void _sSceneManager::drawPrimitivePacket(scenePacket* packet) {
  if (packet == nullptr || packet->pAttribute == nullptr) return;
  _sAttribute* a = packet->pAttribute;
  // The callback replaces the whole draw: the colour, exec() and the vertices are skipped, so it
  // must set any GL state it needs itself.
  if (a->pCallback != nullptr) {
    a->pCallback(a->pUserData);
    return;
  }
  constexpr float kByte = 0.003921569f;
  // The word is 0xAARRGGBB but the vector is red, green, blue, alpha: 0x80FF0000 becomes about (1,
  // 0, 0, 0.5).
  const uint32_t c = a->uColor;
  _sRender::setMaterialColor(_sSerial::_sVector4d{static_cast<float>((c >> 16) & 0xFF) * kByte,
                                                  static_cast<float>((c >> 8) & 0xFF) * kByte,
                                                  static_cast<float>(c & 0xFF) * kByte,
                                                  static_cast<float>((c >> 24) & 0xFF) * kByte});
  // Must come before the draw, which uses the textures, transform, blending and shader bound here.
  a->exec();
  _sRender::drawVerticesUP(static_cast<_sScene::PRIMITIVE_TYPE>(packet->usPrimitiveType), packet->usVertexNumber,
                           packet->pVertexList, a->ulVertexFormat);
}
