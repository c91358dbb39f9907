// seqShaderModelTest: the developer test of the car shading. Car 0x0301 stands on the
// "Selector" course, turning slowly, seen through a free viewer camera, with a small "car" panel
// on the renderer debugger: whether the car is drawn, whether it turns (also Shift), whether the
// axes of its locator nodes are drawn, and how far its retractable lights are open. F frames the
// car; Escape or a quit request ends the test. The viewer camera stays in the camera channel.
//
// The class also carries offline checks of the car and course scene data, a course cut-out tool
// and a render node self-test (SeqShaderModelTest_checks.cpp), which nothing in the program
// calls; their text goes through cResourceChecker's line sink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/Sequence.h"

class cCarRenderObj;
class cCarState;
class cCheckBoxUI;
class cCourseModel;
class cRenderNullNode;
class cResourceList;
class cSimpleCharacter;
class cSliderUI;
class cTabUI;

class seqShaderModelTest : public cSequence {
public:
  static constexpr uint16_t kCarID = 0x0301;
  static constexpr const char* kCourseName = "Selector";
  static constexpr const char* kOpenerName = "<opener>";
  static constexpr float kRotationStep = 0.005f;
  static constexpr float kFocusRadius = 3.0f;
  static constexpr float kDegree = 0.017453292f;
  static constexpr const char* kCutOutFile = "test.zfo";

  struct sShaderUsability {
    std::string strShaderName;
    int32_t slUseCount;
  };

  seqShaderModelTest() = default;
  ~seqShaderModelTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  // Everything onCreate built, released (the camera stays).
  void destroy();

  // ---- Offline checks ----
  void initializeResourceList(cResourceList* list, unsigned short carId, bool withColors) const;
  void dumpWrongStates();
  void dumpWrongTextureName();
  void dumpUnableToCompeleteSDB();
  void dumpWrongVertexDesc();
  void enumUsedShader(const char* file, std::vector<sShaderUsability>& uses) const;
  void dumpUsedShader() const;
  // The shapes within radius of the path point at the first (atStart) or last checkpoint of the
  // course, cut out of its day-and-dry model into "test.zfo".
  void createDefaultCourse(const char* courseName, float radius, bool atStart);
  void testNode() const;

  // ---- Inspection ----
  int32_t getCameraIndex() const { return slCameraIndex; }
  cCourseModel* getCourseModel() const { return pCourseModel; }
  cSimpleCharacter* getCharacter() const { return pCharacter; }
  cCarRenderObj* getCarRenderObj() const { return pCarRenderObj; }
  cCarState* getCarState() const { return pCarState; }
  float getRotation() const { return fRotation; }
  cRenderNullNode* getOpenerNode() const { return pOpenerNode; }
  float getOpenerAngle() const { return fOpenerAngle; }
  cTabUI* getTabUI() const { return pTabUI; }
  cCheckBoxUI* getShowModelUI() const { return pShowModelUI; }
  cCheckBoxUI* getRotateModelUI() const { return pRotateModelUI; }
  cCheckBoxUI* getShowLocatorUI() const { return pShowLocatorUI; }
  cSliderUI* getOpenRatioUI() const { return pOpenRatioUI; }

private:
  void buildPanel();

  int32_t slCameraIndex = -1;
  cCourseModel* pCourseModel = nullptr;
  cSimpleCharacter* pCharacter = nullptr;
  cCarRenderObj* pCarRenderObj = nullptr;
  cCarState* pCarState = nullptr;
  float fRotation = 0.0f;
  cRenderNullNode* pOpenerNode = nullptr;
  float fOpenerAngle = 0.0f;
  cTabUI* pTabUI = nullptr;
  cCheckBoxUI* pShowModelUI = nullptr;
  cCheckBoxUI* pRotateModelUI = nullptr;
  cCheckBoxUI* pShowLocatorUI = nullptr;
  cSliderUI* pOpenRatioUI = nullptr;
};
