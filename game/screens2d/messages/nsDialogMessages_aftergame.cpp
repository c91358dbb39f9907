/*
 * Gives the wording for screenshots, card frames, stickers, character parts, event results,
 * continue questions and postponed promotion or demotion. Where a question has a Yes and a No
 * record, both repeat the question and differ in the line that tells what the answer leads to. The
 * records are plain constants, and the code that names them decides which one applies. Chinese may
 * use fewer slots than Japanese, so lines have to be counted per language.
 */
#include "game/screens2d/messages/DialogMessages.h"

namespace rscDialogMessagesUTF8 {

const sDialogMsg prog_screen_shot = {
    1,
    true,
    {"スクリーンショット アップロード中... ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg get_screen_shot = {
    4,
    true,
    {"スクリーンショットを獲得しました ", "撮影した写真はVantor.NETでご覧いただけます。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", "SOME INFORMATION... :-( ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg myframe_net = {
    1,
    true,
    {"マイフレームを決定しました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"确定个性化背景", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Holds the same number, flag and texts as myframe_net, so a change of wording has to be made in
// both to keep them alike.
const sDialogMsg myframe_normal = {
    1,
    true,
    {"マイフレームを決定しました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"确定个性化背景", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg put_event_sticker_net_member = {
    1,
    true,
    {"ステッカーを貼りました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"黏贴贴纸 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg abandon_event_sticker_net_member = {
    1,
    true,
    {"ステッカーを貼りませんでした ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"未黏贴贴纸 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Has the same heading as event_cnt_networkerr but another consequence: here the finished play was
// not submitted as an event record, there the event cannot be continued.
const sDialogMsg event_ta_offline_result = {
    3,
    true,
    {"ネットワークエラー ", "今回のプレイは、イベント記録として申請されませんでした。 ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误 ", "本次游戏并未被申请为活动记录。 ", nullptr, nullptr, nullptr, nullptr},
};

// The count of three wins is part of the text, a full-width digit in Japanese and a plain one in
// Chinese. There is no format field, so another limit needs new strings in both languages.
const sDialogMsg event_straight_win_limit = {
    1,
    true,
    {"$x[26]おめでとうございます。３連勝を達成しました。$x ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"恭喜您，已达成3连胜。 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg get_myframe = {
    1,
    true,
    {"マイフレームを獲得しました！ ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"获得个性化背景! ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg closing_continue = {
    3,
    true,
    {"まもなく閉店時間です ", "ただいまの時間はコンティニューができません。 ", nullptr, nullptr, nullptr, nullptr},
    {"马上就要打烊了 ", "现在不能进行继续游戏操作。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg event_cnt_networkerr = {
    3,
    true,
    {"ネットワークエラー ", "走り屋イベントを続けてプレイ出来ません。 ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误 ", "无法继续进行车手活动模式的游戏。 ", nullptr, nullptr, nullptr, nullptr},
};

// This record, event_cnt_event_close and event_cnt_point_shortage share the second line, that
// continuing is not possible, and differ in the heading that gives the reason. A new wording of
// that line has to be repeated in all three.
const sDialogMsg event_cnt_one_chance = {
    4,
    true,
    {"このイベントはワンチャンスイベントです ", "コンティニューができません。 ", nullptr, nullptr, nullptr, nullptr},
    {"这个活动是一局定胜负 ", "不能继续游戏。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg event_cnt_event_close = {
    4,
    true,
    {"イベント終了時刻になりました ", "コンティニューができません。 ", nullptr, nullptr, nullptr, nullptr},
    {"活动结束时间到了 ", "不能继续游戏。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg event_cnt_point_shortage = {
    4,
    true,
    {"イベントの参加費が不足しています ", "コンティニューができません。 ", nullptr, nullptr, nullptr, nullptr},
    {"活动参加费用不足 ", "不能继续游戏。 ", nullptr, nullptr, nullptr, nullptr},
};

// Four records share this Japanese heading: three Yes texts, one for each way of playing on, and
// continueNo, which names no mode and so fits as the No text to each of them.
const sDialogMsg eventContinueYes = {
    14,
    false,
    {"コンティニュー？ ", "イベント参加費を払って、ゲームを続けます。 ", nullptr, nullptr, nullptr, nullptr},
    {"要续关吗？ ", "支付活动参加费用，继续游戏。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg continueNo = {
    14,
    false,
    {"コンティニュー？ ", "ゲームを終了します。 ", nullptr, nullptr, nullptr, nullptr},
    {"要续关吗？ ", "结束游戏。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg vsContinueYes = {
    14,
    false,
    {"コンティニュー？ ", "店内対戦の受け付けを続けます。 ", nullptr, nullptr, nullptr, nullptr},
    {"要续关吗？ ", "继续接受店内对战。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg netContinueYes = {
    14,
    false,
    {"コンティニュー？ ", "全国対戦の待ち受けになります。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", "未定義 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg mychara = {
    1,
    true,
    {"マイキャラパーツ獲得！ ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"获得我的角色部件 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The third line names the part that is lost. Yes discards the part being worn, while getPartsNo
// discards the one just won, so exchanging the two records would announce the wrong loss.
const sDialogMsg getPartsYes = {
    14,
    true,
    {"マイキャラパーツを獲得しました", "付け替えますか？", "付け替えると、装着中のパーツは破棄されます。 ", nullptr, nullptr, nullptr},
    {"获得我的角色部件 ", "要更换吗？ ", "更换后，正在装备的部件将被丢弃。 ", nullptr, nullptr, nullptr},
};

const sDialogMsg getPartsNo = {
    14,
    true,
    {"マイキャラパーツを獲得しました", "付け替えますか？", "付け替えない場合、獲得したパーツは破棄されます。 ", nullptr, nullptr, nullptr},
    {"获得我的角色部件 ", "要更换吗？ ", "不更换的话，获得的部件将被丢弃。 ", nullptr, nullptr, nullptr},
};

// Confirms the change and repeats the loss announced by getPartsYes. Its counterpart noChangeEXP
// reports only that nothing was changed and does not mention the discarded part again.
const sDialogMsg changePartsOff = {
    4,
    true,
    {"マイキャラパーツを付け替えました ", "付け替え前のパーツは破棄されます。 ", nullptr, nullptr, nullptr, nullptr},
    {"我的角色部件已经更换完毕 ", "替换前的部件将被丢弃。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg noChangeEXP = {
    1,
    true,
    {"マイキャラパーツを付け替えませんでした ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"我的角色部件未更换完毕 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The decision is put off, not dropped: because a computer player took over for the opponent, the
// next battle decides. adjourn_demote says the same for a demotion, with an identical middle line.
const sDialogMsg adjourn_promote = {
    3,
    true,
    {"昇格判定は次回に持ち越されます ", "対戦相手がコンピュータに切り替わったため、 ", "昇格の判定は次回のバトルに持ち越されます。 ", nullptr, nullptr, nullptr},
    {"晋级判定顺延至下一场 ", "由于对手已切换为电脑， ", "晋级判定将顺延至下一场对战。 ", nullptr, nullptr, nullptr},
};

const sDialogMsg adjourn_demote = {
    3,
    true,
    {"降格判定は次回に持ち越されます ", "対戦相手がコンピュータに切り替わったため、 ", "降格の判定は次回のバトルに持ち越されます。 ", nullptr, nullptr, nullptr},
    {"降级判定顺延至下一场 ", "由于对手已切换为电脑， ", "降级判定将顺延至下一场对战。 ", nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8
