/*
 * Supplies the dialog records for licence checking, closing time, offline play, play-data notices
 * and the last event's result. Each record joins a number and a flag to six Japanese and six
 * Chinese string slots, filled from the front with nullptr in the unused ones. There is no logic
 * here: other code refers to a record by its name.
 */
#include "game/screens2d/messages/DialogMessages.h"

namespace rscDialogMessagesUTF8 {

const sDialogMsg accessing_checking = {
    4,
    true,
    {"アクセス中 ", "Vantor免許証確認中です。しばらくお待ちください。 ", nullptr, nullptr, nullptr, nullptr},
    {"正在连接 ", "正在确认驾照。请稍候。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg closing_nocardplay = {
    3,
    true,
    {"まもなく閉店時間です ", "ただいまの時間はカードを使ったプレイができません。 ", nullptr, nullptr, nullptr, nullptr},
    {"马上就要打烊了 ", "现在无法使用卡片进行游戏。 ", nullptr, nullptr, nullptr, nullptr},
};

// Japanese fills all six slots, so no nullptr ends the list and a reader has to stop at six.
// Chinese uses five, with the (6010) code at the end of its last sentence, so the two languages do
// not match slot by slot.
const sDialogMsg networkerr = {
    5,
    true,
    {"オフラインプレイ", "    $x[18]走り屋イベントモードはプレイできません。$x", "    $x[18]タイムアタックモードでのベストタイム更新は、$x", "    $x[18]次回のオンラインプレイ時にランキングへ反映されます。$x", "    $x[18]免許証が更新時期をむかえていても、引き続きプレイいただけます。$x", "    $x[16] $t[0:8]$p[8](6010)$p$t "},
    {"线下游戏 ", "不能进行车手活动模式。 ", "计时赛模式的最佳成绩的更新，将会在下次线上游戏时 ", "反映到排名上面。 ", "虽然驾照快需要进行更新了，但也可以继续游戏。 $t[0:8]$p[10](6010)$p$t ", nullptr},
};

const sDialogMsg cheat_account_ban_warning = {
    3,
    false,
    {"プレイデータについてのおしらせ ", "　$x[20]本ICカードおよびプレイログに、通常のプレイとは認められない記録が$x ", "　$x[23]多数存在しております。今後もこの記録が増えていきますと、$x ", "　$x[23]ICカードは使用できなくなりますので、ご注意ください。$x ", nullptr, nullptr},
    {"关于游戏数据的通知  ", "本IC卡以及游戏日志中存在许多非法记录。 ", "请注意，今后如果还有这样的记录增加的话，本IC卡将会无法使用。 ", nullptr, nullptr, nullptr},
};

// The step after cheat_account_ban_warning: the warning says the card will stop working if such
// records increase, this one says it already has.
const sDialogMsg cheat_account_ban_applied = {
    3,
    false,
    {"プレイデータについてのおしらせ ", "　$x[20]本ICカードおよびプレイログに、通常のプレイとは認められない記録が$x ", "　$x[22]多数存在しているため、本ICカードは、使用できません。$x ", nullptr, nullptr, nullptr},
    {"关于游戏数据的通知  ", "本IC卡以及游戏日志中存在许多非法记录， ", "因此本IC卡已经无法使用。 ", nullptr, nullptr, nullptr},
};

const sDialogMsg waiting_for_event_result = {
    4,
    true,
    {"アクセス中 ", "前回のイベント結果を問い合わせています。 ", nullptr, nullptr, nullptr, nullptr},
    {"正在连接 ", "正在查询上次的活动结果。 ", nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8
