// The module server and the default server.
#include "kit2d/velk_mom_lib.h"

#include <algorithm>
#include <cstddef>
#include <new>

// Files each registration in one of five buckets and finds it again by id. A bucket is two
// parallel arrays, the entries and their padded ids, and registration inserts into both at the
// same position. Look-ups go through _find, which depends on that shared order and on id arrays
// exactly _span long. The default server is a bare pointer, neither locked nor owned here, so it
// has to be erased before the server it names is destroyed.
VelkMomServer* _gpDefMomServer = nullptr;

VelkMomServer::~VelkMomServer() {
  for (uint32_t b = 0; b < kBuckets; ++b) {
    for (Entry* e : _bucket[b]) delete e;
    _bucket[b].clear();
    _ids[b].clear();
  }
}

VelkMomServer::VelkMomServer() {
  _flags &= ~(kVelkFlagError | kVelkFlagBegun);
  for (std::vector<uint32_t>& ids : _ids) ids.assign(_span, UINT32_MAX);
}

int VelkMomServer::AttachMomentum(VelkMomSetUp setUp, VelkMomGetId getId, uint32_t blockBytes) {
  if (setUp == nullptr || getId == nullptr) return 0;
  const uint32_t id = static_cast<uint32_t>(getId());
  std::vector<Entry*>& bucket = _bucket[id % kBuckets];
  std::vector<uint32_t>& ids = _ids[id % kBuckets];
  const size_t n = bucket.size();
  // The first entry whose id is not below id, by halving.
  const size_t at = static_cast<size_t>(std::lower_bound(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(n), id) -
                                        ids.begin());
  if (at < n && ids[at] == id) return 0;
  Entry* entry = new (std::nothrow) Entry{setUp, id, blockBytes};
  if (entry == nullptr) return 0;
  bucket.insert(bucket.begin() + static_cast<std::ptrdiff_t>(at), entry);
  // Counts the new entry: with _span 4, a bucket's fourth entry gives 3 + 1 >= 4 and doubles it to
  // 8. Every bucket's array grows, since _find takes its steps from the one shared _span.
  if (n + 1 >= _span) {
    _span *= 2;
    for (std::vector<uint32_t>& other : _ids) other.resize(_span, UINT32_MAX);
  }
  ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at), id);
  // The insert pushed one filler past _span; this drops it.
  ids.resize(_span);
  return 1;
}

VelkMomSetUp VelkMomServer::_GetMomentumSetup(unsigned long id) const {
  const Entry* entry = _find(static_cast<uint32_t>(id));
  return entry != nullptr ? entry->setUp : nullptr;
}

uint32_t VelkMomServer::GetBlockBytes(unsigned long id) const {
  const Entry* entry = _find(static_cast<uint32_t>(id));
  return entry != nullptr ? entry->blockBytes : 0;
}

uint32_t VelkMomBlockBytes(const VelkMomServer* server, uint32_t id) {
  return server != nullptr ? server->GetBlockBytes(id) : 0;
}

const VelkMomServer::Entry* VelkMomServer::_find(uint32_t key) const {
  const uint32_t b = key % kBuckets;
  const std::vector<Entry*>& bucket = _bucket[b];
  const size_t n = bucket.size();
  if (n == 0) return nullptr;
  const uint32_t* ids = _ids[b].data();
  if (ids[0] == key) return bucket[0];
  if (ids[n - 1] == key) return bucket[n - 1];
  // Halving: p ends at the last id at most key (or the first). The steps choose without a
  // branch. An id of all bits set passes into the filler, which the count stops.
  const uint32_t* p = ids;
  // With _span 8 the steps are 4, 2 and 1, so p reaches index 7 at most. For ids 5, 10, 20 and key
  // 10, only the last step moves, to index 1.
  for (size_t half = _span / 2; half > 0; half /= 2) p = p[half] <= key ? p + half : p;
  const auto at = static_cast<size_t>(p - ids);
  return at < n && *p == key ? bucket[at] : nullptr;
}

int VelkSetDefaultMomentumServer(VelkMomServer* server) {
  if (_gpDefMomServer != nullptr) return 0;
  _gpDefMomServer = server;
  return 1;
}

void VelkEraseDefaultMomentumServer() { _gpDefMomServer = nullptr; }

VelkMomServer* _velkGetDefaultMomentumServer() { return _gpDefMomServer; }
