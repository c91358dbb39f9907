// The continue dialog's texts, the driving advice (five common tips and the course tips of
// the rivals that have advice, two lines each) and the advice thresholds: {Japanese, Chinese}
// pairs in UTF-8, each ending in a blank that is part of the text.
#include "game/race_screens/VostContinueDialog.h"

namespace rscMessagesUTF8::nscVostContinueDialog {
// First choice after a won story race: go on to the next rival.
const sMsgOne messeage0 = {"ゲームを続けます。（次のライバルとバトル） ", "继续游戏。(同下一位对手对战) "};
// Second choice for each dialog type: go on, but on another course.
const sMsgOne messeage1 = {"ゲームを続けます。（別のコースに遠征） ", "继续游戏。(去别的赛道远征) "};
// Third choice for each dialog type: end the game.
const sMsgOne messeage2 = {"ゲームを終了します。 ", "结束游戏。 "};
// The headline, set on text key 1 at each cursor move. Its number follows neither the cursor nor
// the type.
const sMsgOne messeage3 = {"コンティニュー？ ", "要续关吗？ "};
// First choice after a lost story race: a rematch with the same rival.
const sMsgOne messeage4 = {"ゲームを続けます。（同じライバルと再戦） ", "继续游戏。(与同一位对手再战) "};
// First choice in time attack: drive the same course again.
const sMsgOne messeage5 = {"ゲームを続けます。（同じコースを走行） ", "继续游戏。(同样的赛道) "};
// A const object at namespace scope has internal linkage in C++. The extern declaration ahead of
// each advice text gives it external linkage; the messeage texts above get theirs from the
// declarations in the header.
extern const sMsgOne advice1_0;
// Common tip 0, for too little full throttle: the share in percent lies below the row's limit of
// 65 or 70. The second line advises full throttle on the straights.
const sMsgOne advice1_0 = {"アクセルを全開にしている時間が短いようです。 ", "油门全开的时间好像很短。 "};
extern const sMsgOne advice1_1;
const sMsgOne advice1_1 = {"ストレート区間は、アクセル全開で走りましょう。 ", "直道的时候就请踩足油门行驶吧。 "};
extern const sMsgOne advice2_0;
// Common tip 1, for hardly any hard braking. The limits are fractions of a percent: a share of
// 0.004 gives 0.4, which is below both 0.5 and 0.6. The second line advises firm braking before
// tight corners.
const sMsgOne advice2_0 = {"ブレーキを全く踏んでいないか、踏み込みが浅いようです。 ", "有没有全力踩下刹车了？还是踩得太轻了？ "};
extern const sMsgOne advice2_1;
const sMsgOne advice2_1 = {"きついコーナーは進入前に、しっかりとブレーキを踏んでみましょう。 ", "在进入很急的弯道之前，请用全力踩下刹车吧。 "};
extern const sMsgOne advice3_0;
// Common tip 2, for a cornering evaluation below -350: -400 brings it up, -300 does not. The text
// speaks of entering corners too fast and of time lost against the wall.
const sMsgOne advice3_0 = {"オーバースピードで曲がろうとしているようです。壁に接触することが一番のタイムロスです。 ", "是不是想超速过弯？与墙壁碰撞的话可是最损耗时间的。 "};
extern const sMsgOne advice3_1;
const sMsgOne advice3_1 = {"コーナー進入前にブレーキを踏み、ハンドルの切りはじめも早めてみましょう。 ", "在入弯之前请及早踩下刹车、打下方向盘。 "};
extern const sMsgOne advice4_0;
// Common tip 3, for both pedals pressed together. This is the one test that hits when the measured
// value is above its limit: a share of 0.012 gives 1.2, too much for a row with 1.1 but accepted
// by a row with 1.5.
const sMsgOne advice4_0 = {"アクセルとブレーキを同時に踏んでいる時間が長いようです。 ", "你好像经常同时踩下油门和刹车。 "};
extern const sMsgOne advice4_1;
const sMsgOne advice4_1 = {"アクセルとブレーキは、なるべく同時に踏まないようにしましょう。 ", "请尽量不要同时踩下油门和刹车。 "};
extern const sMsgOne advice5_0;
// Common tip 4, for a steering evaluation below the row's limit. At -300 it comes up for the first
// two rows, whose limit is -200, but not for the others, whose limit is -350.
const sMsgOne advice5_0 = {"速度が高いままで、ハンドルを大きく切ったり、すばやく切りすぎています。 ", "在速度很快的情况下过多地大幅转动方向盘。 "};
extern const sMsgOne advice5_1;
const sMsgOne advice5_1 = {"きれいに曲がるためには、今回より速度を落としてコーナリングしてみましょう。 ", "为了能够漂亮的过弯，请在弯道时减速过弯。 "};
// The course tips, three per rival in the thresholds' row order.
extern const sMsgOne advice101_0;
// Tips 0 to 2, for "Rookie": the hairpin below the summit, the downhill corners and the straight
// after the bridge. In each pair the first line names the place and the mistake, the second the
// remedy.
const sMsgOne advice101_0 = {"ハロー峠の頂上手前のヘアピンで膨らんでいるようです。 ", "进入哈罗山口山顶前的发夹弯时好像跑宽了。 "};
extern const sMsgOne advice101_1;
const sMsgOne advice101_1 = {"ヘアピンの手前でしっかり減速し、内側を狙いましょう。 ", "请在发夹弯前充分减速，瞄准内侧。 "};
extern const sMsgOne advice102_0;
const sMsgOne advice102_0 = {"ハロー峠の下りの連続コーナーでリズムが崩れています。 ", "哈罗山口下坡的连续弯道节奏乱了。 "};
extern const sMsgOne advice102_1;
const sMsgOne advice102_1 = {"一つ目のコーナーを丁寧に抜けると次が楽になります。 ", "稳稳通过第一个弯，后面就轻松了。 "};
extern const sMsgOne advice103_0;
const sMsgOne advice103_0 = {"ハロー峠の橋の先の直線でアクセルを戻しています。 ", "在哈罗山口桥后的直道上松开了油门。 "};
extern const sMsgOne advice103_1;
const sMsgOne advice103_1 = {"橋を渡ったら迷わず全開で加速しましょう。 ", "过桥后请毫不犹豫地全速加速。 "};
// Tips 3 to 5, for "Drifter", on the same pass as the three before: tunnel exit, lookout curve and
// the last left corner.
extern const sMsgOne advice104_0;
const sMsgOne advice104_0 = {"ハロー峠のトンネル出口で壁に寄りすぎています。 ", "在哈罗山口隧道出口太靠近墙壁了。 "};
extern const sMsgOne advice104_1;
const sMsgOne advice104_1 = {"出口の明るさに備えて早めにラインを決めましょう。 ", "为出口的亮光做好准备，提早确定路线吧。 "};
extern const sMsgOne advice105_0;
const sMsgOne advice105_0 = {"ハロー峠の展望台カーブでブレーキが遅れています。 ", "在哈罗山口观景台弯道刹车晚了。 "};
extern const sMsgOne advice105_1;
const sMsgOne advice105_1 = {"看板を目印にブレーキを踏み始めましょう。 ", "请以广告牌为标记开始刹车。 "};
extern const sMsgOne advice106_0;
const sMsgOne advice106_0 = {"ハロー峠のゴール前の左コーナーで失速しています。 ", "在哈罗山口终点前的左弯失速了。 "};
extern const sMsgOne advice106_1;
const sMsgOne advice106_1 = {"最後まで気を抜かず、立ち上がりで全開にしましょう。 ", "坚持到最后，出弯时请全力加速。 "};
// Tips 6 to 8, for "Veteran", where the second course begins: the fast ridge corner, the S-bend at
// the quarry and the long descent.
extern const sMsgOne advice107_0;
const sMsgOne advice107_0 = {"コバルト尾根の尾根道の高速コーナーで速度を落としすぎです。 ", "在钴岭山脊的高速弯道减速过多。 "};
extern const sMsgOne advice107_1;
const sMsgOne advice107_1 = {"軽いブレーキで姿勢を整えるだけで曲がれます。 ", "只需轻踩刹车调整姿态就能过弯。 "};
extern const sMsgOne advice108_0;
const sMsgOne advice108_0 = {"コバルト尾根の採石場跡のS字で切り返しが遅れています。 ", "在钴岭采石场遗址的S弯回方向晚了。 "};
extern const sMsgOne advice108_1;
const sMsgOne advice108_1 = {"一つ目の出口で早めにハンドルを戻しましょう。 ", "请在第一个弯的出口尽早回正方向盘。 "};
extern const sMsgOne advice109_0;
const sMsgOne advice109_0 = {"コバルト尾根の長い下り坂で速度が出すぎています。 ", "在钴岭的长下坡速度过快。 "};
extern const sMsgOne advice109_1;
const sMsgOne advice109_1 = {"坂の途中で一度ブレーキを当てておきましょう。 ", "请在下坡途中先轻踩一次刹车。 "};
// Tips 9 to 11, for "Cobalt2": the hairpin under the pylon, the blind right corner and the summit
// straight.
extern const sMsgOne advice110_0;
const sMsgOne advice110_0 = {"コバルト尾根の鉄塔下のヘアピンで外側に流れています。 ", "在钴岭铁塔下的发夹弯向外侧滑出。 "};
extern const sMsgOne advice110_1;
const sMsgOne advice110_1 = {"進入を遅らせて、奥で向きを変えましょう。 ", "请推迟入弯，在弯道深处转向。 "};
extern const sMsgOne advice111_0;
const sMsgOne advice111_0 = {"コバルト尾根の見通しの悪い右コーナーで迷っています。 ", "在钴岭视线不好的右弯犹豫不决。 "};
extern const sMsgOne advice111_1;
const sMsgOne advice111_1 = {"ガードレールの切れ目がコーナーの合図です。 ", "护栏的缺口就是弯道的信号。 "};
extern const sMsgOne advice112_0;
const sMsgOne advice112_0 = {"コバルト尾根の山頂の直線で加速が遅れています。 ", "在钴岭山顶直道上加速晚了。 "};
extern const sMsgOne advice112_1;
const sMsgOne advice112_1 = {"手前のコーナーの立ち上がりを重視しましょう。 ", "请重视前一个弯的出弯。 "};
// Tips 12 to 14, for "Cobalt3": loose gravel, the chain of hairpins and the bridge before the
// goal.
extern const sMsgOne advice113_0;
const sMsgOne advice113_0 = {"コバルト尾根の砂利の浮いた区間で滑っています。 ", "在钴岭砂石浮起的路段打滑了。 "};
extern const sMsgOne advice113_1;
const sMsgOne advice113_1 = {"この区間ではハンドルを小さく、穏やかに操作しましょう。 ", "在这一段请小幅、平稳地操作方向盘。 "};
extern const sMsgOne advice114_0;
const sMsgOne advice114_0 = {"コバルト尾根の連続ヘアピンで壁に当たっています。 ", "在钴岭的连续发夹弯撞到了墙。 "};
extern const sMsgOne advice114_1;
const sMsgOne advice114_1 = {"一つずつ確実に減速してから曲がりましょう。 ", "请逐个确实减速后再过弯。 "};
extern const sMsgOne advice115_0;
const sMsgOne advice115_0 = {"コバルト尾根のゴール手前の橋でラインが乱れています。 ", "在钴岭终点前的桥上路线乱了。 "};
extern const sMsgOne advice115_1;
const sMsgOne advice115_1 = {"橋の継ぎ目に惑わされず、まっすぐ抜けましょう。 ", "不要被桥的接缝干扰，直线通过吧。 "};
// Tips 15 to 17, for "Ace", where the third course begins: first corner, back straight and
// chicane. This row and those after it ask for 65 percent full throttle instead of 70.
extern const sMsgOne advice116_0;
const sMsgOne advice116_0 = {"リングウッドの第1コーナーで突っ込みすぎています。 ", "在环木赛道第一弯冲得太猛了。 "};
extern const sMsgOne advice116_1;
const sMsgOne advice116_1 = {"スタート直後は周りを見て、早めにブレーキを踏みましょう。 ", "起步后请观察周围，提早刹车。 "};
extern const sMsgOne advice117_0;
const sMsgOne advice117_0 = {"リングウッドのバックストレートで伸びが足りません。 ", "在环木赛道的后直道上速度不够。 "};
extern const sMsgOne advice117_1;
const sMsgOne advice117_1 = {"手前の最終ヘアピンを小さく回って加速しましょう。 ", "请小角度通过前面的发夹弯再加速。 "};
extern const sMsgOne advice118_0;
const sMsgOne advice118_0 = {"リングウッドのシケインで縁石に乗りすぎています。 ", "在环木赛道的减速弯压路肩太多了。 "};
extern const sMsgOne advice118_1;
const sMsgOne advice118_1 = {"縁石は少しだけ使い、車を安定させましょう。 ", "请只稍微利用路肩，保持车身稳定。 "};
// Tips 18 to 20, for "Ringwood2": the fast S-bend, the stretch before the pits and the descent at
// the overpass.
extern const sMsgOne advice119_0;
const sMsgOne advice119_0 = {"リングウッドの高速S字でハンドルが大きすぎます。 ", "在环木赛道的高速S弯方向盘打得太大了。 "};
extern const sMsgOne advice119_1;
const sMsgOne advice119_1 = {"小さな操作で、流れるように抜けましょう。 ", "请用小幅操作流畅地通过。 "};
extern const sMsgOne advice120_0;
const sMsgOne advice120_0 = {"リングウッドのピット前で減速しています。 ", "在环木赛道维修区前减速了。 "};
extern const sMsgOne advice120_1;
const sMsgOne advice120_1 = {"ホームストレートは最後まで全開で走りましょう。 ", "主直道请全速跑到最后。 "};
extern const sMsgOne advice121_0;
const sMsgOne advice121_0 = {"リングウッドの立体交差の下りで姿勢を崩しています。 ", "在环木赛道立交桥的下坡失去了姿态。 "};
extern const sMsgOne advice121_1;
const sMsgOne advice121_1 = {"下りに入る前に速度を整えておきましょう。 ", "进入下坡前请先调整好速度。 "};
// Tips 21 to 23, for "Ringwood3": the compound corner at the stands, the last hairpin and the
// tunnel.
extern const sMsgOne advice122_0;
const sMsgOne advice122_0 = {"リングウッドの観客席前の複合コーナーで遅れています。 ", "在环木赛道观众席前的复合弯落后了。 "};
extern const sMsgOne advice122_1;
const sMsgOne advice122_1 = {"二つ目の頂点を意識して、出口を広く使いましょう。 ", "注意第二个弯心，充分利用出口。 "};
extern const sMsgOne advice123_0;
const sMsgOne advice123_0 = {"リングウッドの最終ヘアピンでブレーキが甘いようです。 ", "在环木赛道最后的发夹弯刹车不够。 "};
extern const sMsgOne advice123_1;
const sMsgOne advice123_1 = {"看板の手前で強くブレーキを踏みましょう。 ", "请在广告牌前用力踩刹车。 "};
extern const sMsgOne advice124_0;
const sMsgOne advice124_0 = {"リングウッドのトンネル区間でラインが外に寄っています。 ", "在环木赛道隧道路段路线偏向外侧。 "};
extern const sMsgOne advice124_1;
const sMsgOne advice124_1 = {"トンネルの中は内側の白線を目印にしましょう。 ", "在隧道里请以内侧白线为标记。 "};
// Tips 24 to 26, for "Vesper1", the only row on the fourth course: the corner by the waterfall,
// the exit of the suspension bridge and the corners along the cliff.
extern const sMsgOne advice125_0;
const sMsgOne advice125_0 = {"ヴェスパー渓谷の滝の横のコーナーで膨らんでいます。 ", "在暮星峡谷瀑布旁的弯道跑宽了。 "};
extern const sMsgOne advice125_1;
const sMsgOne advice125_1 = {"水しぶきの手前で減速を終えておきましょう。 ", "请在水花前结束减速。 "};
extern const sMsgOne advice126_0;
const sMsgOne advice126_0 = {"ヴェスパー渓谷の吊り橋の先で加速が遅れています。 ", "在暮星峡谷吊桥后加速晚了。 "};
extern const sMsgOne advice126_1;
const sMsgOne advice126_1 = {"吊り橋を渡りきる前からアクセルを開けましょう。 ", "请在过完吊桥前就开始加油。 "};
extern const sMsgOne advice127_0;
const sMsgOne advice127_0 = {"ヴェスパー渓谷の崖沿いの連続コーナーで壁に当たっています。 ", "在暮星峡谷沿崖的连续弯道撞到了墙。 "};
extern const sMsgOne advice127_1;
const sMsgOne advice127_1 = {"崖側を恐れず、道幅をいっぱいに使いましょう。 ", "不要害怕崖边，请充分利用路面宽度。 "};
}  // namespace rscMessagesUTF8::nscVostContinueDialog

namespace msg = rscMessagesUTF8::nscVostContinueDialog;

// The rival keys are the rival table's: two rivals of the first course, three of the second,
// three of the third, one of the fourth.
const cVostContinue_Advice::sRivalAdviceParam cVostContinue_Advice::rival_advice_param[kRows] = {
    {"Rookie", 70.0f, 0.5f, -350.0f, 1.5f, -200.0f, {0, 1, 2}},
    {"Drifter", 70.0f, 0.5f, -350.0f, 1.5f, -200.0f, {3, 4, 5}},
    {"Veteran", 70.0f, 0.6f, -350.0f, 1.1f, -350.0f, {6, 7, 8}},
    {"Cobalt2", 70.0f, 0.6f, -350.0f, 1.1f, -350.0f, {9, 10, 11}},
    {"Cobalt3", 70.0f, 0.6f, -350.0f, 1.1f, -350.0f, {12, 13, 14}},
    {"Ace", 65.0f, 0.6f, -350.0f, 1.1f, -350.0f, {15, 16, 17}},
    {"Ringwood2", 65.0f, 0.6f, -350.0f, 1.1f, -350.0f, {18, 19, 20}},
    {"Ringwood3", 65.0f, 0.6f, -350.0f, 1.1f, -350.0f, {21, 22, 23}},
    {"Vesper1", 65.0f, 0.6f, -350.0f, 1.1f, -350.0f, {24, 25, 26}},
};

// The index is the number startDisp gives to the test that hit, so the order here must follow the
// order of those tests. The entries hold their texts by value, which is why the texts are defined
// earlier: objects of one source file that need run-time initialisation are set up in order of
// definition.
cVostContinue_Advice::sAdviceMessage cVostContinue_Advice::common_advice_message_j[kCommonAdvices] = {
    {"TIPS_CNT_001", msg::advice1_0, msg::advice1_1},
    {"TIPS_CNT_002", msg::advice2_0, msg::advice2_1},
    {"TIPS_CNT_003", msg::advice3_0, msg::advice3_1},
    {"TIPS_CNT_004", msg::advice4_0, msg::advice4_1},
    {"TIPS_CNT_005", msg::advice5_0, msg::advice5_1},
};

// Indexed by the advice numbers of the threshold rows, so moving an entry gives a rival the wrong
// course's tip. Index n carries the tag number 101 + n: "Cobalt3" holds 12, 13 and 14 and so
// reaches TIPS_CNT_113 to TIPS_CNT_115. More entries than kRivalAdvices would not compile, so a
// new rival needs that count, kRows and a threshold row changed together.
cVostContinue_Advice::sAdviceMessage cVostContinue_Advice::rival_advice_message_j[kRivalAdvices] = {
    {"TIPS_CNT_101", msg::advice101_0, msg::advice101_1},
    {"TIPS_CNT_102", msg::advice102_0, msg::advice102_1},
    {"TIPS_CNT_103", msg::advice103_0, msg::advice103_1},
    {"TIPS_CNT_104", msg::advice104_0, msg::advice104_1},
    {"TIPS_CNT_105", msg::advice105_0, msg::advice105_1},
    {"TIPS_CNT_106", msg::advice106_0, msg::advice106_1},
    {"TIPS_CNT_107", msg::advice107_0, msg::advice107_1},
    {"TIPS_CNT_108", msg::advice108_0, msg::advice108_1},
    {"TIPS_CNT_109", msg::advice109_0, msg::advice109_1},
    {"TIPS_CNT_110", msg::advice110_0, msg::advice110_1},
    {"TIPS_CNT_111", msg::advice111_0, msg::advice111_1},
    {"TIPS_CNT_112", msg::advice112_0, msg::advice112_1},
    {"TIPS_CNT_113", msg::advice113_0, msg::advice113_1},
    {"TIPS_CNT_114", msg::advice114_0, msg::advice114_1},
    {"TIPS_CNT_115", msg::advice115_0, msg::advice115_1},
    {"TIPS_CNT_116", msg::advice116_0, msg::advice116_1},
    {"TIPS_CNT_117", msg::advice117_0, msg::advice117_1},
    {"TIPS_CNT_118", msg::advice118_0, msg::advice118_1},
    {"TIPS_CNT_119", msg::advice119_0, msg::advice119_1},
    {"TIPS_CNT_120", msg::advice120_0, msg::advice120_1},
    {"TIPS_CNT_121", msg::advice121_0, msg::advice121_1},
    {"TIPS_CNT_122", msg::advice122_0, msg::advice122_1},
    {"TIPS_CNT_123", msg::advice123_0, msg::advice123_1},
    {"TIPS_CNT_124", msg::advice124_0, msg::advice124_1},
    {"TIPS_CNT_125", msg::advice125_0, msg::advice125_1},
    {"TIPS_CNT_126", msg::advice126_0, msg::advice126_1},
    {"TIPS_CNT_127", msg::advice127_0, msg::advice127_1},
};
