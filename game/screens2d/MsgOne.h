// sMsgOne: a text of the screens in both editions, the Japanese text then the Chinese one
// (UTF-8 each). The cabinet's Chinese flag picks the member at the moment of use.
#pragma once

struct sMsgOne {
  const char* pJapanese;
  const char* pChinese;
};

// The member for the cabinet's language now; " " for a null member.
const char* vostMsgText(const sMsgOne& pair);
