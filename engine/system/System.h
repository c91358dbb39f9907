// _sSystem: the engine system. It owns the process's engine state (flags word, frame counter,
// window size, frame interval, worker pool), starts and stops the engine around the game's
// three hooks, runs one engine frame at a time, and offers the engine's clocks and the joined
// command line. Everything is static: there is one engine per process.
#pragma once

#include <cstdint>

namespace tavlo {
class ThreadPool;
}

struct _sSceneSeam;

class _sSystem {
public:
  // Bits of ulFlags.
  enum FLAG : uint32_t {
    kFLAG_STARTED = 0x1,                  // initialize succeeded
    kFLAG_ABORT = 0x2,                    // start failed, or the window was asked to close
    kFLAG_TERMINATE = 0x4,                // terminate ran: the loop ends after this frame
    kFLAG_GRAPHICS_ERROR = 0x8,           // set with 0x2 and 0x4 when the graphics cannot start
    kFLAG_NO_DRAW = 0x10,                 // execute does not draw the previous frame's scene
    kFLAG_FULL_SCREEN = 0x40,             // full-screen video mode at the window size
    kFLAG_NO_FRAME_WAIT = 0x80,           // no software frame wait
    kFLAG_GRAPHICS_UP = 0x100,            // window and GL context are up
    kFLAG_FIX_ENABLE = 0x200,             // the debug-text overlay is drawn
    kFLAG_TRANSPARENT_PHASE = 0x400,      // the transparent phase of a packet list runs
    kFLAG_NO_PACING_SLEEP = 0x4000,       // timed pacing waits without sleeping
    kFLAG_NO_STENCIL = 0x10000,           // the frame buffer has no stencil
    kFLAG_PERFORMANCE_OVERLAY = 0x20000,  // held on by the 2D kit's performance overlay
    kFLAG_THREAD_SAFE_X = 0x200000,       // the window system starts in its thread-safe mode
    kFLAG_SHARE_TEXTURE_IMAGES = 0x400000,
    kFLAG_SHARE_SCENE_DATABASES = 0x800000,
    kFLAG_PRIMITIVE_RESTART = 0x1000000,  // index 0xFFFF restarts a strip
  };

  // The phases of one turn of the main loop whose times are measured (microseconds).
  enum PHASE : int32_t {
    kPHASE_EVENTS = 0,  // X events handled since the previous frame
    kPHASE_DRAW,        // drawing the previous frame's scene
    kPHASE_USER,        // the game's frame
    kPHASE_SWEEP,       // releasing killed scene databases
    kPHASE_WAIT,        // frame wait and buffer swap
    kPHASE_COUNT,
  };

  // The engine takes no start parameters; the record keeps the call's shape.
  struct _sInitParam {};

  // The clocks the engine reads. Tests replace them to drive time by hand.
  struct Clock {
    uint32_t (*getTime)();          // milliseconds
    uint32_t (*getTimeHighPrec)();  // microseconds
  };

  static constexpr uint32_t kTitleSize = 255;
  static constexpr uint32_t kCommandLineSize = 16384;
  static constexpr int32_t kSceneManagerCount = 48;

  static uint32_t ulFlags;
  static uint32_t ulCount;
  static uint32_t ulWindowSizeX;
  static uint32_t ulWindowSizeY;
  static char strTitleName[kTitleSize];
  static uint32_t ulIntervalCount;
  static int32_t nWorkerThreads;
  static tavlo::ThreadPool* pThreadPool;
  static uint32_t ulWaitFrameEndTime;
  static uint32_t ulPrevCPUTime;
  static uint32_t ulPrevGPUTime;
  static uint32_t ulSceneGraphTime[kSceneManagerCount];
  static uint32_t ulPhaseTime[kPHASE_COUNT];

  // Life cycle. initialize is true when the engine started (flag 0x1).
  static bool initialize(_sInitParam* param, unsigned long size);
  static void execute();
  static void terminate();

  // The game's hooks, defined by the game.
  static void userInitialize();
  static void userExecute();
  static void userTerminate();

  // The main function's part: records the executable's directory, joins the arguments and sets
  // the defaults (640 x 480, interval 1, overlay at (8, 8)).
  static void startUp(int argc, const char* const* argv);
  // Alternates X events and frames until the termination flags are set, then terminates.
  static void runMainLoop();
  // Safe from a signal handler: the loop treats it as a close request.
  static void requestClose();
  // Whether the program is to end: a close asked for (not yet taken by the loop) or taken (the
  // abort bit). Waits in the start and in a frame ask it, so that none outlasts the request.
  static bool isCloseRequested();

  // Clocks.
  static uint32_t getTime();
  static uint32_t getTimeHighPrec();
  static uint32_t getFrameTime();
  static float getFPS();
  static void setClock(const Clock* clock);  // null: the system clocks

  static const char* getCommandLine();
  static const char* getExecutableDirectory();

  // Where the scene code is reached: a seam put in front of the one the scene installed; null
  // (and resetForTest) goes back to the installed seam.
  static void setSceneSeam(const _sSceneSeam* seam);
  static const _sSceneSeam& getSceneSeam();
  // The scene database's sweep of killed databases, called each frame unless 0x4 is set.
  static void setSceneDatabaseSweep(void (*checkKill)());

  // Pure helpers behind the clocks and the command line (kept apart so they can be tested).
  static uint32_t timeMillisecondsOf(int64_t seconds, int64_t microseconds);
  // Joins argv[1..] each followed by one blank into out (capacity bytes with the terminator).
  // An argument that does not fit whole ends the line, so no argument is ever cut.
  static void joinArguments(int argc, const char* const* argv, char* out, uint32_t capacity);

  // Back to the state before any start (used by tests between cases).
  static void resetForTest();
};
