// _sVBModelNode: a model node whose shape is skinned: its model is a _sVertexBlendModel, and
// the node computes the model's skinning matrices from the nodes of its tree.
#pragma once

#include "engine/node/zirn_model_node.h"

class _sVBModelNode : public _sModelNode {
public:
  _sVBModelNode(uint32_t id, _sSerial::_sBone* bone, uint32_t state);
  ~_sVBModelNode() override;

  void destroy() override;
  // A skinned model is still a model to the tools that list nodes.
  const char* getType() const override { return "_sModelNode"; }
  const char* putConsole(char* buffer, uint32_t size) const override;
  // Keeps the current skinning list for the new model, then as _sModelNode::setModel.
  void setModel(_sModel* model) override;
  using _sModelNode::createModel;
  // A new skinned model whose skinning list is matrices, the skeleton's blendBoneNumber long.
  virtual void createModel(_sSerial::_sSceneDatabase* database, const _sSerial::_sSkeleton* skeleton,
                           const _sSerial::_sBone* bone, _sSerial::_sMatrix34* matrices);

  // For every scene node from start along the thread with a blend index inside the list:
  // list[index] = inverse(mtxWorld) x node's world x node's default.
  void setVertexBlendMatrix(_sNode* start);
};
