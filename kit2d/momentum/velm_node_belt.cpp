// Module 121: the head's run along the node entries, its frame history and the band.
#include "kit2d/momentum/velm_node_belt.h"

#include <cmath>
#include <new>

#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_record_list.h"

// Draws a textured band whose head runs from node to node of an object. The history stores no
// positions: each record holds a segment and a fraction, newest first, and the band is rebuilt
// from the nodes' current places at each advance, so its older parts move with the object.
// ExecCalling1st allocates, reads the entries and pre-rolls; ExecCallingNow adds a record and
// rebuilds the vertices; DrawCallingNow submits them. They share _bandLength, which sizes the
// history and, doubled, the vertex array.
void GetNodeWorldPos(XolObject3D* object, QetMatrix* base, long node, KfVector* out) {
  const KfVector zero = {0.0f, 0.0f, 0.0f, 0.0f};
  *out = velmNodePoint(object, *base, static_cast<int32_t>(node), zero);
}

void GetNodeWorldOffPos(XolObject3D* object, QetMatrix* base, long node, KfVector* offset, KfVector* out) {
  *out = velmNodePoint(object, *base, static_cast<int32_t>(node), *offset);
}

_velkMomBase* _velmNodeBelt::SetUp(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf) {
  return new (std::nothrow) _velmNodeBelt(trunk, branch, leaf);
}

unsigned long _velmNodeBelt::GetId() { return 121; }

_velmNodeBelt::_velmNodeBelt(_velkTrunkStatus* trunk, _velkBranchStatus* branch, _velkLeafStatus* leaf)
    : _velkMomBase(trunk, branch, leaf, kParamSize) {
  _callState |= kVelkMomDraws;
  if (GetParamSize() < kParamSize) _flags |= kVelkFlagError;
}

_velmNodeBelt::~_velmNodeBelt() { _release(); }

// The pointers are cleared so that this can run again: a restart, a failed allocation and the
// destructor all come here.
void _velmNodeBelt::_release() {
  velmFree(_pVertex);
  velmFree(_pFrames);
  velmFree(_pNodes);
  _pVertex = nullptr;
  _pFrames = nullptr;
  _pNodes = nullptr;
}

void _velmNodeBelt::ExecCalling1st(QetMatrix* m, float step) {
  if ((_flags & kVelkFlagError) != 0) return;
  _pTexture = _pLeafStatus != nullptr ? _pLeafStatus->GetTexturePtr() : nullptr;
  if (_pTexture == nullptr) {
    _flags |= kVelkFlagError;
    return;
  }
  const _velqMomParam& b = _pMomParam;
  _bandLength = b.wordS32(0x00);
  _release();
  // Keeps DrawCallingNow from submitting the new vertex array before _execPolygonMode has written
  // it.
  _built = false;
  const VelkRecordList list(b, 0x14);
  const uint32_t count = list.count();
  // The head needs a next entry and the band one cross-section at least.
  if (_bandLength < 1 || _bandLength > (1 << 20) || count < 2) {
    _flags |= kVelkFlagError;
    return;
  }
  _pFrames = velmTrailArray<Frame>(_bandLength);
  _pVertex = velmTrailArray<XolTextureVertex>(2 * static_cast<int64_t>(_bandLength));
  if (_pFrames == nullptr || _pVertex == nullptr) {
    _release();
    _flags |= kVelkFlagError;
    return;
  }
  _framesPerStep = b.wordS32(0x04);
  _cameraShift = b.wordF32(0x08);
  _preRoll = b.wordS32(0x0C);
  _blend = b.wordS32(0x10);
  _frameCounter = 0;
  _nodeNum = static_cast<int32_t>(count);
  _pNodes = velmTrailArray<NodeEntry>(_nodeNum);
  if (_pNodes == nullptr) {
    _release();
    _flags |= kVelkFlagError;
    return;
  }
  for (int32_t i = 0; i < _nodeNum; ++i) {
    const _velqMomParam r = list.record(static_cast<uint32_t>(i), kNodeSize);
    NodeEntry& e = _pNodes[i];
    e.node = r.wordS32(0x00);
    // Halved because a cross-section spreads to both sides of its centre: a width of 4 reaches 2
    // each way.
    e.halfWidth = r.wordF32(0x04) * 0.5f;
    e.offset = KfVector{r.wordF32(0x08), r.wordF32(0x0C), r.wordF32(0x10), 0.0f};
    e.a = r.wordF32(0x14);
    e.r = r.wordF32(0x18);
    e.g = r.wordF32(0x1C);
    e.b = r.wordF32(0x20);
  }
  // Must come before the pre-roll, because _addFrame shifts the whole history. With a pre-roll of
  // 0 or less the band starts gathered at the first entry.
  _init(m);
  for (int32_t i = 0; i < _preRoll; ++i) _addFrame(m, step);
}

// Leaves _frameCounter alone; both callers set it to 0 themselves.
void _velmNodeBelt::_init(QetMatrix*) {
  _headSegment = 0;
  _endFlag = 0;
  _wait = 0;
  for (int32_t j = 0; j < _bandLength; ++j) _pFrames[j] = Frame{0, 0.0f};
}

void _velmNodeBelt::_addFrame(QetMatrix* m, float step) {
  // Fewer than one frame per segment (or a step of 0) counts as one.
  const double perSegment = step != 0.0f ? std::trunc(static_cast<double>(_framesPerStep) * (1.0 / step)) : 1.0;
  // Calls per segment, limited to the int range: 10 frames with a step of 0.5 give 20 calls.
  const int32_t q = perSegment >= 1.0 ? (perSegment > 2147483647.0 ? 2147483647 : static_cast<int32_t>(perSegment)) : 1;
  ++_frameCounter;
  if (_frameCounter >= q) {
    ++_headSegment;
    // The last entry has no successor, so the run ends on reaching it; with three entries that is
    // segment 2. The wait lasts one call per record, which lets the tail catch up with the head.
    if (_endFlag == 0 && _headSegment == _nodeNum - 1) {
      _endFlag = 1;
      _wait = _bandLength;
    }
    _frameCounter = 0;
  }
  bool waiting = false;
  if (_wait >= 1) {
    waiting = true;
    --_wait;
    // Record 0 still describes the previous segment here, so a fraction of 1 puts the head exactly
    // on the last node.
    _pFrames[0].fraction = 1.0f;
    if (_wait == 0) {
      // The last waiting call sends all records back to the first entry, and the next call begins
      // a new run.
      _init(m);
      _frameCounter = 0;
    }
  }
  // Goes from the tail to the head so that each record is copied before it is overwritten. During
  // the wait record 0 is not replaced, and its copies gradually fill the band.
  for (int32_t j = _bandLength - 1; j >= 1; --j) _pFrames[j] = _pFrames[j - 1];
  // With q = 4 the fractions run 0.25, 0.5, 0.75 and then 0 on the next segment.
  if (!waiting) _pFrames[0] = Frame{_headSegment, static_cast<float>(_frameCounter) / static_cast<float>(q)};
}

void _velmNodeBelt::ExecCallingNow(QetMatrix* m, float step) {
  // A step of 0 leaves history and vertices as they are, so a paused band is still drawn from its
  // last build.
  if ((_flags & kVelkFlagError) != 0 || _pFrames == nullptr || step == 0.0f) return;
  _addFrame(m, step);
  _execPolygonMode(m);
}

void _velmNodeBelt::_execPolygonMode(QetMatrix* m) {
  KfVector eye;
  KfVector target;
  if (!velmCameraEyeTarget(&eye, &target)) return;
  QetMatrix inverse;
  QetMatrixInvert(&inverse, m);
  const KfVector look = {target.x - eye.x, target.y - eye.y, target.z - eye.z, 0.0f};
  KfVector view = look;
  QetMatrixCalcVector(&view, &inverse, &look);
  velmUnitOrUp(&view);
  // Entries s and s + 1 of a record: the last entry has no next, so a segment is held below it.
  auto entry = [this](int32_t s) -> const NodeEntry& {
    if (s < 0) s = 0;
    if (s > _nodeNum - 1) s = _nodeNum - 1;
    return _pNodes[s];
  };
  const Frame& f0 = _pFrames[0];
  const NodeEntry& c0 = entry(f0.segment);
  const NodeEntry& c1 = entry(f0.segment + 1);
  // The whole band takes one colour, that of the head. Values 0 and 1 at fraction 0.5 give 127.5
  // before the integer conversion, and the mask keeps each channel within its own 8 bits of the
  // packed word.
  const float k = f0.fraction * 255.0f;
  auto channel = [k](float a, float b) {
    return static_cast<uint32_t>(QetTruncToInt32((b - a) * k + a * 255.0f)) & 0xFFu;
  };
  const uint32_t word = channel(c0.a, c1.a) << 24 | channel(c0.r, c1.r) << 16 | channel(c0.g, c1.g) << 8 |
                        channel(c0.b, c1.b);
  XolObject3D* object = _pBranchStatus != nullptr ? _pBranchStatus->pTopObject : nullptr;
  const uint32_t mode = _pBranchStatus != nullptr && _pBranchStatus->pBranchControl
                            ? _pBranchStatus->pBranchControl.coordMode()
                            : 0;
  QetMatrix base;
  // Without a top object, or in other coordinate modes, no node is looked up and the centres stay
  // at the origin.
  const bool hasBase = object != nullptr && (mode == 1 || mode == 2);
  if (hasBase) velmUseMatrix(this, &base, m);
  const float du = 1.0f / static_cast<float>(_bandLength);
  for (int32_t j = 0; j < _bandLength; ++j) {
    const Frame& f = _pFrames[j];
    const NodeEntry& e0 = entry(f.segment);
    const NodeEntry& e1 = entry(f.segment + 1);
    KfVector p0 = {0.0f, 0.0f, 0.0f, 0.0f};
    KfVector p1 = p0;
    if (hasBase) {
      KfVector o0 = e0.offset;
      KfVector o1 = e1.offset;
      GetNodeWorldOffPos(object, &base, e0.node, &o0, &p0);
      GetNodeWorldOffPos(object, &base, e1.node, &o1, &p1);
    }
    const KfVector qc = {p0.x + (p1.x - p0.x) * f.fraction, p0.y + (p1.y - p0.y) * f.fraction,
                         p0.z + (p1.z - p0.z) * f.fraction, 0.0f};
    // Perpendicular to both the view and the segment, which turns the band's flat side to the
    // viewer.
    KfVector side = velmCross(view, KfVector{p0.x - p1.x, p0.y - p1.y, p0.z - p1.z, 0.0f});
    velmUnitOrUp(&side);
    const float w = e0.halfWidth + (e1.halfWidth - e0.halfWidth) * f.fraction;
    KfVector c = {0.0f, 0.0f, 0.0f, 0.0f};
    // A positive shift moves both edges towards the eye, a negative one away from it.
    if (_cameraShift != 0.0f) {
      c = KfVector{eye.x - qc.x, eye.y - qc.y, eye.z - qc.z, 0.0f};
      velmUnitOrUp(&c);
      c = KfVector{c.x * _cameraShift, c.y * _cameraShift, c.z * _cameraShift, 0.0f};
    }
    // Set to 1 for the last record because j * du would stop short: a length of 4 gives 0, 0.25,
    // 0.5 and 1.
    const float u = j == _bandLength - 1 ? 1.0f : static_cast<float>(j) * du;
    _pVertex[2 * j] = XolTextureVertex{qc.x + side.x * w + c.x, qc.y + side.y * w + c.y, qc.z + side.z * w + c.z,
                                       u, 0.0f, _sSerial::_sColor8{word}};
    _pVertex[2 * j + 1] = XolTextureVertex{qc.x - side.x * w + c.x, qc.y - side.y * w + c.y,
                                           qc.z - side.z * w + c.z, u, 1.0f, _sSerial::_sColor8{word}};
  }
  _built = true;
}

void _velmNodeBelt::DrawCallingNow(QetMatrix*, float) {
  if ((_flags & kVelkFlagError) != 0 || !_built || g_pEnv == nullptr) return;
  XolEnv* env = g_pEnv;
  XolAttribute* a = env->_pAttribute;
  // The blend code belongs to the shared environment, so it is saved here and put back after
  // drawing.
  const uint8_t saved = a != nullptr ? a->blendCode : 0;
  if (a != nullptr) a->blendCode = static_cast<uint8_t>(_blend);
  XolEnv::PushMatrix();
  QetMatrix identity;
  QetMatrixInit(&identity);
  // _execPolygonMode has already placed the vertices, so no further matrix may act on them.
  XolEnv::SetCurrentMatrix(&identity);
  if (a != nullptr) a->blendCode = static_cast<uint8_t>(_blend);
  env->SetTexture(_pTexture, 0);
  XolPolygon3DDrawStrip(_pVertex, 2 * _bandLength, 1);
  XolEnv::PopMatrix();
  if (a != nullptr) a->blendCode = saved;
}
