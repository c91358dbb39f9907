// The module server: the registry that creates a module by its id. The engine binding makes
// one server at start-up, registers the kit's modules and makes it the default server; the game
// registers its own into the same server. Every leaf asks its trunk's server for the setup
// function of each module record while it builds its module chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit2d/velk_base.h"

class _velkMomBase;
struct _velkTrunkStatus;
struct _velkBranchStatus;
struct _velkLeafStatus;

// A module class's static SetUp: creates the module for the leaf being built (null on failure).
using VelkMomSetUp = _velkMomBase* (*)(_velkTrunkStatus*, _velkBranchStatus*, _velkLeafStatus*);
// A module class's static GetId.
using VelkMomGetId = unsigned long (*)();

class VelkMomServer : public _velkBase {
public:
  static constexpr uint32_t kBuckets = 5;

  // One registration, allocated one by one and owned by the server.
  struct Entry {
    VelkMomSetUp setUp;
    uint32_t id;
  };

  VelkMomServer();
  ~VelkMomServer() override;

  // Files setUp under the id that getId gives: 1 when registered, 0 for a null setUp (getId
  // is not called) or an id registered already (the first registration stays).
  int AttachMomentum(VelkMomSetUp setUp, VelkMomGetId getId);
  // The setup function of the id, or null. Module ids are 32-bit: the low 32 bits count.
  VelkMomSetUp _GetMomentumSetup(unsigned long id) const;

  // Bucket b holds the ids whose remainder by 5 is b, in increasing order, without duplicates.
  std::vector<Entry*> _bucket[kBuckets];

private:
  // The ids of each bucket's entries in the same order, which the search halves over without
  // reaching into the entries, followed by UINT32_MAX up to _span entries: every bucket is
  // searched in the same number of steps, so a look-up costs no mispredicted loop end whichever
  // bucket it falls in.
  std::vector<uint32_t> _ids[kBuckets];
  // A power of two above the largest bucket's count.
  std::size_t _span = 1;
};

// The process-wide default server.
extern VelkMomServer* _gpDefMomServer;

// 1 when stored; 0, changing nothing, when a default server is set already.
int VelkSetDefaultMomentumServer(VelkMomServer* server);
// Forgets the default server (it is not destroyed).
void VelkEraseDefaultMomentumServer();
VelkMomServer* _velkGetDefaultMomentumServer();
