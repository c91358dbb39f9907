// The network error table: every code's kind and texts, the final record for unknown codes.
#include "game/network/NetworkError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string join(const char* const* lines) {
  std::string s;
  for (int i = 0; i < 6; ++i) s += std::string(lines[i] != nullptr ? lines[i] : "<null>") + "|";
  return s;
}

using Code = sNetworkErrorCode::enumNetworkErrorCode;

TEST(NetworkErrorTest, EveryCodeWithItsKindAndTexts) {
  const struct {
    int code;
    int kind;
    const char* name;
    const char* japanese;
    const char* chinese;
  } cases[] = {
      {500, 2, "NETWORK ERROR ",
       "ＤＨＣＰ取得エラー |有効なＩＰアドレスが取得できません。 |オフライン・シングル状態で起動します。 |<null>|<null>|<null>|",
       "DHCP获取错误 |无法获得有效的IP地址。 |以线下的单人模式启动。 |<null>|<null>|<null>|"},
      {501, 2, "NETWORK ERROR ",
       "ＩＰアドレスエラー |有効なＩＰアドレスが設定されていません。 |オフライン・シングル状態で起動します。 |<null>|<null>|<null>|",
       "IP地址错误 |无法获得有效的IP地址。 |以线下的单人模式启动。 |<null>|<null>|<null>|"},
      {502, 1, "NETWORK ERROR ",
       "ＧＡＴＥＷＡＹエラー |デフォルトゲートウェイの取得に失敗しました。 |この設定では起動出来ません。 |<null>|<null>|<null>|",
       "网关错误 |获取默认网关失败。 |无法以现有设定启动。 |<null>|<null>|<null>|"},
      {503, 1, "NETWORK ERROR ",
       "ＤＮＳエラー |プライマリＤＮＳの取得に失敗しました。 |この設定では起動出来ません。 |<null>|<null>|<null>|",
       "DNS Error |Primary DNS acquisition has failed. |Cannot operate under this setting. |<null>|<null>|<null>|"},
      {504, 2, "NETWORK ERROR ",
       "ネットワーク回線エラー |店舗ルーターが認識できません。 |オフライン状態で起動します。 |<null>|<null>|<null>|",
       "网络连接失败 |无法识别店内路由器。 |以线下模式启动。 |<null>|<null>|<null>|"},
      {505, 1, "NETWORK ERROR ",
       "ネットワーク回線エラー |この通信回線では起動出来ません。 |専用回線に接続してください。 |<null>|<null>|<null>|",
       "网络连接失败 |无法以当前通信线路启动。 |请使用专用通信线路连接。 |<null>|<null>|<null>|"},
      {506, 2, "NETWORK ERROR ", "ネットワーク名前解決エラー |ホストの検出に失敗しました。 |<null>|<null>|<null>|<null>|",
       "网络域名解析错误 |搜索主机失败。 |<null>|<null>|<null>|<null>|"},
      {507, 1, "NETWORK ERROR ", "ＩＰアドレスエラー |店舗ルータのＩＰアドレスが異常です。 |<null>|<null>|<null>|<null>|",
       "IP地址错误 |店内路由器的IP地址异常。 |<null>|<null>|<null>|<null>|"},
      {6000, 2, "NETWORK ERROR ",
       "サーバーボックス認識エラー |サーバーボックスとの接続が確認できません。 |オフライン・シングル設定状態で起動します。 |<null>|<null>|<null>|",
       "服务器盒识别失败 |无法确认与服务器盒的连接。 |以线下模式启动。 |<null>|<null>|<null>|"},
      {6001, 1, "NETWORK ERROR ",
       "$x[20]SEAT NUMBER 設定エラー$x |SEAT NUMBER の設定が他の筐体と重なっています。 |設定をご確認ください。 |<null>|<null>|<null>|",
       "座位号设定错误 |座位号的设定与其他框体机重复。 |请确认您的设定。 |<null>|<null>|<null>|"},
      {6002, 2, "NETWORK ERROR ",
       "ペア筐体認識エラー |ペア筐体との接続が確認できません。 |シングル設定状態として起動します。 |<null>|<null>|<null>|",
       "双框体识别错误 |无法确认双框体的连接 |以单框体模式设定启动。 |<null>|<null>|<null>|"},
      {6003, 2, "NETWORK ERROR ",
       "オフライン状態 |ネットワークの接続が確認できません。 |シングル設定状態として起動します。 |<null>|<null>|<null>|",
       "线下状态 |无法确认网络连接。 |以单人游戏状态启动。 |<null>|<null>|<null>|"},
      {6004, 1, "NETWORK ERROR ",
       "バージョンエラー |ペア筐体のプログラムバージョンが違います。 |バージョンを確認して再起動してください。 |<null>|<null>|<null>|",
       "版本错误 |双框体的游戏版本不一致。 |请确认版本后重新启动。 |<null>|<null>|<null>|"},
      {6011, 2, "NETWORK ERROR ", "ネットワークデータエラーです |オフラインプレイとなります。 |<null>|<null>|<null>|<null>|",
       "网络错误 |变更为线下游戏。 |<null>|<null>|<null>|<null>|"},
      {6012, 2, "NETWORK ERROR ",
       "免許証のみへのデータ保存となります |次回オンラインプレイ時に、Vantor.NETに反映されます。 |<null>|<null>|<null>|<null>|",
       "只有与驾照相关数据能够保存 |将在下次于线上游戏时在TorvVantor.NET上反映出来。 |<null>|<null>|<null>|<null>|"},
      {6017, 2, "NETWORK ERROR ", "ネットワークエラーです |現在、全国対戦を続けてプレイ出来ません。 |<null>|<null>|<null>|<null>|",
       "未定義 |未定義 |<null>|<null>|<null>|<null>|"},
      {599, 0, "UNKNOWN ERROR ", "ネットワークエラー |店員をお呼びください。 |<null>|<null>|<null>|<null>|",
       "网络错误 |请向店员求助。 |<null>|<null>|<null>|<null>|"},
  };
  ASSERT_EQ(std::size(cases), static_cast<size_t>(kNetworkErrorRecords));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(network_error[i].code, c.code) << "record " << i;
    sErrorMsg m{};
    EXPECT_EQ(searchNetworkErrorMsg(m, static_cast<Code>(c.code)), c.kind) << c.code;
    EXPECT_STREQ(m.pName, c.name) << c.code;
    EXPECT_EQ(join(m.apJapanese), c.japanese) << c.code;
    EXPECT_EQ(join(m.apChinese), c.chinese) << c.code;
  }
}

TEST(NetworkErrorTest, UnknownCodesGiveTheFinalRecord) {
  for (int code : {508, 0, -1, 6005, 6018, 99999}) {
    sErrorMsg m{};
    EXPECT_EQ(searchNetworkErrorMsg(m, static_cast<Code>(code)), 0) << code;
    EXPECT_STREQ(m.pName, "UNKNOWN ERROR ") << code;
    EXPECT_STREQ(m.apJapanese[0], "ネットワークエラー ") << code;
  }
  sErrorMsg m{};
  EXPECT_EQ(searchNetworkErrorMsg(m, sNetworkErrorCode::kOFFLINE), 2);
  EXPECT_STREQ(m.apJapanese[0], "オフライン状態 ");
}

}  // namespace
