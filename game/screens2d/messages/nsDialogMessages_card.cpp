/*
 * Holds the texts about the licence card: issuing, upgrading, data transfer, interim cards, jams,
 * empty stock and ejection. Many records share a heading and differ in the reason or in what the
 * player should do next, so the body lines matter when choosing one. Some name buttons to press,
 * and the code showing them has to react to those buttons. Several Chinese sides use just one slot
 * where Japanese uses more, so a layout cannot take its line count from the other language.
 */
#include "game/screens2d/messages/DialogMessages.h"

namespace rscDialogMessagesUTF8 {

const sDialogMsg waitit = {
    1,
    true,
    {"しばらくお待ちください ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"请稍候 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The third line promises that the view change button cancels, so this text fits only where that
// button is handled. quitupgrade then tells the player the result.
const sDialogMsg cannotupgrade = {
    3,
    true,
    {"免許証の在庫がありません ", "免許証の補充を店員にお申し付けください。 ", "ビューチェンジボタンを押すとキャンセルします。 ", nullptr, nullptr, nullptr},
    {"驾照已无库存 ", "请提醒店员进行驾照的补充。 ", "按下视角切换键即可取消。 ", nullptr, nullptr, nullptr},
};

// Tells both effects of the cancel: the old licence comes out and play goes on without a card. The
// $p[16] tag spans both Japanese sentences and is closed by the bare $p at the end of the same
// slot.
const sDialogMsg quitupgrade = {
    3,
    true,
    {"免許証の更新をキャンセルしました ", "$p[16]排出された免許証をお取りください。 免許証の更新は行なわれず、カード無しプレイに移行します。$p", nullptr, nullptr, nullptr, nullptr},
    {"驾照的更新已被取消 ", "请拿取已被吐出的驾照。未进行驾照的更新，将进入无驾照游戏模式。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg offlineupgrade = {
    0,
    true,
    {"$x[30]オフラインプレイのため免許証更新は出来ません$x ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"由于正在进行线下游戏因此将无法更新驾照 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg verup_readcard_err1 = {
    3,
    true,
    {"バージョンアップできません ", "この免許証は、データが破損しています。 ", "排出された免許証をお取りください。 ", nullptr, nullptr, nullptr},
    {"此驾照无法进行版本升级 ", "该驾照上的数据已经破损。 ", "请拿取驾照。 ", nullptr, nullptr, nullptr},
};

// The order of the lines is the order of the work: take the jammed card out first, then press
// start and view change together, the combination seqcommon::isStartAndView tests. Staff are
// called only if the card cannot be removed.
const sDialogMsg verup_fail_eject = {
    3,
    true,
    {"免許証が詰まりました ", "差込口に免許証があれば取り除いて ", "スタートとビューチェンジボタンを押してください。 ", "免許証が取り除けない場合は、店員をお呼びください。 ", nullptr, nullptr},
    {"驾照被卡住了 ", "如果在插入口有驾照的话请取出后 ", "按下开始键与视角切换键。 ", "如果取不出驾照的话，请向店员求助。 ", nullptr, nullptr},
};

// Here start and view change together mean another attempt at writing, not a cancel. The card has
// not been written when this text applies.
const sDialogMsg succeed_fail_write = {
    3,
    true,
    {"免許証の書きこみ失敗 ", "　　$x[19]スタートとビューチェンジボタンを押して、再度書きこみを試みてください。$x ", "　　$x[22]免許証の書きこみが成功しない場合は店員をお呼びください。$x ", nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg cardmsg_notforget = {
    11,
    false,
    {"Vantor免許証が発行されました ", "新しい免許証はゲーム終了後に出てきます。 ", "忘れずにお持ち帰りください。 ", nullptr, nullptr, nullptr},
    {"驾照已发行完毕 ", "新的驾照将在游戏结束后吐出。 ", "请勿忘取回。 ", nullptr, nullptr, nullptr},
};

// A refusal that can be overcome: the transfer becomes possible once the player is online, so the
// text asks for another try and not for staff.
const sDialogMsg succeed_offline1 = {
    3,
    true,
    {"オフラインでは引き継ぎを行えません ", "$x[23]　　オンラインでのプレイを行うことで、引き継ぎが可能です。$x ", "$x[23]　　オンライン状態で、再度引き継ぎを試みてください。$x ", nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Differs from cardmsg_empty1 by offering a cancel with the view change button, so it belongs
// where that button is handled. Japanese gives the offer a slot of its own, while Chinese adds it
// to the second: three lines against two.
const sDialogMsg cardmsg_empty0 = {
    3,
    true,
    {"免許証の在庫がありません ", "店員に免許証の補充をお申し付けください。 ", "ビューチェンジボタンを押すと免許証発行をキャンセルします。 ", nullptr, nullptr, nullptr},
    {"驾照已无库存 ", "请向店员要求补充驾照。 按下视角切换键可取消驾照的发行。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg cardmsg_empty1 = {
    3,
    true,
    {"免許証の在庫がありません ", "店員に免許証の補充をお申し付けください。 ", nullptr, nullptr, nullptr, nullptr},
    {"驾照已无库存 ", "请向店员要求补充驾照。 ", nullptr, nullptr, nullptr, nullptr},
};

// Shares its heading with succeed_4card_offline; only the second line separates damaged card data
// from a card that was never played online.
const sDialogMsg succeed_4card_err1 = {
    3,
    true,
    {"この免許証は引き継ぎできません ", "この免許証は、データが破損しています。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg succeed_4card_offline = {
    3,
    true,
    {"この免許証は引き継ぎできません ", "オンラインでのプレイを行ったことがない免許証は、引き継ぎできません。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// An earlier transfer of this card failed and still counts as running. The text asks the player to
// wait a while without naming a time, so it stays true if the length of the wait changes.
const sDialogMsg succeed_5min_err = {
    3,
    true,
    {"引き継ぎ中です ", "　　$x[22]このPlevo免許証は、Orvoにデータを引き継ぎ中です。$x ", "　　$x[22]前回の引き継ぎに失敗しており、再度引き継ぎを試みる場合は、$x ", "　　$x[22]しばらく待ってから引き継ぎを実施してください。$x ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Final, unlike succeed_5min_err: the card's data has already been transferred, so waiting and
// trying again does not help.
const sDialogMsg succeed_again_err = {
    3,
    true,
    {"引き継ぎできません ", "この免許証は、すでに引き継ぎ済です。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Gives the same instructions as verup_fail_eject, but one Japanese sentence runs from the second
// slot into the third. Those two lines have to stay together and in order.
const sDialogMsg succeed_fail_eject = {
    3,
    true,
    {"免許証が詰まりました ", "$x[20]　差込口に免許証があれば、取り除いてスタートとビューチェンジボタンを$x ", "$x[20]　押してください。免許証が取り除けない場合は、店員をお呼びください。$x ", nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Explains what the choice affects before it is made: prefecture contests, the split of regional
// qualifiers and the time attack ranking by prefecture. The number of prefectures, 47, is written
// into the text in full-width digits.
const sDialogMsg homearea_info = {
    5,
    false,
    {"ホームエリア設定を行います ", "　$x[22]４７都道府県の中から、ホームエリアを選んでください。$x ", "　$x[22]ホームエリアは、走り屋イベントの県別大会や、地方予選の振り分け、$x ", "　$x[22]タイムアタックの県別ランキングに使用されます。$x ", nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg cardmsg_issueing = {
    1,
    false,
    {"Vantor免許証を発行中です ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"驾照发行中 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg upgrading = {
    1,
    true,
    {"バージョンアップ中です ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"版本升级中… ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg upgradingfinish = {
    1,
    true,
    {"バージョンアップが完了しました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"版本升级结束 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Ends like ejectnoupgrading, with the card ejected and not upgraded, but gives being offline as
// the reason. The other record states no reason.
const sDialogMsg ejectnoupgradingoffline = {
    1,
    true,
    {"オフラインのためバージョンアップできません ", "免許証を排出します。 ", nullptr, nullptr, nullptr, nullptr},
    {"由于未在线上，因此无法进行版本更新 ", "驾照将被吐出。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg ejectnoupgrading = {
    1,
    true,
    {"バージョンアップ無しで免許証を排出します ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"吐出未升级版本的驾照 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg removeit = {
    0,
    false,
    {"Vantor免許証をお取りください ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg cancel = {
    0,
    false,
    {"キャンセルしました ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg carderr_empty = {
    3,
    true,
    {"カードエラー ", "免許証の在庫がありません。店員に免許証の補充をお申し付けください。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Three records refuse an interim licence for different reasons: issuing is suspended here,
// networkerr_interim reports a network error, and offline_interim says the machine is offline.
const sDialogMsg disable_interim = {
    3,
    true,
    {"仮免許発行停止中 ", "現在、仮免許証は発行できません。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg networkerr_interim = {
    3,
    true,
    {"ネットワークエラー ", "仮免許証が発行できません。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg offline_interim = {
    0,
    true,
    {"オフラインのため、仮免許証は発行できません ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8
