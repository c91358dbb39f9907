// seqTest: the menu table, the cursor and the dispatch through the tool table.
#include "game/devtests/SeqTest.h"

#include "engine/system/Fix.h"
#include "game/app/Application.h"
#include "game/devtests/DevToolTable.h"
#include "game/input/Ui.h"

// Shows a list of developer tools and runs the chosen one as a child sequence. Each row's mode is
// the key for the tool table, and mode 0 leaves the menu instead. While slRunningMode is 0 or more
// the menu neither reads keys nor draws, until childTerminationHandler stores the child's result
// and the next tick clears both values.
const sSeqInfo seqInfo[kSeqInfoCount] = {
    {"Velostra test", 6, true},
    {"Camera Test", 9, true},
    {"Demo Viewer", 12, true},
    {"CarShop Data Check", 10, true},
    {"Shader Model Test", 7, true},
    {"Card Viewer", 17, true},
    {"Card Restoration", 18, true},
    {"Create Course Table", 20, true},
    {"Dialog Viewer", 22, true},
    {"My Frame Test", 24, true},
    {"TuneShop Test", 27, true},
    {"Adv Ranking Test", 28, true},
    {"News Test", 29, true},
    {"Slot Viewer", 30, true},
    {"CriAudio Engine Test", 31, true},
    {"Tiny Bookkeeping", 34, true},
    {"Return to Game", 0, true},
};

ModeSelector::~ModeSelector() = default;

int32_t ModeSelector::putList(long, long, const char*, bool) const {
  // The rows are visited and nothing is printed: the menu shows its labels itself.
  int32_t i = 0;
  while (i < getSize()) ++i;
  return i;
}

seqTest::~seqTest() = default;

void seqTest::onCreate(void*) {
  cApplication* app = cApplication::pInst;
  if (app != nullptr) app->ulGameMode = kGameMode;
  pSelector = std::make_unique<ModeSelector>();
  for (const sSeqInfo& row : seqInfo) {
    // The selector holds pointers to the static rows, not copies. The const_cast only fits
    // addItem's parameter; the rows are const and must not be written through it.
    pSelector->addItem(row.name, const_cast<sSeqInfo*>(&row), row.enabled);
  }
  if (app != nullptr) app->setVolumeDebug();
}

void seqTest::leave() {
  slResult = 1;
  kill();
}

bool seqTest::startTool(int32_t mode) {
  const sDevTool* tool = devtool::byMode(mode);
  cSequenceManager* sequences = cSequenceManager::_pInstance;
  if (tool == nullptr || sequences == nullptr) return false;
  cSequence* child = tool->pfnCreate();
  if (child == nullptr) return false;
  // A full tree refuses (and deletes) the tool.
  return sequences->regist(child, slHandle, false) >= 0;
}

void seqTest::onTick(void*) {
  if (slRunningMode >= 0) {
    // A result of 0 or more marks the child as ended; a negative code would keep the menu waiting.
    // The tick returns in both cases, so the key press that closed a tool is not read by the menu
    // in the same tick.
    if (slChildResult >= 0) {
      slRunningMode = -1;
      slChildResult = -1;
    }
    return;
  }
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  if ((pressed & kKEY_LEAVE) != 0) {
    leave();
    return;
  }
  if (pSelector == nullptr || pSelector->getSize() == 0) return;
  if ((pressed & kKEY_UP) != 0) pSelector->move(-1);
  if ((pressed & kKEY_DOWN) != 0) pSelector->move(1);
  if ((pressed & kKEY_SELECT) == 0) return;
  const sSeqInfo* row = pSelector->getCurrentData();
  if (row == nullptr) return;
  // Set before the tool starts; the last line takes it back if the start fails, as no child result
  // would ever clear it.
  slRunningMode = row->mode;
  if (row->mode == 0) {
    leave();
    return;
  }
  // Nothing created: no child could end, so the list shows again at once.
  if (!startTool(row->mode)) slRunningMode = -1;
}

void seqTest::onExit(void*) { pSelector.reset(); }

void seqTest::onUpdate(void*) {}

void seqTest::onDraw(void*) {
  // The list stays hidden while a tool runs, leaving the screen to it.
  if (slRunningMode >= 0 || pSelector == nullptr) return;
  pSelector->putList(kListColumn, kListRow, nullptr, true);
  const int32_t cursor = pSelector->getCursor();
  for (int32_t i = 0; i < pSelector->getSize(); ++i) {
    const bool here = i == cursor;
    _sFix::put(kListColumn, kListRow + i, here ? _sFix::kFIX_COLOR_YELLOW : _sFix::kFIX_COLOR_WHITE, "%s%s",
               here ? "> " : "  ", pSelector->getItem(i)->strTitle.c_str());
  }
}

void seqTest::childTerminationHandler(long, long code) { slChildResult = static_cast<int32_t>(code); }
