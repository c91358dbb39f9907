// cUIInterface: the key-state table the developer GUI's text-entry controls read. Each record
// names where its key is read (a port-1 button bit or a keyboard key) and counts the frames the
// key has been held; update refreshes the counts once a frame.
#pragma once

#include <cstdint>

#include "game/util/SingletonSupport.h"

class cUIInterface : public tSingletonSupport<cUIInterface> {
public:
  enum KEY_ID : uint32_t {
    kKEY_UP = 0,
    kKEY_DOWN,
    kKEY_LEFT,
    kKEY_RIGHT,
    kKEY_SHIFT,
    kKEY_CONTROL,
    kKEY_MINUS,
    kKEY_PERIOD,
    kKEY_HOME,
    kKEY_END,
    kKEY_DELETE,
    kKEY_BACKSPACE,
    kKEY_RETURN,
    kKEY_A,
    kKEY_B,
    kKEY_C,
    kKEY_D,
    kKEY_E,
    kKEY_F,
    kKEY_G,
    kKEY_H,
    kKEY_I,
    kKEY_J,
    kKEY_K,
    kKEY_L,
    kKEY_M,
    kKEY_N,
    kKEY_O,
    kKEY_P,
    kKEY_Q,
    kKEY_R,
    kKEY_S,
    kKEY_T,
    kKEY_U,
    kKEY_V,
    kKEY_W,
    kKEY_X,
    kKEY_Y,
    kKEY_Z,
    kKEY_0,
    kKEY_1,
    kKEY_2,
    kKEY_3,
    kKEY_4,
    kKEY_5,
    kKEY_6,
    kKEY_7,
    kKEY_8,
    kKEY_9,
    kKEY_NONE,
  };
  static constexpr uint32_t kKeyCount = 50;
  static constexpr uint32_t kCharCount = 256;

  struct sKey {
    uint32_t ulId;
    uint32_t ulSource;
    uint32_t ulCount;
  };

  cUIInterface();
  ~cUIInterface();

  void initialize();
  void update();
  void destroy();

  bool isOnPressed(KEY_ID id) const;
  bool isInPressed(KEY_ID id) const;
  bool isInRepeated(KEY_ID id) const;
  bool isOnPressed(unsigned char c) const { return isOnPressed(toKey(c)); }
  bool isInPressed(unsigned char c) const { return isInPressed(toKey(c)); }
  bool isInRepeated(unsigned char c) const { return isInRepeated(toKey(c)); }

  // The KEY_ID of a character, kKEY_NONE for one without a key.
  KEY_ID toKey(unsigned char c) const { return static_cast<KEY_ID>(aulChar[c]); }
  const sKey& getKey(KEY_ID id) const { return aKey[id]; }
  // For tests and tools that drive the counts themselves.
  void setCount(KEY_ID id, uint32_t count) { aKey[id].ulCount = count; }

private:
  uint32_t countOf(KEY_ID id) const { return id < kKeyCount ? aKey[id].ulCount : 0; }

  sKey aKey[kKeyCount];
  uint32_t aulChar[kCharCount];
};
