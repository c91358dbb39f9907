// cVostUtility: walks over every module record of a loaded 2D resource (every trunk record,
// branch, leaf control, module list and record), collecting the records of one authored key
// or of one module id. The walk moves the data instance's cursors and leaves them on the last
// records. Records are views into the trunk data; the set orders them by their place in it.
#pragma once

#include <cstdint>
#include <set>

#include "kit2d/velk_data_format.h"

class VelkDataInst;

struct VelqMomOrder {
  bool operator()(const _velqMom& a, const _velqMom& b) const { return a.offset() < b.offset(); }
};
using VelqMomSet = std::set<_velqMom, VelqMomOrder>;

class cVostUtility {
public:
  // Adds every record whose authored key is `key`; the number of trunk records (0 without an
  // instance).
  static int32_t enumVelqMom(VelkDataInst* inst, int32_t key, VelqMomSet& out);
  // The same, selecting records whose module id is `id`.
  static int32_t enumVelqMomByMomID(VelkDataInst* inst, int32_t id, VelqMomSet& out);
};
