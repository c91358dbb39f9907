/*
 * Runs a screen for swapping the worn frame, built from three effects on one data instance: a back
 * panel with an information text, an avatar preview and a panel of candidates. The caller hands
 * over textures and design numbers, then opens the screen. Opening, moving the cursor, deciding
 * and closing each switch animation lists first and write all textures and texts last, through
 * setAllVostData. Before initialize and after destroy these steps do nothing, as they test pBack
 * on behalf of all three effects.
 */
#include "game/screens2d/VostMyFrame.h"

#include <cstdio>
#include <cstring>

#include "game/renderer/Renderer.h"
#include "game/screens2d/VostPath.h"
#include "engine/database/opengl/zirn_texture_gl.h"

namespace rscMessagesUTF8::nscVostMyFrame {
// The messages are used in pairs, one per text row: 0 with 1 for a member whose stock is full, 2
// with 3 for a member with room, 4 with 5 for a non-member. Only the pair 2 and 3 says that the
// worn frame goes into stock; the other two warn that it is discarded.
const sMsgOne info0 = {"マイフレームのストックがいっぱいです。 ", "未定義 "};
const sMsgOne info1 = {"新しいマイフレームに付け替えると、装着中のマイフレームは破棄されます。 ",
                       "换上新的个性化背景就会将以前的丢弃。 "};
const sMsgOne info2 = {"新しいマイフレームに付け替えると、 ", "未定義 "};
const sMsgOne info3 = {"装着中のマイフレームはVantor.NETにストックされます。 ", "未定義 "};
const sMsgOne info4 = {"新しいマイフレームに付け替えると、装着中のものは破棄されます。 ", "换上新的个性化背景就会将以前的丢弃。 "};
// A blank second row for the one-line message, so that setInfo still overwrites whatever the row
// held.
const sMsgOne info5 = {" ", " "};
}  // namespace rscMessagesUTF8::nscVostMyFrame

// The index is the design number, so a row inserted in the middle would rename every later design.
// Entry 0 means no frame and is also the fallback for a design out of range. Entries 1 to 32 are
// the themed designs; from 33 on, the number in the text equals the index.
const sMsgOne cVostMyFrame::_pTextureName[kDesigns] = {
  {"付けない ", " "},
  {"シーズン／謹賀新年 ", "季节 / 恭贺新禧 "},
  {"シーズン／桜 ", "季节 / 樱花 "},
  {"シーズン／花火 ", "季节 / 烟花 "},
  {"シーズン／紅葉 ", "季节 / 红叶 "},
  {"シーズン／雪 ", "季节 / 雪 "},
  {"シーズン／七夕 ", "季节 / 七夕 "},
  {"シーズン／聖夜 ", "季节 / 圣诞夜 "},
  {"シーズン／節分 ", "季节 / 节分 "},
  {"ストリート／ネオン ", "街道 / 霓虹 "},
  {"ストリート／高架 ", "街道 / 高架 "},
  {"ストリート／夜景 ", "街道 / 夜景 "},
  {"ストリート／峠 ", "街道 / 山路 "},
  {"ストリート／湾岸 ", "街道 / 湾岸 "},
  {"ストリート／環状 ", "街道 / 环状线 "},
  {"マシン／タイヤ ", "车辆 / 轮胎 "},
  {"マシン／ホイール ", "车辆 / 轮毂 "},
  {"マシン／エンジン ", "车辆 / 引擎 "},
  {"マシン／マフラー ", "车辆 / 排气管 "},
  {"マシン／ギア ", "车辆 / 齿轮 "},
  {"マシン／メーター ", "车辆 / 仪表 "},
  {"エンブレム／炎 ", "徽章 / 火焰 "},
  {"エンブレム／稲妻 ", "徽章 / 闪电 "},
  {"エンブレム／翼 ", "徽章 / 翅膀 "},
  {"エンブレム／星 ", "徽章 / 星星 "},
  {"エンブレム／王冠 ", "徽章 / 王冠 "},
  {"エンブレム／龍 ", "徽章 / 龙 "},
  {"パターン／チェッカー ", "图案 / 方格 "},
  {"パターン／ストライプ ", "图案 / 条纹 "},
  {"パターン／カモフラージュ ", "图案 / 迷彩 "},
  {"パターン／カーボン ", "图案 / 碳纤维 "},
  {"パターン／ドット ", "图案 / 圆点 "},
  {"パターン／ハート ", "图案 / 心形 "},
  {"スペシャル／No.033 ", "特别 / No.033 "},
  {"スペシャル／No.034 ", "特别 / No.034 "},
  {"スペシャル／No.035 ", "特别 / No.035 "},
  {"スペシャル／No.036 ", "特别 / No.036 "},
  {"スペシャル／No.037 ", "特别 / No.037 "},
  {"スペシャル／No.038 ", "特别 / No.038 "},
  {"スペシャル／No.039 ", "特别 / No.039 "},
  {"スペシャル／No.040 ", "特别 / No.040 "},
  {"スペシャル／No.041 ", "特别 / No.041 "},
  {"スペシャル／No.042 ", "特别 / No.042 "},
  {"スペシャル／No.043 ", "特别 / No.043 "},
  {"スペシャル／No.044 ", "特别 / No.044 "},
  {"スペシャル／No.045 ", "特别 / No.045 "},
  {"スペシャル／No.046 ", "特别 / No.046 "},
  {"スペシャル／No.047 ", "特别 / No.047 "},
  {"スペシャル／No.048 ", "特别 / No.048 "},
  {"スペシャル／No.049 ", "特别 / No.049 "},
  {"スペシャル／No.050 ", "特别 / No.050 "},
  {"スペシャル／No.051 ", "特别 / No.051 "},
  {"スペシャル／No.052 ", "特别 / No.052 "},
  {"スペシャル／No.053 ", "特别 / No.053 "},
  {"スペシャル／No.054 ", "特别 / No.054 "},
  {"スペシャル／No.055 ", "特别 / No.055 "},
  {"スペシャル／No.056 ", "特别 / No.056 "},
  {"スペシャル／No.057 ", "特别 / No.057 "},
  {"スペシャル／No.058 ", "特别 / No.058 "},
  {"スペシャル／No.059 ", "特别 / No.059 "},
  {"スペシャル／No.060 ", "特别 / No.060 "},
  {"スペシャル／No.061 ", "特别 / No.061 "},
  {"スペシャル／No.062 ", "特别 / No.062 "},
  {"スペシャル／No.063 ", "特别 / No.063 "},
  {"スペシャル／No.064 ", "特别 / No.064 "},
  {"スペシャル／No.065 ", "特别 / No.065 "},
  {"スペシャル／No.066 ", "特别 / No.066 "},
  {"スペシャル／No.067 ", "特别 / No.067 "},
  {"スペシャル／No.068 ", "特别 / No.068 "},
  {"スペシャル／No.069 ", "特别 / No.069 "},
  {"スペシャル／No.070 ", "特别 / No.070 "},
  {"スペシャル／No.071 ", "特别 / No.071 "},
  {"スペシャル／No.072 ", "特别 / No.072 "},
  {"スペシャル／No.073 ", "特别 / No.073 "},
  {"スペシャル／No.074 ", "特别 / No.074 "},
  {"スペシャル／No.075 ", "特别 / No.075 "},
  {"スペシャル／No.076 ", "特别 / No.076 "},
  {"スペシャル／No.077 ", "特别 / No.077 "},
  {"スペシャル／No.078 ", "特别 / No.078 "},
  {"スペシャル／No.079 ", "特别 / No.079 "},
  {"スペシャル／No.080 ", "特别 / No.080 "},
  {"スペシャル／No.081 ", "特别 / No.081 "},
  {"スペシャル／No.082 ", "特别 / No.082 "},
  {"スペシャル／No.083 ", "特别 / No.083 "},
  {"スペシャル／No.084 ", "特别 / No.084 "},
  {"スペシャル／No.085 ", "特别 / No.085 "},
  {"スペシャル／No.086 ", "特别 / No.086 "},
  {"スペシャル／No.087 ", "特别 / No.087 "},
  {"スペシャル／No.088 ", "特别 / No.088 "},
  {"スペシャル／No.089 ", "特别 / No.089 "},
  {"スペシャル／No.090 ", "特别 / No.090 "},
  {"スペシャル／No.091 ", "特别 / No.091 "},
  {"スペシャル／No.092 ", "特别 / No.092 "},
  {"スペシャル／No.093 ", "特别 / No.093 "},
  {"スペシャル／No.094 ", "特别 / No.094 "},
  {"スペシャル／No.095 ", "特别 / No.095 "},
  {"スペシャル／No.096 ", "特别 / No.096 "},
  {"スペシャル／No.097 ", "特别 / No.097 "},
  {"スペシャル／No.098 ", "特别 / No.098 "},
  {"スペシャル／No.099 ", "特别 / No.099 "},
  {"スペシャル／No.100 ", "特别 / No.100 "},
  {"スペシャル／No.101 ", "特别 / No.101 "},
  {"スペシャル／No.102 ", "特别 / No.102 "},
  {"スペシャル／No.103 ", "特别 / No.103 "},
  {"スペシャル／No.104 ", "特别 / No.104 "},
  {"スペシャル／No.105 ", "特别 / No.105 "},
  {"スペシャル／No.106 ", "特别 / No.106 "},
  {"スペシャル／No.107 ", "特别 / No.107 "},
  {"スペシャル／No.108 ", "特别 / No.108 "},
  {"スペシャル／No.109 ", "特别 / No.109 "},
  {"スペシャル／No.110 ", "特别 / No.110 "},
  {"スペシャル／No.111 ", "特别 / No.111 "},
  {"スペシャル／No.112 ", "特别 / No.112 "},
  {"スペシャル／No.113 ", "特别 / No.113 "},
  {"スペシャル／No.114 ", "特别 / No.114 "},
  {"スペシャル／No.115 ", "特别 / No.115 "},
  {"スペシャル／No.116 ", "特别 / No.116 "},
  {"スペシャル／No.117 ", "特别 / No.117 "},
  {"スペシャル／No.118 ", "特别 / No.118 "},
  {"スペシャル／No.119 ", "特别 / No.119 "},
  {"スペシャル／No.120 ", "特别 / No.120 "},
  {"スペシャル／No.121 ", "特别 / No.121 "},
  {"スペシャル／No.122 ", "特别 / No.122 "},
  {"スペシャル／No.123 ", "特别 / No.123 "},
  {"スペシャル／No.124 ", "特别 / No.124 "},
  {"スペシャル／No.125 ", "特别 / No.125 "},
  {"スペシャル／No.126 ", "特别 / No.126 "},
  {"スペシャル／No.127 ", "特别 / No.127 "},
  {"スペシャル／No.128 ", "特别 / No.128 "},
  {"スペシャル／No.129 ", "特别 / No.129 "},
  {"スペシャル／No.130 ", "特别 / No.130 "},
  {"スペシャル／No.131 ", "特别 / No.131 "},
  {"スペシャル／No.132 ", "特别 / No.132 "},
  {"スペシャル／No.133 ", "特别 / No.133 "},
  {"スペシャル／No.134 ", "特别 / No.134 "},
  {"スペシャル／No.135 ", "特别 / No.135 "},
  {"スペシャル／No.136 ", "特别 / No.136 "},
  {"スペシャル／No.137 ", "特别 / No.137 "},
  {"スペシャル／No.138 ", "特别 / No.138 "},
  {"スペシャル／No.139 ", "特别 / No.139 "},
  {"スペシャル／No.140 ", "特别 / No.140 "},
  {"スペシャル／No.141 ", "特别 / No.141 "},
  {"スペシャル／No.142 ", "特别 / No.142 "},
  {"スペシャル／No.143 ", "特别 / No.143 "},
  {"スペシャル／No.144 ", "特别 / No.144 "},
  {"スペシャル／No.145 ", "特别 / No.145 "},
  {"スペシャル／No.146 ", "特别 / No.146 "},
  {"スペシャル／No.147 ", "特别 / No.147 "},
  {"スペシャル／No.148 ", "特别 / No.148 "},
  {"スペシャル／No.149 ", "特别 / No.149 "},
  {"スペシャル／No.150 ", "特别 / No.150 "},
  {"スペシャル／No.151 ", "特别 / No.151 "},
  {"スペシャル／No.152 ", "特别 / No.152 "},
  {"スペシャル／No.153 ", "特别 / No.153 "},
  {"スペシャル／No.154 ", "特别 / No.154 "},
  {"スペシャル／No.155 ", "特别 / No.155 "},
  {"スペシャル／No.156 ", "特别 / No.156 "},
  {"スペシャル／No.157 ", "特别 / No.157 "},
  {"スペシャル／No.158 ", "特别 / No.158 "},
  {"スペシャル／No.159 ", "特别 / No.159 "},
  {"スペシャル／No.160 ", "特别 / No.160 "},
  {"スペシャル／No.161 ", "特别 / No.161 "},
  {"スペシャル／No.162 ", "特别 / No.162 "},
  {"スペシャル／No.163 ", "特别 / No.163 "},
  {"スペシャル／No.164 ", "特别 / No.164 "},
  {"スペシャル／No.165 ", "特别 / No.165 "},
  {"スペシャル／No.166 ", "特别 / No.166 "},
  {"スペシャル／No.167 ", "特别 / No.167 "},
  {"スペシャル／No.168 ", "特别 / No.168 "},
  {"スペシャル／No.169 ", "特别 / No.169 "},
  {"スペシャル／No.170 ", "特别 / No.170 "},
  {"スペシャル／No.171 ", "特别 / No.171 "},
  {"スペシャル／No.172 ", "特别 / No.172 "},
  {"スペシャル／No.173 ", "特别 / No.173 "},
  {"スペシャル／No.174 ", "特别 / No.174 "},
  {"スペシャル／No.175 ", "特别 / No.175 "},
  {"スペシャル／No.176 ", "特别 / No.176 "},
  {"スペシャル／No.177 ", "特别 / No.177 "},
  {"スペシャル／No.178 ", "特别 / No.178 "},
  {"スペシャル／No.179 ", "特别 / No.179 "},
  {"スペシャル／No.180 ", "特别 / No.180 "},
  {"スペシャル／No.181 ", "特别 / No.181 "},
  {"スペシャル／No.182 ", "特别 / No.182 "},
  {"スペシャル／No.183 ", "特别 / No.183 "},
  {"スペシャル／No.184 ", "特别 / No.184 "},
  {"スペシャル／No.185 ", "特别 / No.185 "},
  {"スペシャル／No.186 ", "特别 / No.186 "},
  {"スペシャル／No.187 ", "特别 / No.187 "},
  {"スペシャル／No.188 ", "特别 / No.188 "},
  {"スペシャル／No.189 ", "特别 / No.189 "},
  {"スペシャル／No.190 ", "特别 / No.190 "},
  {"スペシャル／No.191 ", "特别 / No.191 "},
  {"スペシャル／No.192 ", "特别 / No.192 "},
  {"スペシャル／No.193 ", "特别 / No.193 "},
  {"スペシャル／No.194 ", "特别 / No.194 "},
  {"スペシャル／No.195 ", "特别 / No.195 "},
  {"スペシャル／No.196 ", "特别 / No.196 "},
  {"スペシャル／No.197 ", "特别 / No.197 "},
  {"スペシャル／No.198 ", "特别 / No.198 "},
  {"スペシャル／No.199 ", "特别 / No.199 "},
  {"スペシャル／No.200 ", "特别 / No.200 "},
  {"スペシャル／No.201 ", "特别 / No.201 "},
  {"スペシャル／No.202 ", "特别 / No.202 "},
  {"スペシャル／No.203 ", "特别 / No.203 "},
  {"スペシャル／No.204 ", "特别 / No.204 "},
  {"スペシャル／No.205 ", "特别 / No.205 "},
  {"スペシャル／No.206 ", "特别 / No.206 "},
  {"スペシャル／No.207 ", "特别 / No.207 "},
  {"スペシャル／No.208 ", "特别 / No.208 "},
  {"スペシャル／No.209 ", "特别 / No.209 "},
  {"スペシャル／No.210 ", "特别 / No.210 "},
  {"スペシャル／No.211 ", "特别 / No.211 "},
  {"スペシャル／No.212 ", "特别 / No.212 "},
  {"スペシャル／No.213 ", "特别 / No.213 "},
  {"スペシャル／No.214 ", "特别 / No.214 "},
  {"スペシャル／No.215 ", "特别 / No.215 "},
  {"スペシャル／No.216 ", "特别 / No.216 "},
  {"スペシャル／No.217 ", "特别 / No.217 "},
  {"スペシャル／No.218 ", "特别 / No.218 "},
  {"スペシャル／No.219 ", "特别 / No.219 "},
  {"スペシャル／No.220 ", "特别 / No.220 "},
  {"スペシャル／No.221 ", "特别 / No.221 "},
  {"スペシャル／No.222 ", "特别 / No.222 "},
  {"スペシャル／No.223 ", "特别 / No.223 "},
  {"スペシャル／No.224 ", "特别 / No.224 "},
  {"スペシャル／No.225 ", "特别 / No.225 "},
  {"スペシャル／No.226 ", "特别 / No.226 "},
  {"スペシャル／No.227 ", "特别 / No.227 "},
  {"スペシャル／No.228 ", "特别 / No.228 "},
  {"スペシャル／No.229 ", "特别 / No.229 "},
  {"スペシャル／No.230 ", "特别 / No.230 "},
  {"スペシャル／No.231 ", "特别 / No.231 "},
  {"スペシャル／No.232 ", "特别 / No.232 "},
  {"スペシャル／No.233 ", "特别 / No.233 "},
  {"スペシャル／No.234 ", "特别 / No.234 "},
  {"スペシャル／No.235 ", "特别 / No.235 "},
  {"スペシャル／No.236 ", "特别 / No.236 "},
  {"スペシャル／No.237 ", "特别 / No.237 "},
  {"スペシャル／No.238 ", "特别 / No.238 "},
  {"スペシャル／No.239 ", "特别 / No.239 "},
  {"スペシャル／No.240 ", "特别 / No.240 "},
  {"スペシャル／No.241 ", "特别 / No.241 "},
  {"スペシャル／No.242 ", "特别 / No.242 "},
  {"スペシャル／No.243 ", "特别 / No.243 "},
  {"スペシャル／No.244 ", "特别 / No.244 "},
  {"スペシャル／No.245 ", "特别 / No.245 "},
  {"スペシャル／No.246 ", "特别 / No.246 "},
  {"スペシャル／No.247 ", "特别 / No.247 "},
  {"スペシャル／No.248 ", "特别 / No.248 "},
  {"スペシャル／No.249 ", "特别 / No.249 "},
  {"スペシャル／No.250 ", "特别 / No.250 "},
  {"スペシャル／No.251 ", "特别 / No.251 "},
  {"スペシャル／No.252 ", "特别 / No.252 "},
  {"スペシャル／No.253 ", "特别 / No.253 "},
  {"スペシャル／No.254 ", "特别 / No.254 "},
  {"スペシャル／No.255 ", "特别 / No.255 "},
};

namespace {

// The opening and closing lists are the same numbers in all three effects; the lists between them
// mean something different in each.
constexpr unsigned long kOpenList = 0;
constexpr unsigned long kCloseList = 9;

// Raises both flags before the list starts. The close methods only swap to the closing list and
// leave the flags as they are.
void openAt(cRawVostEffect* effect, unsigned long list) {
  effect->bVisible = true;
  effect->bUpdating = true;
  effect->swapMomlist(0, 0, list, 1);
}

// Takes the pointer by reference and clears it, so a second pass over the same slot does nothing.
// The renderer call is handed the object and therefore comes before unlink; the texture is not
// touched afterwards. Each slot is released by itself, so a texture put in two slots would go
// through here twice.
void release(_sSerial::_sTexture*& texture) {
  if (texture == nullptr) return;
  cRenderer::destroyTexture(texture);
  texture->unlink();
  texture = nullptr;
}

}  // namespace

// ---- Back panel ----

void cVostMyFrameBack::open() { openAt(this, kOpenList); }
void cVostMyFrameBack::close() { swapMomlist(0, 0, kCloseList, 1); }
// List 1 goes with the cursor on a candidate, list 2 with the cursor on keeping the present frame;
// changeCursor picks between them.
void cVostMyFrameBack::selectNewFrame() { swapMomlist(0, 0, 1, 1); }
void cVostMyFrameBack::selectNoChange() { swapMomlist(0, 0, 2, 1); }

// Membership is tested first, so stockFull has no effect for a non-member. The results point to
// constants, and the caller has nothing to free.
void cVostMyFrameBack::infoTexts(bool member, bool stockFull, const sMsgOne** first, const sMsgOne** second) {
  namespace m = rscMessagesUTF8::nscVostMyFrame;
  if (!member) {
    *first = &m::info4;
    *second = &m::info5;
  } else if (stockFull) {
    *first = &m::info0;
    *second = &m::info1;
  } else {
    *first = &m::info2;
    *second = &m::info3;
  }
}

// Both rows of text module 0 are written on each call, so no row keeps a line from an earlier
// pair.
void cVostMyFrameBack::setInfo(bool member, bool stockFull) {
  const sMsgOne* first = nullptr;
  const sMsgOne* second = nullptr;
  infoTexts(member, stockFull, &first, &second);
  setFitTextArray2Bilingual(0, 0, *first, true);
  setFitTextArray2Bilingual(0, 1, *second, true);
}

// ---- Avatar preview ----

void cVostMyFrameAvator::open() { openAt(this, kOpenList); }
void cVostMyFrameAvator::close() { swapMomlist(0, 0, kCloseList, 1); }
void cVostMyFrameAvator::decide() { swapMomlist(0, 0, 8, 1); }
// Key 0 holds the picture with the frame under the cursor, key 1 the avatar as worn now.
void cVostMyFrameAvator::setNewAvator(_sSerial::_sTexture* texture) { setPrimitiveDraw2_Texture(0, texture, true); }
void cVostMyFrameAvator::setOldAvator(_sSerial::_sTexture* texture) { setPrimitiveDraw2_Texture(1, texture, true); }

// ---- Frame panel ----

void cVostMyFramePanel::open() { openAt(this, kOpenList); }
void cVostMyFramePanel::close() { swapMomlist(0, 0, kCloseList, 1); }
// Cursors 0 to 3 map to lists 1 to 4 here and to lists 5 to 8 in decide, which fills the gap
// between opening list 0 and closing list 9. A cursor of 4 would already hit the decision list of
// cursor 0.
void cVostMyFramePanel::changeCursor(long cursor) { swapMomlist(0, 0, static_cast<unsigned long>(cursor + 1), 1); }
void cVostMyFramePanel::decide(long cursor) { swapMomlist(0, 0, static_cast<unsigned long>(cursor + 5), 1); }

// Breaks a name into two display lines by counting characters, not bytes, since the text is UTF-8.
// Both buffers must hold size bytes; longer text is cut by snprintf. A size of 0 leaves them
// untouched, and a null name puts one blank on each line.
void cVostMyFramePanel::splitName(const char* name, bool chinese, char* line1, char* line2, uint32_t size) {
  if (size == 0) return;
  if (name == nullptr) {
    std::snprintf(line1, size, " ");
    std::snprintf(line2, size, " ");
    return;
  }
  const int32_t limit = chinese ? 9 : 8;
  // The byte where character number `limit` begins after the limit (UTF-8 lead bytes).
  int32_t characters = 0;
  size_t cut = 0;
  const size_t length = std::strlen(name);
  for (; cut < length; ++cut) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. They are skipped before
    // the limit test, so all bytes of the last character that fits pass before the loop stops, and
    // cut always lands on a character's first byte or on the end.
    if ((static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) continue;
    if (characters == limit) break;
    ++characters;
  }
  if (characters < limit) {
    std::snprintf(line1, size, "%s", name);
    std::snprintf(line2, size, " ");
    return;
  }
  std::snprintf(line1, size, "%.*s", static_cast<int>(cut), name);
  std::snprintf(line2, size, "%s", name + cut);
}

// Candidate k uses two neighbouring keys, 2k for the picture and 2k + 1 for the two name lines, so
// candidate 2 has 4 and 5. Other values of k are ignored. The split limit follows the language at
// the time of this call.
void cVostMyFramePanel::setFrame(long k, _sSerial::_sTexture* texture, const char* name) {
  if (k < 0 || k > 2) return;
  char line1[kLineSize];
  char line2[kLineSize];
  splitName(name, vostIsChinese(), line1, line2, kLineSize);
  const int32_t key = static_cast<int32_t>(2 * k);
  setPrimitiveDraw2_Texture(key, texture, true);
  setFitTextArray2(key + 1, 0, line1, true);
  setFitTextArray2(key + 1, 1, line2, true);
}

// ---- The screen ----

void cVostMyFrame::initialize(VelkDataInst* data) {
  // The pointers are overwritten without a test, so destroy has to come before a second
  // initialize. The three effects take trunks 0, 1 and 2 of the same data.
  pBack = new cVostMyFrameBack();
  pAvatar = new cVostMyFrameAvator();
  pPanel = new cVostMyFramePanel();
  pBack->initialize(data, 0, 1.0f);
  pAvatar->initialize(data, 1, 1.0f);
  pPanel->initialize(data, 2, 1.0f);
}

// Stores candidate i for the next setAllVostData; nothing on the screen changes yet. The slot
// takes the texture over, and destroy releases it. The name is a pointer into the constant table,
// picked in the language set at this moment, so it needs no release.
void cVostMyFrame::setFrameTexture(long i, _sSerial::_sTexture* texture, const char* text, long design) {
  (void)text;
  if (i < 0 || i >= kCandidates) return;
  apFrame[i] = texture;
  const long entry = design >= 0 && design < kDesigns ? design : 0;
  apName[i] = _pTextureName[entry].pick();
}

// The avatar picture shown while the cursor is on candidate i; destroy releases it as well.
void cVostMyFrame::setFrameTextureMix(long i, _sSerial::_sTexture* texture) {
  if (i >= 0 && i < kCandidates) apMix[i] = texture;
}

void cVostMyFrame::setAllVostData() {
  if (pBack == nullptr) return;
  pBack->setInfo(bNetMember, bStockFull);
  pAvatar->setOldAvator(pOldAvatar);
  // On kKeep the preview shows the present avatar on both sides. A cursor outside 0 to kKeep is
  // treated the same way, which also keeps it from indexing apMix; cursor 1 shows apMix[1].
  pAvatar->setNewAvator(slCursor == kKeep || slCursor < 0 || slCursor > kKeep ? pOldAvatar : apMix[slCursor]);
  for (int32_t k = 0; k < kCandidates; ++k) pPanel->setFrame(k, apFrame[k], apName[k]);
}

void cVostMyFrame::open() {
  if (pBack == nullptr) return;
  pBack->open();
  pAvatar->open();
  pPanel->open();
  setAllVostData();
}

// The back panel changes list only when the cursor crosses between the candidates and kKeep. Going
// from 0 to 1 swaps the panel's list alone; going from 1 to kKeep also plays the back panel's list
// 2. The new cursor is stored before setAllVostData, which picks the preview by it.
void cVostMyFrame::changeCursor(long cursor) {
  if (pBack == nullptr) return;
  slPrevCursor = slCursor;
  slCursor = static_cast<int32_t>(cursor);
  if (slPrevCursor == kKeep && slCursor != kKeep) pBack->selectNewFrame();
  if (slPrevCursor != kKeep && slCursor == kKeep) pBack->selectNoChange();
  pPanel->changeCursor(cursor);
  setAllVostData();
}

// Acts on the cursor stored by the last changeCursor. The back panel has no decision list and
// keeps the one it is playing.
void cVostMyFrame::decide() {
  if (pBack == nullptr) return;
  pAvatar->decide();
  pPanel->decide(slCursor);
  setAllVostData();
}

// Only starts the closing lists; effects and textures stay alive until destroy.
void cVostMyFrame::close() {
  if (pBack == nullptr) return;
  pBack->close();
  pAvatar->close();
  pPanel->close();
  setAllVostData();
}

// The effects go before the textures, because their modules were handed those textures for
// drawing. Cleared pointers make a repeated call do nothing and turn later steps into no-ops.
void cVostMyFrame::destroy() {
  cRawVostEffect* parts[] = {pBack, pAvatar, pPanel};
  for (cRawVostEffect* part : parts) {
    if (part == nullptr) continue;
    part->destroy();
    delete part;
  }
  pBack = nullptr;
  pAvatar = nullptr;
  pPanel = nullptr;
  release(pOldAvatar);
  for (int32_t k = 0; k < kCandidates; ++k) {
    release(apFrame[k]);
    release(apMix[k]);
  }
}
