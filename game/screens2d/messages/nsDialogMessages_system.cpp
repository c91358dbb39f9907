/*
 * Holds service and status texts: start-up, cleaning of the card stocker and card unit, data
 * access, offline saving, penalties and database updates. The cleaning texts follow the work, from
 * the instructions through the running notice to the completion message.
 */
#include "game/screens2d/messages/DialogMessages.h"

namespace rscDialogMessagesUTF8 {

const sDialogMsg Initializing = {
    1,
    false,
    {"Initializing ... ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"初始化中 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The steps depend on their order: take all IC cards out, set the cleaning card and the weight,
// then hold start and press test, the combination seqcommon::isStartAndTest tests. View change
// cancels. The Japanese sentence about the card and weight runs on into the third slot.
const sDialogMsg clean_stocker = {
    5,
    false,
    {"カードストッカーのクリーニングが必要です ", "　$x[16]ストッカーに格納されているICカードを全て取り除き、クリーニングカードと重りをセットして$x ", "　$x[16]ください。準備が出来たらスタートボタンを押しながらテストボタンを押してください。$x ", "　$x[16](ビューチェンジボタンでキャンセルできます)$x ", nullptr, nullptr},
    {"需要清理卡片储存器 ", "请将卡片储存器中的IC卡全部取出，并设置好清理用卡与压力。 ", "准备完毕后，同时按下开始键不放再按下测试键。 ", "(按下视角切换键来取消) ", nullptr, nullptr},
};

const sDialogMsg cleaning = {
    0,
    false,
    {"クリーニング中です ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"正在清理 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Used instead of finish when the stocker was emptied for cleaning, since it also asks for the IC
// cards to be put back.
const sDialogMsg finish_clean = {
    3,
    false,
    {"完了しました ", "ICカードをストッカーに戻してください ", nullptr, nullptr, nullptr, nullptr},
    {"清理完成 ", "请将IC卡放回储存器 ", nullptr, nullptr, nullptr, nullptr},
};

// Here the cleaning card goes in through the front slot, while clean_stocker has it set in the
// stocker, so the two instructions cannot replace each other.
const sDialogMsg unit_clean = {
    3,
    false,
    {"カードユニットクリーニング ", "前面挿入口からクリーニングカードを挿入してください ", nullptr, nullptr, nullptr, nullptr},
    {"清理卡片单元 ", "请从前方插口插入清理用卡 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg finish = {
    0,
    false,
    {"完了しました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"清理完成 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Has the heading and number of accessing_checking, but a false flag and a body that does not say
// what is being accessed.
const sDialogMsg accessing_nograyout = {
    4,
    false,
    {"アクセス中 ", "しばらくお待ちください。 ", nullptr, nullptr, nullptr, nullptr},
    {"正在连接 ", "请稍候。 ", nullptr, nullptr, nullptr, nullptr},
};

// The play is not lost: it is saved on the licence alone and reaches the website at the next
// online play.
const sDialogMsg offline_write = {
    5,
    false,
    {"免許証のみへのデータ保存となります ", "次回オンラインプレイ時に、Vantor.NETに反映されます。 $t[0:8]$p[8](6012)$p$t", nullptr, nullptr, nullptr, nullptr},
    {"只有与驾照相关数据能够保存 ", "将在下次于线上游戏时在Vantor.NET上反映出来。 $t[0:8]$p[8](6012)$p$t", nullptr, nullptr, nullptr, nullptr},
};

// Concerns plays that did not end normally and announces a penalty on part of the play data,
// whereas cheat_account_ban_applied declares the card unusable.
const sDialogMsg cheat_penalty_applied = {
    3,
    false,
    {"プレイデータについてのおしらせ ", "　$x[20]本ICカードおよびプレイログに、正常に終了しなかったプレイの記録が$x ", "　$x[22]多数存在しているため、プレイデータの一部にペナルティを適用しました。$x ", nullptr, nullptr, nullptr},
    {"关于游戏数据的通知 ", "本IC卡以及游戏日志中存在许多非正常游戏结束的记录， ", "因此将会对一部分游戏记录进行惩罚。 ", nullptr, nullptr, nullptr},
};

const sDialogMsg update_ranking = {
    1,
    false,
    {"ランキングデータを更新中… ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"正在更新排名数据… ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg updatedb = {
    1,
    true,
    {"データベースを更新中… ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"数据库更新中… ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8
