// The bitmap-font manager's storage: buffers, slots, the character queue and registration.
#include "engine/font/zirn_font_manager.h"

#include <new>

#include "platform/Platform.h"

_sFontManager::~_sFontManager() { terminate(); }

// Either every buffer exists afterwards or the manager is in its terminated state. Each character
// gets 288 vertex bytes, so a queue length of 10 needs 2880.
void _sFontManager::initialize(uint32_t slotNumber, uint32_t queueLength) {
  terminate();
  const uint64_t vertexBytes = static_cast<uint64_t>(queueLength) * kCharacterBytes;
  // The product is formed in 64 bits so that it cannot wrap before this test. An oversized request
  // returns with the earlier storage already released.
  if (vertexBytes > UINT32_MAX || queueLength == UINT32_MAX) return;
  // The extra unit leaves space for a terminator after queueLength characters.
  pCharacterQueue = new (std::nothrow) uint16_t[static_cast<size_t>(queueLength) + 1]();
  pVertices = new (std::nothrow) uint8_t[vertexBytes > 0 ? vertexBytes : 1];
  pUnderlineVertices = new (std::nothrow) uint8_t[kUnderlineBufferBytes];
  pSlot = new (std::nothrow) Slot[slotNumber > 0 ? slotNumber : 1];
  // Some allocations may have succeeded; terminate frees those, and delete[] on the null ones does
  // nothing.
  if (pCharacterQueue == nullptr || pVertices == nullptr || pUnderlineVertices == nullptr || pSlot == nullptr) {
    terminate();
    return;
  }
  ulSlotNumber = slotNumber;
  ulQueueLength = queueLength;
  // Two items per character, one for the glyph and one for its shadow, match the number of quads
  // the vertex buffer can hold.
  for (uint32_t i = 0; i < slotNumber; ++i) pSlot[i].drawItems.reserve(2 * static_cast<size_t>(queueLength));
  ulCharacterNumber = 0;
  pCharacterWrite = pCharacterQueue;
  pCharacterEnd = pCharacterQueue + queueLength;
  pVerticesWrite = pVertices;
  pVerticesEnd = pVertices + vertexBytes;
  pUnderlineVerticesWrite = pUnderlineVertices;
  pUnderlineVerticesEnd = pUnderlineVertices + kUnderlineBufferBytes;
  underlineItems.clear();
  underlineItems.reserve(64);
  ulUnderlineNumber = 0;
}

void _sFontManager::terminate() {
  delete[] pCharacterQueue;
  delete[] pVertices;
  delete[] pSlot;
  delete[] pUnderlineVertices;
  pCharacterQueue = nullptr;
  pCharacterWrite = nullptr;
  pCharacterEnd = nullptr;
  ulCharacterNumber = 0;
  pVertices = nullptr;
  pVerticesWrite = nullptr;
  pVerticesEnd = nullptr;
  pSlot = nullptr;
  ulSlotNumber = 0;
  ulQueueLength = 0;
  pUnderlineVertices = nullptr;
  pUnderlineVerticesWrite = nullptr;
  pUnderlineVerticesEnd = nullptr;
  // The items pointed into the freed buffer; the array keeps its storage.
  underlineItems.clear();
  ulUnderlineNumber = 0;
}

// The slot keeps bare pointers and terminate does not release what they point to, so the font and
// scene manager remain the caller's. Items left from the previous font are dropped, since their
// page numbers referred to it.
void _sFontManager::setDatabase(uint32_t slot, _sFontDatabase* database, _sSceneManager* sceneManager) {
  if (pSlot == nullptr || slot >= ulSlotNumber) return;
  Slot& s = pSlot[slot];
  s.bActive = true;
  s.pFontDatabase = database;
  s.pSceneManager = sceneManager;
  s.uBlendMode = 0;
  s.drawItems.clear();
}

void _sFontManager::unsetDatabase(uint32_t slot) {
  if (pSlot == nullptr || slot >= ulSlotNumber) return;
  pSlot[slot].bActive = false;
  pSlot[slot].drawItems.clear();
}

// A refused request leaves the write position where it was, so a smaller one can still succeed:
// with 144 bytes left, a glyph with shadow (288) gets null while a plain glyph fits.
uint8_t* _sFontManager::getVerticesPtr(uint32_t slot, uint32_t quadNumber) {
  (void)slot;
  if (pVerticesWrite == nullptr) return nullptr;
  const uint64_t bytes = static_cast<uint64_t>(quadNumber) * kQuadBytes;
  if (bytes > static_cast<uint64_t>(pVerticesEnd - pVerticesWrite)) return nullptr;
  uint8_t* room = pVerticesWrite;
  pVerticesWrite += bytes;
  return room;
}

uint8_t* _sFontManager::getUnderlineVerticesPtr() {
  if (pUnderlineVerticesWrite == nullptr || pUnderlineVerticesEnd - pUnderlineVerticesWrite < kUnderlineBytes) {
    return nullptr;
  }
  uint8_t* room = pUnderlineVerticesWrite;
  pUnderlineVerticesWrite += kUnderlineBytes;
  return room;
}

// Copies the item but not its vertices; pVertices must stay valid until the item is drawn, as room
// from getVerticesPtr does until the buffer is reused or freed.
void _sFontManager::registerVertices(DrawItem& item, uint32_t slot) {
  if (pSlot == nullptr || slot >= ulSlotNumber) return;
  pSlot[slot].drawItems.push_back(item);
}

void _sFontManager::registerUnderline(UnderlineItem& item) {
  underlineItems.push_back(item);
  ++ulUnderlineNumber;
}

// The character count decides whether anything is drawn: quads registered without a counted
// character do not trigger drawFonts.
void _sFontManager::draw() {
  if (pSlot == nullptr || pCharacterQueue == nullptr || ulCharacterNumber == 0) return;
  drawFonts();
  ulCharacterNumber = 0;
  pCharacterWrite = pCharacterQueue;
}

// pCharacterEnd is itself writable, hence the plus one. With a queue length of 4 the room starts
// at 5, and after five units the write pointer is one past the end and the room is 0.
uint32_t _sFontManager::getCharacterRoom() const {
  if (pCharacterWrite == nullptr || pCharacterWrite > pCharacterEnd) return 0;
  return static_cast<uint32_t>(pCharacterEnd - pCharacterWrite) + 1;
}

bool _sFontManager::putCharacter(uint16_t code) {
  if (getCharacterRoom() == 0) return false;
  *pCharacterWrite++ = code;
  ++ulCharacterNumber;
  return true;
}

// Clamping keeps the pointer at most one past pCharacterEnd. Before initialize the room is 0, so
// nothing moves.
void _sFontManager::advanceCharacters(uint32_t n) {
  const uint32_t room = getCharacterRoom();
  if (n > room) n = room;
  pCharacterWrite += n;
  ulCharacterNumber += n;
}
