// The texts of the event graph panel: its comment table (31 entries: [999], [001] to [003],
// then per position band and third [101] to [903]; three {Japanese, Chinese} variants each),
// the date format and the two texts shown when the data are unusable.
#pragma once

#include <cstdint>

#include "game/screens2d/VostMsg.h"

inline constexpr int32_t kGraphMessages = 31;

struct sGraphMessage {
  const char* tag;
  sMsgOne variant[3];
};
struct sGraphMessageSource {
  const char* tag;
  const sMsgOne* variant[3];
};

extern sGraphMessage g_graph_messageUTF8[kGraphMessages];

namespace rscMessagesUTF8::nscVostEventResult {
extern const sMsgOne dayData;
extern const sMsgOne msg0;
extern const sMsgOne msg1;
}  // namespace rscMessagesUTF8::nscVostEventResult
