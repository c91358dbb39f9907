// The full-form model animator.
#include "animation/ModelAnimator.h"

#include "engine/scene/zirn_model.h"

namespace pelu {

// node is dereferenced here, so it must not be null; its model may be.
ModelAnimator::ModelAnimator(ModelNodeProperty* property, _sModelNode* node)
    : TransformAnimator(property, node), _pModelProperty(property), _pModel(node->getModel()) {
  if (_pModel != nullptr) _pModel->enableFilterColor(true);
}

ModelAnimator::~ModelAnimator() = default;

// Forwards to the three-argument update, unmirrored and unfiltered.
void ModelAnimator::update(float frame) { update(frame, false, nullptr); }

// The transform is all that is evaluated; _pModel is not touched per frame.
void ModelAnimator::update(float frame, bool mirror, const SkeletonFilter* filter) {
  TransformAnimator::update(frame, mirror, filter);
}

}  // namespace pelu
