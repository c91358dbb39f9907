// Hand-built tree and gallery databases for the path-object tests: boxes for the detail
// levels, billboard shapes on 24-byte position-colour-uv vertices with a texture, skeletons
// whose bone names carry level and type, scene managers 10 and 4 with a camera each, and the
// models the managers queued, read back from their packets.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/tests/course/CourseObjectsSupport.h"

namespace pathscene_test {

using namespace courseobjects_test;
using _sSerial::_sTexture;
using _sSerial::_sVector4d;
using _sSerial::_sVertexPCT;

inline _sTexture* addTexture(_sSceneDatabase* db, const char* file, unsigned short w, unsigned short h) {
  _sTexture* t = scenedb_test::texture(file, file);
  t->width = w;
  t->height = h;
  scenedb_test::add(db, t);
  return db->texture[db->texture._size - 1];
}

inline void giveTexture(_sState* s, _sTexture* t) {
  s->texture.setArraySize(1);
  s->texture.set(0, t);
}

// A shape on PCT vertices: one run from first to last (last −1: the final vertex); the
// geometry claims vertexNumber vertices (−1: as many as given).
inline _sDisplayList* addPCT(_sSceneDatabase* db, const std::vector<_sVertexPCT>& vertices, unsigned long first = 0,
                             long last = -1, long claimed = -1) {
  _sGeometry* g = appendTo(db->geometry);
  auto* array = schema_test::make<_sSerial::_sVertexArrayPCT>();
  array->setVertexNumber(vertices.size());
  auto* out = static_cast<_sVertexPCT*>(array->getBuffer());
  for (size_t i = 0; i < vertices.size(); ++i) out[i] = vertices[i];
  g->vertexArray = array;
  g->vertexDesc = _sVertexPCT::kDescription;
  g->vertexNumber = claimed < 0 ? vertices.size() : static_cast<unsigned long>(claimed);
  g->strideSize = 24;
  g->vertexSize = vertices.size() * 24;
  _sDisplayList* list = appendTo(db->displayList);
  list->geometry = g;
  list->createPrimitiveList(1);
  _sPrimitiveList* run = list->primitiveList[0];
  run->primitiveType = _sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
  run->startNumber = first;
  run->endNumber = last < 0 ? vertices.size() - 1 : static_cast<unsigned long>(last);
  return list;
}

// A quad's four corners in the xy plane with the given uv rectangle and colour.
inline std::vector<_sVertexPCT> uvQuad(float u0, float v0, float u1, float v1, uint32_t colour) {
  return {{{-1, 0, 0}, colour, {u0, v1}},
          {{-1, 2, 0}, colour, {u0, v0}},
          {{1, 0, 0}, colour, {u1, v1}},
          {{1, 2, 0}, colour, {u1, v0}}};
}

// A one-shape header over a display list with its bounds given.
inline _sShapeHeader* addHeader(_sSceneDatabase* db, const char* name, _sState* state, _sDisplayList* list,
                                const _sVector4d& sphere, const _sVector3d& centre, const _sVector3d& size) {
  _sShapeHeader* h = appendTo(db->shapeHeader);
  h->setName(name);
  h->setFullName(name);
  h->createShape(1);
  h->shape[0]->state = state;
  h->shape[0]->displayList = list;
  h->initialize();
  h->BSphere = sphere;
  h->BBoxCenter = centre;
  h->BBoxSize = size;
  return h;
}

// Scene managers 10 (main) and 4 (mirror), each with a camera at the eye looking at the point.
class SceneManagers {
public:
  SceneManagers() {
    for (int i = 0; i < 2; ++i) {
      manager[i].initialize(i == 0 ? 10 : 4);
      manager[i].beginPacketList();
      look(i, {0, 5, -30}, {0, 5, 0});
      manager[i].attachCamera(&camera[i]);
    }
  }
  ~SceneManagers() {
    for (_sSceneManager& m : manager) m.terminate();
  }
  void look(int i, const _sVector3d& eye, const _sVector3d& at, float far = 5000.0f) {
    _sCamera& c = camera[i];
    c.vPosition = eye;
    c.vInterest = at;
    c.vUp = {0, 1, 0};
    c.setLookAt();
    c.setPerspective(1.0f, 4.0f / 3.0f, 0.5f, far);
    c.updateViewFrustum();
  }
  void begin() {
    for (_sSceneManager& m : manager) m.beginPacketList();
  }
  // The models queued on manager i, in queue order without repeats.
  std::vector<const _sModel*> queued(int i) const {
    std::vector<const _sModel*> out;
    std::set<const _sModel*> seen;
    const _sSceneManager& m = manager[i];
    for (uint32_t k = 0; k < m.getPacketNumber(); ++k) {
      const scenePacket* p = m.getPacketList()[k];
      if (p->ulType == scenePacket::kTYPE_MODEL && seen.insert(p->pModel).second) out.push_back(p->pModel);
    }
    return out;
  }
  _sSceneManager manager[2];
  _sCamera camera[2];
};

}  // namespace pathscene_test
