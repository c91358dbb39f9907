// cShaderConfigBlenderEditor: the editor of a course's shader configuration blender while a
// developer drives along the course. It adds the page "blender" in front of the pages of an
// inner shader configuration editor (no "character" page): the current path position, the
// "edit" switch, the blender's configurations and the blend events of its first path-event
// track in two lists, buttons that place an event of the selected configuration at the current
// path position or remove the selected event, "save" and "load" for the owner, and a message
// box the owner prints into.
//
// While "edit" is checked the editor, not the path position, decides the blender's current
// configuration (isOccupiedBlender): the selected configuration is made current and pushed into
// the shader drivers every frame, and the sliders' values are written into it (the car's shadow
// and fresnel scales into the static configuration, which supplies them). Unchecked, the
// sliders mirror the drivers. Loading and saving the blender are the owner's, who watches the
// "save" and "load" buttons; after a load the editor refreshes its lists and the renderer.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/zirn_math.h"
#include "game/course/CourseCondition.h"
#include "game/devtools/ShaderConfigEditor.h"

class cButtonUI;
class cCheckBoxUI;
class cListBoxUI;
class cTabUI;
class cTextBoxUI;
class cTextUI;
namespace SerialShaderConfig {
class cShaderConfigBlender;
}

class cShaderConfigBlenderEditor {
public:
  enum CHECK_BOX_ID : int32_t {
    kCHECK_BOX_ID_EDIT = 0,
  };
  static constexpr int32_t kCHECK_BOX_ID_NUMBER = 1;
  enum TEXT_BOX_ID : int32_t {
    kTEXT_BOX_ID_MESSAGE = 0,
  };
  static constexpr int32_t kTEXT_BOX_ID_NUMBER = 1;
  enum LIST_BOX_ID : int32_t {
    kLIST_BOX_ID_EVENT = 0,
    kLIST_BOX_ID_CONFIG = 1,
  };
  static constexpr int32_t kLIST_BOX_ID_NUMBER = 2;
  enum BUTTON_ID : int32_t {
    kBUTTON_ID_ADD_EVENT = 0,
    kBUTTON_ID_REMOVE_EVENT = 1,
    kBUTTON_ID_ADD_CONFIG = 2,     // hidden, no action
    kBUTTON_ID_REMOVE_CONFIG = 3,  // hidden, no action
    kBUTTON_ID_SAVE = 4,
    kBUTTON_ID_LOAD = 5,
  };
  static constexpr int32_t kBUTTON_ID_NUMBER = 6;

  static constexpr uint32_t kMessageLineMax = 256;
  static constexpr size_t kMessageSize = 1024;  // a message, its terminating zero included

  cShaderConfigBlenderEditor();
  ~cShaderConfigBlenderEditor();
  cShaderConfigBlenderEditor(const cShaderConfigBlenderEditor&) = delete;
  cShaderConfigBlenderEditor& operator=(const cShaderConfigBlenderEditor&) = delete;

  // Keeps the blender (not owned; may be null) and builds the panel; afterwards only "edit"
  // reacts to the user.
  void initialize(SerialShaderConfig::cShaderConfigBlender* blender);
  // Another blender (the owner loaded one); the lists follow at the next draw's "load".
  void setBlender(SerialShaderConfig::cShaderConfigBlender* blender) { pBlender = blender; }
  // The inner editor deleted with the tab, the page and every control.
  void destroy();
  void update();
  // Once a frame with the current path position (the course time is not used).
  void draw(float pathPosition, COURSE_TIME time);
  // The drivers pulled into the sliders; the current-path text shows the position.
  void setAppParamToUI(float pathPosition);
  void refleshEventList();
  void refleshConfigList();
  // A line of the message box in the colour (printf-style, cut at 1023 characters).
  void addMessage(const _sSerial::_sColor8& colour, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool isOccupiedBlender() const { return bOccupied; }
  // The inner editor's "update" button released this frame (the argument is not used).
  bool isUpdatedCarShaderParam(bool clear) const;
  cTabUI* getTabUI() const;
  cButtonUI* getButton(BUTTON_ID id) const { return apButton[id]; }
  cCheckBoxUI* getCheckBox(CHECK_BOX_ID id) const { return apCheckBox[id]; }
  cListBoxUI* getListBox(LIST_BOX_ID id) const { return apListBox[id]; }
  cTextBoxUI* getTextBox(TEXT_BOX_ID id) const { return apTextBox[id]; }
  cTextUI* getCurrentPathText() const { return pCurrentPath; }
  cShaderConfigEditor* getShaderConfigEditor() const { return pEditor.get(); }
  // The check box, both lists and the six buttons react exactly when "edit" is checked (the
  // argument is not used).
  void setEnableReactUser(bool on);

private:
  bool isEditChecked() const;
  // "save" reacts while editing with both path-event tracks holding an event.
  void updateSaveReaction();
  // The configuration list's selected item's parameter; false with an empty list.
  bool getSelectedConfig(uint32_t& index) const;
  // The configuration made current and pushed into the drivers and the renderer's lights.
  void applyConfig(uint32_t index) const;
  // The sliders written into the selected configuration, the car scales into the static one.
  void writeSliders(uint32_t index) const;

  SerialShaderConfig::cShaderConfigBlender* pBlender = nullptr;
  std::unique_ptr<cShaderConfigEditor> pEditor;
  cTextUI* pCurrentPath = nullptr;  // the controls belong to the "blender" page
  cCheckBoxUI* apCheckBox[kCHECK_BOX_ID_NUMBER] = {};
  cTextBoxUI* apTextBox[kTEXT_BOX_ID_NUMBER] = {};
  cListBoxUI* apListBox[kLIST_BOX_ID_NUMBER] = {};
  cButtonUI* apButton[kBUTTON_ID_NUMBER] = {};
  bool bOccupied = false;
};
