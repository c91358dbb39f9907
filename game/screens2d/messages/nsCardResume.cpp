/*
 * Holds the error texts for a renewal or carry-over that stops with a card inside the machine, and
 * for the resume steps that follow. Fault records say what failed and which buttons lead on;
 * resume records tell the staff what to remove and when to press Start. The second numbered step
 * of each resume is not an error record but a card dialog record in rscCardDialogUTF8, so the two
 * units must be worded together.
 */
#include "game/screens2d/messages/CardMessages.h"

namespace rscCardResumeUTF8 {

// This resume has no step number, since no card has to be inserted again: the removed card is
// already used and goes back to the customer.
const sErrorMsg fail_renew_eject_resume = {
    "RENEW ERROR ",
    {"リジュームプロセス ", "詰まったVantor免許証を取り出してください。 ", "取り出した免許証は使用済みですので、お客様にお渡しください。 ", "完了したら蓋を閉めてスタートボタンを押してください ", nullptr, nullptr},
    {"重启进程 ", "请将卡住的驾照取出。 ", "取出的驾照是已经使用完毕的，请还给客人。 ", "结束后请关上机盖，按下开始键。 ", nullptr, nullptr},
};

// All six lines are taken in both sets, which is why the staff heading shares the fifth line with
// its instruction.
const sErrorMsg fail_renew_eject = {
    "RENEW ERROR ",
    {"免許証排出エラー ", "古いVantor免許証の排出に失敗しました。 ", "スタートボタンとビューチェンジボタンを押してください。 ", "免許証が排出されない場合には店員をお呼びください。 ", "<<店員の方へ>> STARTを押しながら筐体内部の ", "TESTを押すことでリジュームプロセスに移行します。 "},
    {"驾照吐出错误 ", "旧驾照吐出错误。 ", "请同时按下开始键与视角切换键。 ", "如果驾照没有被吐出，请向店员求助 ", "<<致店员>> 按下开始键不放再按下框体内部的 ", "测试键来重启进程。 "},
};

// Step 1 of the renewal resume; renew_resume_load carries the title with (2) and asks for the
// removed card to be inserted.
const sErrorMsg fail_renew_feed_resume_1 = {
    "RENEW ERROR ",
    {"リジュームプロセス (1) ", "詰まったVantor免許証を取り出してください。 ", "完了したら蓋を閉めてスタートボタンを押してください。 ", nullptr, nullptr, nullptr},
    {"重启进程 (1) ", "请将卡住的驾照取出。 ", "结束后请关上机盖，按下开始键。 ", nullptr, nullptr, nullptr},
};

const sErrorMsg fail_renew_feed = {
    "RENEW ERROR ",
    {"免許証ストッカーエラー ", "新しい免許証の送り出しに失敗しました。 ", "店員をお呼びください。 ", "<<店員の方へ>> ", "この画面を表示したまま、STARTを押しながら ", "筐体内部のTESTを押すことでリジュームプロセスに移行します。 "},
    {"驾照存储器错误 ", "新的驾照吐出失败。 ", "请向店员求助。 ", "<<致店员>> ", "同时按下开始键与框体内部的测试键 ", "将会进入重启进程。 "},
};

// This record, fail_renew_notnew and fail_renew_read share their first two lines; the third names
// the cause, and fail_renew_read ends without one.
const sErrorMsg fail_renew_jam = {
    "RENEW ERROR ",
    {"カードエラー ", "Vantor免許証確認時にエラーが発生しました。 ", "カード詰まりです。 ", nullptr, nullptr, nullptr},
    {"卡片错误 ", "在确认驾照时发生错误。 ", "卡片被卡住。 ", nullptr, nullptr, nullptr},
};

const sErrorMsg fail_renew_notnew = {
    "RENEW ERROR ",
    {"カードエラー ", "Vantor免許証確認時にエラーが発生しました。 ", "新しいカードではありません。 ", "新品の免許証を挿入してください。 ", nullptr, nullptr},
    {"卡片错误 ", "在确认驾照时发生错误。 ", "这并不是一张新的卡片。 ", nullptr, nullptr, nullptr},
};

const sErrorMsg fail_renew_read = {
    "RENEW ERROR ",
    {"カードエラー ", "Vantor免許証確認時にエラーが発生しました。 ", nullptr, nullptr, nullptr, nullptr},
    {"卡片错误 ", "在确认驾照时发生错误。 ", nullptr, nullptr, nullptr, nullptr},
};

const sErrorMsg fail_renew_shutter = {
    "RENEW ERROR ",
    {"シャッターエラー ", "差込口に免許証があれば取り除いてください。 ", nullptr, nullptr, nullptr, nullptr},
    {"机盖错误 ", "插入口中如果有驾照的话请取出。 ", nullptr, nullptr, nullptr, nullptr},
};

const sErrorMsg fail_renew_to_test = {
    "RENEW ERROR ",
    {"更新に失敗しました ", "店員をお呼びください。 ", " ", "<<店員の方へ>> ", "テストモードのIC CARD RESTORATIONより、 ", "カードデータの復旧を行ってください。 "},
    {"更新错误 ", "请向店员求助。 ", " ", "<<致店员>> ", "请使用测试模式的IC卡恢复来进行卡片数据的恢复操作。 ", nullptr},
};

const sErrorMsg fail_renew_write = {
    "RENEW ERROR ",
    {"更新エラー ", "Vantor免許証更新時にエラーが発生しました。 ", "スタートボタンとビューチェンジボタンでやり直します。 ", nullptr, nullptr, nullptr},
    {"更新错误 ", "驾照更新时发生错误。 ", "请同时按下开始键与视角切换键重新开始。 ", nullptr, nullptr, nullptr},
};

// The four Japanese lines equal the first four of fail_renew_eject, but the staff's way into the
// resume process is left out.
const sErrorMsg succeed_fail_eject_shutter = {
    "CARRY OVER ERROR ",
    {"免許証排出エラー ", "古いVantor免許証の排出に失敗しました。 ", "スタートボタンとビューチェンジボタンを押してください。 ", "免許証が排出されない場合には店員をお呼びください。 ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// An empty stocker needs a refill, not a resume: here START with TEST continues the exchange,
// while in succeed_fail_neweject the same buttons enter the resume process.
const sErrorMsg succeed_fail_neweject2 = {
    "CARRY OVER ERROR ",
    {"ストッカーが空です ", "免許証の在庫がなくなりました。 ", " ", "店員に免許証の補充をお申し付けください。 ", "STARTを押しながら筐体内部のTESTを押すことで ", "続行されます。 "},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Step 1 of the carry-over resume; succeed_fail_neweject_resume_2 is its step 2.
const sErrorMsg succeed_fail_neweject_resume_1 = {
    "CARRY OVER ERROR ",
    {"リジュームプロセス (1) ", "詰まったVantor免許証を取り出してください。 ", "完了したら蓋を閉めてスタートボタンを押してください。 ", nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sErrorMsg succeed_fail_neweject_resume_fail = {
    "CARRY OVER ERROR ",
    {"引き継ぎに失敗しました ", "Orvo免許証は破棄してください。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sErrorMsg succeed_fail_neweject = {
    "CARRY OVER ERROR ",
    {"免許証ストッカーエラー ", "新しい免許証の送り出しに失敗しました。 ", "店員をお呼びください。 ", "<<店員の方へ>> ", "STARTを押しながら筐体内部のTESTを押すことで ", "リジュームプロセスに移行します。 "},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscCardResumeUTF8
