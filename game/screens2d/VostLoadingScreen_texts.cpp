// The loading screen's texts (UTF-8 pairs, and the Shift-JIS period format) and picture tables.
#include "game/screens2d/VostLoadingScreen.h"

namespace rscMessagesUTF8::nscVostLoadingScreen {
// チューニングショップ / 车辆改装商店
const sMsgOne tuneShop = {"\xe3\x83\x81\xe3\x83\xa5\xe3\x83\xbc\xe3\x83\x8b\xe3\x83\xb3\xe3\x82\xb0\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\x83\xe3\x83\x97 ", "\xe8\xbd\xa6\xe8\xbe\x86\xe6\x94\xb9\xe8\xa3\x85\xe5\x95\x86\xe5\xba\x97 "};
// 決勝戦日程：%02ld.%02ld～%02ld.%02ld / 未定義
const sMsgOne event_period = {"\xe6\xb1\xba\xe5\x8b\x9d\xe6\x88\xa6\xe6\x97\xa5\xe7\xa8\x8b\xef\xbc\x9a%02ld.%02ld\xef\xbd\x9e%02ld.%02ld ", "\xe6\x9c\xaa\xe5\xae\x9a\xe7\xbe\xa9"};
}  // namespace rscMessagesUTF8::nscVostLoadingScreen
namespace rscMessagesUTF8::nscVostEventLoading {
// The first string is the Japanese text and the second the Chinese one, the same order as in every
// pair here. Each closing space ends the last hex escape, because an escape takes in as many hex
// digits as follow it. A digit or a letter from a to f placed there would become part of the
// escape.
const sMsgOne sticker = {"\xe3\x82\xb9\xe3\x83\x86\xe3\x83\x83\xe3\x82\xab\xe3\x83\xbc ", "\xe8\xb4\xb4\xe7\xba\xb8 "};
// 峠を駆ける走り屋たちの熱い戦い！ / 山道上飞驰的车手们的热血之战！
const sMsgOne subTitle0 = {" \xe5\xb3\xa0\xe3\x82\x92\xe9\xa7\x86\xe3\x81\x91\xe3\x82\x8b\xe8\xb5\xb0\xe3\x82\x8a\xe5\xb1\x8b\xe3\x81\x9f\xe3\x81\xa1\xe3\x81\xae\xe7\x86\xb1\xe3\x81\x84\xe6\x88\xa6\xe3\x81\x84\xef\xbc\x81 ", " \xe5\xb1\xb1\xe9\x81\x93\xe4\xb8\x8a\xe9\xa3\x9e\xe9\xa9\xb0\xe7\x9a\x84\xe8\xbd\xa6\xe6\x89\x8b\xe4\xbb\xac\xe7\x9a\x84\xe7\x83\xad\xe8\xa1\x80\xe4\xb9\x8b\xe6\x88\x98\xef\xbc\x81 "};
// Both languages keep a leading and a trailing space, as subTitle0 does. The bytes are spelled as
// escapes, so the text stays UTF-8 whatever encoding the source file is saved in.
const sMsgOne subTitle1 = {" \xe5\xbe\x85\xe6\x9c\x9b\xe3\x81\xae\xe3\x82\xa4\xe3\x83\x99\xe3\x83\xb3\xe3\x83\x88\xe3\x81\x8c\xe3\x80\x81\xe3\x81\xa4\xe3\x81\x84\xe3\x81\xab\xe9\x96\x8b\xe5\x82\xac\xef\xbc\x81\xe9\xa0\x82\xe7\x82\xb9\xe3\x82\x92\xe7\x9b\xae\xe6\x8c\x87\xe3\x81\x97\xe3\x81\xa6\xe7\xab\xb6\xe3\x81\x88\xef\xbc\x81 ", " \xe4\xb8\x87\xe4\xbc\x97\xe6\x9c\x9f\xe5\xbe\x85\xe7\x9a\x84\xe6\xb4\xbb\xe5\x8a\xa8\xef\xbc\x8c\xe7\xbb\x88\xe4\xba\x8e\xe5\xbc\x80\xe5\xb9\x95\xe4\xba\x86\xef\xbc\x81\xe5\x90\x91\xe7\x9d\x80\xe5\x86\xa0\xe5\x86\x9b\xe5\x8a\xaa\xe5\x8a\x9b\xe5\x90\xa7\xef\xbc\x81 "};
}  // namespace rscMessagesUTF8::nscVostEventLoading

// "%4ld.%02ld.%02ld〜%02ld.%02ld" in Shift-JIS.
extern const char kVostNextPeriodFormat[];
// Takes five int arguments: the first is padded with spaces to four columns, the others with zeros
// to two, so 4 prints as 04. The bytes 0x81 and 0x60 (the backquote) are together one Shift-JIS
// character, the wave dash, so the backquote must stay right behind the escape. The extern
// declaration above gives the constant external linkage, which a const at namespace scope would
// not have by itself.
const char kVostNextPeriodFormat[] = "%4d.%02d.%02d\x81`%02d.%02d";

// Index i holds the picture numbered i + 1, so index 0 is 01 and index 14 is 15. The size must
// match the header's declaration and kPictures; an entry left out would compile and leave a null
// pointer at the end. The names carry no folder.
const char* const loading_zfo_list_jp[15] = {
    "RAC005_loadingscreen01_m_R8.zfo",
    "RAC005_loadingscreen02_m_R8.zfo",
    "RAC005_loadingscreen03_m_R8.zfo",
    "RAC005_loadingscreen04_m_R8.zfo",
    "RAC005_loadingscreen05_m_R8.zfo",
    "RAC005_loadingscreen06_m_R8.zfo",
    "RAC005_loadingscreen07_m_R8.zfo",
    "RAC005_loadingscreen08_m_R8.zfo",
    "RAC005_loadingscreen09_m_R8.zfo",
    "RAC005_loadingscreen10_m_R8.zfo",
    "RAC005_loadingscreen11_m_R8.zfo",
    "RAC005_loadingscreen12_m_R8.zfo",
    "RAC005_loadingscreen13_m_R8.zfo",
    "RAC005_loadingscreen14_m_R8.zfo",
    "RAC005_loadingscreen15_m_R8.zfo",
};
// Runs parallel to the Japanese table: the same index gives the same picture number, with the C_
// prefix on the name. A picture added, dropped or moved in one table needs the same change in the
// other.
const char* const loading_zfo_list_ch[15] = {
    "C_RAC005_loadingscreen01_m_R8.zfo",
    "C_RAC005_loadingscreen02_m_R8.zfo",
    "C_RAC005_loadingscreen03_m_R8.zfo",
    "C_RAC005_loadingscreen04_m_R8.zfo",
    "C_RAC005_loadingscreen05_m_R8.zfo",
    "C_RAC005_loadingscreen06_m_R8.zfo",
    "C_RAC005_loadingscreen07_m_R8.zfo",
    "C_RAC005_loadingscreen08_m_R8.zfo",
    "C_RAC005_loadingscreen09_m_R8.zfo",
    "C_RAC005_loadingscreen10_m_R8.zfo",
    "C_RAC005_loadingscreen11_m_R8.zfo",
    "C_RAC005_loadingscreen12_m_R8.zfo",
    "C_RAC005_loadingscreen13_m_R8.zfo",
    "C_RAC005_loadingscreen14_m_R8.zfo",
    "C_RAC005_loadingscreen15_m_R8.zfo",
};
// Event pictures are numbered from 1 and this table from 0: picture 1 is at index 0 and picture 20
// at index 19, so the number used unchanged as an index would run past the end at 20. The current
// event has this one table for both languages.
const char* const loading_zfo_list_current[20] = {
    "RAC005_image_01a_n_R8.zfo",
    "RAC005_image_02a_n_R8.zfo",
    "RAC005_image_03a_n_R8.zfo",
    "RAC005_image_04a_n_R8.zfo",
    "RAC005_image_05a_n_R8.zfo",
    "RAC005_image_06a_n_R8.zfo",
    "RAC005_image_07a_n_R8.zfo",
    "RAC005_image_08a_n_R8.zfo",
    "RAC005_image_09a_n_R8.zfo",
    "RAC005_image_10a_n_R8.zfo",
    "RAC005_image_11a_n_R8.zfo",
    "RAC005_image_12a_n_R8.zfo",
    "RAC005_image_13a_n_R8.zfo",
    "RAC005_image_14a_n_R8.zfo",
    "RAC005_image_15a_n_R8.zfo",
    "RAC005_image_16a_n_R8.zfo",
    "RAC005_image_17a_n_R8.zfo",
    "RAC005_image_18a_n_R8.zfo",
    "RAC005_image_19a_n_R8.zfo",
    "RAC005_image_20a_n_R8.zfo",
};
// Numbered like the current event's table, but with the b pictures in place of the a ones, so an
// event keeps its index in both.
const char* const loading_zfo_list_next_JP[20] = {
    "RAC005_image_01b_n_R8.zfo",
    "RAC005_image_02b_n_R8.zfo",
    "RAC005_image_03b_n_R8.zfo",
    "RAC005_image_04b_n_R8.zfo",
    "RAC005_image_05b_n_R8.zfo",
    "RAC005_image_06b_n_R8.zfo",
    "RAC005_image_07b_n_R8.zfo",
    "RAC005_image_08b_n_R8.zfo",
    "RAC005_image_09b_n_R8.zfo",
    "RAC005_image_10b_n_R8.zfo",
    "RAC005_image_11b_n_R8.zfo",
    "RAC005_image_12b_n_R8.zfo",
    "RAC005_image_13b_n_R8.zfo",
    "RAC005_image_14b_n_R8.zfo",
    "RAC005_image_15b_n_R8.zfo",
    "RAC005_image_16b_n_R8.zfo",
    "RAC005_image_17b_n_R8.zfo",
    "RAC005_image_18b_n_R8.zfo",
    "RAC005_image_19b_n_R8.zfo",
    "RAC005_image_20b_n_R8.zfo",
};
// The Chinese twin of the table above, index for index; only the C_ prefix differs.
const char* const loading_zfo_list_next_CH[20] = {
    "C_RAC005_image_01b_n_R8.zfo",
    "C_RAC005_image_02b_n_R8.zfo",
    "C_RAC005_image_03b_n_R8.zfo",
    "C_RAC005_image_04b_n_R8.zfo",
    "C_RAC005_image_05b_n_R8.zfo",
    "C_RAC005_image_06b_n_R8.zfo",
    "C_RAC005_image_07b_n_R8.zfo",
    "C_RAC005_image_08b_n_R8.zfo",
    "C_RAC005_image_09b_n_R8.zfo",
    "C_RAC005_image_10b_n_R8.zfo",
    "C_RAC005_image_11b_n_R8.zfo",
    "C_RAC005_image_12b_n_R8.zfo",
    "C_RAC005_image_13b_n_R8.zfo",
    "C_RAC005_image_14b_n_R8.zfo",
    "C_RAC005_image_15b_n_R8.zfo",
    "C_RAC005_image_16b_n_R8.zfo",
    "C_RAC005_image_17b_n_R8.zfo",
    "C_RAC005_image_18b_n_R8.zfo",
    "C_RAC005_image_19b_n_R8.zfo",
    "C_RAC005_image_20b_n_R8.zfo",
};
