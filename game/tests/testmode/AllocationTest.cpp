// The test menus allocate nothing while ticking or drawing: a 30-row page of every kind, its
// root ticked with keys that move the cursor and change values and drawn through the cabinet's
// drawer into the overlay's queue, while the platform heap's blocks are counted. The count
// comes from memalign (the heap's allocation call, which the program's operator new uses),
// defined here in the program over the C library's, on this thread only. A definition in the
// program is the one that every caller binds to, in its own objects and in shared libraries
// alike (the sanitizer build links the libraries shared), where a linker wrap would reach the
// program's own objects only.
#include "engine/system/Fix.h"
#include "game/testmode/TclStandardDraw.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/tests/testmode/ThirtyRowPage.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>

#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace {
thread_local long g_heapBlocks = 0;
}  // namespace

// The next definition is the C library's, or the sanitizer runtime's that checks it.
extern "C" void* memalign(size_t alignment, size_t size) noexcept {
  using Memalign = void* (*)(size_t, size_t);
  static const auto next = reinterpret_cast<Memalign>(dlsym(RTLD_NEXT, "memalign"));
  ++g_heapBlocks;
  return next(alignment, size);
}

using testmode_test::ThirtyRowPage;

TEST(TestmodeAllocations, TheCountSeesOperatorNew) {
  const long before = g_heapBlocks;
  int* p = new int(3);
  EXPECT_EQ(g_heapBlocks - before, 1) << "the wrap must see the heap's allocations";
  delete p;
  std::vector<char> v(100);
  EXPECT_EQ(g_heapBlocks - before, 2);
}

TEST(TestmodeAllocations, NeitherTheTickNorTheDrawingAllocates) {
  _sFix::setEnable(true);
  _sFix::clear();
  TclStandardDraw draw;
  TCL_TEST root;
  ThirtyRowPage page;
  g_pTclTest = &root;
  ASSERT_EQ(root.AddMenu(&page), 0);
  // The first tick and drawing may set up what the C library keeps (its locale, stdio).
  TclSystem::userTickIn(0);
  TclSystem::OnDisplay();
  _sFix::clear();
  // Every entry but EXIT decided in turn (the cursor put there between the counted steps),
  // the other frames with the keys up; the output bits trace on the standard output.
  const int selectable = page.GetCursorAvailableItemCount();
  ASSERT_EQ(selectable, 24);
  long tickBlocks = 0, drawBlocks = 0;
  int lines = 0;
  ::testing::internal::CaptureStdout();
  for (int frame = 0; frame < 4 * selectable; ++frame) {
    const bool decide = frame % 2 == 0;
    if (decide) page.SetCursor(frame / 2 % (selectable - 1));
    long before = g_heapBlocks;
    TclSystem::userTickIn(decide ? 0x20 : 0);
    tickBlocks += g_heapBlocks - before;
    before = g_heapBlocks;
    TclSystem::OnDisplay();
    drawBlocks += g_heapBlocks - before;
    lines = _sFix::getLineCount();
    _sFix::clear();
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(tickBlocks, 0);
  EXPECT_EQ(drawBlocks, 0);
  EXPECT_EQ(lines, 32) << "29 rows of one line and the guide's three";
  EXPECT_EQ(root.GetMenuCount(), 1);
  g_pTclTest = nullptr;
  _sFix::setEnable(false);
}

TEST(TestmodeAllocations, ThePeersLinesAreThePagesLines) {
  // The benchmark's plain loop queues what the drawer queues for the page, line for line.
  _sFix::setEnable(true);
  _sFix::clear();
  TclStandardDraw draw;
  TCL_TEST root;
  ThirtyRowPage page;
  root.AddMenu(&page);
  root.OnTick(0);
  root.OnRender(TCL_LOCATOR(74, 3));
  std::vector<std::string> ours;
  for (int i = 0; i < _sFix::getLineCount(); ++i) {
    std::string text;
    for (const unsigned short* p = _sFix::getLineText(*_sFix::getLine(i)); *p != 0; ++p) text += static_cast<char>(*p);
    ours.push_back(text);
  }
  std::vector<std::string> peer;
  page.lines([&](int, const char* text) { peer.push_back(text); });
  EXPECT_EQ(ours, peer);
  _sFix::clear();
  _sFix::setEnable(false);
}
