// seqInitPairLink: the network start-up of a cabinet without the server box. It gives the
// interface its seat's fixed address (192.168.66.48, .49 or .50 for seat 0, 1, 2) and, with a
// seat number, pairs with the partner cabinet for in-store battles. Seat 0 (stand-alone)
// never pairs and shows no error. A partner that does not answer (6002) leaves the cabinet
// waiting to be paired later; a refused pairing (6001) and unknown failures (599) stay on
// screen.
//
// Phases: 0 start, 1 seat address, 2 pair-link set-up, 3 pair-link wait, 4 pair-link error,
// 5 end. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cVostErrorDialog;

class seqInitPairLink : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_START = 0,
    kPHASE_ADDRESS = 1,
    kPHASE_SETUP = 2,
    kPHASE_WAIT = 3,
    kPHASE_ERROR = 4,
    kPHASE_END = 5,
  };
  static constexpr int32_t kAddressLimitMs = 20000;
  static constexpr int32_t kPairLimitMs = 30000;
  static constexpr int32_t kErrorShownMs = 5000;
  static constexpr uint32_t kNetmask = 0xFFFFFF00u;

  // The error's code and whether it continues after 5000 ms, by the monitor's error.
  struct sPairError {
    int32_t code;
    bool continues;
  };
  static sPairError pairError(int32_t monitorError);
  // The seat's fixed address (dotted-quad word).
  static uint32_t seatAddress(int32_t seat);

  seqInitPairLink() = default;
  ~seqInitPairLink() override;

  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  cVostErrorDialog* pErrorDialog = nullptr;
  int32_t slErrorKind = 0;
  int32_t slDeadline = 0;
  int32_t slErrorCode = 0;
  bool bErrorContinues = false;

private:
  void tickAddress();
  void tickWait();
  void tickError();
  void disposeError();
};
