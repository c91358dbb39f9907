// The test pages' output-bit entry.
#include "game/testmode/TclGeneralOutputItem.h"

#include "platform/Trace.h"

#include <cstdio>
#include <cstring>

TCL_GENERAL_OUTPUT_ITEM::TCL_GENERAL_OUTPUT_ITEM(const char* caption, uint8_t bits, const char* format)
    : TCL_CURSOR_ITEM(caption),
      m_nBits(bits),
      m_byteIndex(static_cast<uint8_t>(bits / 8)),
      m_bitIndex(static_cast<uint8_t>(bits % 8)) {
  SetCaptionAlign(TCL_TEXT_ALIGN_CENTER);
  std::strncpy(m_format, format != nullptr ? format : "%s     %s", sizeof m_format);
  m_format[kCaptionSize - 1] = '\0';
}

const char* TCL_GENERAL_OUTPUT_ITEM::GetCaption() {
  const char* state = "   ";
  if (m_pGeneralOut != nullptr) state = (m_pGeneralOut[m_byteIndex] >> m_bitIndex & 1) != 0 ? "ON " : "OFF";
  std::snprintf(m_state, sizeof m_state, "%s", state);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The format is the constructor's program constant.
  std::snprintf(m_outputCaption, sizeof m_outputCaption, m_format, TCL_CURSOR_ITEM::GetCaption(), m_state);
#pragma GCC diagnostic pop
  return m_outputCaption;
}

void TCL_GENERAL_OUTPUT_ITEM::OnDecide() {
  if (m_pGeneralOut == nullptr) return;
  m_pGeneralOut[m_byteIndex] = static_cast<uint8_t>(m_pGeneralOut[m_byteIndex] ^ (1u << m_bitIndex));
  zuvo::trace("m_pGeneralOut(%p) m_nBits(%02X)", static_cast<void*>(m_pGeneralOut), m_nBits);
  for (int i = 0; i <= m_byteIndex; ++i) zuvo::trace(" m_pGeneralOut[%d]: (%02X)", i, m_pGeneralOut[i]);
}
