// The compact-form model animator.
#include "animation/ModelAnimatorPrimitive.h"

#include <algorithm>
#include <cmath>

#include "animation/AnimDatabase.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/node/zirn_model_node.h"
#include "engine/scene/zirn_model.h"

namespace pelu {

using _sSerial::_sColor8;
using _sSerial::_sVector3d;

namespace {

// The type bit is tested before the static_cast, which checks nothing itself. A null node or one
// of another type gives null, and callers treat that as having no model to drive.
_sModel* modelOf(_sSceneNode* node) {
  if (node == nullptr || (node->ulType & _sNode::kMODEL_NODE) == 0) return nullptr;
  return static_cast<_sModelNode*>(node)->getModel();
}

// The low 8 bits of v x 255 cut toward zero. A product past the 32-bit range (or NaN) cannot
// be converted; every float that large is a multiple of 256, so its byte is 0, and NaN's too.
uint32_t channelByte(float v) {
  // 0.5 gives 127.5 and so 127; 1.5 gives 382, whose low byte is 126; -0.5 gives -127, which wraps
  // to 129. The range test comes before the cast because converting an out-of-range float to an
  // integer is undefined.
  const float scaled = v * 255.0f;
  return std::fabs(scaled) < 2147483648.0f ? static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu : 0u;
}

// alpha must already be a byte, since it is shifted without a mask. Alpha 255 with colour (1, 0.5,
// 0) packs to 0xFFFF7F00.
_sColor8 colorWord(uint32_t alpha, const _sVector3d& c) {
  return _sColor8{alpha << 24 | channelByte(c.x) << 16 | channelByte(c.y) << 8 | channelByte(c.z)};
}

// Binds the records whose names name one of the model's slots, in record order, at most
// capacity of them; the number bound.
template <class R>
uint16_t bindRecords(const kormelin::Vector<R>& records, uint32_t capacity, long (_sModel::*handlerOf)(const char*) const,
                     const _sModel* model, std::unique_ptr<const R*[]>& bound, std::unique_ptr<int32_t[]>& handlers) {
  // A negative size counts as 0 here; cast directly to unsigned it would become a huge capacity.
  capacity = std::min<uint32_t>(capacity, static_cast<uint32_t>(std::max(records._size, 0)));
  // Keeps n, a uint16_t, from wrapping before it reaches capacity.
  capacity = std::min<uint32_t>(capacity, UINT16_MAX);
  bound.reset(capacity != 0 ? new const R*[capacity] : nullptr);
  handlers.reset(capacity != 0 ? new int32_t[capacity] : nullptr);
  uint16_t n = 0;
  for (int32_t i = 0; i < records._size && n < capacity; ++i) {
    const long h = (model->*handlerOf)(records._pData[i]._name.getText());
    // -1 is the handler lookup's answer for an unknown name. Such a record uses no capacity, but
    // two records with the same name each take an entry, and update applies the later one last.
    if (h == -1) continue;
    // This points into the record vector's own storage, so the database must outlive the animator
    // and its vector must not be resized meanwhile.
    bound[n] = &records._pData[i];
    handlers[n] = static_cast<int32_t>(h);
    ++n;
  }
  return n;
}

// Copies only the n bound entries, not the full capacity the source table may have been allocated
// with. An empty table becomes null, which update never reads because its count is 0.
template <class T>
std::unique_ptr<T[]> copyOf(const std::unique_ptr<T[]>& table, uint16_t n) {
  if (n == 0) return nullptr;
  std::unique_ptr<T[]> copy(new T[n]);
  std::copy(table.get(), table.get() + n, copy.get());
  return copy;
}

}  // namespace

ModelAnimatorPrimitive::ModelAnimatorPrimitive() = default;

ModelAnimatorPrimitive::ModelAnimatorPrimitive(const SceneNodePropertyPrimitive* record, _sSceneNode* node,
                                               const AnimDatabase* database)
    : TransformAnimatorPrimitive(record, node), _pModel(modelOf(node)) {
  const _sSerial::_sShapeHeader* header = _pModel != nullptr ? _pModel->getShapeHeader() : nullptr;
  // Leaving early keeps both counts at 0 and the tables null, so update then writes only the
  // transform.
  if (header == nullptr || database == nullptr) return;
  // Colour records are matched against the model's state names and, below, texture records against
  // its texture names; each list's size caps its own table.
  _colorNumber = bindRecords(database->_materialColorPrimitiveVector, static_cast<uint32_t>(header->stateNameList._size),
                             &_sModel::getColorHandler, _pModel, _colorPrimitives, _colorHandlers);
  _uvNumber = bindRecords(database->_texturePrimitiveVector, static_cast<uint32_t>(header->textureNameList._size),
                          &_sModel::getUVHandler, _pModel, _uvPrimitives, _uvHandlers);
}

ModelAnimatorPrimitive::~ModelAnimatorPrimitive() = default;

void ModelAnimatorPrimitive::update(float frame, bool swap, const SkeletonFilter* filter) {
  // The transform is updated even when there is no model to colour.
  TransformAnimatorPrimitive::update(frame, swap, filter);
  if (_pModel == nullptr) return;
  _sVector3d c;
  for (uint16_t i = 0; i < _colorNumber; ++i) {
    const MaterialColorPropertyPrimitive& r = *_colorPrimitives[i];
    const long h = _colorHandlers[i];
    float alpha;
    r.calcAlpha(alpha, frame);
    // Converted once per record, so the opacity and all five colour words carry the same alpha
    // byte for the frame.
    const uint32_t a = channelByte(alpha);
    _pModel->setAlphaByHandler(static_cast<unsigned char>(a), h);
    r.calcDiffuseColor(c, frame);
    _pModel->setDiffuseColorByHandler(colorWord(a, c), h);
    r.calcAmbientColor(c, frame);
    _pModel->setAmbientColorByHandler(colorWord(a, c), h);
    r.calcSpecularColor(c, frame);
    _pModel->setSpecularColorByHandler(colorWord(a, c), h);
    r.calcConstantColor(c, frame);
    _pModel->setConstantColorByHandler(colorWord(a, c), h);
    r.calcEmissionColor(c, frame);
    _pModel->setEmissionColorByHandler(colorWord(a, c), h);
  }
  _sSerial::_sVector2d uv;
  for (uint16_t j = 0; j < _uvNumber; ++j) {
    _uvPrimitives[j]->calcUVOffset(uv, frame);
    _pModel->setUVOffsetByHandler(uv, _uvHandlers[j]);
  }
}

// Adds nothing to the base's tree clone; the bindings are copied in the node overload below.
void ModelAnimatorPrimitive::clone(TransformAnimatorPrimitive* target, _sTree* tree) const {
  TransformAnimatorPrimitive::clone(target, tree);
}

void ModelAnimatorPrimitive::clone(TransformAnimatorPrimitive* target, _sSceneNode* node) const {
  TransformAnimatorPrimitive::clone(target, node);
  // The cast is unchecked: target must really be a ModelAnimatorPrimitive.
  auto* model = static_cast<ModelAnimatorPrimitive*>(target);
  // If node is not a model node this is null, and update skips the copied bindings.
  model->_pModel = modelOf(node);
  model->_colorNumber = _colorNumber;
  model->_uvNumber = _uvNumber;
  // The new table is separate, but its entries point to the same database records as the source's.
  // Handlers are copied without a new name lookup, so they rely on the new model numbering its
  // slots alike.
  model->_colorPrimitives = copyOf(_colorPrimitives, _colorNumber);
  model->_colorHandlers = copyOf(_colorHandlers, _colorNumber);
  model->_uvPrimitives = copyOf(_uvPrimitives, _uvNumber);
  model->_uvHandlers = copyOf(_uvHandlers, _uvNumber);
}

}  // namespace pelu
