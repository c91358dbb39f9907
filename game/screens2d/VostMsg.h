// sMsgOne: a text pair of the screens, the Japanese text then the Chinese text (UTF-8). The
// cabinet's Chinese flag picks the second member when it is set, the first otherwise; a null
// member reads as one blank.
#pragma once

struct sMsgOne {
  const char* japanese;
  const char* chinese;

  // The member for the cabinet's language now (" " when it is null).
  const char* pick() const;
  const char* pick(bool chinese) const;
};
