// cColorChipEditor: a developer panel for tuning the paint colours of the cars. initialize
// copies every colour of every car of the car database into the editor's own table; the panel
// (the tab "color chip", under the renderer debugger's top control when there is a debugger)
// shows the current car's and colour's names and eleven sliders (0 to 255) for reflect, base,
// highlight and second-tone colour. Each draw either loads the sliders from the current colour
// (the first draw after the car or colour changed) or writes the sliders into it. The copies are
// what it edits and getColor hands out; the database itself is never changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

class cCarColor;
class cSliderUI;
class cTabUI;
class cTextUI;

class cColorChipEditor {
public:
  // The sliders, in the order the editor keeps them.
  enum SLIDER_ID : int32_t {
    kSLIDER_ID_BASE_R = 0,
    kSLIDER_ID_BASE_G = 1,
    kSLIDER_ID_BASE_B = 2,
    kSLIDER_ID_HIGHLIGHT_R = 3,
    kSLIDER_ID_HIGHLIGHT_G = 4,
    kSLIDER_ID_HIGHLIGHT_B = 5,
    kSLIDER_ID_HIGHLIGHT_A = 6,
    kSLIDER_ID_2ND_TONE_R = 7,
    kSLIDER_ID_2ND_TONE_G = 8,
    kSLIDER_ID_2ND_TONE_B = 9,
    kSLIDER_ID_REFLECT = 10,
  };
  static constexpr int32_t kSLIDER_ID_NUMBER = 11;
  // Bit 2 of a colour's flag word: it has a second tone.
  static constexpr uint32_t kFLAG_2ND_TONE = 0x4u;
  // A slider step in colour units (1 / 255).
  static constexpr float kSliderToColour = 0.003921569f;

  cColorChipEditor();
  ~cColorChipEditor();
  cColorChipEditor(const cColorChipEditor&) = delete;
  cColorChipEditor& operator=(const cColorChipEditor&) = delete;

  // The panel built (a previous one destroyed first), the colour table filled, the next draw a
  // load.
  void initialize();
  void setCarID(unsigned short id);
  void setColorIndex(unsigned long index);
  // The copy of colour index of the car, or null (an index past 16 bits names no colour).
  const cCarColor* getColor(unsigned short id, unsigned long index) const;
  // Once a frame: the sliders loaded from the current colour, or written into it.
  void draw();
  void update() {}
  // The tab taken off the debugger and deleted, the copies deleted.
  void destroy();

  cTabUI* getTabUI() const { return pTab; }
  cSliderUI* getSlider(SLIDER_ID id) const { return apSlider[id]; }
  cTextUI* getNameLabel() const { return pName; }
  unsigned short getCarID() const { return usCarID; }
  uint32_t getColorIndex() const { return ulColorIndex; }

  // The table key of a car's colour: car id in the high 16 bits, colour index in the low.
  static uint32_t keyOf(unsigned short id, uint32_t index) { return uint32_t{id} << 16 | (index & 0xFFFFu); }

private:
  void buildPanel();
  void fillTable();
  cCarColor* currentColor() const;
  void loadSliders(const cCarColor& colour);

  std::map<uint32_t, std::unique_ptr<cCarColor>> mapColor;
  unsigned short usCarID = 0;
  uint32_t ulColorIndex = 0;
  bool bReload = false;
  cTabUI* pTab = nullptr;  // owns the page and its controls
  cSliderUI* apSlider[kSLIDER_ID_NUMBER] = {};
  cTextUI* pName = nullptr;
};
