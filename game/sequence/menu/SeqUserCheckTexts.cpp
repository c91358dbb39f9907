/*
 * Holds the wording behind the card contents screen as constant Japanese and Chinese pairs. The
 * settings tab shows the explanations and the edit hint as they stand, while the tab code passes
 * the count and rank texts to snprintf as format strings. Both halves of a pair must therefore
 * keep the same conversions in the same order, or one language would read the wrong arguments.
 */
#include "game/sequence/menu/SeqUserCheckTexts.h"

namespace rscMessagesUTF8::nsseqUserCheck {

const sMsgOne configMsg0 = {"Tarveskプレイ時の難易度を変更します。 ", "变更Tarvesk的难易度。 "};
const sMsgOne configMsg1 = {"制覇回数によって変更できる難易度の範囲が変わります。 ", "根据称霸次数难易度的可选择范围也会发生变化。 "};
const sMsgOne configMsg2 = {"レース中の音量を調節します。 ", "调节比赛中的音量。 "};
// A blank second line still needs an entry, because tickTabConfig dereferences both lines of the
// selected item.
const sMsgOne configMsg3 = {" ", " "};
const sMsgOne configMsg4 = {"レース中のライバルのボイス有無を切り替えます。 ", "开启或关闭比赛中播放的对手语音。 "};
const sMsgOne configMsg5 = {"  ", "  "};
const sMsgOne configMsg6 = {"レース中に表示される、コースナビ表示の有無を切り替えます。 ", "开启或关闭比赛中显示的赛道导航图。 "};
const sMsgOne configMsg7 = {"  ", "  "};
const sMsgOne configMsg8 = {"ステアリングの反力の強さを調整します。 ", "调节方向盘的反馈力的强弱。 "};
const sMsgOne configMsg9 = {"  ", "  "};
const sMsgOne configMsg10 = {"レースを強制終了させる機能を追加します。（Tarvesk/タイムアタックのみ） ",
                             "开启或关闭比赛强制结束功能。(仅限Tarvesk/计时赛) "};
const sMsgOne configMsg11 = {"[スタート]と[ビューチェンジ]を同時に押すと、強制終了できます。 ",
                             "比赛中，同时按下[开始键]与[视角切换键]则可以强制结束比赛。 "};
const sMsgOne configMsg12 = {"[スタート]を押すと、各種設定が初期状態に戻ります。 ", "按下[开始键]，各种设定会恢复到初始化状态。 "};
const sMsgOne configMsg13 = {"  ", "  "};
const sMsgOne configEdit = {"[ビューチェンジ]で、設定変更できます。 ", "通过[视角切换键]来变更设定。 "};
// The field is five wide and takes a long; the caller caps the count at 99999 so that it fits.
const sMsgOne battleCount = {" %5ld戦 ", " $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]战 "};
const sMsgOne battleWinCount = {" %5ld勝 ", " $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]胜 "};
const sMsgOne battleLoseCount = {" %5ld敗 ", " $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4]败 "};
const sMsgOne winCount = {"%5ld 勝 ", "$f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4] 胜 "};
const sMsgOne winningCount = {" 現在 %5ld 連勝中 ", " 现在 $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4] 连胜中 "};
const sMsgOne winningCountMAX = {" 最大 %5ld 連勝 ", " 最大 $f[0]$t[0:1]$b%5ld$b$t$x[2] $x$f[4] 连胜 "};
const sMsgOne isAwarded = {" $c[A0A0A0FF]$x[%d]入賞$x$c ", " $c[A0A0A0FF]$x[%d]获奖$x$c "};
// Takes the size alone, since first place is written out in words.
const sMsgOne rank1 = {" $c[FF1800FF]$x[%d]優勝$x$c ", " $c[FF1800FF]$t[0:-3]$x[%d]$b[2]$f[4]冠军$f$b$x$t$c "};
const sMsgOne rankTop10 = {" $c[FFB800FF]$x[%d]%d位$x$c ", " $c[FFB800FF]$t[0:-2]$x[%d]$b[1]%d$b[2]$f[4]名$f$b$x$t$c "};
const sMsgOne rankTop100 = {" $c[00C0FFFF]$x[%d]%d位$x$c ", " $c[00C0FFFF]$x[%d]$f[0]$t[0:1]$b[0]%d$b[1]$t$f[4]名 "};
const sMsgOne rankTop1000 = {" $c[00C0FFFF]$x[%d]%d位$x$c ", " $c[00C0FFFF]$x[%d]$f[0]$t[0:1]$b[0]%d$b[1]$t$f[4]名 "};
// Used for rank 1000 exactly.
const sMsgOne rankIn = {" $c[00C0FFFF]$x[%d]%d位$x$c ", " $c[00C0FFFF]$t[0:-2]$x[%d]$b[1]%d名$b$x$t$c "};
const sMsgOne eventScaleBig = {" $c[FFB800FF]$x[28]全国$x$c ", " $c[FFB800FF]$x[28]全国$x$c "};
const sMsgOne eventScale = {" $c[FFB800FF]$x[20]全国$x$c ", " $c[FFB800FF]$x[20]全国$x$c "};

}  // namespace rscMessagesUTF8::nsseqUserCheck
