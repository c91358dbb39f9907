// cSimpleCourseViewer: one course on screen for the developer viewers, so that cars and
// characters can be looked at in their real surroundings. It loads a course by index,
// direction, weather and time of day: a full race course, the course-select scenery (the
// course record named "Selector"), or the built-in test scene of "./data/TEST/VIEWER/COURSE"
// (index -1). It tells its owner where to place its objects (the base position and rotation),
// draws the course with switchable parts, and offers two panels: "load course" (choose and
// reload the course, pick, edit, save and load the course's shader configurations, the night
// light's intensity) and "draw" (the draw switches).
//
// An owner that wants a panel inside its own tab takes the panel pointer, sets the viewer's
// member to null and inserts the panel itself: the viewer then neither updates nor deletes it.
//
// Course code (cCourse::create, cCourseModel::initialize): bits 0-7 the course index (255 for
// the test scene), 16-19 the low four bits of the record's course type, 20-23 the time, 24-27
// the weather, 28-31 the direction.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/course/CourseCondition.h"

class cButtonUI;
class cCarShader;
class cCheckBoxUI;
class cCourse;
class cCourseData;
class cCourseModel;
class cCourseObject;
class cCourseShader;
class cListBoxUI;
class cRadioButtonUI;
class cSliderUI;
class cZorletaShader;
class iUIControl;

class cSimpleCourseViewer {
public:
  // The draw panel's check boxes, top down.
  enum DRAW_CHECK_BOX : int32_t {
    kDRAW_DETAIL_COURSE = 0,
    kDRAW_MIDDLE_COURSE = 1,  // drives nothing: the model has two course switches
    kDRAW_LOW_COURSE = 2,
    kDRAW_DETAIL_TREE = 3,
    kDRAW_MIDDLE_TREE = 4,
    kDRAW_LOW_TREE = 5,
    kDRAW_MOUNTAIN = 6,
    kDRAW_GALLERY = 7,
    kDRAW_CAR_SPECULAR = 8,
    kDRAW_MIRRORED = 9,
    kDRAW_SKY = 10,
    kDRAW_CHECK_BOX_NUMBER = 11,
  };
  static constexpr unsigned long kTestScene = 0xFFFFFFFFul;  // course index -1
  static constexpr uint32_t kTestSceneIndex = 255;
  static constexpr int32_t kTestSceneCourseType = 15;
  static const char* const kTestSceneDirectory;  // "./data/TEST/VIEWER/COURSE"
  static const char* const kSelectorSection;     // "Selector"

  cSimpleCourseViewer() = default;
  ~cSimpleCourseViewer();
  cSimpleCourseViewer(const cSimpleCourseViewer&) = delete;
  cSimpleCourseViewer& operator=(const cSimpleCourseViewer&) = delete;

  // The panels when ui is true, and the test scene's course record.
  void initialize(bool ui);
  void destroy();
  void initializeUI();
  // The panels still held deleted.
  void destroyUI();
  void loadCourse(unsigned long course, COURSE_DIRECTION_INDEX direction, COURSE_WEATHER weather, COURSE_TIME time);
  void update();
  void draw();

  bool isOnLoadCourse() const { return bLoadedThisFrame; }
  const _sSerial::_sVector3d& getBasePosition() const { return v3BasePosition; }
  const _sSerial::_sVector3d& getBaseRotation() const { return v3BaseRotation; }
  cCourse* getCurrentCourse() const { return pCourse; }
  // The own model when there is one, else the current course's.
  cCourseModel* getCurrentCourseModel() const;
  // The record's file block of the current time and weather (null without course data).
  const char (*getCurrentModelInfo() const)[128];
  COURSE_WEATHER getWeather() const { return eWeather; }
  COURSE_TIME getTime() const { return eTime; }
  int32_t getCourseIndex() const { return slCourseIndex; }
  const cCourseData* getCurrentCourseData() const { return pCurrentData; }
  cCourseObject* getCourseObject() const { return pCourseObject; }

  // The test scene's files into a record's four blocks.
  static void getDefaultCourseData(cCourseData* record);
  // The course code of an index, a record's course type and the condition.
  static uint32_t courseCode(uint32_t index, int32_t courseType, COURSE_TIME time, COURSE_WEATHER weather,
                             COURSE_DIRECTION_INDEX direction);
  void refreshShaderConfigList();

  // The panels, open to an owner that adopts them (it sets the member to null).
  iUIControl* pLoadCoursePanel = nullptr;
  iUIControl* pDrawPanel = nullptr;

  cCheckBoxUI* getEditShaderConfigCheckBox() const { return pEditShaderConfig; }
  cCheckBoxUI* getShowCourseCheckBox() const { return pShowCourse; }
  cCheckBoxUI* getDrawCheckBox(DRAW_CHECK_BOX id) const { return apDrawCheckBox[id]; }
  cListBoxUI* getShaderConfigList() const { return pShaderConfigList; }
  cButtonUI* getLoadCourseButton() const { return pLoadCourseButton; }
  cButtonUI* getLoadButton() const { return pLoadButton; }
  cButtonUI* getSaveButton() const { return pSaveButton; }
  cRadioButtonUI* getCourseRadio() const { return pCourseRadio; }
  cRadioButtonUI* getDirectionRadio() const { return pDirectionRadio; }
  cRadioButtonUI* getWeatherRadio() const { return pWeatherRadio; }
  cRadioButtonUI* getTimeRadio() const { return pTimeRadio; }
  cSliderUI* getLightIntensitySlider() const { return pLightIntensity; }

private:
  void releaseCourse();
  void afterLoad();
  bool isChecked(const cCheckBoxUI* box, bool missing) const;
  // The renderer debugger's message about the shader configuration file, when there is one.
  void report(const char* utf8Format) const;
  void nightLight();

  cCourse* pCourse = nullptr;  // owned
  _sSerial::_sVector3d v3BasePosition = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d v3BaseRotation = {0.0f, 0.0f, 0.0f};
  cCourseData* pOwnData = nullptr;        // the test scene's record; owned
  cCourseObject* pCourseObject = nullptr;  // the test scene's course body; owned
  cCourseModel* pOwnModel = nullptr;       // owned
  const cCourseData* pCurrentData = nullptr;
  COURSE_TIME eTime = kCOURSE_TIME_DAY;
  COURSE_WEATHER eWeather = kCOURSE_WEATHER_DRY;
  int32_t slCourseIndex = -1;
  cCourseShader* pCourseShader = nullptr;
  cCarShader* pCarShader = nullptr;
  cZorletaShader* pZorletaShader = nullptr;
  cCheckBoxUI* pEditShaderConfig = nullptr;
  cCheckBoxUI* pShowCourse = nullptr;
  cCheckBoxUI* apDrawCheckBox[kDRAW_CHECK_BOX_NUMBER] = {};
  cListBoxUI* pShaderConfigList = nullptr;
  cButtonUI* pLoadCourseButton = nullptr;
  cButtonUI* pLoadButton = nullptr;
  cButtonUI* pSaveButton = nullptr;
  cRadioButtonUI* pCourseRadio = nullptr;
  cRadioButtonUI* pDirectionRadio = nullptr;
  cRadioButtonUI* pWeatherRadio = nullptr;
  cRadioButtonUI* pTimeRadio = nullptr;
  cSliderUI* pLightIntensity = nullptr;
  bool bLoadedThisFrame = false;
};
