// A recording fake of the bitmap-font manager's scene seam: every primitive queued is kept
// with the scene manager it was queued on, its attribute and a copy of its vertices.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/font/seam/zirn_font_scene_seam.h"
#include "engine/scene/zirn_primitive.h"

namespace font_test {

struct QueuedPrimitive {
  _sSceneManager* manager;
  _sAttribute attribute;
  uint32_t primitiveType;
  uint32_t vertexNumber;
  uint32_t colourCurrent;  // _sPrimitive::uColorCurrent when it was queued
  std::vector<uint8_t> vertices;
};

class RecordingFontScene {
public:
  RecordingFontScene() {
    current() = this;
    _previous = sFontSceneSeam_set(&kSeam);
  }
  ~RecordingFontScene() {
    sFontSceneSeam_set(_previous);
    current() = nullptr;
  }
  RecordingFontScene(const RecordingFontScene&) = delete;
  RecordingFontScene& operator=(const RecordingFontScene&) = delete;

  std::vector<QueuedPrimitive> queued;

private:
  static RecordingFontScene*& current() {
    static RecordingFontScene* one = nullptr;
    return one;
  }
  static void add(_sSceneManager* manager, _sPrimitive* p) {
    QueuedPrimitive q{manager, p->attribute, static_cast<uint32_t>(p->ulPrimitiveType), p->ulVertexNumber,
                      _sPrimitive::uColorCurrent, {}};
    const uint32_t bytes = _sPrimitive::getVertexSize(p->attribute.ulVertexFormat) * p->ulVertexNumber;
    const auto* v = static_cast<const uint8_t*>(p->getVertexList());
    if (v != nullptr) q.vertices.assign(v, v + bytes);
    current()->queued.push_back(q);
  }
  static constexpr _sFontSceneSeam kSeam = {&add};
  const _sFontSceneSeam* _previous = nullptr;
};

}  // namespace font_test
