// iUIControl: a rectangle of the developer GUI in 2D screen pixels that owns a list of child
// controls, so that a whole window is one tree. The owner calls the root's update once a frame
// (mouse focus, then the update traversal) and draw with a scene manager, which queues a callback
// that draws the tree over the scene. The statics are the 2D drawing functions all controls use;
// every GL change goes through _sRender so that its recorded state stays true.
//
// cNullUI groups controls (tab pages are cNullUI).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_color.h"
#include "engine/scene/zirn_scene.h"

class _sSceneManager;
struct _sScreenCoord;
namespace _sSerial {
class _sTexture;
}

class iUIControl {
public:
  // Orders siblings by descending sort key.
  struct sortUI {
    bool operator()(const iUIControl* a, const iUIControl* b) const { return a->ulSortKey > b->ulSortKey; }
  };

  static constexpr uint32_t kSORT_FOCUS = 0x80000000u;       // the control holds the focus
  static constexpr uint32_t kSORT_SUBFOCUS = 0x40000000u;    // a descendant holds the focus
  static constexpr uint32_t kSORT_ORDER = 0x0000ffffu;       // the order given by setOrder
  static constexpr unsigned long kAPPEND = 0xffffffffUL;     // addChild index that appends

  // The grey in which controls that do not react to the user draw their marks and text.
  static const _sSerial::_sColor8 s_cInvalid;

  explicit iUIControl(const char* type);
  virtual ~iUIControl();
  iUIControl(const iUIControl&) = delete;
  iUIControl& operator=(const iUIControl&) = delete;

  virtual void setName(const char* name);
  virtual void destroy();
  virtual bool addChild(iUIControl* child, unsigned long index);
  virtual bool removeChild(iUIControl* child);
  virtual void setSize(const _sSerial::_sVector2d& size);
  virtual void setEnableReactUser(bool on);
  virtual bool isOverlapped(const _sSerial::_sVector2d& local) const;
  virtual iUIControl* getOverlapped(const _sSerial::_sVector2d& point);
  virtual bool isEnableReactWheel() const;
  virtual void dump(unsigned long indent) const;
  virtual void onUpdate(const _sSerial::_sVector2d& base);
  virtual void onDraw(const _sSerial::_sVector2d& base);

  const std::string& getType() const { return strType; }
  const std::string& getName() const { return strName; }
  iUIControl* getParent() const { return pParent; }
  void setParent(iUIControl* parent) { pParent = parent; }
  uint32_t getChildNumber() const { return static_cast<uint32_t>(vecChild.size()); }
  iUIControl* getChild(uint32_t index) { return vecChild[index]; }
  const iUIControl* getChild(uint32_t index) const { return vecChild[index]; }

  void setPosition(const _sSerial::_sVector2d& position) { v2Position = position; }
  const _sSerial::_sVector2d& getPosition() const { return v2Position; }
  const _sSerial::_sVector2d& getSize() const { return v2Size; }
  void setEnableVisible(bool on) { bVisible = on; }
  bool isEnableVisible() const { return bVisible; }
  bool isEnableReactUser() const { return bReactUser; }
  void setEnableUpdateOrder(bool on) { bUpdateOrder = on; }
  bool isEnableUpdateOrder() const { return bUpdateOrder; }
  void setUserParam(uint32_t param) { ulUserParam = param; }
  uint32_t getUserParam() const { return ulUserParam; }
  void setEnableFocus(bool on);
  bool isEnableFocus() const { return bFocus; }
  void setOrder(uint32_t order) { ulSortKey = (ulSortKey & ~kSORT_ORDER) | (order & kSORT_ORDER); }
  uint32_t getSortKey() const { return ulSortKey; }
  // Sets or clears the bit that records a focused descendant.
  void setSubFocusBit(bool on);

  // The first control of the subtree, in depth-first pre-order, that holds the focus.
  iUIControl* getFocused();
  const iUIControl* getFocused() const;

  // The per-frame entry point, called on the root.
  void update();
  // Queues the draw callback of the tree on the scene manager; nothing when hidden.
  void draw(_sSceneManager* sceneManager);

  // A control is hit one pixel beyond its edges (strict comparisons).
  static bool isOverlapped(const _sSerial::_sVector2d& point, const _sSerial::_sVector2d& position,
                           const _sSerial::_sVector2d& size);
  // False only when the scissor test is on and the rectangle misses the scissor rectangle.
  static bool isVisible(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size);
  static void trimRect(_sScreenCoord& rect, const _sScreenCoord& clip);
  static void drawPrimitive(const void* vertices, uint32_t count, _sScene::PRIMITIVE_TYPE primitiveType,
                            uint32_t vertexFormat, const _sSerial::_sColor8& colour, _sSerial::_sTexture* texture,
                            bool alphaBlend, _sScene::BLEND_MODE blendMode, _sScene::BLEND_FACTOR srcFactor,
                            _sScene::BLEND_FACTOR dstFactor);
  static void fillRectangle(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size,
                            const _sSerial::_sColor8& colour, bool alphaBlend = false,
                            _sScene::BLEND_MODE blendMode = _sScene::kBLENDMODE_ADD,
                            _sScene::BLEND_FACTOR srcFactor = _sScene::kBLENDFACTOR_SRCALPHA,
                            _sScene::BLEND_FACTOR dstFactor = _sScene::kBLENDFACTOR_INVSRCALPHA);
  static void drawFrame(const _sSerial::_sVector2d& position, const _sSerial::_sVector2d& size,
                        const _sSerial::_sColor8& colourTopLeft, const _sSerial::_sColor8& colourBottomRight,
                        bool alphaBlend = false, _sScene::BLEND_MODE blendMode = _sScene::kBLENDMODE_ADD);
  // The draw callback: depth test off, then the control's onDraw from the zero base. A control
  // deleted after it queued the callback is skipped.
  static void _onDraw(void* control);

protected:
  void sortChildren();

  std::string strType;
  std::string strName = "UNKNOWN";
  std::vector<iUIControl*> vecChild;
  iUIControl* pParent = nullptr;
  _sSerial::_sVector2d v2Position = {0.0f, 0.0f};
  _sSerial::_sVector2d v2Size = {0.0f, 0.0f};
  bool bFocus = false;
  uint32_t ulSortKey = 0;
  bool bVisible = true;
  bool bReactUser = true;
  uint32_t ulUserParam = 0;
  bool bUpdateOrder = true;
};

class cNullUI : public iUIControl {
public:
  cNullUI() : iUIControl("NullUI") {}
  ~cNullUI() override;
};

// Vector sums used by the controls' coordinate arithmetic.
inline _sSerial::_sVector2d uiAdd(const _sSerial::_sVector2d& a, const _sSerial::_sVector2d& b) {
  return {a.x + b.x, a.y + b.y};
}
inline _sSerial::_sVector2d uiSub(const _sSerial::_sVector2d& a, const _sSerial::_sVector2d& b) {
  return {a.x - b.x, a.y - b.y};
}
