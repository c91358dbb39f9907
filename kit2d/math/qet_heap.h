// QetBase, the base of the kit's maths and render-layer objects, and QetHeap, the kit's heap
// object. A live object's id word reads "BASE" (a derived class may stamp a tag of its own);
// every destructor leaves "DEAD" behind, so a memory dump tells live objects from destroyed
// ones. Nothing compares the id word.
#pragma once

#include <cstdint>

class QetBase {
public:
  // The four characters as one big-endian constant.
  static constexpr uint32_t kIdBase = 0x42415345;  // "BASE"
  static constexpr uint32_t kIdDead = 0x44454144;  // "DEAD"

  QetBase() = default;
  QetBase(const QetBase&) = default;
  QetBase& operator=(const QetBase&) = default;
  virtual ~QetBase();

  uint32_t _uId = kIdBase;
  // Cleared by every constructor; the maths layer does not use them.
  uint32_t _uReserved[3] = {0, 0, 0};
};

// The heap object that the engine binding creates and binds the kit to: a QetBase with the
// word its creator passes.
class QetHeap : public QetBase {
public:
  explicit QetHeap(uint32_t value) : _uValue(value) {}
  ~QetHeap() override;

  uint32_t _uValue;
};
