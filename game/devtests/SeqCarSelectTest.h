// seqCarSelectTest: tries the game's car selection machinery (cCarSelector) with three plain
// menus, makers, cars and colours. The chosen car turns on the selection backdrop while the
// selector loads it in the background; the menus ahead of the cursor are preloaded. Behind the
// car the 2D background "Common_BG_m" shows twice (the main and the blend scene managers)
// through cVostBack, switching its lists as the menus change. Its menus draw on the debug-text
// overlay. The developer menu's mode 16 starts it (no row lists it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Sequence.h"

class cCarSelector;
class cResourceStorage;
class cVostBack;
struct _velkTrunkStatus;
class _velqTrunkControl;

class seqCarSelectTest : public cSequence {
public:
  // A plain menu: items of a value and an owned text, and a cursor.
  class cMenu {
  public:
    struct sItem {
      uint32_t ulValue = 0;
      std::unique_ptr<char[]> pszText;  // exactly the text and its terminator
    };

    cMenu() = default;
    ~cMenu() = default;
    cMenu(const cMenu&) = delete;
    cMenu& operator=(const cMenu&) = delete;

    void initialize() { ulCursor = 0; }
    void appendItem(unsigned long value, const char* text);
    // The cursor moved by the game input's up (0x2000) and down (0x4000) words, wrapping; both
    // together leave it.
    void update();
    // The same for a given pressed word.
    void move(uint32_t pressed);
    const sItem* getSelectedItem() const;
    // Return (port 1) went down or the accelerator (0x10) is pressed; false without items.
    bool isOnSelected() const;
    // The menu on the debug-text overlay at cell (x, y), ">" before the cursor's item.
    void draw(long x, long y) const;
    void destroy();
    uint32_t size() const { return static_cast<uint32_t>(vecItems.size()); }

    std::vector<std::unique_ptr<sItem>> vecItems;
    uint32_t ulCursor = 0;
  };

  enum LEVEL : int32_t {
    kLEVEL_MAKER = 0,
    kLEVEL_CAR = 1,
    kLEVEL_COLOR = 2,
  };
  static constexpr float kTurnPerTick = 0.02f;
  static const char kBackground[];  // "Common_BG_m"

  seqCarSelectTest() = default;
  ~seqCarSelectTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;

  // Preloads the car (default parts, the base flags) at that rank; nothing for a car number
  // the maker lacks.
  void requestLoadResource(unsigned short maker, unsigned short carNumber, unsigned long rank);
  void dumpTrunkStatus(const _velkTrunkStatus*) const {}
  void dumpTrunkControl(const _velqTrunkControl*) const {}
  // The rank of maker j's first car among m makers: m / 2 - min(j, m - 1 - j) - 1, unsigned.
  static uint32_t makerRank(uint32_t j, uint32_t makers);

  // What requestLoadResource asked of the selector, in order (car id, rank).
  struct sRequest {
    uint16_t usCarId;
    uint32_t ulRank;
  };
  std::vector<sRequest> vecRequests;

  // ---- Fields, in order ----
  int32_t slCamera = -1;
  cCarSelector* pSelector = nullptr;  // owned
  float fHeading = 0.0f;
  cResourceStorage* pBackgroundData = nullptr;  // owned
  cVostBack* pFrontBack = nullptr;               // owned
  cVostBack* pBlendBack = nullptr;               // owned
  cMenu* pMakerMenu = nullptr;                   // owned
  cMenu* pCarMenu = nullptr;                     // owned
  cMenu* pColorMenu = nullptr;                   // owned
  int32_t slLevel = kLEVEL_MAKER;

private:
  void tickMakers(uint32_t pressed);
  void tickCars(uint32_t pressed);
  void tickColors(uint32_t pressed);
  bool selectPressed(const cMenu* menu, uint32_t pressed) const;
  uint16_t maker() const;
  uint16_t carNumber() const;
  void switchBackgrounds(int32_t list);
};
