// The card error table and its lookup.
#include "game/playerdata/CardError.h"

// Every text ends with one blank, as the dialogs were laid out with it.
const sCardErrorRecord card_error[kCardErrorRecords] = {
    {401,
     3,
     {"READ ERROR ",
      {"読み込みエラー ", "免許証の読み込みに失敗しました ", nullptr, nullptr, nullptr, nullptr},
      {"读取错误 ", "读取驾照失败。 ", nullptr, nullptr, nullptr, nullptr}}},
    {402,
     2,
     {"WRITE ERROR ",
      {"$x[24]免許証の書き込みに失敗しました$x ", "今回のプレイは免許証に記録されません。 ", nullptr, nullptr, nullptr,
       nullptr},
      {"驾照写入失败 ", "本次游戏将不会被记录在驾照中 ", nullptr, nullptr, nullptr, nullptr}}},
    {403,
     1,
     {"CARD JAM ",
      {"免許証が詰まりました ", "スタートボタンとビューチェンジボタンを押してください。 ",
       "免許証が排出されない場合には店員をお呼びください。 ", nullptr, nullptr, nullptr},
      {"Vantor驾照被卡住了 ", "请按下开始键与视角切换健。 ", "如果驾照没有被吐出的话请向店员求助。 ", nullptr, nullptr,
       nullptr}}},
    {404,
     2,
     {"SHUTTER ERROR ",
      {"シャッターエラーです ", "差込口に免許証があれば取り除いて ",
       "スタートボタンとビューチェンジボタンを押してください。 ", "免許証が取り出せない場合には店員をお呼びください。 ",
       nullptr, nullptr},
      {"机盖错误 ", "如果在插入口有驾照的话请取出后 ", "按下开始键与视角切换键。 ",
       "如果取不出驾照的话，请向店员求助。 ", nullptr, nullptr}}},
    {405,
     2,
     {"VERIFY ERROR ",
      {"$x[24]免許証の書き込みに失敗しました$x ", "今回のプレイは免許証に記録されません。 ", nullptr, nullptr, nullptr,
       nullptr},
      {"驾照写入失败 ", "本次游戏将不会被记录在驾照中 ", nullptr, nullptr, nullptr, nullptr}}},
    {406,
     3,
     {"UNKNOWN CARD ",
      {"カードエラー ", "Vantorの免許証ではありません ", nullptr, nullptr, nullptr, nullptr},
      {"卡片错误 ", "非Vantor的驾照。 ", nullptr, nullptr, nullptr, nullptr}}},
    {407,
     0,
     {"NOT NEW CARD ",
      {"カードエラー ", "店員をお呼びください ", nullptr, nullptr, nullptr, nullptr},
      {"卡片错误 ", "请向店员求助。 ", nullptr, nullptr, nullptr, nullptr}}},
    {408,
     3,
     {"DELETE CARD ",
      {"カードエラー ", "この免許証は使用済みです。 ", nullptr, nullptr, nullptr, nullptr},
      {"卡片错误 ", "本驾照使用次数已尽。 ", nullptr, nullptr, nullptr, nullptr}}},
    {409,
     3,
     {"CARD INSERTED WRONG SIDE ",
      {"$x[24]免許証の向きは正しいですか？$x ", "Vantor専用免許証が正しく挿入されているかを確認してください。 ",
       "正しく挿入されている場合にはデータが破損しています。 ", nullptr, nullptr, nullptr},
      {"驾照的朝向是否正确？ ", "请确认是否已将TorvVantor专用驾照正确插入。 ",
       "如果已正确插入，则本驾照的数据已破损。 ", nullptr, nullptr, nullptr}}},
    {410,
     3,
     {"INTERRUPTED CARD ",
      {"$x[24]免許証が認識できませんでした$x ", "Vantor専用の免許証が挿入されていることを確認してください。 ",
       "専用の免許証の場合にはデータが破損しています。 ", nullptr, nullptr, nullptr},
      {"无法识别驾照 ", "请确认插入的是否是TorvVantor的专用驾照。 ", "如果已确认是专用驾照则本驾照数据已破损。 ",
       nullptr, nullptr, nullptr}}},
    {411,
     3,
     {"MERGE FAILED ",
      {"$x[24]免許証が認識できませんでした$x ", "Vantor専用の免許証が挿入されていることを確認してください。 ",
       "専用の免許証の場合にはデータが破損しています。 ", nullptr, nullptr, nullptr},
      {"无法识别驾照 ", "请确认插入的是否是Vantor的专用驾照。 ", "如果已确认是专用驾照则本驾照数据已破损。 ", nullptr,
       nullptr, nullptr}}},
    {412,
     3,
     {"UNKNOWN ID ",
      {"$x[24]免許証が認識できませんでした$x ", "Vantor専用の免許証が挿入されていることを確認してください。 ",
       "専用の免許証の場合にはデータが破損しています。 ", nullptr, nullptr, nullptr},
      {"无法识别驾照 ", "请确认插入的是否是Vantor的专用驾照。 ", "如果已确认是专用驾照则本驾照数据已破损。 ", nullptr,
       nullptr, nullptr}}},
    {413,
     3,
     {"UNKNOWN VERSION ",
      {"$x[18]免許証のフォーマットバージョンが違います$x ", "挿入された免許証と本ゲームのバージョンが異なるため、 ",
       "プレイすることができません。 ", nullptr, nullptr, nullptr},
      {"驾照的格式版本不正确 ", "由于插入的驾照与本游戏版本不一致， ", "所以不能进行游戏。 ", nullptr, nullptr,
       nullptr}}},
    {430,
     3,
     {"NOT LOC TEST CARD ",
      {"$x[20]Plevoの免許証は使用できません$x ", "本ロケテストにおいては、「Orvo」の免許証 ",
       "（ロケテスト専用）のみ使用可能となっております。 ",
       "ロケテスト専用の免許証は、この後の免許証購入画面にて購入が可能です。 ", nullptr, nullptr},
      {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr}}},
    {414,
     3,
     {"NEW CARD ",
      {"$x[24]免許証の認識ができませんでした$x ", "免許証を確認してください。 ", nullptr, nullptr, nullptr, nullptr},
      {"无法识别驾照 ", "请确认驾照。 ", nullptr, nullptr, nullptr, nullptr}}},
    {415,
     0,
     {"CARD CHANGED ",
      {"アクセスエラー ", "免許証の書き込み時に異常が発生しました。 店員をお呼びください。 ", nullptr, nullptr, nullptr,
       nullptr},
      {"浏览错误 ", "在写入驾照时发生异常。 ", "请向店员求助 ", nullptr, nullptr, nullptr}}},
    {416,
     0,
     {"PRINTER ERROR ",
      {"印刷エラーです ", "店員をお呼びください。 ", nullptr, nullptr, nullptr, nullptr},
      {"打印错误 ", "请向店员求助。 ", nullptr, nullptr, nullptr, nullptr}}},
    {417,
     0,
     {"UNIT ERROR ",
      {"ユニットエラー ", "カードリーダライタからの応答がありません。 ", "店員をお呼びください ", nullptr, nullptr,
       nullptr},
      {"单元错误 ", "读卡器无响应， ", "请向店员求助。 ", nullptr, nullptr, nullptr}}},
    {418,
     0,
     {"UNIT ERROR ",
      {"アクセスエラー ", "免許アクセス時にエラーが発生しました。 ", "店員をお呼びください。 ", nullptr, nullptr,
       nullptr},
      {"浏览错误 ", "浏览驾照时发生错误。 ", "请向店员求助。 ", nullptr, nullptr, nullptr}}},
    {419,
     0,
     {"UNIT ERROR ",
      {"アクセスエラー ", "免許アクセス時にエラーが発生しました。 ", "店員をお呼びください。 ", nullptr, nullptr,
       nullptr},
      {"浏览错误 ", "浏览驾照时发生错误。 ", "请向店员求助。 ", nullptr, nullptr, nullptr}}},
    {420,
     0,
     {"UNIT ERROR ",
      {"アクセスエラー ", "免許アクセス時にエラーが発生しました。 ", "店員をお呼びください。 ", nullptr, nullptr,
       nullptr},
      {"浏览错误 ", "浏览驾照时发生错误。 ", "请向店员求助。 ", nullptr, nullptr, nullptr}}},
    {421,
     0,
     {"UNIT STATUS INCOSISTENT ",
      {"アクセスエラー ", "免許アクセス時にエラーが発生しました。 ", "店員をお呼びください。 ", nullptr, nullptr,
       nullptr},
      {"浏览错误 ", "浏览驾照时发生错误。 ", "请向店员求助。 ", nullptr, nullptr, nullptr}}},
    {422,
     0,
     {"INTERRUPTED CARD ",
      {"$x[15]前回のプレイで正常にデータが記録されませんでした$x ",
       "データ復旧ができる場合があります。店員をお呼びください。 ", nullptr, nullptr, nullptr, nullptr},
      {"上次游戏的数据并未被记录 ", "驾照数据可能可以恢复。 请向店员求助。 ", nullptr, nullptr, nullptr, nullptr}}},
    {424,
     3,
     {"UNKNOWN CARD ",
      {"カードエラー ", "この免許証は再申請を行っているため使用できません。 ", nullptr, nullptr, nullptr, nullptr},
      {"卡片错误 ", "本驾照正在再申请中，因此无法使用。 ", nullptr, nullptr, nullptr, nullptr}}},
    {425,
     3,
     {"DISPARITY ID ERROR ",
      {"カードエラー ", "無効な免許証です ", nullptr, nullptr, nullptr, nullptr},
      {"卡片错误 ", "驾照无效。 ", nullptr, nullptr, nullptr, nullptr}}},
    {426,
     0,
     {"CARD EMPTY ",
      {"カードエラー ", "免許証の在庫がありません。 ", nullptr, nullptr, nullptr, nullptr},
      {"卡片错误 ", "驾照已无库存。 ", nullptr, nullptr, nullptr, nullptr}}},
    {423,
     0,
     {"DEAD CARD API ",
      {"ユニットエラー ", "カードリーダライタからの応答がありません。 ", "店員をお呼びください ", nullptr, nullptr,
       nullptr},
      {"单元错误 ", "读卡器无响应， ", "请向店员求助。 ", nullptr, nullptr, nullptr}}},
    {429,
     3,
     {"UNKNOWN CARD ERROR ",
      {"不明なカードエラー ", "予期しないカードエラーが発生しました。 ", "このカードは使用できません。 ", nullptr,
       nullptr, nullptr},
      {"不明的卡片错误 ", "发生不可预测的卡片错误。 ", "无法使用本卡。 ", nullptr, nullptr, nullptr}}},
    {-1,
     0,
     {"UNKNOWN ERROR ",
      {"アクセスエラー ", "免許証のアクセス時に異常が発生しました。 店員をお呼びください。 ", nullptr, nullptr, nullptr,
       nullptr},
      {"浏览错误 ", "浏览驾照时发生错误。 ", "请向店员求助。 ", nullptr, nullptr, nullptr}}},
};

// Maps the result byte through a fixed switch; the returned code is the key for
// searchCardErrorMsg. For example 145 gives 408, whose record is DELETE CARD with kind 3, so the
// card goes back to the player. Several codes of the table, such as 402, 409 to 414 and 423 to
// 426, never come out of this switch.
int translateCardErrorCode(uint8_t ret) {
  // 0 means no error and has no record of its own. Looked up all the same, it would end at the
  // final record and show UNKNOWN ERROR, so a caller has to test for 0 before the lookup.
  if (ret < 128) return 0;
  switch (ret) {
    // 420 shares its name, texts and kind with 418 and 419, so the three differ on screen only if
    // the code itself is shown.
    case 128:
      return 420;
    // 403 is the one record of kind 1, the jam that the player is asked to clear with the two
    // buttons.
    case 129:
      return 403;
    case 130:
      return 416;
    case 131:
      return 404;
    // The run has a gap: 134 is not listed and falls to the default, so this must not be shortened
    // to a range from 132 to 135.
    case 132:
    case 133:
    case 135:
      return 419;
    case 136:
    case 137:
    case 138:
    case 139:
    case 140:
    case 141:
      return 418;
    // 415 has kind 0, so trouble found here ends with a call for staff, unlike the verify error
    // below.
    case 142:
      return 415;
    // 405 carries the same Japanese and Chinese texts and the same kind 2 as the write error 402;
    // only the English name tells the two apart.
    case 143:
      return 405;
    case 144:
      return 406;
    case 145:
      return 408;
    // 422 tells the player that the data of the last play may be recoverable by the staff. Its
    // kind is therefore 0, not the return of the card.
    case 146:
      return 422;
    case 147:
      return 407;
    // 401 is the first record of the table and has kind 3: after a failed read the card goes back.
    case 148:
      return 401;
    default:
      // card_error has no record 400, so the lookup runs on to the final record: UNKNOWN ERROR
      // with kind 0, a call for staff.
      return 400;  // 134, and 149 up
  }
}

// Searches from the front, record by record, since the table is not in code order: 430 stands
// between 413 and 414, and 423 follows 426. Indexing by code or a binary search would pick wrong
// records. Should a code appear twice, the first record wins.
int searchCardErrorMsg(sErrorMsg& message, int code) {
  // The loop has no bound but the final record, whose code of -1 stops it. That record must stay
  // last, and every other code must be above 0, or the records behind it could not be reached.
  // Code 404 stops at index 3; 400 runs through to index 28.
  int i = 0;
  while (card_error[i].code != code && card_error[i].code > 0) ++i;
  // Copies only the pointers. The texts are string literals that last as long as the program, so
  // the message may be kept. Absent lines arrive as null and must be skipped when drawing.
  message = card_error[i].msg;
  // An unknown code also returns 0, the final record's kind, so the result alone does not tell
  // whether the code was found.
  return card_error[i].kind;
}
