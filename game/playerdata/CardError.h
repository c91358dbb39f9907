// Card error codes (400 to 430) and the texts of their dialogs. The card jobs turn the unit's
// result byte into a code with translateCardErrorCode; the card screens and the operator menu
// look the code up in card_error with searchCardErrorMsg for the texts and the kind of
// recovery. sErrorMsg is the one record of dialog texts, shared with the network error table.
#pragma once

#include <cstdint>

// The error's English name, then six Japanese and six Chinese lines (null where absent). The
// first line of each language is the dialog's title; the lines carry the text renderer's size
// markup ("$x[24]" ... "$x") as they stand.
struct sErrorMsg {
  const char* pName;
  const char* apJapanese[6];
  const char* apChinese[6];
};

// Kind: what the screens do after the dialog.
enum CARD_ERROR_KIND : int {
  kCARD_ERROR_CALL_STAFF = 0,
  kCARD_ERROR_JAM = 1,      // cleared with the Start and View Change buttons
  kCARD_ERROR_SHUTTER = 2,  // shutter or write trouble
  kCARD_ERROR_RETURN = 3,   // the card goes back to the player
};

struct sCardErrorRecord {
  int code;
  int kind;
  sErrorMsg msg;
};

constexpr int kCardErrorRecords = 29;
// The last record (code -1) ends the table and answers every code not found.
extern const sCardErrorRecord card_error[kCardErrorRecords];

// 0 below 128; 400 for 134 and from 149 up.
int translateCardErrorCode(uint8_t ret);
// Copies the texts of the record of code (or of the final record) and returns its kind.
int searchCardErrorMsg(sErrorMsg& message, int code);
