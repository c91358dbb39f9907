// _sModelNode and _sVBModelNode: the models of bones with shapes, and skinning.
#include "engine/node/zirn_model_node.h"

#include <cmath>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/node/zirn_vb_model_node.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_vertex_blend_model.h"

// ---- _sModelNode ----

_sModelNode::_sModelNode(uint32_t id, _sSerial::_sBone* bone, uint32_t state)
    : _sSceneNode(id, bone, state), pModel(nullptr), bDraw(1) {
  // Added with OR so that bits set by the base constructor survive.
  ulType |= kMODEL_NODE;
}

_sModelNode::~_sModelNode() { delete pModel; }

void _sModelNode::destroy() {
  delete pModel;
  // Cleared so that the destructor, or a second destroy, deletes null instead of the freed model.
  pModel = nullptr;
}

const char* _sModelNode::putConsole(char* /*buffer*/, uint32_t /*size*/) const { return getType(); }

void _sModelNode::createModel(_sSerial::_sSceneDatabase* /*database*/, const _sSerial::_sSkeleton* /*skeleton*/,
                              const _sSerial::_sBone* bone) {
  _sModel* model = new _sModel;
  pModel = model;
  model->entryWorldMatrix(&mtxWorld);
  // Without a bone or a shape header the node still gets a model, only one not initialized here.
  if (bone != nullptr && bone->shapeHeader != nullptr) model->initialize(bone->shapeHeader);
}

// Takes ownership of model; null just drops the current one.
void _sModelNode::setModel(_sModel* model) {
  if (model != nullptr) model->entryWorldMatrix(&mtxWorld);
  // Setting the model already held must not delete it.
  if (pModel != model) delete pModel;
  pModel = model;
}

// ---- _sVBModelNode ----

_sVBModelNode::_sVBModelNode(uint32_t id, _sSerial::_sBone* bone, uint32_t state) : _sModelNode(id, bone, state) {
  ulType |= kVB_MODEL_NODE;
}

_sVBModelNode::~_sVBModelNode() = default;

void _sVBModelNode::destroy() { _sModelNode::destroy(); }

const char* _sVBModelNode::putConsole(char* /*buffer*/, uint32_t /*size*/) const { return getType(); }

void _sVBModelNode::createModel(_sSerial::_sSceneDatabase* /*database*/, const _sSerial::_sSkeleton* skeleton,
                                const _sSerial::_sBone* bone, _sSerial::_sMatrix34* matrices) {
  _sVertexBlendModel* model = new _sVertexBlendModel;
  // Without a list there is nothing to skin into, whatever the skeleton says.
  model->setVertexBlendMtx(matrices, matrices != nullptr && skeleton != nullptr ? skeleton->blendBoneNumber : 0);
  pModel = model;
  model->entryWorldMatrix(&mtxWorld);
  if (bone != nullptr && bone->shapeHeader != nullptr) model->initialize(bone->shapeHeader);
}

void _sVBModelNode::setModel(_sModel* model) {
  const _sModel* current = pModel;
  if (model != nullptr && model != current && current != nullptr && current->isVertexBlendModel() &&
      model->isVertexBlendModel()) {
    // The matrix list and its count are carried over first, because the base setModel deletes the
    // old model they are read from.
    _sVertexBlendModel* from = static_cast<_sVertexBlendModel*>(pModel);
    static_cast<_sVertexBlendModel*>(model)->setVertexBlendMtx(from->getVertexBlendMtxList(),
                                                               from->getVertexBlendMtxNumber());
  }
  _sModelNode::setModel(model);
}

// Fills the model's list with inverse(mtxWorld) x node world x node default, which brings each
// result back into this node's space. With translations along x of 5 for this node, 7 for a bone
// and -2 for its default, the entry is -5 + 7 - 2 = 0: no movement.
void _sVBModelNode::setVertexBlendMatrix(_sNode* start) {
  if (pModel == nullptr || !pModel->isVertexBlendModel()) return;
  _sVertexBlendModel* model = static_cast<_sVertexBlendModel*>(pModel);
  _sSerial::_sMatrix34* list = model->getVertexBlendMtxList();
  const uint32_t count = model->getVertexBlendMtxNumber();
  if (list == nullptr || count == 0) return;

  // The inverse of the world transform, by cofactors; a singular rotation counts as identity.
  const float(&w)[3][4] = mtxWorld.m;
  const float det = w[0][0] * (w[1][1] * w[2][2] - w[1][2] * w[2][1]) -
                    w[0][1] * (w[1][0] * w[2][2] - w[1][2] * w[2][0]) +
                    w[0][2] * (w[1][0] * w[2][1] - w[1][1] * w[2][0]);
  _sSerial::_sMatrix34 inv = _sSerial::_sMatrix34::unit;
  // A uniform scale of 0.004 has determinant 6.4e-8 and keeps the identity; 0.005 gives 1.25e-7
  // and is inverted. A NaN determinant fails the test too.
  if (std::fabs(det) > 1.1920929e-7f) {
    inv.m[0][0] = (w[1][1] * w[2][2] - w[1][2] * w[2][1]) / det;
    inv.m[0][1] = (w[0][2] * w[2][1] - w[0][1] * w[2][2]) / det;
    inv.m[0][2] = (w[0][1] * w[1][2] - w[0][2] * w[1][1]) / det;
    inv.m[1][0] = (w[1][2] * w[2][0] - w[1][0] * w[2][2]) / det;
    inv.m[1][1] = (w[0][0] * w[2][2] - w[0][2] * w[2][0]) / det;
    inv.m[1][2] = (w[0][2] * w[1][0] - w[0][0] * w[1][2]) / det;
    inv.m[2][0] = (w[1][0] * w[2][1] - w[1][1] * w[2][0]) / det;
    inv.m[2][1] = (w[0][1] * w[2][0] - w[0][0] * w[2][1]) / det;
    inv.m[2][2] = (w[0][0] * w[1][1] - w[0][1] * w[1][0]) / det;
  }
  // Runs for the identity fallback as well, so the translation is still undone. A scale of 2 with
  // translation 6 gives -(0.5 x 6) = -3.
  for (int r = 0; r < 3; ++r) {
    inv.m[r][3] = -(inv.m[r][0] * w[0][3] + inv.m[r][1] * w[1][3] + inv.m[r][2] * w[2][3]);
  }

  for (_sNode* n = start; n != nullptr; n = n->pNext) {
    // The type bit must be tested before the cast below, since the chain may hold other nodes.
    if ((n->ulType & kSCENE_NODE) == 0) continue;
    const _sSceneNode* s = static_cast<const _sSceneNode*>(n);
    // Indices come from the file: one outside the list is skipped, not written past it.
    if (s->slBlendIndex < 0 || static_cast<uint32_t>(s->slBlendIndex) >= count) continue;
    _sSerial::_sMatrix34 m;
    m.setMul(s->mtxWorld, s->mtxDefault);
    // If two nodes share an index, the later one in the chain wins; entries that no node names
    // keep their old contents.
    list[s->slBlendIndex].setMul(inv, m);
  }
}
