// The module server and the default server.
#include "kit2d/velk_mom_lib.h"

#include <cstddef>
#include <new>

VelkMomServer* _gpDefMomServer = nullptr;

VelkMomServer::VelkMomServer() { _flags &= ~(kVelkFlagError | kVelkFlagBegun); }

VelkMomServer::~VelkMomServer() {
  for (std::vector<Entry*>& bucket : _bucket) {
    for (Entry* e : bucket) delete e;
    bucket.clear();
  }
}

int VelkMomServer::AttachMomentum(VelkMomSetUp setUp, VelkMomGetId getId) {
  if (setUp == nullptr || getId == nullptr) return 0;
  const uint32_t id = static_cast<uint32_t>(getId());
  std::vector<Entry*>& bucket = _bucket[id % kBuckets];
  // The first entry whose id is not below id, by halving.
  size_t lo = 0;
  size_t hi = bucket.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (bucket[mid]->id < id) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo < bucket.size() && bucket[lo]->id == id) return 0;
  Entry* entry = new (std::nothrow) Entry{setUp, id};
  if (entry == nullptr) return 0;
  bucket.insert(bucket.begin() + static_cast<std::ptrdiff_t>(lo), entry);
  return 1;
}

VelkMomSetUp VelkMomServer::_GetMomentumSetup(unsigned long id) const {
  const uint32_t key = static_cast<uint32_t>(id);
  const std::vector<Entry*>& bucket = _bucket[key % kBuckets];
  if (bucket.empty()) return nullptr;
  if (bucket.front()->id == key) return bucket.front()->setUp;
  if (bucket.back()->id == key) return bucket.back()->setUp;
  // Between the first and the last entry, both known not to hold the id.
  size_t lo = 0;
  size_t hi = bucket.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = lo + (hi - lo) / 2;
    const uint32_t at = bucket[mid]->id;
    if (at == key) return bucket[mid]->setUp;
    if (key > at) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return nullptr;
}

int VelkSetDefaultMomentumServer(VelkMomServer* server) {
  if (_gpDefMomServer != nullptr) return 0;
  _gpDefMomServer = server;
  return 1;
}

void VelkEraseDefaultMomentumServer() { _gpDefMomServer = nullptr; }

VelkMomServer* _velkGetDefaultMomentumServer() { return _gpDefMomServer; }
