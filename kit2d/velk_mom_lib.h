// The module library: the module server, the registry that creates a module by its id, and
// the free services every module shares.
//
// The engine binding makes one server at start-up, registers the kit's modules and makes it
// the default server; the game registers its own into the same server. Every leaf asks its
// trunk's server for the setup function of each module record while it builds its module
// chain.
//
// The services: cheap repeatable random numbers read from one fixed permutation of the byte
// values (modules seed them with a leaf number or a counter, so each leaf draws its own value
// and draws it again the same way), colour clipping, clamping and wrapping, the kit's sine of
// integer angles (65536 units per turn), a direction turned into angles, a spline drawn for
// debugging and the scale that maps screen pixels onto a frame-buffer copy texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit2d/velk_base.h"

namespace _sSerial {
struct _sColor8;
}

class _velkMomBase;
class QetInterpolationKBSpline;
class XolObject3D;
class XolTexture;
struct KfVector;
struct QetMatrix;
struct QetRotation;
struct XolColorReal;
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
    uint32_t blockBytes;
  };

  VelkMomServer();
  ~VelkMomServer() override;

  // Files setUp under the id that getId gives, with the size of the kind's parameter block
  // (the bytes its layout reads, which the trunk data's solver bounds each block of that id
  // by): 1 when registered, 0 for a null setUp (getId is not called) or an id registered
  // already (the first registration stays).
  int AttachMomentum(VelkMomSetUp setUp, VelkMomGetId getId, uint32_t blockBytes);
  // The setup function of the id, or null. Module ids are 32-bit: the low 32 bits count.
  VelkMomSetUp _GetMomentumSetup(unsigned long id) const;
  // The registered block size of the id; 0 for an id not registered.
  uint32_t GetBlockBytes(unsigned long id) const;

  // Bucket b holds the ids whose remainder by 5 is b, in increasing order, without duplicates.
  std::vector<Entry*> _bucket[kBuckets];

private:
  const Entry* _find(uint32_t key) const;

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
// The block size that server registered for the id; 0 without a server or for an id it does
// not know.
uint32_t VelkMomBlockBytes(const VelkMomServer* server, uint32_t id);

// ---- Services ----

// How _velkClampF32 brings a value into its range: 1 clamp, 2 wrap; any other value leaves
// values unchanged.
enum VELK_CLAMP : int32_t {
  VELK_CLAMP_CLAMP = 1,
  VELK_CLAMP_WRAP = 2,
};

// A fixed permutation of the 256 byte values; the same in every run.
extern const uint8_t effrndtable[256];

// Entry (seed & 255): 0 to 255, the same for the same seed.
uint32_t _velkGetEasyRndInteger(unsigned long seed);
// That entry / 256: 0 <= r < 1 in steps of 1/256.
float _velkGetEasyRndFloat(unsigned long seed);
// Each keeps its own 8-bit index (0 at program start), steps it by 1 and reads that entry, so
// its first call reads entry 1 and 256 calls read every entry once. The indices are
// process-wide and shared by every caller.
uint32_t _velkGetEasyRndIntegerAuto();
float _velkGetEasyRndFloatAuto();

// Each of r, g, b, a into [-1, 1] / into [0, 1]; a channel that is not a number stays.
void _velkColorRealClip(XolColorReal* c);
void _velkColorRealClipUnderZero(XolColorReal* c);

// Clamp: min below min, max above max. Wrap (range = max - min): above max min + fmod(value -
// min, range), below min max - fmod(min - value, range). Inside the range, or in any other
// mode, value. Wrapping needs max > min.
float _velkClampF32(float value, float min, float max, VELK_CLAMP mode);

// sin(angle) x amplitude + offset, with angle = (counter x 65536) / period in unsigned 32-bit
// arithmetic plus phase, reduced to 16 bits keeping its sign, in units of 1/65536 turn. A
// period of 0 names no angle: the result is offset.
float _velkSinValue(unsigned long period, long phase, float amplitude, float offset, unsigned long counter);

// The angles that turn +z onto the direction (x, y, z): y = atan2(x, z), x = -atan2(y,
// sqrt(x x + z z)), z = 0, each in integer units truncated toward zero.
void _velkVectorToRotation(QetRotation* out, float x, float y, float z);

// The origin, whatever the object and node; out is not written.
KfVector _velkGetNodeWorldPos(XolObject3D* object, long node, KfVector* out);

// The spline sampled at 0, s, 2s, ... (points samples, s = duration / (points - 1) added up
// step by step) drawn as one 3D line strip through the current matrix, or through matrix
// when given (pushed and popped on the environment's matrix stack). Nothing for fewer than 2
// points, without a spline, or when the sample array cannot be had. The colour is not
// applied.
void _velkDebugDrawKBSpline(QetInterpolationKBSpline* spline, float duration, const QetMatrix* matrix,
                            unsigned long points, _sSerial::_sColor8 color);

// uScale = width / the width of texture 0 of the texture's scene database x the 2D aspect x,
// vScale = height / its height x the aspect y. Without a texture, a database or a texture 0
// of nonzero size both scales are 0.
void _velkGetFrameBufferUVParam(XolTexture* texture, float* uScale, float* vScale, float width, float height);
