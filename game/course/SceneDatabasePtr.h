// cSceneDatabasePtr: one user's private view of a shared scene database. The course pieces
// (main view and back mirror, every level of detail), the trees and the occlusion builder each
// show the same loaded database with their own shader bindings, option map and hidden
// materials, so each holds copies of the database's render states, shape headers and
// skeletons, rewired to refer to each other, and remembers which copied states it attached a
// shader driver to so that it can detach them again. The shared database is never changed.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/renderer/ShaderOptions.h"

namespace _sSerial {
class _sSceneDatabase;
class _sShapeHeader;
class _sSkeleton;
class _sState;
}  // namespace _sSerial

class cSceneDatabasePtr {
public:
  // The copies of one kind: at most one per source object, keyed by its address. The map holds
  // the one reference of each copy and none of the source objects.
  template <class T>
  class Clones {
  public:
    Clones() = default;
    Clones(const Clones&) = delete;
    Clones& operator=(const Clones&) = delete;
    virtual ~Clones();
    // The copy of source, null when it has none.
    T* find(const T* source) const;
    // The copy of source, made (deep) and recorded when it has none yet; null for a null source.
    T* get(T* source);
    // The copy when there is one, else the source itself.
    T* resolve(T* source) const {
      T* copy = find(source);
      return copy != nullptr ? copy : source;
    }
    size_t size() const { return _mClone.size(); }

    std::map<T*, T*> _mClone;
  };

  _sSerial::_sSceneDatabase* _pDatabase = nullptr;
  std::vector<_sSerial::_sSkeleton*> _vpSkeleton;
  std::vector<_sSerial::_sState*> _vpAttachedState;
  Clones<_sSerial::_sState> _cStateClones;
  Clones<_sSerial::_sShapeHeader> _cShapeHeaderClones;
  Clones<_sSerial::_sSkeleton> _cSkeletonClones;
  std::set<std::string> _setSkipShaderName;
  const tShaderOptions* _pShaderOption = nullptr;

  cSceneDatabasePtr() = default;
  cSceneDatabasePtr(const cSceneDatabasePtr&) = delete;
  cSceneDatabasePtr& operator=(const cSceneDatabasePtr&) = delete;
  // Detaches every attached state; the copies go with the clone maps. Shader drivers must
  // still exist.
  virtual ~cSceneDatabasePtr();

  // Makes or finds the copies of every state, shape header and skeleton of the database: each
  // copied header's shapes are regrouped by fill type (opaque, alpha-tested, transparent) and
  // point at the state copies; each copied skeleton's bones show the header copies.
  void createClones(_sSerial::_sSceneDatabase* database);
  // Attaches a shader driver to the copy of every state of the database whose shader name is
  // not skipped; a state no driver knows is given the fallback shader with a neutral
  // "zuvoSA_air". Every state attached before is attached again. Always true.
  bool setShader(_sSerial::_sSceneDatabase* database, const tShaderOptions* options, const char* fallbackShaderName);
  bool setShader(const tShaderOptions* options, const char* fallbackShaderName);
  // Detaches and forgets every attached state whose own name begins with the prefix.
  void detachShader(const char* prefix);
  // Detaches everything, then attaches the held database again with the stored options and
  // the fallback "bgV". True.
  bool resetShader();
  // Detaches everything. True.
  bool clearShader();

private:
  void _detachAll();
};
