/*
 * Defines the two bilingual renewal price texts, with and without a coin count.
 */
#include "game/sequence/entry/SeqUserEntry_texts.h"

namespace rscMessagesUTF8::nsseqUserEntry {
const sMsgOne renew = {"免許証更新にはコイン%2ld枚が必要です。 ", "更新驾照需要硬币%2ld枚。 "};
const sMsgOne free = {"免許証を更新します。 ", "更新驾照。 "};
}  // namespace rscMessagesUTF8::nsseqUserEntry
