// cMyFrameTestController: the frame test's developer panel, three tabs of the renderer
// debugger's root control. "My Frame": four lists of every frame design (the current frame and
// the three offers) and the decide button. "My Frame View": a preview of one design with a
// random avatar at a chosen size (128 to 310). "My Frame View2": a grid of every design (at most
// 140, one filled per frame from the last) with the same avatar, and a magnified strip of the
// five designs around the one under the mouse. Without a debugger the tabs hang nowhere.
//
// Main thread only.
#pragma once

#include <cstdint>

class cTabUI;
class cListBoxUI;
class cButtonUI;
class cTextureUI;
namespace _sSerial {
class _sTexture;
}

class cMyFrameTestController {
public:
  static constexpr int32_t kLists = 4;
  static constexpr int32_t kMaxFrames = 256;
  static constexpr int32_t kGridCells = 140;
  static constexpr int32_t kGridColumns = 20;
  static constexpr int32_t kStrip = 5;
  static constexpr int32_t kAvatarItems = 7;
  static constexpr int32_t kMinSize = 128;
  static constexpr int32_t kMaxSize = 310;
  static constexpr int32_t kFirstSizeIndex = 128;
  // The avatar kinds: none, body type 0, body type 1.
  enum KIND : int32_t { kKIND_NONE = -1, kKIND_BODY0 = 0, kKIND_BODY1 = 1 };

  // The selected index of each frame list, kept from one test to the next.
  static inline int32_t gSelectMyFrame[kLists] = {};

  cMyFrameTestController() { cMyFrameTestController::initialize(); }
  virtual ~cMyFrameTestController() = default;
  cMyFrameTestController(const cMyFrameTestController&) = delete;
  cMyFrameTestController& operator=(const cMyFrameTestController&) = delete;

  virtual void initialize();
  virtual void destroy();
  virtual void update();
  // True in the frame the decide button was released.
  virtual bool isOnButton() const;
  // The frame id of the selected item of frame list `list` (0 to 3).
  virtual int32_t getMyFrameNo(int list) const;
  virtual int32_t getMyFrameSize() const;
  // Redraws the item set of the current kind (body type 0's for none).
  void randomAvatar();

  // The kind one step along none, body 0 ... towards body 1 (up) or body 0 (down): up from
  // none or body 0 gives body 1, down from body 1 gives none, from none body 0.
  static int32_t stepKind(int32_t kind, bool up);
  // The grid cell shown in strip view k (0 to 4) for the hovered cell n of `count` designs.
  static int32_t stripCell(int32_t n, int32_t k, int32_t count);
  // The item sets of a random avatar of body type 0 and of body type 1, drawn in their order;
  // `rolls`: the draws that may empty items 1, 4 and 5 are made.
  static void drawBody0(int32_t items[kAvatarItems], bool rolls);
  static void drawBody1(int32_t items[kAvatarItems], bool rolls);

  // ---- Members ----
  cTabUI* pFrameTab = nullptr;
  cListBoxUI* apList[kLists] = {};
  cButtonUI* pDecide = nullptr;
  int32_t aslFrameId[kMaxFrames] = {};
  cTabUI* pViewTab = nullptr;
  cTextureUI* pPreview = nullptr;
  _sSerial::_sTexture* pPreviewTexture = nullptr;  // owned
  cListBoxUI* pDesigns = nullptr;
  cListBoxUI* pSizes = nullptr;
  int32_t slPreviewFrame = -1;
  int32_t slKind = kKIND_NONE;
  int32_t slDesigns = 0;
  int32_t slPending = 0;
  cTabUI* pGridTab = nullptr;
  cTextureUI* apStrip[kStrip] = {};
  cTextureUI* apGrid[kGridCells] = {};
  _sSerial::_sTexture* apGridTexture[kGridCells] = {};  // owned
  bool bKeepAvatar = false;
  int32_t aslBody0[kAvatarItems] = {};
  int32_t aslBody1[kAvatarItems] = {};

private:
  _sSerial::_sTexture* makeAvatar(int32_t frameId) const;
  void fillGridCell();
  void hover();
  void keys(bool& newPreview);
};
