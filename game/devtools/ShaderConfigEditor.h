// cShaderConfigEditor: a developer panel of sliders over the live shading constants of the game
// renderer: the course shader (distance fog, sun, Mie and Rayleigh colours) with the renderer's
// white-correction scale, the car shader (fog, specular modulator, shadow and fresnel scales)
// and, when asked for and present, the character toon shader. It works on the shader drivers
// themselves: each draw pushes the sliders into the drivers while editing is enabled, and pulls
// the drivers into the sliders otherwise, so that the panel mirrors whatever else sets them.
//
// The panel is one tab "shader" with the pages "course", "car" and "character", hung under the
// renderer debugger's top control when there is a debugger (built unattached otherwise). A
// driver the renderer does not have leaves its group of sliders alone. Viewers make one; the
// shader configuration blender editor wraps one.
#pragma once

#include <cstdint>

class cButtonUI;
class cCarShader;
class cCourseShader;
class cNullUI;
class cSliderUI;
class cTabUI;
class cZorletaShader;

class cShaderConfigEditor {
public:
  enum SLIDER_ID : int32_t {
    kSLIDER_ID_COURSE_DISTANCE_SCALE = 0,
    kSLIDER_ID_COURSE_SUN_COLOR_R = 1,
    kSLIDER_ID_COURSE_SUN_COLOR_G = 2,
    kSLIDER_ID_COURSE_SUN_COLOR_B = 3,
    kSLIDER_ID_COURSE_MIE_COLOR_R = 4,
    kSLIDER_ID_COURSE_MIE_COLOR_G = 5,
    kSLIDER_ID_COURSE_MIE_COLOR_B = 6,
    kSLIDER_ID_COURSE_RAYLEIGH_COLOR_R = 7,
    kSLIDER_ID_COURSE_RAYLEIGH_COLOR_G = 8,
    kSLIDER_ID_COURSE_RAYLEIGH_COLOR_B = 9,
    kSLIDER_ID_COURSE_WHITE_SCALE = 10,
    kSLIDER_ID_CAR_FOG_COLOR_R = 11,
    kSLIDER_ID_CAR_FOG_COLOR_G = 12,
    kSLIDER_ID_CAR_FOG_COLOR_B = 13,
    kSLIDER_ID_CAR_FOG_SCALE = 14,
    kSLIDER_ID_CAR_SPECULAR_FRESNEL_BIAS = 15,
    kSLIDER_ID_CAR_SPECULAR_FRESNEL_SCALE = 16,
    kSLIDER_ID_CAR_SHADOW_SCALE_R = 17,
    kSLIDER_ID_CAR_SHADOW_SCALE_G = 18,
    kSLIDER_ID_CAR_SHADOW_SCALE_B = 19,
    kSLIDER_ID_CAR_FRESNEL_SCALE_R = 20,
    kSLIDER_ID_CAR_FRESNEL_SCALE_G = 21,
    kSLIDER_ID_CAR_FRESNEL_SCALE_B = 22,
    kSLIDER_ID_CHARACTER_AMBIENT_LIGHT_INTENSITY = 23,
    kSLIDER_ID_CHARACTER_CAMERA_LIGHT_INTENSITY = 24,
    kSLIDER_ID_CHARACTER_BINARIZE_DIFFUSE_THRESHOLD = 25,
    kSLIDER_ID_CHARACTER_BOUNDARY_WIDTH = 26,
    kSLIDER_ID_CHARACTER_FRESNEL_COLOR_R = 27,
    kSLIDER_ID_CHARACTER_FRESNEL_COLOR_G = 28,
    kSLIDER_ID_CHARACTER_FRESNEL_COLOR_B = 29,
    kSLIDER_ID_CHARACTER_FRESNEL_SCALE = 30,
    kSLIDER_ID_CHARACTER_FRESNEL_BIAS = 31,
  };
  static constexpr int32_t kSLIDER_ID_NUMBER = 32;

  cShaderConfigEditor();
  virtual ~cShaderConfigEditor();
  cShaderConfigEditor(const cShaderConfigEditor&) = delete;
  cShaderConfigEditor& operator=(const cShaderConfigEditor&) = delete;

  // Builds the panel anew (the previous one destroyed); character asks for the "character"
  // page, which exists only when the renderer has the character driver. The sliders start at
  // the drivers' values.
  virtual void initialize(bool character);
  // The tab taken off the debugger and deleted with its pages and controls.
  virtual void destroy();
  virtual void update();
  // Once a frame: push while editing is enabled, else pull.
  virtual void draw();

  // Sliders to drivers / drivers to sliders, each group only when its driver is known.
  void setUIParamToApp();
  void setAppParamToUI();
  // Editing on or off; the sliders react to the user only while it is on.
  void setEnableEdit(bool on);
  bool isEnableEdit() const { return bEnableEdit; }

  cTabUI* getTabUI() const { return pTab; }
  cSliderUI* getSlider(SLIDER_ID id) const { return id >= 0 && id < kSLIDER_ID_NUMBER ? apSlider[id] : nullptr; }
  // The "update" button released in this frame (false without one).
  bool isOnReleasedUpdate() const;

private:
  cNullUI* addPage(const char* name);
  void addSlider(cNullUI* page, SLIDER_ID id, float y);
  void buildCoursePage();
  void buildCarPage();
  void buildCharacterPage();
  void pushCourse() const;
  void pushCar() const;
  void pushCharacter() const;
  void pullCourse();
  void pullCar();
  void pullCharacter();
  float value(SLIDER_ID id) const;
  void show(SLIDER_ID id, float value);

  cTabUI* pTab = nullptr;  // owns the pages and their controls
  cSliderUI* apSlider[kSLIDER_ID_NUMBER] = {};
  cButtonUI* pUpdate = nullptr;
  cCourseShader* pCourseShader = nullptr;  // the renderer's
  cCarShader* pCarShader = nullptr;
  cZorletaShader* pZorletaShader = nullptr;
  bool bEnableEdit = true;
};
