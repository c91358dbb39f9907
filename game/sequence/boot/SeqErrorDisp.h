// seqErrorDisp: the screen of a fatal system error. The root sequence ends every other
// sequence and makes it when the application's error code is set. It silences the cabinet
// (music and sound players, coins, force feedback), shows the message of the code in the
// shared dialog and stays until the operator enters the test mode: under "-t" its own tick
// hands over on the test switch (result -1); otherwise the root's test-switch watch does.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

struct sDialogMsg;

// The messages of the error codes (kind 3, gray-out; the Chinese texts equal the Japanese).
namespace rscDialogMessagesUTF8 {
extern const sDialogMsg systemerr_jvs_com;
extern const sDialogMsg systemerr_jvs_notfullfill;
extern const sDialogMsg systemerr_eth0_linkdown;
extern const sDialogMsg systemerr_unknown;
}  // namespace rscDialogMessagesUTF8

class seqErrorDisp : public cSequence {
public:
  static constexpr int32_t kRESULT_TESTMODE = -1;

  seqErrorDisp() = default;

  // The message of an error code (the unknown-error message for a code without one).
  static const sDialogMsg& messageFor(int32_t errorCode);

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void makeName() override;
};
