// The path-event schema, library "SerialPathEvent" (version 1000 only): event tracks along the
// course path (cPathEvent) and the picture-tone settings of one course for one time of day and
// weather (cToneAdjuster), stored as uncompressed binary object streams with the extension
// "peo" whose root is a cToneAdjuster.
//
// A track holds events (sEvent: a path position in path-point units and a 32-bit value) in
// ascending position. The tone adjuster keeps the tone configurations (sToneConfig) and two
// tracks, 0 for travel toward increasing path index and 1 toward decreasing, whose events name
// the configuration that applies from their position on; every frame it moves the tone toward
// that configuration and hands it to the renderer.
//
// Stream order: cPathEvent: _vEvent (sEvent vector), _fLoop (bool), _fPathIndexMax (f32);
// cToneAdjuster: _vPathEvent (cPathEvent vector), _vToneConfig (sToneConfig vector).
// sEvent: f32 position, u32 value (8 bytes); sToneConfig: four f32 (16 bytes).
//
// Files are outside data: every index a file or a caller can bring (track, configuration,
// event) is checked, and a bad one acts as an empty list or changes nothing.
#pragma once

#include <cstdint>

#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/PrimitiveOperator.h"
#include "kormelin/Reflection.h"
#include "kormelin/Vector.h"

namespace kormelin {
class SerializeHandler;
}

namespace SerialPathEvent {

// One event along the path.
struct sEvent {
  float fPathIndex = 0.0f;  // path position, fractional point index of the course path
  uint32_t ulValue = 0;     // a TONE_CONFIG_ID, or a shader-configuration index
};

// One tone configuration; the factors 1.0 leave the picture unchanged.
struct sToneConfig {
  float fBrightness = 0.0f;
  float fSaturation = 0.0f;
  float fContrast = 0.0f;
  // The share of the remaining difference one update closes (1.0: reached in one update).
  float fTransitVelocity = 0.0f;
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const sEvent& e);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, sEvent& e);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const sToneConfig& c);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, sToneConfig& c);

class LibSerialPathEvent : public kormelin::SchemaLibrary<LibSerialPathEvent> {
public:
  static constexpr int kVersion = 1000;

  const char* getLibraryName() const override;  // "SerialPathEvent"
  int getVersion() const override;              // 1000
  bool testVersion(int version) const override;  // 1000 only
  ~LibSerialPathEvent() override;

  // false: binds "peo" to one uncompressed binary handler (once); true: withdraws and
  // deletes it.
  static void registerExtensions(bool unregister);
  // The handler bound to "peo" while the library is registered, else null.
  static const kormelin::SerializeHandler* getHandler();
};

using LibSerialPathEventRegister = kormelin::LibraryRegister<LibSerialPathEvent>;

}  // namespace SerialPathEvent

// The two records as array elements: kinds "kormelin::ArrayField<SerialPathEvent::sEvent>"
// and "...sToneConfig>", owned by this library.
KORMELIN_FIELD_TYPE(SerialPathEvent::sEvent, "SerialPathEvent::sEvent", 8, 8, SerialPathEvent::LibSerialPathEvent)
KORMELIN_FIELD_TYPE(SerialPathEvent::sToneConfig, "SerialPathEvent::sToneConfig", 16, 16,
                    SerialPathEvent::LibSerialPathEvent)

namespace SerialPathEvent {

// A track of events along the course path.
class cPathEvent : public kormelin::Object {
  KORMELIN_CLASS(cPathEvent, kormelin::Object)

public:
  // Events closer than this to a new one's position take its value instead (2^-23).
  static constexpr float kSamePosition = 1.1920929e-7f;

  kormelin::Vector<sEvent> _vEvent;
  bool _fLoop;
  float _fPathIndexMax;

  KORMELIN_FIELDS((ARRAY, _vEvent, "sEvent", 1), (VALUE, _fLoop, "bool", 1, false),
                  (VALUE, _fPathIndexMax, "f32", 1, 1.0f))

public:
  void postCreate() override;
  void preDestroy() override;
  ~cPathEvent() override;

  // Frees the events, then stores the length and the loop flag.
  void initialize(float pathIndexMax, bool loop);
  // Frees the events.
  void destroy();

  // Stores the length and wraps every event above it back into (0, L]. A length that is not
  // above 0 or not finite changes no event; a non-finite position stays.
  void setPathIndexMax(float pathIndexMax);
  float getPathIndexMax() const { return _fPathIndexMax; }
  bool isEnableLoop() const { return _fLoop; }
  void setEnableLoop(bool loop) { _fLoop = loop; }

  uint32_t getEventNumber() const { return _vEvent._size > 0 ? static_cast<uint32_t>(_vEvent._size) : 0u; }
  // Event index, or null when it is not below the count.
  const sEvent* getEvent(uint32_t index) const;
  // The event nearest to the position (ties and the looping rules as the tone needs them);
  // 0 on an empty track.
  uint32_t getEventIndex(float pathIndex) const;
  // The nearer neighbour of event index; index itself when it is not below the count.
  uint32_t getNearestEventIndex(uint32_t index) const;
  // Sets the value of an event within kSamePosition of the position, else inserts the event
  // after every event at or before it. A failed allocation leaves the track as it was.
  void addEvent(float pathIndex, uint32_t value);
  // Removes event index (closing the gap); an index not below the count changes nothing.
  void removeEvent(uint32_t index);
  // A debugging hook; prints nothing.
  void dump() const {}
};

// The picture tone of one course for one time of day and weather.
class cToneAdjuster : public kormelin::Object {
  KORMELIN_CLASS(cToneAdjuster, kormelin::Object)

public:
  enum TONE_CONFIG_ID : uint32_t {
    TONE_CONFIG_OVER = 0,
    TONE_CONFIG_UNDER = 1,
    TONE_CONFIG_MIDDLE = 2,
    TONE_CONFIG_BACK_LIGHT = 3,
    TONE_CONFIG_RIVAL_SCENE = 4,
    TONE_CONFIG_START = 5,
    TONE_CONFIG_MAX = 6,
  };

  kormelin::ObjectVector<cPathEvent, true> _vPathEvent;
  kormelin::Vector<sToneConfig> _vToneConfig;

  KORMELIN_FIELDS((REF_ARRAY, _vPathEvent, 1), (ARRAY, _vToneConfig, "sToneConfig", 1))

public:
  // Run-time members, not stored.
  float _fBrightness = 1.0f;  // last handed to the renderer
  float _fSaturation = 1.0f;
  float _fContrast = 1.0f;
  float _fTransitVelocity = 0.0f;  // of the configuration of the last update; 0 before it
  int32_t _lEventIndex = 0;        // the tone editor's marker; never read here
  TONE_CONFIG_ID _eConfigID = TONE_CONFIG_OVER;
  uint32_t _ulPathEventIndex = 0;  // the track last used by updateByPathIndex
  float _fPathIndex = 0.0f;        // the current path position

  void postCreate() override;
  void preDestroy() override;
  // A list of 1 to 5 configurations grows to TONE_CONFIG_MAX, the added ones copies of
  // configuration 0. Never refuses the object.
  bool postDeserialize(int version) override;
  ~cToneAdjuster() override;

  // Two empty tracks of the length and loop flag, the six default configurations, tone 1.0.
  virtual void initialize(float pathIndexMax, bool loop);
  // Frees the configurations and releases the tracks; the run-time members stay.
  virtual void destroy();

  void setPathIndex(float pathIndex) { _fPathIndex = pathIndex; }
  void setPathIndexMax(float pathIndexMax);
  // Picks the configuration of the event last passed on track `track` in its direction of
  // travel and moves the tone toward it (at once when immediate). A track that is missing,
  // null or empty keeps the configuration.
  void updateByPathIndex(uint32_t track, bool immediate);
  // Moves the tone toward configuration id (at once when immediate). An id without a
  // configuration leaves the three tone values as they are; the renderer still gets them.
  void updateByConfigID(TONE_CONFIG_ID id, bool immediate);
  // Configuration id, or null when there is none of that id.
  sToneConfig* getConfig(TONE_CONFIG_ID id);
  // Track index, or null when it is missing.
  cPathEvent* getPathEvent(uint32_t index) const;

  // The default configurations of initialize, in id order.
  static const sToneConfig kDefaultConfigs[TONE_CONFIG_MAX];

private:
  void applyConfig(bool immediate);
};

}  // namespace SerialPathEvent
