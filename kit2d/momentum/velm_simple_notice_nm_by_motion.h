// _velmSimpleNoticeNMByMotion (module 604): module 603 whose notices also hand the callback a
// matrix: the object's animation set to the notice's frame, the model-space matrix of the
// notice's node moved, turned and scaled by the notice. The callback gets (3, frame, the
// matrix's address, node index); the matrix lives only during the call. A notice with a
// negative frame is delivered in every call. The object's frame is put back afterwards.
//
// Block (4 bytes): notice list (44-byte notices: frame (f32), node index, translation,
// rotation (degrees), scale (f32 triples)).
#pragma once

#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_mom_base.h"

class _velmSimpleNoticeNMByMotion : public _velkMomBase {
public:
  static constexpr unsigned long kId = 604;
  static constexpr uint32_t kBlockBytes = 4;

  _velmSimpleNoticeNMByMotion(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  ~_velmSimpleNoticeNMByMotion() override;

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;

  // Delivers one notice for the object.
  void _Callback(const _velqMomParam* notice, XolObject3D* object);

  int32_t _count = 0;
  float _frame = 0.0f;
  float _previousFrame = 0.0f;
  int32_t* _pFired = nullptr;
};
