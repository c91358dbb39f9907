// _sFontManager: collects what the bitmap-font text objects lay out during a frame (the UCS-2
// characters put, glyph quads in per-slot draw items, underline bars) and hands it to the
// renderer once a frame: draw turns every draw item and every underline into an immediate
// primitive queued on a scene manager, then empties everything for the next frame.
//
// All per-frame storage is allocated by initialize. Every write position refuses at its
// buffer's end: a request that does not fit gives null (vertex room) or false (characters),
// and the text objects then skip that glyph or bar.
//
// Units: zirn_font_manager.cpp (buffers, slots, registration), zirn_font_manager_draw.cpp
// (drawFonts, which queues on the scene managers through seam/zirn_font_scene_seam.h).
#pragma once

#include <cstdint>
#include <vector>

class _sFontDatabase;
class _sSceneManager;

class _sFontManager {
public:
  static constexpr uint32_t kVertexBytes = 24;           // format 0x29: position, colour, u, v
  static constexpr uint32_t kQuadBytes = 6 * kVertexBytes;  // 144
  static constexpr uint32_t kCharacterBytes = 2 * kQuadBytes;  // glyph and shadow
  static constexpr uint32_t kUnderlineVertexBytes = 16;  // format 0x9: position, colour
  static constexpr uint32_t kUnderlineBytes = 6 * kUnderlineVertexBytes;  // 96
  static constexpr uint32_t kUnderlineBufferBytes = 128 * kUnderlineBytes;  // 12288
  static constexpr uint32_t kSortGroupDefault = 0xFFFFFFFFu;  // every bit: use usSortGroup

  struct DrawItem {
    uint32_t ulQuadNumber = 0;
    _sSceneManager* pSceneManager = nullptr;  // null: the slot's
    uint32_t ulPage = 0;                      // page texture index of the slot's font
    uint32_t ulSortGroup = kSortGroupDefault;
    uint32_t uBlendMode = 0;                  // an _sAttribute::BlendModeType
    uint8_t* pVertices = nullptr;             // ulQuadNumber x 6 vertices of format 0x29
  };

  struct UnderlineItem {
    _sSceneManager* pSceneManager = nullptr;  // null: slot 0's
    uint8_t* pVertices = nullptr;             // 6 vertices of format 0x9
    uint32_t ulSortGroup = kSortGroupDefault;
  };

  struct Slot {
    bool bActive = false;
    _sFontDatabase* pFontDatabase = nullptr;
    _sSceneManager* pSceneManager = nullptr;
    uint32_t uBlendMode = 0;  // kept for the slot's text objects
    std::vector<DrawItem> drawItems;
  };

  _sFontManager() = default;
  virtual ~_sFontManager();
  _sFontManager(const _sFontManager&) = delete;
  _sFontManager& operator=(const _sFontManager&) = delete;

  uint32_t ulSlotNumber = 0;
  uint32_t ulQueueLength = 0;
  uint16_t* pCharacterQueue = nullptr;  // ulQueueLength + 1 units
  uint32_t ulCharacterNumber = 0;       // units put since the last draw, terminators included
  uint16_t* pCharacterWrite = nullptr;
  uint16_t* pCharacterEnd = nullptr;    // pCharacterQueue + ulQueueLength
  uint16_t usSortGroup = 1;
  Slot* pSlot = nullptr;
  uint8_t* pVertices = nullptr;  // ulQueueLength x 288 bytes
  uint8_t* pVerticesEnd = nullptr;
  uint8_t* pVerticesWrite = nullptr;
  uint32_t ulMatrixMode = 1;  // given to every primitive; 0 also lays text out in 3D (y up)
  uint8_t* pUnderlineVertices = nullptr;  // 12288 bytes
  uint8_t* pUnderlineVerticesEnd = nullptr;
  uint8_t* pUnderlineVerticesWrite = nullptr;
  std::vector<UnderlineItem> underlineItems;
  uint32_t ulUnderlineNumber = 0;

  // Releases an earlier initialize's storage, then allocates for slotNumber slots and
  // queueLength characters a frame. An allocation that fails leaves the manager as terminate
  // does.
  void initialize(uint32_t slotNumber, uint32_t queueLength);
  void terminate();
  // The slot index must be below ulSlotNumber; others are ignored.
  void setDatabase(uint32_t slot, _sFontDatabase* database, _sSceneManager* sceneManager);
  void unsetDatabase(uint32_t slot);
  // Room for quadNumber quads (144 bytes each), or null when it would pass the buffer's end.
  uint8_t* getVerticesPtr(uint32_t slot, uint32_t quadNumber);
  // Room for one bar (96 bytes), or null when the buffer is full or missing.
  uint8_t* getUnderlineVerticesPtr();
  void registerVertices(DrawItem& item, uint32_t slot);
  void registerUnderline(UnderlineItem& item);
  // Calls drawFonts when the buffers exist and characters were put, then resets the queue.
  void draw();
  virtual void drawFonts();

  // The character queue, for the text objects. Units that may still be written, a terminator
  // included (0 before initialize).
  uint32_t getCharacterRoom() const;
  // Appends one unit and counts it; false (nothing written) when the queue is full.
  bool putCharacter(uint16_t code);
  // Counts n units written at the write pointer (n no more than the room) and moves past them.
  void advanceCharacters(uint32_t n);

  // The slot's font, null for an index out of range.
  _sFontDatabase* getDatabase(uint32_t slot) const {
    return pSlot != nullptr && slot < ulSlotNumber ? pSlot[slot].pFontDatabase : nullptr;
  }
};
