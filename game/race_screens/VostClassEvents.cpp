/*
 * Holds the class messages as format strings and picks one in two steps. A lookup by letter band
 * returns a language pair or null, and formatMessage then chooses the language and inserts the
 * sub-level. Null passes straight through to an empty text, so callers can chain the two without a
 * check of their own. The tables follow the order of vostclass::LETTER, D first, because the
 * letter is used directly as the index.
 */
#include "game/race_screens/VostClassEvents.h"

#include <cstdio>

#include "game/screens2d/VostPath.h"

namespace rscMessagesUTF8 {
namespace nscVostClassEvents {

// These are printf formats that receive one long, so a text may hold at most one conversion and it
// must be %ld.
const sMsgOne up_d = {"D%ldクラスに昇格！ ", "升级至D%ld等级！ "};
const sMsgOne up_c = {"C%ldクラスに昇格！ ", "升级至C%ld等级！ "};
const sMsgOne up_b = {"B%ldクラスに昇格！ ", "升级至B%ld等级！ "};
const sMsgOne up_a = {"A%ldクラスに昇格！ ", "升级至A%ld等级！ "};
const sMsgOne up_s = {"S%ldクラスに昇格！ ", "升级至S%ld等级！ "};
// SS has no sub-level and so no conversion; snprintf ignores the surplus argument.
const sMsgOne up_ss = {"SSクラスに昇格！ ", "升级至SS等级！ "};
const sMsgOne down_d = {"D%ldクラスに降格 ", "降级至D%ld等级  "};
const sMsgOne down_c = {"C%ldクラスに降格 ", "降级至C%ld等级 "};
const sMsgOne down_b = {"B%ldクラスに降格 ", "降级至B%ld等级  "};
const sMsgOne down_a = {"A%ldクラスに降格 ", "降级至A%ld等级  "};
const sMsgOne down_s = {"S%ldクラスに降格 ", "降级至S%ld等级  "};
const sMsgOne next_up_d = {"次回の店内対戦に勝利すると、D%ldクラスに昇格します。 ", "下次店内对战胜利的话，将会升级至D%ld等级。 "};
const sMsgOne next_up_c = {"次回の店内対戦に勝利すると、C%ldクラスに昇格します。 ", "下次店内对战胜利的话，将会升级至C%ld等级。 "};
const sMsgOne next_up_b = {"次回の店内対戦に勝利すると、B%ldクラスに昇格します。 ", "下次店内对战胜利的话，将会升级至B%ld等级。 "};
const sMsgOne next_up_a = {"次回の店内対戦に勝利すると、A%ldクラスに昇格します。 ", "下次店内对战胜利的话，将会升级至A%ld等级。 "};
const sMsgOne next_up_s = {"次回の店内対戦に勝利すると、S%ldクラスに昇格します。 ", "下次店内对战胜利的话，将会升级至S%ld等级。 "};
const sMsgOne next_up_ss = {"次回の店内対戦に勝利すると、SSクラスに昇格します。 ", "下次店内对战胜利的话，将会升级至SS等级。 "};
const sMsgOne next_down_d = {"次回の店内対戦に敗北すると、D%ldクラスに降格します。 ", "下次店内对战失败的话，将会降级至D%ld等级。 "};
const sMsgOne next_down_c = {"次回の店内対戦に敗北すると、C%ldクラスに降格します。 ", "下次店内对战失败的话，将会降级至C%ld等级。 "};
const sMsgOne next_down_b = {"次回の店内対戦に敗北すると、B%ldクラスに降格します。 ", "下次店内对战失败的话，将会降级至B%ld等级。 "};
const sMsgOne next_down_a = {"次回の店内対戦に敗北すると、A%ldクラスに降格します。 ", "下次店内对战失败的话，将会降级至A%ld等级。 "};
const sMsgOne next_down_s = {"次回の店内対戦に敗北すると、S%ldクラスに降格します。 ", "下次店内对战失败的话，将会降级至S%ld等级。 "};

}  // namespace nscVostClassEvents
}  // namespace rscMessagesUTF8

namespace vostclass {

namespace {

using namespace rscMessagesUTF8::nscVostClassEvents;

// The lower bound matters as much as the upper: kLETTER_NONE is -1 and must give null.
const sMsgOne* pick(const sMsgOne* const* table, int32_t count, int32_t letter) {
  return letter >= 0 && letter < count ? table[letter] : nullptr;
}

}  // namespace

char* formatMessage(const sMsgOne* pair, long subLevel, char* out, size_t size) {
  // With no room for even the terminator, out is left untouched.
  if (size == 0) return out;
  // Set first, so the early returns below leave an empty text and not the buffer's old content.
  out[0] = '\0';
  if (pair == nullptr) return out;
  // The language is asked for on each call, so a text already formatted keeps the language it was
  // made in.
  const char* format = vostIsChinese() ? pair->chinese : pair->japanese;
  if (format == nullptr) return out;
  std::snprintf(out, size, format, subLevel);
  return out;
}

const sMsgOne* upMessage(int32_t letter) {
  static const sMsgOne* const kTable[] = {&up_d, &up_c, &up_b, &up_a, &up_s, &up_ss};
  return pick(kTable, 6, letter);
}

// Five entries, as SS is the top class and no demotion leads into it; letter 5 gives null.
const sMsgOne* downMessage(int32_t letter) {
  static const sMsgOne* const kTable[] = {&down_d, &down_c, &down_b, &down_a, &down_s};
  return pick(kTable, 5, letter);
}

const sMsgOne* nextUpMessage(int32_t letter) {
  static const sMsgOne* const kTable[] = {&next_up_d, &next_up_c, &next_up_b, &next_up_a, &next_up_s, &next_up_ss};
  return pick(kTable, 6, letter);
}

const sMsgOne* nextDownMessage(int32_t letter) {
  static const sMsgOne* const kTable[] = {&next_down_d, &next_down_c, &next_down_b, &next_down_a, &next_down_s};
  return pick(kTable, 5, letter);
}

}  // namespace vostclass
