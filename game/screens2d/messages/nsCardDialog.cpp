/*
 * Holds the fixed texts of the card dialog for interim cards, data recovery and card renewal. Each
 * record is two sets of six line pointers, Japanese then Chinese, with the title first and null
 * filling the unused tail. Nothing is computed here; a sequence hands a whole record to the
 * dialog.
 */
#include "game/screens2d/messages/CardMessages.h"

namespace rscCardDialogUTF8 {

// A const at namespace scope has internal linkage by default; the extern declarations in the
// included header make these records visible to other units. A new record therefore needs its
// declaration there, and an entry in tbl_sMsgLangSet with kMsgLangSetCount raised from 19.
const sMsgLangSet interim_cancel = {
    {"Vantor仮免許証が挿入されました ", "再発行申請がキャンセルされているため ", "この仮免許証は使用できません。 ", "免許証をお取りください。 ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet interim_done = {
    {"Vantor免許証再発行 ", "Vantor免許証の再発行が完了しました。 ", "新しい免許証はゲーム終了後に出てきます。 ", "忘れずにお持ち帰りください。 ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet interim_expire = {
    {"Vantor仮免許証が挿入されました ", "免許証再発行申請の期限が切れています。 ", "この仮免許証は使用できません。 ", "免許証をお取りください。  ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet interim_inprog = {
    {"Vantor仮免許証が挿入されました ", "免許証の再発行手続き中です。 ", "使用可能日はVantor.NETをご確認ください。 ", "免許証をお取りください。  ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet interim_needappli = {
    {"Vantor仮免許証が挿入されました ", "この仮免許証を使用するには ", "Vantor.NETにて仮免許証申請が必要です。 ", "免許証をお取りください。 ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet interim_offline = {
    {"Vantor仮免許証が挿入されました ", "オフラインでのプレイとなります。 ", "仮免許証が発行できません。 ", nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet interim_reissue = {
    {"Vantor仮免許証が挿入されました ", "免許証を再発行中です。 ", "しばらくお待ちください。 ", nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet recover_exec = {
    {"免許証データ復旧中 ", "免許証データの復旧作業中です。 ", "しばらくお待ちください。 ", nullptr, nullptr, nullptr},
    {"驾照数据恢复中 ", "驾照数据正在恢复。 ", "请稍候。 ", nullptr, nullptr, nullptr},
};

const sMsgLangSet recover_failed = {
    {"免許証データ復旧失敗 ", "免許証データの復旧ができません。 ", "免許証が損傷している可能性があります。 ", "排出された免許証をお取りください。 ", nullptr, nullptr},
    {"恢复失败 ", "驾照数据恢复失败。 ", "驾照可能已经损坏。 ", "请拿取驾照。 ", nullptr, nullptr},
};

// All six lines are in use in both languages, so no further line fits. The marked heading in the
// fourth line separates what the player reads from the steps for the staff.
const sMsgLangSet recover_offline = {
    {"この免許証はデータが破損しています ", "免許証データの復旧ができる場合があります。 ", "店員をお呼びください。 ", "<<店員の方へ>> ", "テストモードのIC CARD RESTORATIONより、 ", "カードデータの復旧を行ってください。 "},
    {"该驾照上的数据已经破损 ", "驾照数据可能可以恢复。 ", "请向店员求助。 ", "<<致店员>> ", "请在这个画面下，同时按住开始键 ", "与框体内部的测试键，就可以进行数据恢复。 "},
};

// The last two lines tell the staff to hold START and press TEST on this screen, so the wording
// must change if that input does. The $p markup around the Japanese title is part of the string
// and has to keep both its ends.
const sMsgLangSet recover_start = {
    {"$p[23]前回のプレイでデータが記録されませんでした$p", "店員をお呼びください。 ", "≪店員の方へ≫ ", "テストモードのIC CARD RESTORATIONを行ってください。 ", "復旧ができなかった場合は、この画面でSTARTを押しながら ", "筐体内部のTESTを押すことでデータの復旧を行います。 "},
    {"上次游戏的数据并未被记录 ", "请向店员求助。 ", "<<致店员>> ", "请使用测试模式的IC卡恢复来进行卡片数据的恢复操作。 ", "不能修复的情况、请在这个画面下，同时按住开始键 ", "与框体内部的测试键，就可以进行数据恢复。 "},
};

const sMsgLangSet recover_success = {
    {"免許証データ復旧 ", "免許証データの復旧が完了しました。 ", nullptr, nullptr, nullptr, nullptr},
    {"驾照数据恢复 ", "驾照数据恢复完成。 ", nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet renew_done = {
    {"更新完了 ", "Vantor免許証の更新は完了しました。 ", "新しい免許証はゲーム終了後に出てきます。 ", "忘れずにお持ち帰りください。 ", nullptr, nullptr},
    {"更新完成 ", "驾照更新已完成。 ", "新的驾照将在游戏结束后被吐出。 ", "请勿忘拿取。 ", nullptr, nullptr},
};

const sMsgLangSet renew_resume_load = {
    {"リジュームプロセス (2) ", "取り出したVantor免許証を挿入してください。 ", nullptr, nullptr, nullptr, nullptr},
    {"重启进程 (2) ", "请将取出的驾照插入。 ", nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet renew_setup = {
    {"アクセス中 ", "Vantor免許証の更新準備中です。 ", nullptr, nullptr, nullptr, nullptr},
    {"正在连接 ", "正在准备更新驾照。 ", nullptr, nullptr, nullptr, nullptr},
};

// The sets need not have equal line counts: Japanese takes three lines, while Chinese joins the
// update notice and the request to wait into its second.
const sMsgLangSet renew_write = {
    {"アクセス中 ", "Vantor免許証を更新中です。 ", "しばらくお待ちください。 ", nullptr, nullptr, nullptr},
    {"正在连接 ", "正在更新驾照。请稍候。 ", nullptr, nullptr, nullptr, nullptr},
};

// Same Japanese text as renew_resume_load, but a separate record for carry-over; a change of
// wording there does not reach this one.
const sMsgLangSet succeed_fail_neweject_resume_2 = {
    {"リジュームプロセス (2) ", "取り出したVantor免許証を挿入してください。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sMsgLangSet interim_inform = {
    {"Vantor仮免許証の作成 ", "免許証再発行申請に必要な仮免許証を発行します。 ", "仮免許証をVantor.NETで再登録することで、 ", "一部データの復旧ができます。 ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The three-day limit is plain text and stands in both the third and the fourth line, so a change
// of the period must touch both.
const sMsgLangSet interim_exec = {
    {"Vantor仮免許証を作成中 ", "仮免許証の発行中です。 ", "$c[ff0000ff]仮免許証の有効期間は３日間です。 ", "発行から３日以内にVantor.NETで ", "再発行申請を行ってください。 ", nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscCardDialogUTF8
