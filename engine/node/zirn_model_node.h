// _sModelNode: a scene node whose bone has a shape: it owns the drawable model of that shape,
// placed by the node's world matrix. A tree queues the model while bDraw is set.
#pragma once

#include <cstdint>

#include "engine/node/zirn_scene_node.h"

class _sModel;
namespace _sSerial {
class _sSceneDatabase;
class _sSkeleton;
}  // namespace _sSerial

class _sModelNode : public _sSceneNode {
public:
  _sModel* pModel;  // owned
  uint8_t bDraw;

  _sModelNode(uint32_t id, _sSerial::_sBone* bone, uint32_t state);
  ~_sModelNode() override;

  // Deletes the model.
  void destroy() override;
  const char* getType() const override { return "_sModelNode"; }
  const char* putConsole(char* buffer, uint32_t size) const override;

  // A new model of the bone's shape header, placed by mtxWorld; the database and skeleton are
  // not read. For a node without a model yet.
  virtual void createModel(_sSerial::_sSceneDatabase* database, const _sSerial::_sSkeleton* skeleton,
                           const _sSerial::_sBone* bone);
  virtual _sModel* getModel() const { return pModel; }
  // Takes model (placed by mtxWorld) and deletes the one it replaces.
  virtual void setModel(_sModel* model);
};
