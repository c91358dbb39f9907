// cRendererDebugger: the developer panel of the game renderer, a tree of debug controls drawn
// over the game picture. Its tab window "renderer" holds six pages: "texture" (every texture of
// the loaded scene databases as thumbnails, with the selected one's filters and LOD bias),
// "material" (the render states of those databases and of the models that register theirs,
// edited live), "output" (the text box the rest of the game prints into), "composite" (forced
// tone, depth of field, anti-aliasing and alpha-depth switches), "perf" and "misc" (camera
// read-outs and near plane, the course table's reload, the resource report, a steerable light).
// Other developer tools hang their windows under its top control, add pages to its tab window,
// print into its output box and list the materials of the models they build.
//
// The renderer owns it through one pointer, which only the developer switch sets (the renderer
// makes it through the creator this folder installs). While it exists it keeps its texture and
// material lists in step with the scene databases created and destroyed, through the scene
// database's two hooks. It never owns what it lists: the states and textures belong to their
// databases and models.
//
// The page layout is RendererDebugger_layout.cpp; the frame update the _update and _settings
// units; the drawing and the light steering _draw.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_math.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"

class cButtonUI;
class cCheckBoxUI;
class cCourseDB;
class cListBoxUI;
class cNullUI;
class cSliderUI;
class cTabUI;
class cTextBoxUI;
class cTextUI;
class cTextureSelectorUI;
class cTextureUI;
class cViewerLight;
namespace _sSerial {
class _sSceneDatabase;
class _sState;
class _sTexture;
}

class cRendererDebugger : public iRendererDebugger {
public:
  enum CHECK_BOX_ID : int32_t {
    kCHECK_BOX_ID_FULLSCREEN = 0,
    kCHECK_BOX_ID_ALPHA = 1,
    kCHECK_BOX_ID_UPDATE_MATERIAL = 2,
    kCHECK_BOX_ID_FORCED_TONE = 3,
    kCHECK_BOX_ID_FORCED_DOF = 4,
    kCHECK_BOX_ID_ENABLE_DOF = 5,
    kCHECK_BOX_ID_SEPIA_FILTER = 6,
    kCHECK_BOX_ID_BLUR = 7,
    kCHECK_BOX_ID_FORCED_AA = 8,
    kCHECK_BOX_ID_ENABLE_AA = 9,
    kCHECK_BOX_ID_FORCED_WRITE_ALPHA_DEPTH = 10,
    kCHECK_BOX_ID_ENABLE_WRITE_ALPHA_DEPTH = 11,
    kCHECK_BOX_ID_PERF_ENABLE = 12,
    kCHECK_BOX_ID_FORCED_CLEAR_COLOR = 13,
    kCHECK_BOX_ID_ENABLE_CLEAR_COLOR = 14,
    kCHECK_BOX_ID_DISABLE_CARBON_PATTERN = 15,
    kCHECK_BOX_ID_SEQUENCIAL_SNAPSHOT = 16,
    kCHECK_BOX_ID_DISABLE_EFFECT = 17,
    kCHECK_BOX_ID_DISABLE_DRAW_SPECULAR = 18,
    kCHECK_BOX_ID_DISABLE_SELFSHADOW = 19,
    kCHECK_BOX_ID_DISABLE_2D = 20,
    kCHECK_BOX_ID_TRIM_NEAR_DEPTH = 21,
    kCHECK_BOX_ID_UPDATE_COURSE_CULLER = 22,
    kCHECK_BOX_ID_CONTROL_LIGHT = 23,
    kCHECK_BOX_ID_SHOW_LOCATOR = 24,
    kCHECK_BOX_ID_SHOW_COURSE_OBB = 25,
    kCHECK_BOX_ID_SHOW_PATH_WALL = 26,
    kCHECK_BOX_ID_CLEAR_WITH_WHITE = 27,
    kCHECK_BOX_ID_REMOVE_MAKER_SIGN = 28,
    kCHECK_BOX_ID_CHECK_REFLECTION = 29,
    kCHECK_BOX_ID_CHECK_BIRDS = 30,
    kCHECK_BOX_ID_HIDE_ALL_NET_ICON = 31,
    kCHECK_BOX_ID_FORCED_NEAR = 32,
    kCHECK_BOX_ID_TEST_0 = 33,
    kCHECK_BOX_ID_TEST_1 = 34,
    kCHECK_BOX_ID_TEST_2 = 35,
  };
  static constexpr int32_t kCHECK_BOX_ID_NUMBER = 36;

  enum SLIDER_ID : int32_t {
    kSLIDER_ID_LOD_BIAS = 0,
    kSLIDER_ID_CONTRAST = 1,
    kSLIDER_ID_BRIGHTNESS = 2,
    kSLIDER_ID_SATURATION = 3,
    kSLIDER_ID_DOF_DEPTH_SCALE = 4,
    kSLIDER_ID_DOF_DEPTH_BIAS = 5,
    kSLIDER_ID_DOF_BLUR_OFFSET = 6,
    kSLIDER_ID_ALPHA_KILL = 7,
    kSLIDER_ID_OPACITY = 8,
    kSLIDER_ID_SHININESS = 9,
    kSLIDER_ID_DEPTH_BIAS = 10,
    kSLIDER_ID_DEPTH_BIAS_RATE = 11,
    kSLIDER_ID_DEPTH_BIAS_SLOPE = 12,
    kSLIDER_ID_SHAPE = 13,
    kSLIDER_ID_MAGNIFICATION = 14,
    kSLIDER_ID_ENGINE_VOLUME = 15,
    kSLIDER_ID_CAMERA_NEAR = 16,
    kSLIDER_ID_TEST_0 = 17,
    kSLIDER_ID_TEST_1 = 18,
    kSLIDER_ID_TEST_2 = 19,
    kSLIDER_ID_TEST_3 = 20,
    kSLIDER_ID_TEST_4 = 21,
    kSLIDER_ID_TEST_5 = 22,
    kSLIDER_ID_TEST_6 = 23,
    kSLIDER_ID_TEST_7 = 24,
  };
  static constexpr int32_t kSLIDER_ID_NUMBER = 25;

  enum BUTTON_ID : int32_t {
    kBUTTON_ID_RECOMPILE_CAR = 0,
    kBUTTON_ID_RECOMPILE_COURSE = 1,
    kBUTTON_ID_RECOMPILE_EFFECT = 2,
    kBUTTON_ID_RECOMPILE_EDGE = 3,
    kBUTTON_ID_RECOMPILE_ZORLETA = 4,
    kBUTTON_ID_RECOMPILE_POSTEFFECT = 5,
    kBUTTON_ID_SNAPSHOT = 6,
    kBUTTON_ID_RELOAD_COURSE_DATA = 7,
    kBUTTON_ID_OUTPUT_RESOURCE = 8,
    kBUTTON_ID_OUTPUT_TEXTURE = 9,
    kBUTTON_ID_OPEN_TEXTURE = 10,
    kBUTTON_ID_CLEAR_OUTPUT = 11,
    kBUTTON_ID_OPEN_OUTPUT = 12,
  };
  static constexpr int32_t kBUTTON_ID_NUMBER = 13;

  // The internal list and text slots the layout fills.
  enum LIST_SLOT : uint32_t {
    kLIST_MIN_FILTER = 0,
    kLIST_MAG_FILTER = 1,
    kLIST_MIP_FILTER = 2,
    kLIST_ANISOTROPY = 3,
    kLIST_MATERIAL_GROUP = 4,
    kLIST_MATERIAL = 5,
    kLIST_FILL = 6,
    kLIST_BLEND_MODE = 7,
    kLIST_BLEND_SRC = 8,
    kLIST_BLEND_DST = 9,
  };
  static constexpr uint32_t kListNumber = 10;
  enum TEXT_SLOT : uint32_t {
    kTEXT_TEXTURE_NAME = 0,
    kTEXT_TEXTURE_DESCRIPTION = 1,
    kTEXT_TEXTURE_IMAGE = 2,
    kTEXT_SHADER_NAME = 3,
    kTEXT_BRAKE = 4,
    kTEXT_CAMERA_POS = 5,
    kTEXT_CAMERA_DIR = 6,
    kTEXT_CAMERA_UP = 7,
    kTEXT_CAMERA_FOV = 8,
    kTEXT_CAMERA_ASPECT = 9,
  };
  static constexpr uint32_t kTextNumber = 10;

  static constexpr uint32_t kOutputLineMax = 150;
  static constexpr size_t kPrintfSize = 1024;  // a printed line, its terminating zero included
  static constexpr const char* kResourceReportName = "res.txt";
  // Keys of the keyboard-and-mouse port.
  static constexpr uint32_t kKEY_F2 = 0x2000000u;
  static constexpr uint32_t kKEY_CTRL = 0x80u;
  static constexpr uint32_t kKEY_ALT = 0x800u;
  static constexpr uint32_t kMOUSE_MIDDLE = 0x80000000u;
  // How much of a tab stays on screen when the debugger is shown again.
  static constexpr float kTabMargin = 32.0f;

  // One material group: the name of the database or model the states came from, and the
  // states in the order added (a state may stand in several groups and twice in one).
  struct sMaterials {
    std::string strName;
    std::vector<_sSerial::_sState*> vecState;
  };

  cRendererDebugger();
  ~cRendererDebugger() override;
  cRendererDebugger(const cRendererDebugger&) = delete;
  cRendererDebugger& operator=(const cRendererDebugger&) = delete;

  // ---- Life cycle ----
  // Tears down what a previous call built (the material groups too), builds the control tree,
  // installs the scene-database hooks and makes the viewer light.
  void initialize() override;
  void update(_sSceneManager* manager) override;
  void draw(_sSceneManager* manager) override;
  // The hooks reset, the light and the whole tree deleted; the material groups stay.
  void destroy();
  // The material items of the chosen group green where their state uses the selected texture.
  void highlightMaterial();
  // The outline fonts' glyph-cache pages kept in the texture list.
  void updateFiTTexture();
  // The controls made for the current material's shader parameters deleted.
  void removeAllShaderParams();

  // ---- Accessors (an id outside its enumeration is the caller's error) ----
  iUIControl* getTopUI() override;
  iUIControl* getTabUI() override;
  bool isEnableVisible() const override;
  cCheckBoxUI* getCheckBox(CHECK_BOX_ID id) const { return apCheckBox[id]; }
  void setCheck(CHECK_BOX_ID id, bool on);
  cButtonUI* getButton(BUTTON_ID id) const { return apButton[id]; }
  bool isOnReleased(BUTTON_ID id) const;
  cSliderUI* getSlider(SLIDER_ID id) const { return apSlider[id]; }
  void setSliderValue(SLIDER_ID id, float value);
  void setSliderRange(SLIDER_ID id, float minimum, float maximum);
  // Contrast, brightness and saturation held while the tone is forced.
  float* getCompositeConfig() { return afCompositeConfig; }
  _sSerial::_sVector3d* getLightDirection(cRenderer::LIGHT_ID light) { return &avLightDirection[light]; }
  _sSerial::_sTexture* getSelectedTexture() const;
  bool isChecked(COMPOSITE_CHECK_BOX box) const override;
  float getSliderValue(COMPOSITE_SLIDER slider) const override;

  // ---- Output ----
  // One line of at most 1023 characters into the redirected box, else the own output box.
  void printf(const _sSerial::_sColor8& colour, const char* format, ...) override
      __attribute__((format(printf, 3, 4)));
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Null restores the own box.
  void setStdout(cTextBoxUI* box) { pStdout = box; }

  // ---- Lists ----
  void addMaterial(const std::string& name, _sSerial::_sState* state) override;
  void removeMaterial(_sSerial::_sState* state) override;
  void addTexture(_sSerial::_sTexture* texture) override;
  void removeTexture(_sSerial::_sTexture* texture) override;
  // The scene-database hooks: the database's textures and states listed, anisotropic
  // magnification made linear; and unlisted again. Through the renderer's pointer; nothing
  // without a debugger there.
  static void _onCreateSceneDatabase(_sSerial::_sSceneDatabase* database);
  static void _onDestroySceneDatabase(_sSerial::_sSceneDatabase* database);

  // ---- Inspection (other tools and the tests read these) ----
  const std::vector<sMaterials>& getMaterialGroups() const { return vecMaterials; }
  bool isMaterialListChanged() const { return bMaterialListChanged; }
  _sSerial::_sState* getCurrentMaterial() const { return pCurrentMaterial; }
  cListBoxUI* getList(LIST_SLOT slot) const { return apList[slot]; }
  cTextUI* getText(TEXT_SLOT slot) const { return apText[slot]; }
  cTextBoxUI* getOutputBox() const { return pOutputBox; }
  cTextBoxUI* getStdout() const { return pStdout; }
  cTextureSelectorUI* getTextureSelector() const { return pTextureSelector; }
  cTextureUI* getTextureView() const { return pTextureView; }
  cNullUI* getMaterialPage() const { return pMaterialPage; }
  cNullUI* getShaderParamPane() const { return pShaderParamPane; }
  const std::vector<cSliderUI*>& getShaderParamSliders() const { return vecShaderParamSlider; }
  const std::vector<cTextUI*>& getShaderParamLabels() const { return vecShaderParamLabel; }
  cViewerLight* getViewerLight() const { return pViewerLight; }
  cRenderer::LIGHT_ID getSelectedLight() const { return static_cast<cRenderer::LIGHT_ID>(slSelectedLight); }
  const std::vector<_sSerial::_sTexture*>& getCurrentFiTTextures() const { return vecCurrentFiTTexture; }
  const std::vector<_sSerial::_sTexture*>& getListedFiTTextures() const { return vecListedFiTTexture; }
  // The course tables the reload replaced, kept while a course may still read their records.
  uint32_t getRetiredCourseTableNumber() const { return static_cast<uint32_t>(vecRetiredCourseDB.size()); }

  // The resource report of every scene database to a stream; false when nothing is written.
  static bool writeResourceReport(std::FILE* file);
  // The shader-parameter slider range of a parameter's component, from the range table;
  // false (range left) when no row applies.
  static bool getShaderParamRange(const char* parameter, const char* shaderName, uint32_t component, float& minimum,
                                  float& maximum);

private:
  // The frame update's parts, in the order update runs them.
  void updateHotKeys(const _sSceneManager* manager);
  void pullTabsBack(const _sSceneManager* manager);
  void refillMaterialGroups();
  void updateTexture(_sSerial::_sTexture* texture);
  void showTexture(_sSerial::_sTexture* texture);
  void editTexture(_sSerial::_sTexture* texture);
  void updateMaterialSelection();
  void showMaterial(_sSerial::_sState* material);
  void writeBackMaterial(_sSerial::_sState* material);
  void colourGroupsByTexture(const _sSerial::_sTexture* texture);
  void updateTone();
  void updateDepthOfField();
  void updateSwitches();
  void updateMiscPage();
  void updateCamera();
  void updateLightCopy();
  // Button 7: the course table read anew from the course archive.
  void reloadCourseTable();
  // Button 8: "res.txt" in the working directory.
  void outputResourceReport() const;
  // Buttons 9 and 10: the selected texture's empty ".dds" file.
  static void outputTextureFile(const _sSerial::_sTexture* texture);
  // The state a group lists at an index, null outside.
  _sSerial::_sState* materialAt(uint32_t group, uint32_t index) const;

  // The layout's builders (RendererDebugger_layout.cpp).
  void buildTexturePage(iUIControl* page);
  void buildMaterialPage(iUIControl* page);
  void buildOutputPage(iUIControl* page);
  void buildCompositePage(iUIControl* page);
  void buildPerfPage(iUIControl* page);
  void buildMiscPage(iUIControl* page);
  cCheckBoxUI* addCheckBox(iUIControl* page, CHECK_BOX_ID id, const char* label, float x, float y);
  cSliderUI* addSlider(iUIControl* page, SLIDER_ID id, const char* label, float x, float y, float w, float h,
                       float minimum, float maximum, float value);
  cButtonUI* addButton(iUIControl* page, BUTTON_ID id, const char* label, float x, float y, float w, float h);
  cListBoxUI* addList(iUIControl* page, LIST_SLOT slot, float x, float y, float w, float h, float openedHeight);
  cTextUI* addText(iUIControl* page, const char* text, float x, float y);

  // A formatted line (cut at 1023 characters) into the output box in use.
  void print(const _sSerial::_sColor8& colour, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
  // A label's text, formatted (cut at 1023 characters).
  static void setTextf(cTextUI* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The debugger of the renderer's pointer, when it is one of ours.
  static cRendererDebugger* installed();

  cNullUI* pTopUI = nullptr;  // owns the whole tree
  cTabUI* pTabUI = nullptr;
  cTextBoxUI* pOutputBox = nullptr;
  cTextBoxUI* pStdout = nullptr;
  cTextureSelectorUI* pTextureSelector = nullptr;
  cTextureUI* pTextureView = nullptr;
  cNullUI* pShaderParamPane = nullptr;
  std::vector<cSliderUI*> vecShaderParamSlider;
  std::vector<cTextUI*> vecShaderParamLabel;
  cSliderUI* apSlider[kSLIDER_ID_NUMBER] = {};
  cButtonUI* apButton[kBUTTON_ID_NUMBER] = {};
  cCheckBoxUI* apCheckBox[kCHECK_BOX_ID_NUMBER] = {};
  cListBoxUI* apList[kListNumber] = {};
  cTextUI* apText[kTextNumber] = {};
  cNullUI* pMaterialPage = nullptr;
  float afCompositeConfig[3] = {0.0f, 0.0f, 0.0f};
  cViewerLight* pViewerLight = nullptr;
  _sSerial::_sVector3d avLightDirection[cRenderer::kLightCount];
  int32_t slSelectedLight = cRenderer::kLIGHT_1;
  std::vector<sMaterials> vecMaterials;
  bool bMaterialListChanged = false;
  _sSerial::_sState* pCurrentMaterial = nullptr;
  std::vector<_sSerial::_sTexture*> vecCurrentFiTTexture;
  std::vector<_sSerial::_sTexture*> vecListedFiTTexture;
  std::vector<std::unique_ptr<cCourseDB>> vecRetiredCourseDB;
};
