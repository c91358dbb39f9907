// _velmLineEx (module 102): short-lived lines from a start area. Every emission interval the
// module makes a group of lines, each a trail of n points whose head moves under its own
// velocity and acceleration while the other points repeat the head's earlier places; lines
// are bare segments (kind 0) or camera-facing ribbons (kind 1), tinted by a colour curve over
// their age, and die when their life runs out. All lines go to the render layer in one packet
// from one vertex store sized at the first start.
//
// Sound handling: an emission interval of 0 or below or lines per emission of 0 or less give
// no store (a store size from them is none or negative): the start fails. The store starts
// zero-filled, so kinds above 1, whose blocks nobody writes, draw nothing stray; lines past
// the store's capacity (after a sudden large step) are moved but neither written nor drawn;
// an empty colour key list fails the start; initial-velocity kinds above 1 give no velocity.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_trail_common.h"
#include "kit2d/velk_mom_base.h"

class QetHeap;
class _velmLineEx;

// One line: a heap block in the module's doubly linked list, newest first.
class _line {
public:
  // Links itself in front of head unless its points cannot be had (the owner's error flag is
  // then set and the line stays unlinked).
  _line(_velmLineEx* owner, QetHeap* heap, _line* head, int32_t kind, const KfVector& acceleration,
        const KfVector& velocity, const KfVector& start, int32_t points, float width, float life, float slope,
        int32_t clamp);
  ~_line();
  _line(const _line&) = delete;
  _line& operator=(const _line&) = delete;

  // One frame: age, colour, movement, life, and the vertices of the block (null: none).
  void _main(XolTextureVertex* v, float step, const QetMatrix* m);
  void _refreshPrimitiveLine(XolTextureVertex* v, uint32_t colour) const;
  void _refreshPolygonLine(XolTextureVertex* v, uint32_t colour, const QetMatrix* m) const;

  _line* _pPrev = nullptr;
  _line* _pNext = nullptr;
  int32_t _dead = 0;
  KfVector* _pPoints = nullptr;
  int32_t _pointNum = 0;
  int32_t _kind = 0;
  QetHeap* _pHeap = nullptr;
  _velmLineEx* _pOwner = nullptr;
  KfVector _acceleration = {};
  KfVector _velocity = {};
  float _age = 0.0f;
  float _life = 0.0f;
  float _slope = 0.0f;
  int32_t _clamp = 0;
  float _halfWidth = 0.0f;
};

// The position of the vector into the vertex.
inline void CopyVecVtx(XolTextureVertex* v, const KfVector* p) {
  v->x = p->x;
  v->y = p->y;
  v->z = p->z;
}

class _velmLineEx : public _velkMomBase {
public:
  static constexpr uint32_t kParamSize = 148;

  static _velkMomBase* SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  static unsigned long GetId();

  _velmLineEx(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf);
  ~_velmLineEx() override;

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void DrawCallingNow(QetMatrix* m, float step) override;

  // One line from the block at the head of the list: 1, or 0 when the error flag got set.
  int _create();
  void _deleteCheck();
  uint32_t _getLineColor(float age) const;
  static float _getBetweenValue(float minimum, float maximum);

  // The vertices per line of the block's kind and n.
  int32_t _perLine() const;

  XolTexture* _pTexture = nullptr;
  XolTextureVertex* _pStore = nullptr;
  _line* _pHead = nullptr;
  float _timer = 0.0f;
  int32_t _lineCount = 0;
  int32_t _surface = 0;
  int32_t _blend = 3;
  float _period = 0.0f;
  // Lines the store holds.
  int64_t _capacity = 0;
  VelmColourKey* _pKeys = nullptr;
  uint32_t _keyNum = 0;

private:
  KfVector _startCentre() const;
  KfVector _startPosition(const KfVector& q) const;
};
