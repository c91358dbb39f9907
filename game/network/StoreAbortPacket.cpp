// The in-store abort packet's writer and reader.
#include "game/network/StoreAbortPacket.h"

#include <cstring>

#include "game/app/seam/MatchInterface.h"
#include "game/util/LittleEndian.h"

void sStoreAbortPacket::encode(uint8_t* out, iMatchInterface* stamp) const {
  std::memset(out, 0, kSize);
  le::put16(out, kTag);
  le::put16(out + 2, kSize);
  if (stamp != nullptr) {
    stamp->encodePacket(out);
    return;
  }
  le::put32(out + 8, static_cast<uint32_t>(slSenderSide));
  out[12] = ucReceiverSide;
}

bool sStoreAbortPacket::read(const uint8_t* datagram, size_t size) {
  if (datagram == nullptr || size != static_cast<size_t>(kSize)) return false;
  if (le::get16(datagram) != kTag || le::get16(datagram + 2) != kSize) return false;
  const uint32_t sender = le::get32(datagram + 8);
  const uint8_t receiver = datagram[12];
  if (sender > 1 || (receiver > 1 && receiver != kNoReceiver)) return false;
  slSenderSide = static_cast<int32_t>(sender);
  ucReceiverSide = receiver;
  return true;
}

bool sStoreAbortPacket::isFromPartnerOf(int32_t ownSide) const {
  if (ownSide != 0 && ownSide != 1) return false;
  return slSenderSide == (ownSide ^ 1) && (ucReceiverSide == ownSide || ucReceiverSide == kNoReceiver);
}
