// cToneEditor: the developers' editor of the current course's tone adjuster, a page "tone" of
// debug controls: the events of the track in use (added as "over", "under" or "middle" at the
// current path position, removed, moved along the path with O and L, 0.1 a press or 0.5 with
// Ctrl), sliders that edit a tone configuration live, save, load and flush buttons; in the 3D
// view spinning triangles mark the next ten events in the direction of travel and a click on
// one selects it. Every edit goes straight into the course's adjuster.
//
// The editor's rules (texts, moves, marks, picking) are static and stand on their own. The
// editor owns its page; when the renderer has a debugger, the page sits in its tab panel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/scenery/SerialPathEvent.h"

class cButtonUI;
class cCheckBoxUI;
class iUIControl;
class cListBoxUI;
class cNullUI;
class cPathUtil;
class cRadioButtonUI;
class cSliderUI;
class cTextUI;
class iToneCourseModel;
class _sSceneManager;

class cToneEditor {
public:
  enum BUTTON_ID : uint32_t { kSAVE = 0, kLOAD = 1, kFLUSH = 2, kBUTTON_MAX = 3 };
  enum SLIDER_ID : uint32_t { kCONTRAST = 0, kBRIGHTNESS = 1, kSATURATION = 2, kTRANSIT_VELOCITY = 3, kSLIDER_MAX = 4 };

  // At most this many event marks are drawn.
  static constexpr uint32_t kMarkMax = 10;
  // The weather and time of day whose back-light configuration goes unused (day in rain).
  static constexpr uint32_t kUnusedBackLightWeather = 1;
  static constexpr uint32_t kUnusedBackLightTime = 0;
  static constexpr uint32_t kNoEvent = 0xFFFFFFFFu;
  // Height of a mark's point above the event and the radius a click must come within.
  static constexpr float kMarkPickHeight = 0.5774f;

  cToneEditor() = default;
  ~cToneEditor();
  cToneEditor(const cToneEditor&) = delete;
  cToneEditor& operator=(const cToneEditor&) = delete;

  // destroy, then the page and its controls for the course; weather 1 with time 0 labels the
  // back-light configuration unused.
  void initialize(iToneCourseModel* courseModel, const cPathUtil* path, uint32_t weather, uint32_t time);
  void destroy();
  // The event list rebuilt from the adjuster's current track; the adjuster's editor marker -1.
  void refleshEventList();
  void update();
  void draw(_sSceneManager* manager);
  bool isOnReleased(BUTTON_ID id) const;

  // ---- The rules ----
  // "over", "under", "middle", "rival scene", "start", else "unknown".
  static const char* getEventValueName(uint32_t value);
  // "%6.2f_%s" of the event's position and its value's name; the length as snprintf gives it.
  static int formatEventItem(char* out, size_t size, const SerialPathEvent::sEvent& event);
  // The configuration selector's item of configuration index.
  static const char* getConfigItemName(uint32_t index, uint32_t weather, uint32_t time);
  // "current path:%6.2f (%lu)" of the position and the track.
  static int formatStatus(char* out, size_t size, float pathIndex, uint32_t track);
  // p moved by O (up) and L (down): a step of 0.1, 0.5 with Ctrl, in the direction of travel of
  // the track (up the path on track 0, down it on track 1); both keys cancel; kept in [0, max].
  static float getMovedPosition(float p, uint32_t track, bool ctrl, bool up, bool down, float pathIndexMax);
  // The value an add button places: 1 for "add under", else 0 for "add over", else 2 for "add
  // middle"; false when none was released.
  static bool getAddedValue(bool over, bool under, bool middle, uint32_t& value);
  // A mark's colour: blue for over, red for under, green for middle, white for any other.
  static uint32_t getMarkColour(uint32_t value);
  // The events marked: from the one nearest the position, stepping by direction (+1 or -1) and
  // wrapping; their count, at most kMarkMax.
  static uint32_t getMarkEvents(const SerialPathEvent::cPathEvent& track, float pathIndex, int32_t direction,
                                uint32_t (&out)[kMarkMax]);
  // A mark's strip: the event's point, the triangle's two upper corners turned by angle, the
  // point again.
  static void getMarkVertices(const _sSerial::_sVector3d& point, float angle, _sSerial::_sVector3d (&out)[4]);
  // Moves event index to `to` (removed and added again with its value): the index of the event
  // nearest `to` afterwards, or kNoEvent (and nothing changed) when index names no event.
  static uint32_t moveEvent(SerialPathEvent::cPathEvent& track, uint32_t index, float to);
  // Whether the ray from origin along the unit direction passes within kMarkPickHeight of the
  // point kMarkPickHeight above the event's point, ahead of the origin and nearer than 10,000.
  static bool isMarkHit(const _sSerial::_sVector3d& origin, const _sSerial::_sVector3d& direction,
                        const _sSerial::_sVector3d& point);

  // The page, for the host and tests (null before initialize and after destroy).
  cNullUI* getPage() const { return pPage; }

private:
  // The renderer debugger's tab panel, null without a debugger or panel.
  static iUIControl* debuggerTabs();
  SerialPathEvent::cToneAdjuster* adjuster() const;
  SerialPathEvent::cPathEvent* shownTrack() const;
  // The event of the list's selected item, or kNoEvent without a valid selection.
  uint32_t selectedEvent() const;

  iToneCourseModel* pCourseModel = nullptr;
  const cPathUtil* pPath = nullptr;
  uint32_t ulShownTrack = 0;
  cNullUI* pPage = nullptr;  // owns every control below
  cListBoxUI* pEventList = nullptr;
  cButtonUI* pRemove = nullptr;
  cButtonUI* pAddOver = nullptr;
  cButtonUI* pAddUnder = nullptr;
  cButtonUI* pAddMiddle = nullptr;
  cTextUI* pStatus = nullptr;
  cCheckBoxUI* pShowMark = nullptr;
  cRadioButtonUI* pConfigSelector = nullptr;
  cCheckBoxUI* pControlTone = nullptr;
  cButtonUI* apButton[kBUTTON_MAX] = {};
  cSliderUI* apSlider[kSLIDER_MAX] = {};
};
