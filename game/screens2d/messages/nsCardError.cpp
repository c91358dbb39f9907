/*
 * Holds the fixed error texts for card upgrade, carry-over, issue and printing. Each record is an
 * English label followed by two sets of six line pointers, title first and null after the last
 * used line. The texts differ mainly in who has to act: the player with a button, or the staff by
 * clearing the card, restarting the cabinet or restoring data.
 */
#include "game/screens2d/messages/CardMessages.h"

namespace rscCardErrorUTF8 {

// The card is returned without an upgrade and no button or staff call is asked for. In this record
// and the next two the second set holds English text.
const sErrorMsg error_verup = {
    "VERSION UP ERROR ",
    {"バージョンアップエラー ", "使用できない免許証が挿入されました。 ", "バージョンアップ無しで免許証を排出します。 ", nullptr, nullptr, nullptr},
    {"FAILED TO RENEW ", "Failed to upgrade license card. ", "Eject the card without upgrading. ", nullptr, nullptr, nullptr},
};

const sErrorMsg fail_verup = {
    "VERSION UP ERROR ",
    {"バージョンアップ失敗 ", "Vantor免許証のバージョンアップに失敗しました。 ", "店員をお呼びください。 ", nullptr, nullptr, nullptr},
    {"FAILED TO RENEW ", "Failed to renew license card. ", "Please call an attendant for assistance. ", nullptr, nullptr, nullptr},
};

// Unlike fail_verup, this one offers a retry, with the Start button alone.
const sErrorMsg retry_verup = {
    "VERSION UP ERROR ",
    {"バージョンアップエラー ", "Vantor免許証のバージョンアップ中にエラーが発生しました。 ", "スタートボタンで再開します ", nullptr, nullptr, nullptr},
    {"FAILED TO RENEW ", "Failed to upgrade license card. ", "Press Start button to retry. ", nullptr, nullptr, nullptr},
};

const sErrorMsg succeed_4card_err2 = {
    "CARRY OVER ERROR ",
    {"免許証アクセス異常です ", "店員をお呼びください。 ", " ", "<<店員の方へ>>免許証があれば取り除いて ", "筐体を再起動してください。 ", nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The longest text here: the blank fourth line counts as one of the six, so the Japanese set is
// full and has no null end.
const sErrorMsg succeed_fail_createdb = {
    "CARRY OVER ERROR ",
    {"引き継ぎに失敗しました ", "店員をお呼びください。 ", "（しばらく待って、再度、引き継ぎを試みてください) ", " ", "<<店員の方へ>>免許証があれば取り除いて ", "筐体の再起動を行ってください。 "},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sErrorMsg succeed_fail_newread = {
    "CARRY OVER ERROR ",
    {"免許証アクセス異常です ", "店員をお呼びください。 ", " ", "<<店員の方へ>>免許証が詰まっていれば取り除いて ", "筐体を再起動してください。 ", nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sErrorMsg succeed_fail_newwrite = {
    "CARRY OVER ERROR ",
    {"印刷エラー ", "店員をお呼びください。 ", " ", "<<店員の方へ>>免許証があれば取り除いて ", "筐体を再起動してください。 ", nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sErrorMsg succeed_fail_retrywrite = {
    "CARRY OVER ERROR ",
    {"免許証の書きこみに失敗 ", "店員をお呼びください。 ", " ", "<<店員の方へ>> テストモードのIC CARD RESTORATIONより、 ", "カードデータの復旧を行ってください。 ", nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Both sets use five lines but divide them differently: Chinese spends its third on a blank and
// puts the whole restoration step into its fifth.
const sErrorMsg verup_fail_retrywrite = {
    "VERSION UP ERROR ",
    {"免許証の書きこみ失敗 ", "店員をお呼びください。 ", "<<店員の方へ>> ", "テストモードのIC CARD RESTORATIONより、 ", "免許証データの復旧を行ってください。 ", nullptr},
    {"驾照写入失败 ", "请向店员求助。 ", " ", "<<致店员>> ", "请使用测试模式的IC卡恢复来进行卡片数据的恢复操作。 ", nullptr},
};

const sErrorMsg verup_readcard_err2 = {
    "VERSION UP ERROR ",
    {"バージョンアップできません ", "この免許証は、データが破損しています。 ", "排出された免許証をお取りください。 ", nullptr, nullptr, nullptr},
    {"此驾照无法进行版本升级 ", "该驾照上的数据已经破损。 ", "请拿取驾照。 ", nullptr, nullptr, nullptr},
};

// Tells the player that this play will not be recorded on the card; it asks for no input and no
// staff.
const sErrorMsg fail_write = {
    "FAIL TO ISSUE ",
    {"カードエラー ", "免許証の書き込みに失敗しました。 ", "今回のプレイは免許証に記録されません。 ", nullptr, nullptr, nullptr},
    {"卡片错误 ", "写入驾照失败。 ", "本次游戏将不会被记录在驾照中 ", nullptr, nullptr, nullptr},
};

const sErrorMsg printerr_exceptthermal = {
    "PRINTER ERROR ",
    {"印刷エラー ", "印刷中にエラーが発生しました。 ", "スタートボタンとビューチェンジボタンを押してください。 ", "免許証が排出されない場合には店員をお呼びください。 ", nullptr, nullptr},
    {"打印错误 ", "写入错误。 ", "请同时按下开始键与视角切换键。 ", "如果驾照没有被吐出的话请向店员求助。 ", nullptr, nullptr},
};

// Lines of the two sets do not pair up by index: Japanese puts the fault and the call for staff in
// one line, Chinese in two.
const sErrorMsg fail_newcard = {
    "FAIL TO ISSUE ",
    {"カードエラー ", "新しい免許証の発行に失敗しました。店員をお呼びください。 ", nullptr, nullptr, nullptr, nullptr},
    {"卡片错误 ", "新发行驾照失败。 ", "请向店内相关人员求助。 ", nullptr, nullptr, nullptr},
};

}  // namespace rscCardErrorUTF8
