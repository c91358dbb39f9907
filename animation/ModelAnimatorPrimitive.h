// pelu::ModelAnimatorPrimitive: the compact transform animator of a model node, which also
// drives the model's material colours and texture offsets from the database's compact
// material-colour and texture records. Records are bound to the model's colour and UV handlers
// by name once, when the animator is made (a record whose name names no slot stays unbound; no
// more records bind than the model has slots of that kind); every update then sets opacity, the
// five colour words (alpha in the top byte of each, every channel the low 8 bits of value x 255
// cut toward zero, not clamped) and the texture offsets through the handlers. It leaves the
// model's filter-colour switch alone. Records and model are borrowed; the tables are its own.
#pragma once

#include <cstdint>
#include <memory>

#include "animation/MaterialColorPropertyPrimitive.h"
#include "animation/TexturePropertyPrimitive.h"
#include "animation/TransformAnimatorPrimitive.h"

class _sModel;

namespace pelu {

class AnimDatabase;

class ModelAnimatorPrimitive : public TransformAnimatorPrimitive {
public:
  // Storage that a clone fills.
  ModelAnimatorPrimitive();
  // node is a model node; its model's slots are looked up in the database's records.
  ModelAnimatorPrimitive(const SceneNodePropertyPrimitive* record, _sSceneNode* node, const AnimDatabase* database);
  ~ModelAnimatorPrimitive() override;

  void update(float frame, bool swap, const SkeletonFilter* filter) override;
  void clone(TransformAnimatorPrimitive* target, _sTree* tree) const override;
  // target is a model animator; it takes the new node's model and copies of the bindings
  // (the new model is a copy of the same model, with the same slots).
  void clone(TransformAnimatorPrimitive* target, _sSceneNode* node) const override;
  using TransformAnimatorPrimitive::update;

  std::unique_ptr<const MaterialColorPropertyPrimitive*[]> _colorPrimitives;
  std::unique_ptr<int32_t[]> _colorHandlers;
  _sModel* _pModel = nullptr;
  uint16_t _colorNumber = 0;
  uint16_t _uvNumber = 0;
  std::unique_ptr<const TexturePropertyPrimitive*[]> _uvPrimitives;
  std::unique_ptr<int32_t[]> _uvHandlers;
};

}  // namespace pelu
