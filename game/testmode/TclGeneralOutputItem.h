// TCL_GENERAL_OUTPUT_ITEM: one bit of an output byte array (bit n: byte n / 8, bit n mod 8),
// inverted on decide and shown "ON " or "OFF" (three spaces without an array) through a line
// format with two text conversions: the cursor caption and the state. Each change is traced on
// the standard output; the owning menu sends the array to the hardware.
#pragma once

#include "game/testmode/tcl/TclCursorItem.h"

class TCL_GENERAL_OUTPUT_ITEM : public TCL_CURSOR_ITEM {
public:
  // format: a program constant with two text conversions; null gives "%s     %s".
  TCL_GENERAL_OUTPUT_ITEM(const char* caption, uint8_t bits, const char* format);

  void OnDecide() override;
  const char* GetCaption() override;

  void SetGeneralOutPointer(uint8_t* outputs) { m_pGeneralOut = outputs; }

protected:
  uint8_t* m_pGeneralOut = nullptr;
  uint8_t m_nBits;
  uint8_t m_byteIndex;
  uint8_t m_bitIndex;
  char m_state[kCaptionSize] = "   ";
  char m_format[kCaptionSize] = {};
  char m_outputCaption[kCaptionSize] = {};
};
