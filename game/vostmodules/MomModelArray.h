// cMomModelArray: several model sets (cMomModel) over one scene database, with a current set
// that its callers address (the particle modules choose a set per particle and then colour,
// blend, sort, place and draw it). Not a render container itself: its sets are, so destroy()
// files every set for deferred deletion.
#pragma once

#include <cstdint>
#include <vector>

#include "game/vostmodules/MomModel.h"

class cMomModelArray {
public:
  cMomModelArray() = default;
  // As destroy().
  ~cMomModelArray();
  cMomModelArray(const cMomModelArray&) = delete;
  cMomModelArray& operator=(const cMomModelArray&) = delete;

  // Keeps the database and appends n new sets, each initialised with it, in order (the sets
  // held already stay).
  void initialize(_sSerial::_sSceneDatabase* database, unsigned long n);
  // Every set: deletion delay 1, filed for deferred deletion, the shader drivers detached from
  // the database; then no sets and no database.
  void destroy();

  // The set the calls address; null when the index lies past the sets.
  cMomModel* getCurrentModel() const {
    return ulCurrentModel < models.size() ? models[ulCurrentModel] : nullptr;
  }
  void setCurrentModel(uint32_t index) { ulCurrentModel = index; }

  std::vector<cMomModel*> models;
  _sSerial::_sSceneDatabase* pDatabase = nullptr;
  uint32_t ulCurrentModel = 0;
};
