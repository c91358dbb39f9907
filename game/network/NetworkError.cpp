// The network error table.
#include "game/network/NetworkError.h"

// Every text ends with one blank, as the dialog lays it out.
const sNetworkErrorRecord network_error[kNetworkErrorRecords] = {
    {500, 2, {"NETWORK ERROR ",
      {"ＤＨＣＰ取得エラー ", "有効なＩＰアドレスが取得できません。 ", "オフライン・シングル状態で起動します。 ", nullptr, nullptr, nullptr},
      {"DHCP获取错误 ", "无法获得有效的IP地址。 ", "以线下的单人模式启动。 ", nullptr, nullptr, nullptr}}},
    {501, 2, {"NETWORK ERROR ",
      {"ＩＰアドレスエラー ", "有効なＩＰアドレスが設定されていません。 ", "オフライン・シングル状態で起動します。 ", nullptr, nullptr, nullptr},
      {"IP地址错误 ", "无法获得有效的IP地址。 ", "以线下的单人模式启动。 ", nullptr, nullptr, nullptr}}},
    {502, 1, {"NETWORK ERROR ",
      {"ＧＡＴＥＷＡＹエラー ", "デフォルトゲートウェイの取得に失敗しました。 ", "この設定では起動出来ません。 ", nullptr, nullptr, nullptr},
      {"网关错误 ", "获取默认网关失败。 ", "无法以现有设定启动。 ", nullptr, nullptr, nullptr}}},
    {503, 1, {"NETWORK ERROR ",
      {"ＤＮＳエラー ", "プライマリＤＮＳの取得に失敗しました。 ", "この設定では起動出来ません。 ", nullptr, nullptr, nullptr},
      {"DNS Error ", "Primary DNS acquisition has failed. ", "Cannot operate under this setting. ", nullptr, nullptr, nullptr}}},
    {504, 2, {"NETWORK ERROR ",
      {"ネットワーク回線エラー ", "店舗ルーターが認識できません。 ", "オフライン状態で起動します。 ", nullptr, nullptr, nullptr},
      {"网络连接失败 ", "无法识别店内路由器。 ", "以线下模式启动。 ", nullptr, nullptr, nullptr}}},
    {505, 1, {"NETWORK ERROR ",
      {"ネットワーク回線エラー ", "この通信回線では起動出来ません。 ", "専用回線に接続してください。 ", nullptr, nullptr, nullptr},
      {"网络连接失败 ", "无法以当前通信线路启动。 ", "请使用专用通信线路连接。 ", nullptr, nullptr, nullptr}}},
    {506, 2, {"NETWORK ERROR ",
      {"ネットワーク名前解決エラー ", "ホストの検出に失敗しました。 ", nullptr, nullptr, nullptr, nullptr},
      {"网络域名解析错误 ", "搜索主机失败。 ", nullptr, nullptr, nullptr, nullptr}}},
    {507, 1, {"NETWORK ERROR ",
      {"ＩＰアドレスエラー ", "店舗ルータのＩＰアドレスが異常です。 ", nullptr, nullptr, nullptr, nullptr},
      {"IP地址错误 ", "店内路由器的IP地址异常。 ", nullptr, nullptr, nullptr, nullptr}}},
    {6000, 2, {"NETWORK ERROR ",
      {"サーバーボックス認識エラー ", "サーバーボックスとの接続が確認できません。 ", "オフライン・シングル設定状態で起動します。 ", nullptr, nullptr, nullptr},
      {"服务器盒识别失败 ", "无法确认与服务器盒的连接。 ", "以线下模式启动。 ", nullptr, nullptr, nullptr}}},
    {6001, 1, {"NETWORK ERROR ",
      {"$x[20]SEAT NUMBER 設定エラー$x ", "SEAT NUMBER の設定が他の筐体と重なっています。 ", "設定をご確認ください。 ", nullptr, nullptr, nullptr},
      {"座位号设定错误 ", "座位号的设定与其他框体机重复。 ", "请确认您的设定。 ", nullptr, nullptr, nullptr}}},
    {6002, 2, {"NETWORK ERROR ",
      {"ペア筐体認識エラー ", "ペア筐体との接続が確認できません。 ", "シングル設定状態として起動します。 ", nullptr, nullptr, nullptr},
      {"双框体识别错误 ", "无法确认双框体的连接 ", "以单框体模式设定启动。 ", nullptr, nullptr, nullptr}}},
    {6003, 2, {"NETWORK ERROR ",
      {"オフライン状態 ", "ネットワークの接続が確認できません。 ", "シングル設定状態として起動します。 ", nullptr, nullptr, nullptr},
      {"线下状态 ", "无法确认网络连接。 ", "以单人游戏状态启动。 ", nullptr, nullptr, nullptr}}},
    {6004, 1, {"NETWORK ERROR ",
      {"バージョンエラー ", "ペア筐体のプログラムバージョンが違います。 ", "バージョンを確認して再起動してください。 ", nullptr, nullptr, nullptr},
      {"版本错误 ", "双框体的游戏版本不一致。 ", "请确认版本后重新启动。 ", nullptr, nullptr, nullptr}}},
    {6011, 2, {"NETWORK ERROR ",
      {"ネットワークデータエラーです ", "オフラインプレイとなります。 ", nullptr, nullptr, nullptr, nullptr},
      {"网络错误 ", "变更为线下游戏。 ", nullptr, nullptr, nullptr, nullptr}}},
    {6012, 2, {"NETWORK ERROR ",
      {"免許証のみへのデータ保存となります ", "次回オンラインプレイ時に、Vantor.NETに反映されます。 ", nullptr, nullptr, nullptr, nullptr},
      {"只有与驾照相关数据能够保存 ", "将在下次于线上游戏时在TorvVantor.NET上反映出来。 ", nullptr, nullptr, nullptr, nullptr}}},
    {6017, 2, {"NETWORK ERROR ",
      {"ネットワークエラーです ", "現在、全国対戦を続けてプレイ出来ません。 ", nullptr, nullptr, nullptr, nullptr},
      {"未定義 ", "未定義 ", nullptr, nullptr, nullptr, nullptr}}},
    {599, 0, {"UNKNOWN ERROR ",
      {"ネットワークエラー ", "店員をお呼びください。 ", nullptr, nullptr, nullptr, nullptr},
      {"网络错误 ", "请向店员求助。 ", nullptr, nullptr, nullptr, nullptr}}},
};

int searchNetworkErrorMsg(sErrorMsg& message, sNetworkErrorCode::enumNetworkErrorCode code) {
  int i = 0;
  while (network_error[i].code != static_cast<int>(code) && network_error[i].code != sNetworkErrorCode::kUNKNOWN) ++i;
  message = network_error[i].msg;
  return network_error[i].kind;
}
