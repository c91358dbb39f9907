// Module 62: chosen locations.
#include "kit2d/momentum/velm_place_select_location.h"

#include <new>

#include "engine/math/zirn_random_core.h"
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_lib.h"

namespace {

// Keeps one matrix, _placement, built from the chosen list entry, and multiplies it into the
// leaf's matrix in Exec. ExecCalling1st makes the choice and sets the module active, a state Exec
// tests before it applies anything. ExecCallingNow can replace the choice but does not touch the
// matrix it is given.
constexpr uint32_t kModeAt = 4;

}  // namespace

_velkMomBase* _velmPlaceSelectLocation::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmPlaceSelectLocation(t, b, l);
}

_velmPlaceSelectLocation::_velmPlaceSelectLocation(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  QetMatrixInit(&_placement);
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  // The choices below take a remainder by this count, which must not be zero.
  if (VelkRecordList(_pMomParam, 0).count() == 0) VelmMarkBadData(*this);
}

void _velmPlaceSelectLocation::place(uint32_t j) {
  const _velqMomParam r = VelkRecordList(_pMomParam, 0).record(j, kLocationBytes);
  // Starting afresh is needed because the calls below build on the matrix, and mode 4 comes here
  // repeatedly.
  QetMatrixInit(&_placement);
  QetMatrixTranslateXYZ(&_placement, r.wordF32(0), r.wordF32(4), r.wordF32(8));
  QetMatrixRotateXYZ(&_placement, VelmDegreeToAngle(r.wordF32(12)), VelmDegreeToAngle(r.wordF32(16)),
                     VelmDegreeToAngle(r.wordF32(20)));
  QetMatrixScaleXYZ(&_placement, r.wordF32(24), r.wordF32(28), r.wordF32(32));
}

void _velmPlaceSelectLocation::ExecCalling1st(QetMatrix*, float) {
  if (VelmInert(*this)) return;
  const uint32_t c = VelkRecordList(_pMomParam, 0).count();
  const uint32_t i = _pLeafStatus != nullptr ? _pLeafStatus->madeIndex : 0u;
  uint32_t j = 0;
  switch (_pMomParam.word(kModeAt)) {
    case 0:
      // Indices past the list wrap round: with 3 entries, leaf 7 takes entry 1.
      j = i % c;
      break;
    case 1:
      // The same counter and index give the same entry again, while leaves made together differ in
      // their seed by their index.
      j = _velkGetEasyRndInteger(static_cast<uint32_t>(QetTruncToInt32(GetMyCounter())) + i) % c;
      break;
    case 2:
      j = _velkGetEasyRndInteger(static_cast<uint32_t>(QetTruncToInt32(GetBranchCounter())) + i) % c;
      break;
    case 3:
    case 4:
      j = _sRandom::getRandMT_U32() % c;
      break;
    default:
      break;
  }
  place(j);
  VelmSetActive(*this);
}

void _velmPlaceSelectLocation::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // Bit 0 is still clear on the very first call, so the entry just drawn by ExecCalling1st is kept
  // for that frame. A frame with step 0 keeps its entry as well.
  if ((_flags & kVelmFlagBit0) != 0 && _pMomParam.word(kModeAt) == 4 && step != 0.0f) {
    place(_sRandom::getRandMT_U32() % VelkRecordList(_pMomParam, 0).count());
  }
  _flags |= kVelmFlagBit0;
}

void _velmPlaceSelectLocation::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmPlaceSelectLocation::Exec(QetMatrix* m, float) {
  if (m == nullptr || !VelmActive(*this) || VelmInert(*this)) return;
  QetMatrixMul(m, &_placement);
}
