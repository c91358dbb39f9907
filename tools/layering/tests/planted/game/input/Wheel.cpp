// The game gets ports, transports and controls, never a simulator or the base-board stand-in.
#include "cabinet/wheel/WheelLine.h"
#include "cabinet/wheel/WheelBoardSimulator.h"
#include "cabinet/jvs/JvsTransport.h"
#include "cabinet/jvs/InProcessTransport.h"
#include "cabinet/jvs/SimulatedNode.h"
#include "engine/system/System.h"
#include "cabinet/CabinetControls.h"
#include "cabinet/board/BaseBoard.h"
#include <X11/keysym.h>
