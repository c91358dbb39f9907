// mkdemo's talk balloons: what the rival says in each scene of the story (the greeting before a
// race, the words after a won and after a lost one, the parting), each line wrapped into the
// talk balloon's columns so that the text stays inside its picture, and the characters the
// balloon font needs for them.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "tools/mkdemo/DemoTree.h"

namespace mkdemo {

using demowriter::Bytes;

namespace {

// The rival's words by scene and cut (the first meeting's greeting has three cuts, every other
// scene one). A line starts a new column (a phrase a column, as the balloon holds them); a
// longer line would run on over the next ones.
struct TalkRow {
  const char* scene;
  int cut;
  std::vector<std::u16string> lines;
  // The Chinese edition's caption of the same words (it shows captions, no balloons).
  std::vector<std::u16string> caption;
};
const std::vector<TalkRow>& talkRows() {
  static const std::vector<TalkRow> rows = {
      // Before a race: the first meeting, a rival met before and one beaten before.
      {"1B", 1, {u"よう、来たな。", u"お前の走り、", u"見せてもらうぞ。"}, {u"你来了。", u"让我看看你的驾驶。"}},
      {"1B", 2, {u"この道は", u"俺の庭だ。", u"ついて来れるか？"}, {u"这条路是我的地盘。", u"你跟得上吗？"}},
      {"1B", 3, {u"また会ったな。", u"今度は負けない。"}, {u"又见面了。", u"这次我不会输。"}},
      {"2B", 1, {u"また来たのか。", u"何度来ても", u"同じことだ。"}, {u"又来了？", u"来多少次都一样。"}},
      {"3B", 1, {u"待っていたぞ。", u"この前の借りを", u"返してやる。"}, {u"我等你很久了。", u"上次的账今天算清。"}},
      // After a race the player won.
      {"1W", 1, {u"やるじゃないか。", u"今日は", u"お前の勝ちだ。"}, {u"有两下子。", u"今天算你赢了。"}},
      {"3W", 1, {u"まいったな。", u"お前は本物だ。"}, {u"服了。", u"你是真正的高手。"}},
      // After a race the player lost.
      {"1L", 1, {u"まだまだだな。", u"出直して来い。"}, {u"还差得远呢。", u"练好了再来吧。"}},
      {"2L", 1, {u"言っただろう、", u"俺には", u"勝てないと。"}, {u"我说过了，", u"你赢不了我。"}},
      {"3L", 1, {u"これで借りは", u"返したぜ。", u"また来い。"}, {u"这下扯平了。", u"下次再来。"}},
      // Leaving the rival.
      {"1N", 1, {u"そうか、", u"行くのか。", u"また走ろうぜ。"}, {u"要走了吗？", u"改天再一起跑吧。"}},
  };
  return rows;
}

// A column may not begin with these: they stay at the foot of the column before.
bool closesColumn(char16_t c) { return c == u'、' || c == u'。' || c == u'？' || c == u'！'; }

}  // namespace

namespace {

// The row of a cut; a cut without words of its own has its scene's first; null for a scene of
// none.
const TalkRow* talkRow(const std::string& scene, int cut) {
  for (const TalkRow& row : talkRows()) {
    if (scene == row.scene && cut == row.cut) return &row;
  }
  for (const TalkRow& row : talkRows()) {
    if (scene == row.scene) return &row;
  }
  return nullptr;
}

}  // namespace

std::vector<std::u16string> talkLines(const std::string& scene, int cut) {
  const TalkRow* row = talkRow(scene, cut);
  return row != nullptr ? row->lines : std::vector<std::u16string>{};
}

std::vector<std::u16string> talkCaption(const std::string& scene, int cut) {
  const TalkRow* row = talkRow(scene, cut);
  return row != nullptr ? row->caption : std::vector<std::u16string>{};
}

std::vector<std::u16string> wrapColumns(const std::vector<std::u16string>& lines, int perColumn) {
  std::vector<std::u16string> columns;
  if (perColumn < 2) return columns;
  for (const std::u16string& line : lines) {
    size_t at = 0;
    while (at < line.size()) {
      size_t n = std::min(static_cast<size_t>(perColumn), line.size() - at);
      if (at + n < line.size()) {
        // A column that must break ends after its last comma when that is past its middle;
        // a closing mark that would head the next column takes the last character with it.
        const size_t comma = line.rfind(u'、', at + n - 1);
        if (comma != std::u16string::npos && comma >= at + n / 2 && comma + 1 < at + n) {
          n = comma + 1 - at;
        } else if (closesColumn(line[at + n])) {
          --n;
        }
      }
      columns.push_back(line.substr(at, n));
      at += n;
    }
  }
  return columns;
}

Bytes balloonOf(int, const std::string& scene, int cut) {
  demowriter::Balloon b;
  b.first = 5;
  b.last = 50 + 30 * cut;
  b.texture = kTalkBalloon;
  b.x = kTalkBalloonX;
  b.y = kTalkBalloonY;
  b.startAnimation = 1;
  b.flags = 1;
  std::vector<std::u16string> columns = wrapColumns(talkLines(scene, cut), kTalkColumnChars);
  if (columns.size() > static_cast<size_t>(kTalkColumns)) columns.resize(static_cast<size_t>(kTalkColumns));
  // The block of columns stands in the middle of the picture: its right edge is the text
  // origin, its columns follow to the left (kTalkCell wide, kTalkColumnGap apart).
  const float block = static_cast<float>(columns.size()) * kTalkCell +
                      static_cast<float>(columns.empty() ? 0 : columns.size() - 1) * kTalkColumnGap;
  b.textX = (static_cast<float>(kTalkBalloonWidth) + block) / 2.0f;
  b.textY = kTalkPadding;
  int32_t frame = b.first;
  for (size_t k = 0; k < columns.size(); ++k) {
    if (k > 0) b.chars.push_back({frame, 10, 0});
    for (char16_t c : columns[k]) {
      b.chars.push_back({frame, static_cast<uint16_t>(c), 0});
      frame += 2;
    }
  }
  b.vibrations.push_back({20, 23, 0});
  // A cut fades to black after its balloon, into the next cut or the scenario's own closing
  // fade. The scenes after a race (won, lost) have no closing fade: they end on their last
  // picture, which the story's continue shows behind its question, so they keep it.
  std::vector<demowriter::FrameSpan> fades;
  if (scene.size() < 2 || (scene[1] != 'W' && scene[1] != 'L')) fades.push_back({b.last - 10, b.last, 2});
  return demowriter::balloonFile({{30, 40, 0}}, fades, {b});
}

std::string balloonCharacters() {
  std::set<char16_t> codes;
  for (const TalkRow& row : talkRows()) {
    for (const std::u16string& line : row.lines) codes.insert(line.begin(), line.end());
  }
  codes.insert(u'・');  // the emphasis dot
  std::string list = "20-7E";
  for (char16_t c : codes) {
    if (c >= 0x20 && c <= 0x7E) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, ",%X", static_cast<unsigned>(c));
    list += hex;
  }
  return list;
}

}  // namespace mkdemo
