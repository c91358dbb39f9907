// pelu::ModelAnimator: the transform animator of a model node bound to a full-form model-node
// property. It switches the model's filter colour on when it is made; its updates write the
// node's matrix exactly as the transform animator does (material colours and textures are the
// compact form's, ModelAnimatorPrimitive).
#pragma once

#include "animation/ModelNodeProperty.h"
#include "animation/TransformAnimator.h"
#include "engine/node/zirn_model_node.h"

class _sModel;

namespace pelu {

class ModelAnimator : public TransformAnimator {
public:
  // The node carries a model (the animation binds others with a TransformAnimator).
  ModelAnimator(ModelNodeProperty* property, _sModelNode* node);

  void update(float frame) override;
  ~ModelAnimator() override;
  void update(float frame, bool mirror, const SkeletonFilter* filter) override;
  using TransformAnimator::update;

  ModelNodeProperty* _pModelProperty;
  _sModel* _pModel;
};

}  // namespace pelu
