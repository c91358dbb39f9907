// TCL_LOCATOR: a cell of the test menus' character grid (column x, row y), and TCL_TEXT_ALIGN,
// how an item wants its caption placed. Only TCL_DRAW::GetTextLocator reads the alignment; the
// cabinet's drawer ignores it.
#pragma once

typedef int TCL_TEXT_ALIGN;
enum : TCL_TEXT_ALIGN {
  TCL_TEXT_ALIGN_LEFT = 0,           // starts at the locator: every item's default
  TCL_TEXT_ALIGN_SCREEN_CENTER = 1,  // centred on the screen width
  TCL_TEXT_ALIGN_RIGHT = 2,          // ends just before the locator's column
  TCL_TEXT_ALIGN_CENTER = 3,         // centred (titles, guides, output lines)
};

class TCL_LOCATOR {
public:
  TCL_LOCATOR() = default;
  TCL_LOCATOR(int column, int row) : x(column), y(row) {}

  void Locate(int column, int row) {
    x = column;
    y = row;
  }
  TCL_LOCATOR& Move(int dx, int dy) {
    x += dx;
    y += dy;
    return *this;
  }
  // Both change the left operand and return it.
  TCL_LOCATOR& operator+(const TCL_LOCATOR& other) { return Move(other.x, other.y); }
  TCL_LOCATOR& operator-(const TCL_LOCATOR& other) { return Move(-other.x, -other.y); }

  int x = 0;
  int y = 0;
};
