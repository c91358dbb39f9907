// The network error codes and the texts of their error dialogs, shown by the start, entry and
// continue sequences. searchNetworkErrorMsg answers every code; one not in the table gets the
// final "UNKNOWN ERROR " record.
#pragma once

#include "game/playerdata/CardError.h"

struct sNetworkErrorCode {
  enum enumNetworkErrorCode : int {
    // The online-service wrapper's start-up checks.
    kDHCP = 500,
    kIP_ADDRESS = 501,
    kGATEWAY = 502,
    kDNS = 503,
    kROUTER = 504,
    kLINE = 505,
    kNAME_RESOLUTION = 506,
    kROUTER_ADDRESS = 507,
    // The store monitor's error codes 1 to 5.
    kSERVER_BOX = 6000,
    kSEAT_NUMBER = 6001,
    kPAIR_CABINET = 6002,
    kOFFLINE = 6003,
    kPAIR_VERSION = 6004,
    // The entry and continue sequences: the player database or the online battle failed.
    kDATA = 6011,
    kCARD_ONLY = 6012,
    kBATTLE = 6017,
    kUNKNOWN = 599,  // the final record
  };
};

// What the screens do after the dialog.
enum NETWORK_ERROR_KIND : int {
  kNETWORK_ERROR_UNKNOWN = 0,
  kNETWORK_ERROR_STOP = 1,      // the cabinet cannot go on with its setting
  kNETWORK_ERROR_WITHOUT = 2,   // it starts or goes on without the failed function
};

struct sNetworkErrorRecord {
  int code;
  int kind;
  sErrorMsg msg;
};

constexpr int kNetworkErrorRecords = 17;
// The last record (code 599) ends the table and answers every code not found.
extern const sNetworkErrorRecord network_error[kNetworkErrorRecords];

// Copies the texts of the record of code (or of the final record) into message and returns its
// kind.
int searchNetworkErrorMsg(sErrorMsg& message, sNetworkErrorCode::enumNetworkErrorCode code);
