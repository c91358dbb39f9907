// cCourseRefusal: the error dialog of a course that cannot be raced, and the test for it.
#include "game/timeattack/CourseRefusal.h"

#include "game/app/Race.h"
#include "game/app/Sequence.h"
#include "game/course/Course.h"
#include "game/playerdata/CourseDB.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"

#include <string>

// Turns a course that cannot be raced into a timed error dialog. begin creates the refusal, start
// fills the lines of this table and sets the deadline, and the caller polls tick until the dialog
// has ended. The second line takes the course's name and the third the part's name, so their order
// must match dialogTexts.
const sMsgLangSet cCourseRefusal::kTexts = {
    {"コースデータエラー ", "%sは走行できません。 ", "%sが使用できません。 ", "店員をお呼びください。 ", nullptr, nullptr},
    {"赛道数据错误 ", "无法在%s上比赛。 ", "%s无法使用。 ", "请向店员求助。 ", nullptr, nullptr}};

namespace {

struct PartWords {
  const char* part;
  const char* japanese;
  const char* chinese;
};
// The first row doubles as the fallback of partName, so it has to stay first.
const PartWords kPartWords[] = {{cCourse::kUnusableRecord, "コースの情報", "赛道信息"},
                                {cCourse::kUnusableRoad, "路面の衝突データ", "路面碰撞数据"},
                                {cCourse::kUnusableCentrePath, "センターラインのデータ", "中心线数据"},
                                {cCourse::kUnusableRecordPath, "記録用の経路データ", "记录用路径数据"}};

// A line of the table with the "%s" filled in.
std::string filled(const char* format, const std::string& value) {
  // A null format counts as empty. Only the first "%s" is replaced and the value goes in as plain
  // text, so a percent sign in a course name does no harm.
  const std::string f = format != nullptr ? format : "";
  const size_t at = f.find("%s");
  return at == std::string::npos ? f : f.substr(0, at) + value + f.substr(at + 2);
}

}  // namespace

const char* cCourseRefusal::partName(const char* part, bool chinese) {
  for (const PartWords& w : kPartWords) {
    // Compares the characters, not the pointers, so equal text from elsewhere matches too; null
    // matches no row.
    if (part != nullptr && std::string(part) == w.part) return chinese ? w.chinese : w.japanese;
  }
  return chinese ? kPartWords[0].chinese : kPartWords[0].japanese;
}

// The dialog must go before astrText, whose characters it points to; members are destroyed only
// after this body has run.
cCourseRefusal::~cCourseRefusal() { cVostErrorDialog::disposeErrorDialog(pDialog); }

const cCourse* cCourseRefusal::refusedCourse(const cRace& race) {
  // The cast also gives null for a race without a course, which then counts as not refused.
  const auto* course = dynamic_cast<const cCourse*>(race.pCourse);
  return course != nullptr && !course->isRaceable() ? course : nullptr;
}

std::string cCourseRefusal::courseName(const cCourse& course) {
  const cCourseData* record = course.getData();
  if (record == nullptr) return "The course";
  return record->szName[0] != '\0' ? record->szName : record->szIdentifier;
}

std::array<std::string, 4> cCourseRefusal::dialogTexts(const std::string& name, const char* part, bool chinese) {
  const char* const* words = chinese ? kTexts.chinese : kTexts.japanese;
  // A course without its record has no name: "this course".
  const std::string named = !name.empty() ? name : (chinese ? "该赛道" : "このコース");
  return {words[0], filled(words[1], named), filled(words[2], partName(part, chinese)), words[3]};
}

void cCourseRefusal::start(const cCourse& course) {
  const char* part = course.getUnusablePart() != nullptr ? course.getUnusablePart() : cCourse::kUnusableRecord;
  // The dialog names the course as the course choice does, in the edition's language (the
  // course table's local name); the flow log keeps its English name.
  const cCourseData* record = course.getData();
  const std::string name = record == nullptr ? std::string() : record->szLocalName[0] != '\0' ? record->szLocalName : courseName(course);
  const std::array<std::string, 4> words = dialogTexts(name, part, vostIsChinese());
  // The texts move into members because the local array ends with this call while the dialog keeps
  // the pointers. Unused lines become empty strings, not null pointers.
  for (size_t i = 0; i < words.size(); ++i) astrText[i] = words[i];
  astrText[4].clear();
  astrText[5].clear();
  cVostErrorDialog::disposeErrorDialog(pDialog);
  pDialog = cVostErrorDialog::createErrorDialog();
  const char* texts[6];
  for (int32_t i = 0; i < 6; ++i) texts[i] = astrText[i].c_str();
  pDialog->set(texts);
  pDialog->start();
  slCloseAt = seqcommon::deadlineIn(kShownMs);
  bClosing = false;
}

cCourseRefusal* cCourseRefusal::begin(const cCourse& course, cSequence& step) {
  if (cVostManager* vost = cVostManager::g_pVostManager) vost->FadeReset();
  auto* refusal = new cCourseRefusal;
  refusal->start(course);
  step.logFlowStep(("refused Course: " + courseName(course)).c_str());
  return refusal;
}

// Waits for the deadline, stops the dialog once, then reports whether it has finished closing. A
// refusal that was never started is over at once.
bool cCourseRefusal::tick() {
  if (pDialog == nullptr) return true;
  if (!bClosing) {
    if (!seqcommon::isTimeReached(slCloseAt)) return false;
    pDialog->stop();
    bClosing = true;
  }
  return pDialog->isEnd();
}
