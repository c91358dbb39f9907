// The test pages' signed stepping entry.
#include "game/testmode/TclGeneralIntegerItem.h"

#include <cstdio>

TCL_GENERAL_INTEGER_ITEM::TCL_GENERAL_INTEGER_ITEM(const char* caption, int8_t* value, int minimum, int maximum,
                                                   int step)
    : TCL_CURSOR_ITEM(caption), m_pValue(value), m_minimum(minimum), m_maximum(maximum), m_step(step) {}

void TCL_GENERAL_INTEGER_ITEM::OnDecide() { AddValue(); }

int TCL_GENERAL_INTEGER_ITEM::GetValue() { return m_pValue != nullptr ? *m_pValue : m_minimum; }
void TCL_GENERAL_INTEGER_ITEM::SetMaxValue(int maximum) { m_maximum = maximum; }
void TCL_GENERAL_INTEGER_ITEM::SetMinValue(int minimum) { m_minimum = minimum; }
void TCL_GENERAL_INTEGER_ITEM::SetAddValue(int step) { m_step = step; }

void TCL_GENERAL_INTEGER_ITEM::AddValue() {
  if (m_pValue == nullptr) return;
  const int v = *m_pValue;
  int next = v;
  if (m_step > 0) {
    next = v + m_step <= m_maximum ? v + m_step : m_minimum;
  } else if (m_step < 0) {
    next = v + m_step >= m_minimum ? v + m_step : m_maximum;
  }
  *m_pValue = static_cast<int8_t>(next);
  SetChanged(1);
}

const char* TCL_GENERAL_INTEGER_ITEM::GetCaption() {
  return formatValue(m_integerCaption, sizeof m_integerCaption, GetValue());
}
