// The price texts of the card renewal offer: {Japanese, Chinese} pairs, picked by the
// cabinet's language when they are shown.
#pragma once

#include "game/screens2d/VostMsg.h"

namespace rscMessagesUTF8::nsseqUserEntry {
extern const sMsgOne renew;  // printf form: the coins in its "%2ld" field
extern const sMsgOne free;
}  // namespace rscMessagesUTF8::nsseqUserEntry
