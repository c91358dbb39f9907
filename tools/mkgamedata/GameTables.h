// The game databases' tables of the default data tree, with names of our own: the car tables
// (parts makers, four car makers with their cars and each car's six tables and localized
// twins), the course table and its twins, the rival tables. Each file is a path relative to
// the data folder and its bytes; the writer, the tests and the fuzz seeds share them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/camera/CourseCodeNames.h"

namespace mkgamedata {

using Files = std::vector<std::pair<std::string, std::string>>;

// The course whose files the data tree holds: the small lap circuit of the course writer.
inline constexpr const char* kCircuitCourse = course_names::kCodeName[6];
// The developer camera test's course: course index 3, on the circuit's road.
inline constexpr const char* kCameraTestCourse = course_names::kCodeName[3];
// The display stage of the result screens and viewers.
inline constexpr const char* kStageCourse = course_names::kCodeName[7];
// The number of the rival table's rival who races the circuit (backwards), and the laps of its
// recording.
inline constexpr int kCircuitRival = 4;
inline constexpr int kCircuitRivalLaps = 6;
// The identifiers of the course table's courses, in its order.
std::vector<std::string> courseIdentifiers();
// A course's "Name" in the course table (its English name), empty for an identifier it lacks.
std::string courseName(const std::string& id);
// The course table's courses in its order: identifier, English name and course type (-1 for
// the display stage, which no race and no story visits).
struct CourseLine {
  std::string id;
  std::string name;
  int type;
};
std::vector<CourseLine> courseLines();
// A course's "CenterPath" in the course table: below a "path" folder, so that the course's
// replay-camera sets have a "camera" folder beside it.
std::string centerPath(const std::string& course);
// A course's record of one time of day and weather and its scenery files ("./data/..." paths
// of the course table): the tone adjuster ("peo") and the shader-configuration blender ("kbo").
struct SceneryRecord {
  std::string course;
  std::string environment;  // "Day_Dry", "Day_Rain", "Night_Dry" or "Night_Rain"
  std::string tone;
  std::string shader;
  bool night;
};
// Every record of the course table, in its order.
std::vector<SceneryRecord> sceneryRecords();
// The rival table's rivals (their section names), in its order.
std::vector<std::string> rivalNames();
// The rival table's rivals in its order: section name, display name and course key. The
// shops name a rival by its display name (the Japanese one in the Japanese tables) beside the
// parts it uses, its face the rival's number in this order.
struct RivalLine {
  std::string name;
  std::string display;
  std::string course;
  std::string car;  // the car table's identifier
  std::string jp;   // the display name in the Japanese tables
};
std::vector<RivalLine> rivalLines();
// The event stickers the parts makers' table names: the sticker id and its name (the car
// model's sticker files are named after it).
struct EventSticker {
  int id;
  std::string name;
};
std::vector<EventSticker> eventStickers();
// The car makers' cars in the car table's order: the maker's index in its maker list and name,
// the car's name, its car id (the maker's index in the high byte) and whether it is not offered.
struct CarLine {
  int maker;
  std::string makerName;
  std::string name;
  unsigned id;
  bool hidden;
};
std::vector<CarLine> carLines();
// The parts makers' base names, maker id n the n-th (the ids the parts tables give their parts).
std::vector<std::string> partsMakerNames();
// The story's rivals' display names, face n the n-th (the faces the shops show).
std::vector<std::string> storyRivalNames();
// Every table, in a fixed order: data/CAR/info_csv and eng_info_csv, COURSE, GAME.
Files gameTables();
// Writes them below dataDir (made as needed), each through a temporary name; false when one
// could not be written.
bool writeGameTables(const std::string& dataDir);

}  // namespace mkgamedata
