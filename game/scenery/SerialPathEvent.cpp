// The path-event schema: library and "peo" handler, the record stream forms, the tracks'
// search and editing, and the tone adjuster.
#include "game/scenery/SerialPathEvent.h"

#include <cmath>
#include <cstring>

#include "game/renderer/Renderer.h"
#include "kormelin/SerializeHandler.h"
#include "kormelin/Serializer.h"

namespace SerialPathEvent {

// Records

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const sEvent& e) {
  // Position first, then value: this order is the stored format, so the reader must change
  // together with it.
  const unsigned int value = e.ulValue;
  op << e.fPathIndex;
  op << value;
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, sEvent& e) {
  // Starting at 0 means that a read which stores nothing yields 0 rather than an undefined value.
  unsigned int value = 0;
  op >> e.fPathIndex;
  op >> value;
  e.ulValue = value;
  return op;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const sToneConfig& c) {
  // The stored order is brightness, saturation, contrast, velocity. The reader below repeats it,
  // and swapping two lines in one of them would silently exchange settings, since all four are
  // floats.
  op << c.fBrightness;
  op << c.fSaturation;
  op << c.fContrast;
  op << c.fTransitVelocity;
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, sToneConfig& c) {
  op >> c.fBrightness;
  op >> c.fSaturation;
  op >> c.fContrast;
  op >> c.fTransitVelocity;
  return op;
}

// Library

namespace {
// The one "peo" handler while the library is registered.
kormelin::SerializeHandler*& peoHandler() {
  // Being local to the function, the pointer is ready at the first call, even one made while
  // globals are being constructed.
  static kormelin::SerializeHandler* handler = nullptr;
  return handler;
}
}  // namespace

const char* LibSerialPathEvent::getLibraryName() const { return "SerialPathEvent"; }

int LibSerialPathEvent::getVersion() const { return kVersion; }

bool LibSerialPathEvent::testVersion(int version) const { return version == kVersion; }

LibSerialPathEvent::~LibSerialPathEvent() = default;

void LibSerialPathEvent::registerExtensions(bool unregister) {
  kormelin::SerializeHandler*& handler = peoHandler();
  if (unregister) {
    if (handler == nullptr) return;
    // Unregistered before it is deleted, so the serializer is not left with a pointer to a freed
    // handler.
    kormelin::Serializer::unregisterHandler(handler);
    delete handler;
    handler = nullptr;
    return;
  }
  // A repeated registration keeps the first handler; a second one would leak it.
  if (handler != nullptr) return;
  handler = new kormelin::SerializeHandlerBinary;
  if (handler != nullptr) kormelin::Serializer::registerHandler(handler, "peo");
}

const kormelin::SerializeHandler* LibSerialPathEvent::getHandler() { return peoHandler(); }

// Construction order: library, cPathEvent, cToneAdjuster (the class records follow from the
// KORMELIN_DEFINE_CLASS lines at the end of this unit).
LibSerialPathEventRegister __gLibSerialPathEventRegister;

// cPathEvent

namespace {

// Replaces the track's events by a block of n, the first `keep` copied from the old block
// with the element at `gap` (when gap < n) left for the caller. False, and the track as it
// was, when the block cannot be had.
bool resizeEvents(kormelin::Vector<sEvent>& events, int32_t n, int32_t gap, int32_t removed) {
  // Removing the last remaining event ends here, with no new block needed.
  if (n <= 0) {
    events.setArraySize(0);
    return true;
  }
  kormelin::Vector<sEvent> grown;
  grown.setArraySize(n);
  // A size other than the one asked for means the allocation failed. The track is still untouched
  // at this point, so returning is enough.
  if (grown._size != n) return false;
  int32_t to = 0;
  for (int32_t from = 0; from < events._size; ++from) {
    if (from == removed) continue;
    // Inserting at gap 1 into three events copies 0 to 0, 1 to 2 and 2 to 3, leaving slot 1 free.
    // A removed index of -1 matches no event, and a gap of INT32_MAX is not reached.
    if (to == gap) ++to;
    if (to >= n) break;
    grown._pData[to++] = events._pData[from];
  }
  std::swap(grown._size, events._size);
  std::swap(grown._pData, events._pData);
  return true;  // grown frees the old block
}

// p reduced into (0, L] by subtracting L while it stays above L; beyond a few steps (a
// position many lengths away, where float subtraction would never end) by fmod, which keeps
// the same results (2L gives L, not 0).
float wrapInto(float p, float length) {
  constexpr int kSteps = 16;
  for (int i = 0; i < kSteps && p > length; ++i) p -= length;
  if (p > length) {
    p = std::fmod(p, length);
    // An exact multiple leaves 0, which must become the full length: with length 10, position 500
    // is 340 after the 16 steps, fmod gives 0, and the result is 10.
    if (p <= 0.0f) p = length;
  }
  return p;
}

}  // namespace

void cPathEvent::postCreate() {
  kormelin::Object::postCreate();
  // The loop flag and length have no initializers in the class, so this gives them their first
  // values.
  _fLoop = false;
  _fPathIndexMax = 1.0f;
  _vEvent.setArraySize(0);
}

void cPathEvent::preDestroy() {
  // The events are freed before the base class is torn down, the reverse of creation.
  _vEvent.setArraySize(0);
  kormelin::Object::preDestroy();
}

cPathEvent::~cPathEvent() = default;

void cPathEvent::initialize(float pathIndexMax, bool loop) {
  destroy();
  _fPathIndexMax = pathIndexMax;
  _fLoop = loop;
}

void cPathEvent::destroy() { _vEvent.setArraySize(0); }

void cPathEvent::setPathIndexMax(float pathIndexMax) {
  _fPathIndexMax = pathIndexMax;
  // Written as a negated comparison so that a length that is not a number is caught too. The
  // length has already been stored by then.
  if (!(pathIndexMax > 0.0f) || !std::isfinite(pathIndexMax)) return;
  for (int32_t i = 0; i < _vEvent._size; ++i) {
    float& p = _vEvent._pData[i].fPathIndex;
    if (std::isfinite(p) && p > pathIndexMax) p = wrapInto(p, pathIndexMax);
  }
}

const sEvent* cPathEvent::getEvent(uint32_t index) const {
  return index < getEventNumber() ? &_vEvent._pData[index] : nullptr;
}

uint32_t cPathEvent::getEventIndex(float x) const {
  const uint32_t n = getEventNumber();
  if (n == 0) return 0;
  const sEvent* p = _vEvent._pData;
  const float length = _fPathIndexMax;
  // Before the first event of a loop, the last one may be nearer across the seam. With length 100
  // and events at 10 and 90, position 2 is 8 from the first and 12 from the last, so 0 is
  // returned. A tie goes to the last event.
  if (_fLoop && x < p[0].fPathIndex) {
    const float forward = p[0].fPathIndex - x;
    const float back = x + (length - p[n - 1].fPathIndex);
    return back > forward ? 0 : n - 1;
  }
  // The mirrored case: at 96 the last event is 6 behind and the first 14 ahead, so the last is
  // returned. Here a tie goes to the first event.
  if (_fLoop && x > p[n - 1].fPathIndex) {
    const float back = x - p[n - 1].fPathIndex;
    const float forward = p[0].fPathIndex + (length - x);
    return forward > back ? n - 1 : 0;
  }
  // The binary search relies on ascending positions and narrows to two neighbours. On a track
  // without loop, a position outside the events ends at the first or last pair. With a single
  // event both bounds are 0.
  uint32_t lo = 0;
  uint32_t hi = n - 1;
  while (hi - lo > 1) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (x > p[mid].fPathIndex) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  // A tie takes the later event: between 10 and 20, position 15 gives the one at 20.
  return std::fabs(p[hi].fPathIndex - x) > std::fabs(p[lo].fPathIndex - x) ? lo : hi;
}

uint32_t cPathEvent::getNearestEventIndex(uint32_t index) const {
  const uint32_t n = getEventNumber();
  if (n <= 1 || index >= n) return index;
  // With two events the other one is the only neighbour, looping or not.
  if (n == 2) return 1 - index;
  if (!_fLoop) {
    if (index == 0) return 1;
    if (index == n - 1) return n - 2;
  }
  // Adding n before subtracting 1 keeps the unsigned index from wrapping at 0.
  const uint32_t prev = (index + n - 1) % n;
  const uint32_t next = (index + 1) % n;
  const sEvent* p = _vEvent._pData;
  // For events at 10, 14 and 20, the middle one has 6 ahead and 4 behind, so the previous is
  // returned. Equal distances take the next.
  return p[next].fPathIndex - p[index].fPathIndex > p[index].fPathIndex - p[prev].fPathIndex ? prev : next;
}

void cPathEvent::addEvent(float pathIndex, uint32_t value) {
  const int32_t n = _vEvent._size;
  for (int32_t i = 0; i < n; ++i) {
    // The whole track is searched before inserting, so a position is not entered twice. Above 2,
    // neighbouring floats lie further apart than this tolerance, so only an equal position matches
    // there.
    if (std::fabs(_vEvent._pData[i].fPathIndex - pathIndex) <= kSamePosition) {
      _vEvent._pData[i].ulValue = value;
      return;
    }
  }
  // Without a later event the new one goes to the end.
  int32_t at = n;
  for (int32_t i = 0; i < n; ++i) {
    if (_vEvent._pData[i].fPathIndex > pathIndex) {
      at = i;
      break;
    }
  }
  // The size is tested first because n + 1 would overflow at the maximum. Nothing is written
  // unless the larger block was obtained.
  if (n == INT32_MAX || !resizeEvents(_vEvent, n + 1, at, -1)) return;
  _vEvent._pData[at].fPathIndex = pathIndex;
  _vEvent._pData[at].ulValue = value;
}

void cPathEvent::removeEvent(uint32_t index) {
  const uint32_t n = getEventNumber();
  if (index >= n) return;
  // Removal also builds a new block. If that fails the event stays, and the caller is not told.
  resizeEvents(_vEvent, static_cast<int32_t>(n) - 1, INT32_MAX, static_cast<int32_t>(index));
}

// cToneAdjuster

const sToneConfig cToneAdjuster::kDefaultConfigs[TONE_CONFIG_MAX] = {
    {1.5f, 1.3f, 1.1f, 0.00625f},    // over
    {0.9f, 1.3f, 1.1f, 0.025f},      // under
    {1.2f, 1.3f, 1.1f, 0.0046875f},  // middle
    {1.5f, 1.0f, 1.5f, 0.025f},      // back light
    {1.2f, 1.3f, 1.1f, 0.0046875f},  // rival scene: as middle
    {1.2f, 1.3f, 1.1f, 0.0046875f},  // start: as middle
};

void cToneAdjuster::postCreate() {
  kormelin::Object::postCreate();
  _vPathEvent.setArraySize(0);
  _vToneConfig.setArraySize(0);
  _lEventIndex = 0;
  _eConfigID = TONE_CONFIG_OVER;
  _fBrightness = 1.0f;
  _fSaturation = 1.0f;
  _fContrast = 1.0f;
  _fTransitVelocity = 0.0f;
  _ulPathEventIndex = 0;
  _fPathIndex = 0.0f;
}

void cToneAdjuster::preDestroy() {
  destroy();
  kormelin::Object::preDestroy();
}

bool cToneAdjuster::postDeserialize(int version) {
  (void)version;
  const int32_t n = _vToneConfig._size;
  // An empty list stays empty, as there is no configuration 0 to copy, and a list of six or more
  // is left alone.
  if (n < 1 || n >= static_cast<int32_t>(TONE_CONFIG_MAX)) return true;
  kormelin::Vector<sToneConfig> grown;
  grown.setArraySize(TONE_CONFIG_MAX);
  if (grown._size != static_cast<int32_t>(TONE_CONFIG_MAX)) return true;  // keep the list as loaded
  for (int32_t i = 0; i < grown._size; ++i) grown._pData[i] = _vToneConfig._pData[i < n ? i : 0];
  std::swap(grown._size, _vToneConfig._size);
  std::swap(grown._pData, _vToneConfig._pData);
  return true;
}

cToneAdjuster::~cToneAdjuster() = default;

void cToneAdjuster::initialize(float pathIndexMax, bool loop) {
  destroy();
  _vPathEvent.setArraySize(2);
  // Registration comes first because the class record is read on the next line.
  cPathEvent::registerClass();
  kormelin::ClassObject* trackClass = cPathEvent::__pClassObject;
  for (int32_t i = 0; i < _vPathEvent._size; ++i) {
    // If the class is not usable the slot holds null, which the update treats like an empty track.
    auto* track = kormelin::ClassObject::isUsable(trackClass) ? static_cast<cPathEvent*>(trackClass->_create())
                                                              : nullptr;
    if (track != nullptr) track->initialize(pathIndexMax, loop);
    _vPathEvent._pData[i] = track;  // the creation's reference is the list's
  }
  _lEventIndex = 0;
  _eConfigID = TONE_CONFIG_OVER;
  _fBrightness = 1.0f;
  _fContrast = 1.0f;
  _fSaturation = 1.0f;
  _vToneConfig.setArraySize(TONE_CONFIG_MAX);
  // The loop runs over the size actually obtained, so a failed allocation copies nothing.
  for (int32_t i = 0; i < _vToneConfig._size; ++i) _vToneConfig._pData[i] = kDefaultConfigs[i];
  _ulPathEventIndex = 0;
  _fPathIndex = 0.0f;
}

void cToneAdjuster::destroy() {
  _vToneConfig.setArraySize(0);
  _vPathEvent.setArraySize(0);
}

void cToneAdjuster::setPathIndexMax(float pathIndexMax) {
  for (int32_t i = 0; i < _vPathEvent._size; ++i) {
    if (_vPathEvent._pData[i] != nullptr) _vPathEvent._pData[i]->setPathIndexMax(pathIndexMax);
  }
}

cPathEvent* cToneAdjuster::getPathEvent(uint32_t index) const {
  // The size is tested for being positive first, since a negative one cast to unsigned would let
  // nearly any index through.
  return _vPathEvent._size > 0 && index < static_cast<uint32_t>(_vPathEvent._size) ? _vPathEvent._pData[index]
                                                                                    : nullptr;
}

sToneConfig* cToneAdjuster::getConfig(TONE_CONFIG_ID id) {
  return _vToneConfig._size > 0 && static_cast<uint32_t>(id) < static_cast<uint32_t>(_vToneConfig._size)
             ? &_vToneConfig._pData[id]
             : nullptr;
}

void cToneAdjuster::updateByPathIndex(uint32_t track, bool immediate) {
  _ulPathEventIndex = track;
  const cPathEvent* events = getPathEvent(track);
  const uint32_t n = events != nullptr ? events->getEventNumber() : 0;
  if (n > 0) {
    // This is the nearest event, which may still lie ahead, so it is a starting point that the
    // step below corrects.
    uint32_t k = events->getEventIndex(_fPathIndex);
    const float p = events->_vEvent._pData[k].fPathIndex;
    // Still ahead in the direction of travel: the event before it applies. The step wraps
    // whether or not the track loops.
    if (track == 0) {
      // With events at 10 and 50, position 40 is nearest to 50, which is not reached yet, so the
      // event at 10 applies. At position 5 the step goes from the first event back to the last.
      if (p > _fPathIndex) k = (k + n - 1) % n;
    } else if (-p > -_fPathIndex) {
      // Toward decreasing index, ahead means a smaller position: at 20 the nearest event is 10, so
      // the one at 50, already passed, applies.
      k = (k + 1) % n;
    }
    // The value may come from a file and is not checked here. getConfig tests its range, so an
    // unknown id leaves the tone values unchanged.
    _eConfigID = static_cast<TONE_CONFIG_ID>(events->_vEvent._pData[k].ulValue);
  }
  applyConfig(immediate);
}

void cToneAdjuster::updateByConfigID(TONE_CONFIG_ID id, bool immediate) {
  _eConfigID = id;
  applyConfig(immediate);
}

void cToneAdjuster::applyConfig(bool immediate) {
  if (const sToneConfig* c = getConfig(_eConfigID)) {
    const float v = c->fTransitVelocity;
    if (immediate) {
      _fContrast = c->fContrast;
      _fBrightness = c->fBrightness;
      _fSaturation = c->fSaturation;
    } else {
      // Each update closes a fixed share of the difference, whatever time has passed: with v =
      // 0.025, brightness 1.0 moving toward 0.9 becomes 0.9975. The tone thus slows as it nears
      // the target.
      _fContrast = v * c->fContrast + (1.0f - v) * _fContrast;
      _fBrightness = v * c->fBrightness + (1.0f - v) * _fBrightness;
      _fSaturation = v * c->fSaturation + (1.0f - v) * _fSaturation;
    }
    _fTransitVelocity = v;
  }
  // Runs even when no configuration was found. The arguments are contrast, brightness, saturation,
  // unlike the field order of sToneConfig, and a mix-up would compile because all are floats.
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->setTone(_fContrast, _fBrightness, _fSaturation);
}

}  // namespace SerialPathEvent

KORMELIN_DEFINE_CLASS(SerialPathEvent, cPathEvent, SerialPathEvent::LibSerialPathEvent)
KORMELIN_DEFINE_CLASS(SerialPathEvent, cToneAdjuster, SerialPathEvent::LibSerialPathEvent)
