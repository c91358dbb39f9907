// cResourceDuplicator: private copies of a shared scene database's shape headers and materials
// for one owner (a model object that paints, tints or retextures its own shapes). A header is
// copied on its first request and every shape of the copy draws with a private copy of its
// material; later requests hand back the same copies, so each source is copied at most once
// per owner, and shapes that share a material share its copy. The owner holds one reference
// on each copy until destroy.
#pragma once

#include <map>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_state.h"

class cResourceDuplicator {
public:
  cResourceDuplicator() = default;
  cResourceDuplicator(const cResourceDuplicator&) = delete;
  cResourceDuplicator& operator=(const cResourceDuplicator&) = delete;
  ~cResourceDuplicator() { destroy(); }

  // Drops every copy, then remembers the database (not owned) whose resources are copied.
  void initialize(_sSerial::_sSceneDatabase* database);
  // The copy of the header, made (and prepared for drawing) on the first request.
  _sSerial::_sShapeHeader* getDuplicatedShapeHeader(const _sSerial::_sShapeHeader* source);
  // The copy of the material, made on the first request.
  _sSerial::_sState* getDuplicatedMaterial(const _sSerial::_sState* source);
  // The copy if one was made, else null; never makes one.
  _sSerial::_sState* getExistingDuplicatedMaterial(const _sSerial::_sState* source) const;
  // Gives every copied material its source's texture list again, undoing per-owner changes.
  void resetTexture();
  // Shows every copied material under the group name in the renderer debugger's material
  // list, or takes them off it; nothing without a debugger (the cabinet build).
  void attachToDebugger(const char* groupName);
  void detachFromDebugger();
  void dump() const {}
  void dumpDuplicatedMaterial() const;
  // Takes the copies off the debugger's list, releases them and forgets the database.
  void destroy();

  _sSerial::_sSceneDatabase* getSceneDatabase() const { return pSceneDatabase; }
  size_t getDuplicatedShapeHeaderCount() const { return shapeHeaderMap.size(); }
  size_t getDuplicatedMaterialCount() const { return materialMap.size(); }

private:
  _sSerial::_sSceneDatabase* pSceneDatabase = nullptr;
  // Ordered by the sources' addresses; walks go in that order. Each copy holds one reference.
  std::map<const _sSerial::_sShapeHeader*, _sSerial::_sShapeHeader*> shapeHeaderMap;
  std::map<const _sSerial::_sState*, _sSerial::_sState*> materialMap;
};
