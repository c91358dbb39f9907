// The default game tables. Makers, cars, parts, courses and rivals are invented here; the
// numbers are plausible for a small sports car (metres, kilograms) and nothing more.
#include "tools/mkgamedata/GameTables.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <utility>

#include "game/camera/CourseCodeNames.h"
#include "game/character/DemoStoryRows.h"
#include "game/attract/ShopTuningModels.h"
#include "game/carsim/KelmOtherPaths.h"
#include "game/playerdata/RivalTeams.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/coursewriter/SceneryPaths.h"

namespace mkgamedata {

namespace {

struct Car {
  const char* code;
  const char* name;
  unsigned id;
  unsigned flags;    // bit 0: not a valid selection
  unsigned carFlag;  // the default car record's car flag (drive layout bits 8-10: 0x100 MR, 0x200 FF,
                     // 0x400 FR, both of the last two 4WD; plate category bits 13-15)
};

struct Maker {
  const char* name;
  const char* code;
  std::vector<Car> cars;
};

const std::vector<Maker>& makers() {
  static const std::vector<Maker> list = {
      {"Arvend", "ARV", {{"ARV_KITE", "Kite GT", 0x0000, 0, 0x0400}, {"ARV_LANCE", "Lance R", 0x0001, 1, 0x2600}}},
      {"Brannock",
       "BRN",
       {{"BRN_HOUND", "Hound S", 0x0100, 0, 0x4200},
        {"BRN_OTTER", "Otter", 0x0101, 0, 0xC100},
        {"BRN_WISP", "Wisp Type-C", 0x0102, 0, 0x0200}}},
      {"Caldera",
       "CLD",
       {{"CLD_GALE", "Gale", 0x0201, 0, 0x0400},
        {"CLD_FLINT", "Flint RS", 0x0200, 0, 0x6600},
        {"CLD_QUILL", "Quill", 0x0202, 0, 0x0100},
        {"CLD_SHALE", "Shale V", 0x0203, 0, 0x2400}}},
      // The developer tools' cars: the camera test drives 0x0300, the race test, the shader
      // model test and the replay editors take 0x0301.
      {"Drummond", "DRM", {{"DRM_ASH", "Ash", 0x0300, 0, 0x0200}, {"DRM_BIRCH", "Birch SR", 0x0301, 0, 0x2600}}},
  };
  return list;
}

std::string hex(unsigned v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", v);
  return text;
}

// Each car's parts: the standard set first, then single parts of several categories. A part's
// name is its model's name: the car folders below data/CAR hold "<name>.zfo" for every part
// with a model (tools/mkscenedb/CarDatabase.h), "<name>_FL.zfo" and "<name>_FR.zfo" for the
// tyre. The attribute's bit 29 marks models with locators, bit 8 a tyre with its own right-hand
// model, the low four bits a fender code.
struct Part {
  unsigned id;
  const char* name;
  const char* jp;
  const char* cn;
  unsigned value;
  unsigned maker;
  unsigned attribute;
};
const Part kParts[] = {
    {0xFE01, "Standard parts", "標準パーツ", "标准部件", 0, 0, 0},
    {0x0101, "tire", "タイヤ", "轮胎", 0, 0, 0x00000100},
    {0x4101, "body", "ボディ", "车身", 0, 0, 0x20000000},
    {0x5001, "lamp_pod", "リトラクタブルライト", "隐藏式大灯", 0, 0, 0x20000000},
    {0x7C01, "muffler", "スポーツマフラー", "运动消声器", 8000, 2, 0},
    {0x8501, "glass", "ガラス", "玻璃", 0, 0, 0},
    {0x8801, "sticker_side", "サイドデカール", "侧面贴纸", 3000, 1, 0},
    {0x8880, "aero", "エアロセット", "空力套件", 12000, 1, 0},
    {0x8A01, "decal", "デカール", "贴花", 2000, 1, 0},
    {0x9401, "caliper", "キャリパー", "卡钳", 0, 0, 0},
    {0x9B01, "event_sticker", "イベントステッカー", "活动贴纸", 0, 0, 0},
    {0xA501, "driver", "ドライバー", "车手", 0, 0, 0},
    {0xF801, "Wide fender", "ワイドフェンダー", "宽翼子板", 20000, 2, 0x0000000A},
    // The shops' other categories, on models the car folders hold: sport wheels (the tyre's
    // model), a mirror (the glass'), a front spoiler, rear bumper, rear wing and bonnet (the aero
    // set's).
    {0x0102, "tire", "スポーツホイール", "运动轮毂", 6000, 3, 0x00000100},
    {0x8502, "glass", "エアロミラー", "空力后视镜", 1500, 1, 0},
    {0xF802, "aero", "フロントスポイラー", "前扰流板", 9000, 2, 0},
    {0xF803, "aero", "リアバンパー", "后保险杠", 7000, 2, 0},
    {0xF804, "aero", "リアウイング", "尾翼", 11000, 2, 0},
    {0xF805, "aero", "ボンネット", "引擎盖", 8000, 2, 0},
};

std::string partsTable(int language) {  // 0 main, 1 jp, 2 cn
  std::string t = "// id, name, text, value, parts maker, attribute\n" + std::to_string(std::size(kParts)) + ",\n";
  for (const Part& p : kParts) {
    const char* name = language == 0 ? p.name : language == 1 ? p.jp : p.cn;
    t += hex(p.id) + "," + name + ",part," + std::to_string(p.value) + "," + std::to_string(p.maker) + "," +
         hex(p.attribute) + ",;\n";
  }
  return t;
}

std::string partsSetTable(int language) {
  const char* std = language == 0 ? "Standard parts" : language == 1 ? "標準パーツ" : "标准部件";
  const char* tuned = language == 0 ? "Street package" : language == 1 ? "ストリートパッケージ" : "街道套件";
  const char* kit = language == 0 ? "Body kit" : language == 1 ? "ボディキット" : "车身套件";
  // The standard set holds the body kit, a set in a set.
  return "3,\n0xFE01," + std::string(std) + ",3,0x4101,0x0101,0xFE03,0,0,;\n0xFE02," + tuned +
         ",2,0x7C01,0x8A01,\n30000,1,;\n0xFE03," + kit + ",6,0x9401,0x8501,0x5001,0xA501,0x8880,0x9B01,0,0,;\n";
}

// The story's rivals; their numbers are the faces the shops show beside the parts they use.
struct Rival {
  const char* name;
  const char* display;
  const char* jp;
  const char* course;
  const char* car;
  const char* spec;
  int team;  // the row of rival_teams::kTeam
};
const Rival kRivals[] = {
    {"Rookie", "Dale Rook", "デイル・ルーク", "Harrow", "ARV_KITE", "SpecRookie", 1},
    {"Drifter", "Mira Vance", "ミラ・ヴァンス", "Harrow", "BRN_HOUND", "SpecDrifter", 0},
    {"Veteran", "Oskar Hale", "オスカー・ヘイル", "Cobalt", "CLD_FLINT", "SpecVeteran", 2},
    {"Ace", "Juno Sterling", "ジュノ・スターリング", "Ringwood", "BRN_OTTER", "SpecAce", 3},
};
// The name of the rival of face `face` in the language (0 main, 1 jp, 2 cn: the main name).
const char* rivalName(int language, unsigned face) {
  const Rival& r = kRivals[face % std::size(kRivals)];
  return language == 1 ? r.jp : r.display;
}

std::string colorTable(int language) {
  static const char* const kNames[3][3] = {{"Frost White", "Ember Red", "Night Black"},
                                           {"フロストホワイト", "エンバーレッド", "ナイトブラック"},
                                           {"霜白", "余烬红", "夜黑"}};
  static const int kRgb[3][3] = {{240, 240, 236}, {180, 20, 24}, {12, 12, 16}};
  std::string t = "3,\n";
  for (int i = 0; i < 3; ++i) {
    // The two rivals who drive the colour: texts 3 and 5, faces values 6 and 7.
    const unsigned first = static_cast<unsigned>(i), second = static_cast<unsigned>(i + 2);
    t += std::string(kNames[language][i]) + ",solid," + std::to_string(i + 1) + "," + rivalName(language, first) + "," +
         std::to_string(i * 16) + "," + rivalName(language, second) + "," + std::to_string(first % std::size(kRivals)) + "," +
         std::to_string(second % std::size(kRivals)) + ",";
    for (int c = 0; c < 11; ++c) t += std::to_string(kRgb[i][c % 3]) + ",";
    t += ";\n";
  }
  return t;
}

// The tuning shop's steps, two to each tuning group (0 engine, 1 body, 2 suspension, 3 air
// intake, 4 electrical): name and description per language (0 main, 1 jp, 2 cn). No text holds
// a comma or a semicolon, which the tables take as separators; a description is one line of
// the shop's part panel.
struct TuningStep {
  const char* name[3];
  const char* description[3];
};
const TuningStep kTuningSteps[5][2] = {
    {{{"Port Polish", "ポート研磨", "气道抛光"},
      {"Polished ports let the engine breathe.", "ポートを磨いて吸排気を滑らかにする。", "抛光气道，让进排气更顺畅。"}},
     {{"Race Engine", "レースエンジン", "赛车发动机"},
      {"A race engine that pulls to the redline.", "レッドゾーンまで回るレース用エンジン。", "直到红线都动力强劲的赛车发动机。"}}},
    {{{"Weight Reduction Lv.1", "軽量化 Lv.1", "轻量化 Lv.1"},
      {"No sound deadening and no spare trim.", "遮音材と内装を外して車体を軽くする。", "拆除隔音材和内饰，减轻车重。"}},
     {{"Weight Reduction Lv.2", "軽量化 Lv.2", "轻量化 Lv.2"},
      {"Light panels and glass: lighter still.", "軽量パネルとガラスでさらに軽くする。", "轻量化车板和玻璃，进一步减重。"}}},
    {{{"Spot Welding", "スポット増し", "车身点焊加强"},
      {"More spot welds for a stiffer shell.", "溶接を増してボディ剛性を上げる。", "增加点焊，提高车身刚性。"}},
     {{"Coilover Kit", "車高調キット", "绞牙避震套件"},
      {"Adjustable dampers for grip everywhere.", "減衰力を調整できる足回りでグリップ。", "可调阻尼避震，提高抓地力。"}}},
    {{{"Intake Polish", "吸気研磨", "进气道抛光"},
      {"A smoother intake: a crisper throttle.", "吸気の通り道を滑らかにする。", "让进气道更顺滑。"}},
     {{"Side Port", "サイドポート", "侧气口改装"},
      {"Wider intake ports for the high revs.", "吸気ポートを広げて高回転を伸ばす。", "扩大进气口，提升高转速性能。"}}},
    {{{"Ignition Upgrade", "点火系強化", "强化点火系统"},
      {"Stronger coils and plugs: a steady burn.", "強化コイルとプラグで燃焼を安定させる。", "强化点火线圈和火花塞，燃烧更稳定。"}},
     {{"ECU Tune", "ECUチューン", "ECU调校"},
      {"Fuel and timing remapped for full power.", "燃料と点火時期を最適化する。", "优化燃油和点火正时。"}}},
};

// The purchase question (the dialog's title, the step's name in it) and the report form, whose
// one "%s" the shop screen replaces by the name.
std::string tuningQuestion(int language, const char* name) {
  if (language == 1) return std::string(name) + "を購入しますか？";
  if (language == 2) return std::string("是否购买") + name + "？";
  return std::string("Buy ") + name + "?";
}
const char* tuningReport(int language) { return language == 1 ? "%sを施工しました" : language == 2 ? "%s 已完成改装" : "%s fitted"; }

// Columns: group, step, price, name, description, question, report, flag bits, (unread), part
// id, tuning model, rival text and face, spare.
std::string tuningTable(int language) {
  std::string t;
  for (int g = 0; g < 5; ++g) {
    t += "2,\n";
    for (int step = 1; step <= 2; ++step) {
      const TuningStep& s = kTuningSteps[g][step - 1];
      const unsigned face = static_cast<unsigned>(g + step - 1) % std::size(kRivals);
      t += std::to_string(g) + "," + std::to_string(step) + "," + std::to_string(step * 5000) + "," + s.name[language] + "," +
           s.description[language] + "," + tuningQuestion(language, s.name[language]) + "," + tuningReport(language) + "," +
           std::to_string(step) + ",0," + std::to_string(g * 2 + step) + "," + shop_preview::kDataTuningModels[g][step - 1] +
           "," + rivalName(language, face) + "," + std::to_string(face) + "," + std::to_string(g) + ",;\n";
    }
  }
  return t;
}

// The shop offers of one car. Two cars lack a category, so that the accessory shop cuts its
// other-parts tab (BRN_OTTER) and the aero shop its aero-set tab (BRN_WISP).
std::string shopTable(int language, const std::string& car) {
  // Part id, shop category (2 muffler, 4 wheel, 17 sticker, 11 mirror, 12 other, 5 aero set,
  // 6 front, 7 side, 8 rear bumper, 9 rear spoiler, 10 bonnet), rival face and text (the rival
  // who uses the part), second face and text, spare: every category the accessory and the aero
  // shop offer has an offer.
  const std::pair<unsigned, unsigned> offers[] = {{0x7C01u, 2},  {0x0102u, 4},  {0x8A01u, 17}, {0x8801u, 17},
                                                  {0x8502u, 11}, {0xFE02u, 12}, {0x8880u, 5},  {0xF802u, 6},
                                                  {0xF801u, 7},  {0xF803u, 8},  {0xF804u, 9},  {0xF805u, 10}};
  const unsigned lacking = car == "BRN_OTTER" ? 12u : car == "BRN_WISP" ? 5u : ~0u;
  std::string rows;
  int count = 0;
  unsigned n = 0;
  for (const auto& [id, category] : offers) {
    const unsigned first = n++ % std::size(kRivals), second = (first + 1) % std::size(kRivals);
    if (category == lacking) continue;
    rows += hex(id) + "," + std::to_string(category) + "," + std::to_string(first) + "," + rivalName(language, first) + "," +
            std::to_string(second) + "," + rivalName(language, second) + ",2,;\n";
    ++count;
  }
  return std::to_string(count) + ",\n" + rows;
}

// The parts makers' event-sticker names, maker i's sticker id kFirstStickerId + i.
const char* const kStickers[4] = {"VTW", "KST", "", ""};
constexpr int kFirstStickerId = 100;

const char* const kPartsMakerNames[3][4] = {{"Vantor Works", "Kestrel Speed", "Northline", "Ardent Tune"},
                                            {"ヴァンターワークス", "ケストレルスピード", "ノースライン", "アーデントチューン"},
                                            {"万托工坊", "红隼速度", "北线", "热忱调校"}};

std::string partsMakerTable(int language) {
  // The text is the maker's event-sticker name ("" for none; the car model's sticker files
  // "EVENT_STICKER/cmn_eventST_<name>_W__tz.zfo" and "_B__tz.zfo" exist for these, see
  // tools/mkdata.sh); value 3 unused, value 4 the sticker id, value 5 the display order.
  std::string t = "4,\n";
  for (int i = 0; i < 4; ++i) {
    t += std::to_string(i) + "," + kPartsMakerNames[language][i] + "," + kStickers[i] + "," + std::to_string(-1) + "," +
         std::to_string(kFirstStickerId + i) + "," + std::to_string(3 - i) + ",;\n";
  }
  return t;
}

// Soft parameters 0-13: front and rear half tracks, front and rear axle distances, body half
// width and length pairs, tyre radii, suspension limits; then the car flag.
std::string parameterTable(size_t k, unsigned carFlag) {
  const double w = 0.02 * static_cast<double>(k);
  char t[512];
  std::snprintf(t, sizeof t,
                "// half tracks, axle distances, half widths, half lengths, tyre radii, suspension limits, car flag\n"
                "%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,0x%04X,;\n",
                0.74 + w, 0.73 + w, 1.22 + w, 1.28 + w, 0.86 + w, 0.86 + w, 2.10 + w, 2.05 + w, 0.31, 0.31, 0.12,
                0.10, 0.08, 0.08, carFlag);
  return t;
}

}  // namespace

std::vector<std::string> partsMakerNames() { return {std::begin(kPartsMakerNames[0]), std::end(kPartsMakerNames[0])}; }

std::vector<std::string> storyRivalNames() {
  std::vector<std::string> names;
  for (const Rival& r : kRivals) names.emplace_back(r.display);
  return names;
}

namespace {

void carTables(Files& files, const std::string& dir) {
  files.push_back({dir + "/parts_maker_info.txt", partsMakerTable(0)});
  files.push_back({dir + "/utf8_jp_parts_maker_info.txt", partsMakerTable(1)});
  files.push_back({dir + "/utf8_cn_parts_maker_info.txt", partsMakerTable(2)});
  std::string makerTable = "// maker name, maker code\n" + std::to_string(makers().size()) + ",\n";
  for (const Maker& m : makers()) makerTable += std::string(m.name) + "," + m.code + ",;\n";
  files.push_back({dir + "/car_maker_info.txt", makerTable});
  size_t k = 0;
  for (const Maker& m : makers()) {
    std::string cars = "// id, name, code, flags\n" + std::to_string(m.cars.size()) + ",\n";
    for (const Car& c : m.cars) cars += hex(c.id) + "," + c.name + "," + c.code + "," + std::to_string(c.flags) + ",;\n";
    files.push_back({dir + "/" + m.code + "_car_info.txt", cars});
    for (const Car& c : m.cars) {
      const std::string base = dir + "/" + c.code + "_";
      files.push_back({base + "car_parameter_info.txt", parameterTable(k++, c.carFlag)});
      files.push_back({base + "car_color_info.txt", colorTable(0)});
      files.push_back({base + "car_parts_info.txt", partsTable(0)});
      files.push_back({base + "car_partsset_info.txt", partsSetTable(0)});
      files.push_back({base + "car_tuning_info.txt", tuningTable(0)});
      files.push_back({base + "shop_parts_info.txt", shopTable(0, c.code)});
      for (int language = 1; language <= 2; ++language) {
        const std::string local = dir + (language == 1 ? "/utf8_jp_" : "/utf8_cn_") + c.code + "_";
        files.push_back({local + "car_color_info.txt", colorTable(language)});
        files.push_back({local + "car_parts_info.txt", partsTable(language)});
        files.push_back({local + "car_partsset_info.txt", partsSetTable(language)});
        files.push_back({local + "car_tuning_info.txt", tuningTable(language)});
        files.push_back({local + "shop_parts_info.txt", shopTable(language, c.code)});
      }
    }
  }
}

struct Course {
  const char* id;
  const char* name;
  const char* jp;
  const char* cn;
  int type;
};
// The ids are the courses' code names in course-number order, shared with the race director.
using course_names::kCodeName;
const Course kCourses[] = {
    {kCodeName[0], "Harrow Pass", "ハロー峠", "哈罗山口", 1},
    {kCodeName[1], "Lindmoor", "リンドムーア", "林德荒原", 1},
    {kCodeName[2], "Cobalt Ridge", "コバルト尾根", "钴岭", 2},
    {kCodeName[3], "Sable Lake", "セーブル湖", "黑貂湖", 1},
    {kCodeName[4], "Tallow Hill", "タロウヒル", "塔罗山", 2},
    {kCodeName[5], "Vesper Gorge", "ヴェスパー渓谷", "暮星峡谷", 1},
    {kCodeName[6], "Ringwood Circuit", "リングウッド", "环木赛道", 3},
    {kCodeName[7], "Selector", "セレクター", "选择场景", -1},
};

}  // namespace

std::string centerPath(const std::string& course) { return "./data/COURSE/" + course + "/path/center.path"; }

std::vector<SceneryRecord> sceneryRecords() {
  std::vector<SceneryRecord> records;
  for (const Course& c : kCourses) {
    const std::string dir = std::string("./data/COURSE/") + c.id + "/";
    for (const char* env : {"Day_Dry", "Day_Rain", "Night_Dry", "Night_Rain"}) {
      records.push_back({c.id, env, dir + env + "/tone.peo", dir + env + "/shader.kbo", env[0] == 'N'});
    }
  }
  return records;
}

std::vector<std::string> courseIdentifiers() {
  std::vector<std::string> ids;
  for (const Course& c : kCourses) ids.emplace_back(c.id);
  return ids;
}

std::string courseName(const std::string& id) {
  for (const Course& c : kCourses) {
    if (id == c.id) return c.name;
  }
  return {};
}

std::vector<CourseLine> courseLines() {
  std::vector<CourseLine> lines;
  for (const Course& c : kCourses) lines.push_back({c.id, c.name, c.type});
  return lines;
}

namespace {

std::string courseTable() {
  // A course record's number (its order key) is its index in the table: course codes carry the
  // number, and the race, the cameras and the records index the table with it.
  std::string t = ";; the courses; keys sort as text, so the course index follows the sorted keys\n[ CourseOrder ]\n";
  int n = 0;
  for (const Course& c : kCourses) t += std::to_string(n++) + " = " + c.id + "\n";
  for (const Course& c : kCourses) {
    t += "\n[ " + std::string(c.id) + " ]\n";
    t += "Name = " + std::string(c.name) + "\nNameEng = " + c.name + "\n";
    t += "DirName0 = Up\nDirNameEng0 = Uphill\nDirName1 = Down\nDirNameEng1 = Downhill\n";
    t += "CourseType = " + std::to_string(c.type) + "\n";
    if (c.type == 3) t += "NumLaps = 3\n";
    const std::string dir = std::string("./data/COURSE/") + c.id + "/";
    const bool circuit = std::string(c.id) == kCircuitCourse;
    const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(c.id);
    // Every course with a road offers both directions, both weathers and both times to the time
    // attack (bits 0x20/0x10 the directions, 0x08/0x04 dry/wet, 0x02/0x01 day/night): the road
    // runs either way and the data tree writes its four environments.
    const char* flag = !road ? "0x0" : "0x3F";
    t += std::string("Flag = ") + flag + "\nSongForDay = 1\nSongForNight = 2\n";
    if (circuit) {
      // The lap course of the data tree's circuit: the start line repeated as the last
      // checkpoint.
      t += "Checkpoint0 = 4.0\nCheckpoint1 = 4.0\n";
    } else if (road) {
      // A course run once from start to goal over its closed road: the start 6 points in, two
      // checkpoints at the thirds, the goal 6 points before the road closes (run backward, the
      // other way round from the goal to the start).
      const size_t n = road->center.size();
      const size_t points[] = {6, n / 3, 2 * n / 3, n - 6};
      for (int i = 0; i < 4; ++i) t += "Checkpoint" + std::to_string(i) + " = " + std::to_string(points[i]) + ".0\n";
    } else {
      for (int i = 0; i < 3; ++i) t += "Checkpoint" + std::to_string(i) + " = " + std::to_string(0.25 * (i + 1)) + "\n";
    }
    if (road) {
      // The lights file beside its paths, and its scenery along the road: trees, galleries,
      // their visibility path and the model blocks.
      t += "LightSetting = " + dir + "light.bin\n";
      t += "TreePath1 = " + dir + "tree1.path\nCullTreePath = " + dir + "cull_tree.path\nGalleryPath1 = " + dir +
           "gallery1.path\nGalleryPath2 = " + dir + "gallery2.path\nModelIndexData = " + dir +
           "model_index.txt\nTreeLODBias0 = 40\nTreeLODBias1 = 120\nTreeLODBias2 = 400\nSimplifyBM = 1\n";
      // Its birds: a crow group and a kite group over the middle.
      t += "BirdPath = " + dir + "bird.path\n";
    }
    t += "CenterPath = " + centerPath(c.id) + "\nSidePathL = " + dir + "side_l.path\nSidePathR = " + dir +
         "side_r.path\nRecordPath = " + dir + "record.path\nCollision = " + dir + "collision.bin\nNavimap = " + dir +
         "navi.zfo\nCornerSegment = " + dir + "corner.bin\nTreePath0 = " + dir + "tree0.path\n";
    t += "TAResult_S_FD = 2:35\nTAResult_S_FW = 2:48\nTAResult_A_FD = 2:41\nTAResult_A_FW = 155\n";
    // The borders of the backward runs (the circuit's lap times are shorter).
    t += std::string(c.id) == kCircuitCourse ? "TAResult_S_BD = 1:30\nTAResult_S_BW = 1:40\nTAResult_A_BD = 2:00\nTAResult_A_BW = 2:10\n"
                                             : "TAResult_S_BD = 2:36\nTAResult_S_BW = 2:49\nTAResult_A_BD = 2:42\nTAResult_A_BW = 3:00\n";
    t += "GalleryPath0 = " + dir + "gallery0.path\nNaviLength = 280\nSelectModel = " + dir + "select.zfo\n";
    // A course's environment records name its scenery models; a course whose models the data
    // tree does not hold gets none, so that no selector offers it (they enable a course by its
    // first environment's model) and no race loads a course of missing files.
    // The data tree holds scenery for every course with a road of its own and for the display
    // stage (tools/mkdata.sh writes them).
    if (!road && std::strcmp(c.id, kStageCourse) != 0) continue;
    for (const SceneryRecord& r : sceneryRecords()) {
      if (r.course != c.id) continue;
      t += "\n[ " + std::string(c.id) + "_" + r.environment + " ]\n";
      t += "ModelData = " + dir + r.environment + "/model.zfo\n";
      // A road's scenery has its trees; the display stage has none.
      if (road) t += "TreeModelData = " + dir + r.environment + "/tree.zfo\n";
      t += "Tone = " + r.tone + "\nShaderConfig = " + r.shader + "\n";
      // A road's scenery has its lowest level of detail beside it (mkscenedb --course).
      if (road) t += "LowestModelData = " + dir + r.environment + "/lowest.zfo\n";
      if (road) t += "GalleryModel = " + dir + r.environment + "/gallery.zfo\n";
      // Its roadside lamps by night: glare, insects and their light.
      if (road && r.night) t += "EffectPath = " + dir + "lamps.path\n";
      // Its sky, reflection and mountain models and diffuse map, shared by every environment
      // (mkscenedb --course-extra, --renderer diffuse).
      // The display stage's backdrop (mkscenedb --course-extra stage_backdrop).
      if (std::string(c.id) == kStageCourse) t += "DetailedSkyModelData = " + dir + "backdrop.zfo\n";
      if (road) {
        t += "DetailedSkyModelData = " + dir + "sky.zfo\nSpecularModelData = " + dir +
             "specular.zfo\nSpecularSkyModelData = " + dir + "specular_sky.zfo\nMirroredModelData = " + dir +
             "mirrored.zfo\nMirroredSkyModelData = " + dir + "mirrored_sky.zfo\nMountainModelData = " + dir +
             "mountain.zfo\nDiffuseMap = " + dir + "diffuse.zfo\n";
      }
    }
  }
  return t;
}

std::string text(const coursewriter::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A road's files: the road collision, the four paths, the corners, the lights, the scenery
// paths and the reference paths of both directions (backward first, as the car's table names
// them).
void roadFiles(Files& files, const std::string& course, const coursewriter::Circuit& circuit) {
  const std::string dir = "COURSE/" + course + "/";
  files.push_back({dir + "collision.bin", text(coursewriter::roadFile(circuit.mesh))});
  files.push_back({std::string(centerPath(course)).substr(std::strlen("./data/")),
                   text(coursewriter::pointPath(circuit.center))});
  files.push_back({dir + "record.path", text(coursewriter::pointPath(circuit.record))});
  files.push_back({dir + "side_l.path", text(coursewriter::pointPath(circuit.sideL))});
  files.push_back({dir + "side_r.path", text(coursewriter::pointPath(circuit.sideR))});
  // The road edges the roadside particles keep to.
  files.push_back({dir + "side_l_ptcl.pa4", text(coursewriter::particleSidePath(circuit.sideL))});
  files.push_back({dir + "side_r_ptcl.pa4", text(coursewriter::particleSidePath(circuit.sideR))});
  files.push_back({dir + "corner.bin", text(coursewriter::cornerFile(circuit.corners))});
  files.push_back({dir + "light.bin", text(coursewriter::lightsFile(circuit.lights))});
  files.push_back({dir + "tree0.path", text(coursewriter::vertexPath(coursewriter::treePath(circuit.center, 0)))});
  files.push_back({dir + "tree1.path", text(coursewriter::vertexPath(coursewriter::treePath(circuit.center, 1)))});
  files.push_back({dir + "cull_tree.path", text(coursewriter::vertexPath(coursewriter::cullTreePath(circuit.center)))});
  for (int g = 0; g < 3; ++g) {
    files.push_back({dir + "gallery" + std::to_string(g) + ".path",
                     text(coursewriter::vertexPath(coursewriter::galleryPath(circuit.center, g)))});
  }
  files.push_back({dir + "bird.path", text(coursewriter::vertexPath(coursewriter::birdPath(circuit.center)))});
  files.push_back({dir + "lamps.path", text(coursewriter::vertexPath(coursewriter::lampPath(circuit.center)))});
  files.push_back({dir + "model_index.txt", coursewriter::modelIndexText(circuit.center.size(), false)});
  files.push_back({dir + "model_index_reverse.txt", coursewriter::modelIndexText(circuit.center.size(), true)});
  files.push_back({"PATH/" + course + "_B.dat", text(coursewriter::referencePath(circuit.backward))});
  files.push_back({"PATH/" + course + "_F.dat", text(coursewriter::referencePath(circuit.forward))});
}

// Every course's road files (the developer camera test races course 3 on that course's own
// road), and the recording of the rival that races the circuit backwards.
void courseFiles(Files& files) {
  for (const Course& c : kCourses) {
    if (const std::optional<coursewriter::Circuit> road = coursewriter::courseRoad(c.id)) roadFiles(files, c.id, *road);
  }
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  files.push_back({std::string(kelmother::kRivalPathFile[kCircuitRival]).substr(std::strlen("./data/")),
                   text(coursewriter::referencePath(coursewriter::rivalRun(circuit, true, kCircuitRivalLaps)))});
}

std::string localCourseTable(bool chinese) {
  std::string t = "[ CourseOrder ]\n";
  int n = 1;
  for (const Course& c : kCourses) t += std::to_string(n++) + " = " + c.id + "\n";
  t += "\n[ CourseInfo ]\nVersion = 1\n";
  for (const Course& c : kCourses) {
    t += "\n[ " + std::string(c.id) + " ]\nName = " + (chinese ? c.cn : c.jp) + "\nDirName0 = " +
         (chinese ? "上坡" : "上り") + "\nDirName1 = " + (chinese ? "下坡" : "下り") + "\n";
  }
  // The selection screens' order: the lap course first, the hidden course not shown.
  t += "\n[ DisplayOrder ]\n0 = Ringwood\n1 = Harrow\n2 = Lindmoor\n3 = Cobalt\n4 = Sable\n5 = Tallow\n6 = Vesper\n";
  return t;
}

}  // namespace

std::vector<std::string> rivalNames() {
  std::vector<std::string> names;
  for (const Rival& r : kRivals) names.emplace_back(r.name);
  return names;
}

std::vector<CarLine> carLines() {
  std::vector<CarLine> lines;
  int index = 0;
  for (const Maker& maker : makers()) {
    for (const Car& car : maker.cars) lines.push_back({index, maker.name, car.name, car.id, (car.flags & 1u) != 0});
    ++index;
  }
  return lines;
}

std::vector<EventSticker> eventStickers() {
  std::vector<EventSticker> out;
  for (int i = 0; i < static_cast<int>(std::size(kStickers)); ++i) {
    if (kStickers[i][0] != '\0') out.push_back({kFirstStickerId + i, kStickers[i]});
  }
  return out;
}

std::vector<RivalLine> rivalLines() {
  std::vector<RivalLine> lines;
  for (const Rival& r : kRivals) lines.push_back({r.name, r.display, r.course, r.car, r.jp});
  return lines;
}

namespace {

// The rival's story files: its scenario script and the line files of its seven line sets
// (tools/mkdemo writes them from the same rows).
std::string storyKeys(int rival) {
  const char* pack = demo_rows::kRival[rival].pack;
  std::string t = std::string("Scenario = ") + demo_rows::kRival[rival].scenario + "\n";
  for (int32_t set = 0; set < demo_rows::kLineSets; ++set) {
    t += std::string(demo_rows::kLineSetKey[set]) + " = " + demo_rows::linePath(pack, set) + "\n";
  }
  return t;
}

// The story's values of a rival: its kind (every rival a story rival; the second a stage
// boss), the extra seconds of a rematch after a win, the advantage-bonus rate and the music
// preset of its race.
std::string storyValues(int rival) {
  const unsigned kind = rival == 1 ? 0x81u : 0x01u;
  return "Flags = " + hex(kind) + "\nWeather2AddTime = " + std::to_string(5 + rival) + "\nAdvBonusRate = 2.5\nRaceBGMIndex = " +
         std::to_string(rival + 1) + "\n";
}

std::string rivalTable() {
  std::string t = "[ RivalOrder ]\n";
  int n = 1;
  for (const Rival& r : kRivals) t += std::to_string(n++) + " = " + r.name + "\n";
  n = 0;
  for (const Rival& r : kRivals) {
    // The team as the start presentation knows it (Shift-JIS on a Japanese cabinet).
    const rival_teams::Team& team = rival_teams::kTeam[r.team];
    t += "\n[ " + std::string(r.name) + " ]\nName = " + r.display + "\nNameEng = " + r.display + "\nTeam = " +
         team.sjis + "\nTeamEng = " + team.english + "\nHomeAreaID = " + std::to_string(38 + n) + "\nCourse = " +
         r.course + "\nTime = " + std::to_string(n % 2) + "\nDir = " + std::to_string(n % 2) + "\nWeather = 0\n" +
         "Weather2 = 1\n" + storyValues(n) + "Car = " + r.car + "\nCarSpec = " + r.spec + "\nWinBonus = " + std::to_string(500 * (n + 1)) +
         "\nTimeTable = 95,92,90,88\n" + storyKeys(n) + "MlgRangeMid = 45\nMlgRangeFar = 110\n" +
         "KeepUpLength = -150.0,150.0\nRacePace = 0.9" + std::to_string(n) + "\nStars = " + std::to_string(n + 1) +
         "\nCarAuraID = " + std::to_string(n) + "\n";
    ++n;
  }
  return t;
}

// The rival challenges: every rival of the table, with both variants' course, conditions,
// pace and texts (comments A to C, message sets A to C of four lines) and its panel type.
std::string rivalChallengeTable() {
  std::string t = ";; the rivals that may challenge a player between plays\n[ RivalList ]\n";
  int n = 1;
  for (const Rival& r : kRivals) t += "Rival" + std::to_string(n++) + " = " + r.name + "\n";
  n = 0;
  for (const Rival& r : kRivals) {
    t += "\n[ " + std::string(r.name) + " ]\nRivalBaseID = " + hex(static_cast<unsigned>(0x10 * (n + 1))) +
         "\nChallengerType = " + std::to_string(n % 3) + "\nVostFaceIndex = " + std::to_string(n) + ",-" +
         std::to_string(n + 1) + "\n";
    for (int d = 0; d < 2; ++d) {
      const std::string v = std::to_string(d);
      t += "Course" + v + " = " + (d == 0 ? r.course : "Lindmoor") + "\nDir" + v + " = " + std::to_string(d) + "\nTime" + v +
           " = " + std::to_string((n + d) % 3) + "\nWeather" + v + " = " + std::to_string((n + 2 * d) % 3) + "\nRacePace" + v +
           " = 0.9" + std::to_string(n) + "\nKeepUpLength" + v + " = -120.5,130.25\nMlgRangeFar" + v + " = 110\nMlgRangeMid" +
           v + " = 45\n";
      for (const char* letter : {"A", "B", "C"}) {
        t += "Comment" + v + letter + " = " + r.display + " comment " + letter + "\n";
        for (int line = 0; line < 4; ++line) {
          t += "Message" + v + letter + std::to_string(line) + " = " + r.display + " says " + letter + std::to_string(line) + "\n";
        }
      }
    }
    ++n;
  }
  return t;
}

std::string rivalSpecTable() {
  std::string t;
  unsigned carIds[] = {0x0000, 0x0100, 0x0200, 0x0101};
  int n = 0;
  for (const Rival& r : kRivals) {
    t += "[ " + std::string(r.spec) + " ]\nCarID = " + hex(carIds[n]) + "\nBodyColor = " + std::to_string(n % 3) +
         "\nEngineLevel = " + std::to_string(n + 1) + "\nBodyLevel = 1\nFootworkLevel = 2\nExhaustLevel = 1\n" +
         "ElectricalLevel = 0\nMissionType = " + std::to_string(n % 2) + "\nOptionFlag = 0\nCarFlag = 0\n" +
         // The plate texts are Shift-JIS, as the plate tables are.
         "nump_area = \x95\x69\x90\xEC\nnump_small = " + std::to_string(300 + n) + "\nnump_kana = \x82\xB3\n" +
         "nump_large = " + std::to_string(1201 + 1111 * n) + "\npartsset_id = 0xFE02\n\n";
    ++n;
  }
  return t;
}

std::string localRivalTable(bool chinese) {
  std::string t = "[ RivalOrder ]\n";
  int n = 1;
  for (const Rival& r : kRivals) t += std::to_string(n++) + " = " + r.name + "\n";
  for (const Rival& r : kRivals) {
    const rival_teams::Team& team = rival_teams::kTeam[r.team];
    t += "\n[ " + std::string(r.name) + " ]\nName = " + (chinese ? r.display : r.jp) + "\nTeam = " +
         (chinese ? team.chinese : team.japanese) + "\n";
  }
  return t;
}

}  // namespace

Files gameTables() {
  Files files;
  carTables(files, "CAR/info_csv");
  carTables(files, "CAR/eng_info_csv");
  files.push_back({"COURSE/COURSE_DATA.ini", courseTable()});
  courseFiles(files);
  files.push_back({"COURSE/utf8_jp_COURSE_DATA.ini", localCourseTable(false)});
  files.push_back({"COURSE/utf8_cn_COURSE_DATA.ini", localCourseTable(true)});
  files.push_back({"GAME/RIVAL_DATA.ini", rivalTable()});
  files.push_back({"GAME/RIVALSPEC_DATA.ini", rivalSpecTable()});
  files.push_back({"GAME/RIVAL_CHALLENGE.ini", rivalChallengeTable()});
  files.push_back({"GAME/utf8_jp_RIVAL_DATA.ini", localRivalTable(false)});
  files.push_back({"GAME/utf8_cn_RIVAL_DATA.ini", localRivalTable(true)});
  return files;
}

bool writeGameTables(const std::string& dataDir) {
  namespace fs = std::filesystem;
  for (const auto& [name, text] : gameTables()) {
    const fs::path path = fs::path(dataDir) / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".tmp");
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !whole) return false;
    fs::rename(temp, path, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace mkgamedata
