/*
 * Covers online matchmaking from the search for an opponent and the choice of course to lost
 * connections and a rival's challenge. The network errors look almost alike to the player, so each
 * carries its own four-digit code in the last line it uses. That code is the same in both
 * languages.
 */
#include "game/screens2d/messages/DialogMessages.h"

namespace rscDialogMessagesUTF8 {

const sDialogMsg betrieve_opponent = {
    4,
    true,
    {"通信対戦準備中 ", "ただいま、対戦相手の情報を取得中です。しばらくお待ちください。 ", nullptr, nullptr, nullptr, nullptr},
    {"准备联机对战中 ", "正在获取对手的信息。 请稍候。 ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg coursefix = {
    1,
    true,
    {"対戦コースが決定しました！ ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"已选定对战赛道! ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Says that random selection will pick the course, whereas coursefix announces a course already
// decided.
const sDialogMsg coursefix_random = {
    1,
    true,
    {"[ランダム選択]で、対戦コースが選ばれます ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"通过[随机选择]，选择对战赛道 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// This record, disconnect_server, disconnect_opponent and opponent_info_missing show the same
// sentence. Only the codes 6013, 6014, 6015 and 6016 tell the cases apart, so a copied record
// needs its own code in both languages.
const sDialogMsg disconnect = {
    3,
    true,
    {"ネットワークエラー ", "改めて対戦相手を検索します　$t[0:8]$p[8](6013)$p$t ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误 ", "重新开始搜索对战对手。 $t[0:8]$p[8](6013)$p$t ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg disconnect_server = {
    3,
    true,
    {"ネットワークエラー ", "改めて対戦相手を検索します　$t[0:8]$p[8](6014)$p$t ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误", "重新开始搜索对战对手。 $t[0:8]$p[8](6014)$p$t ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg disconnect_opponent = {
    3,
    true,
    {"ネットワークエラー ", "改めて対戦相手を検索します　$t[0:8]$p[8](6015)$p$t ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误 ", "重新开始搜索对战对手。 $t[0:8]$p[8](6015)$p$t ", nullptr, nullptr, nullptr, nullptr},
};

// Unlike the other errors that lead to a new search, this one (6019) also says that the battle is
// broken off.
const sDialogMsg disconnect_first_reconnect = {
    3,
    true,
    {"ネットワークエラー ", "バトルを中断して、改めて対戦相手を検索します　$t[0:8]$p[8](6019)$p$t ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误 ", "对战中断，重新开始搜索对战对手。 $t[0:8]$p[8](6019)$p$t ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg opponent_info_missing = {
    3,
    true,
    {"ネットワークエラー ", "改めて対戦相手を検索します　$t[0:8]$p[8](6016)$p$t ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误 ", "重新开始搜索对战对手。 $t[0:8]$p[8](6016)$p$t ", nullptr, nullptr, nullptr, nullptr},
};

// The one network error here that does not lead to a new search: the player goes back to the
// single-player mode.
const sDialogMsg opponent_vs_rival_gone = {
    3,
    true,
    {"ネットワークエラー ", "一人用のゲームモードへ戻ります　$t[0:8]$p[8](6018)$p$t ", nullptr, nullptr, nullptr, nullptr},
    {"网络错误 ", "回到单人游戏模式。 $t[0:8]$p[8](6018)$p$t ", nullptr, nullptr, nullptr, nullptr},
};

const sDialogMsg search_opponent = {
    1,
    true,
    {"対戦相手を検索中 ", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"等待对战对手中 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

// An unsuccessful search does not end play: the player goes on in time attack while waiting for a
// challenger.
const sDialogMsg notfound_publicbattle = {
    3,
    true,
    {"対戦相手が見つかりませんでした ", "タイムアタックモードで乱入を待ちます。 ", nullptr, nullptr, nullptr, nullptr},
    {"未定義 ", "Waiting for a challenger in time attack mode. ", nullptr, nullptr, nullptr, nullptr},
};

// Accepting has a lasting effect, which is why the question explains it: the mode becomes the
// nationwide battle, and after the rival the opponents are players from the whole country.
const sDialogMsg rival_challenge = {
    14,
    true,
    {"挑戦を受けますか？ ", "挑戦を受けると、$c[00ff00ff]全国対戦モード$cになります。 ", "ライバルとのバトル後は、$c[00ff00ff]全国のプレイヤーとの対戦$cになります。 ", nullptr, nullptr, nullptr},
    {"未定義 ", nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace rscDialogMessagesUTF8
