// The battle information panel's formats: {Japanese, Chinese} pairs in UTF-8, each ending in a
// blank that is part of the text; the markup is the text modules'.
#include "game/race_screens/VostBattleInfoParts.h"

namespace rscMessagesUTF8::nscVostBattleInfo {
// Both languages of an entry must take the same conversions in the same order, because the caller
// passes one argument list whichever text is picked; here that is three long values.
const sMsgOne winLoseCount = {
    "%5ld戦 %5ld勝 %5ld敗 ",
    "$f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]战 $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]胜 $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]败 "};
const sMsgOne winCount = {"%5ld 勝 ", "$f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4] 胜 "};
// Takes a double; the doubled percent sign prints one.
const sMsgOne winRate = {"勝率 %3.1f%% ", "胜率 $f[0]$t[0:1]$b %3.1f%% "};
const sMsgOne winningCount = {"現在 %5ld 連勝中 ", "现在 $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4] 连胜中 "};
const sMsgOne winningCountMAX = {"最大 %5ld 連勝 ", "最大 $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4] 连胜 "};
// Copied as plain text and never used as a format, like rank1 and eventScale, so a percent sign
// here would appear as it stands.
const sMsgOne isAwarded = {"$c[A0A0A0FF]入賞$c ", "$c[A0A0A0FF]获奖$c "};
const sMsgOne rank1 = {"$c[FF1800FF]$t[0:-3]$x[28]$y[20]$b[1]優勝$b$y$x$t$c ",
                       "$c[FF1800FF]$t[0:-3]$x[28]$y[20]$b[2]$f[4]冠军$f$b$y$x$t$c "};
// The rank formats take an int, unlike the %5ld counts, which need a long.
const sMsgOne rankTop10 = {"$c[FFB800FF]$t[0:-2]$x[24]$y[18]$b[1]%d位$b$y$x$t$c ",
                           "$c[FFB800FF]$t[0:-2]$x[24]$y[18]$b[1]%d$b[2]$f[4]名$f$b$y$x$t$c "};
const sMsgOne rankTop100 = {"$c[00C0FFFF]$t[0:-2]$x[20]$y[18]$b[1]%d位$b$y$x$t$c ",
                            "$c[00C0FFFF]$f[0]$t[0:1]$b[0]%d$b[1]$t$f[4]名 "};
const sMsgOne rankTop1000 = {"$c[00C0FFFF]$t[0:-2]$x[16]$y[18]$b[1]%d位$b$y$x$t$c ",
                             "$c[00C0FFFF]$f[0]$t[0:1]$b[0]%d$b[1]$t$f[4]名 "};
const sMsgOne rankIn = {"$c[00C0FFFF]$t[0:-2]$x[14]$y[18]$b[1]%d位$b$y$x$t$c ",
                        "$c[00C0FFFF]$t[0:-2]$x[14]$y[18]$b[1]%d名$b$y$x$t$c "};
const sMsgOne eventScale = {"$c[FFB800FF]$x[28]全国$x$c ", "$c[FFB800FF]$x[20]全国$x$c "};
// The width of five pads short numbers with blanks: 42 takes three blanks before it, so columns of
// counts keep their width.
const sMsgOne battle = {"%5ld戦 ", "$f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]战 "};
const sMsgOne win = {"%5ld勝 ", "$f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]胜 "};
const sMsgOne lose = {"%5ld敗 ", "$f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]败 "};
}  // namespace rscMessagesUTF8::nscVostBattleInfo
