// The test menus' small-integer entry.
#include "game/testmode/tcl/TclIntegerItem.h"

#include <cstdio>

// Steps a byte owned elsewhere and prints it through the caption. A decide goes to IncrementValue,
// which writes the byte and marks the item changed, and GetCaption formats what GetValue reads
// back.
TCL_INTEGER_ITEM::TCL_INTEGER_ITEM(const char* caption, uint8_t* value, int minimum, int maximum)
    : TCL_CURSOR_ITEM(caption), m_pValue(value), m_minimum(minimum), m_maximum(maximum) {}

void TCL_INTEGER_ITEM::OnDecide() { IncrementValue(); }

int TCL_INTEGER_ITEM::GetValue() { return m_pValue != nullptr ? *m_pValue : m_minimum; }
void TCL_INTEGER_ITEM::SetMaxValue(int maximum) { m_maximum = maximum; }
void TCL_INTEGER_ITEM::SetMinValue(int minimum) { m_minimum = minimum; }

void TCL_INTEGER_ITEM::IncrementValue() {
  if (m_pValue == nullptr) return;
  // Computed as an int, so 255 becomes 256 and not 0 before the range test. With a range of 1 to
  // 3, a value of 3 gives 4 and returns to 1.
  const int next = *m_pValue + 1;
  *m_pValue = static_cast<uint8_t>(next <= m_maximum ? next : m_minimum);
  SetChanged(1);
}

const char* TCL_INTEGER_ITEM::GetCaption() {
  return formatValue(m_integerCaption, sizeof m_integerCaption, GetValue());
}
