// The game gets ports and transports, never a simulator.
#include "cabinet/wheel/WheelLine.h"
#include "cabinet/wheel/WheelBoardSimulator.h"
#include "cabinet/jvs/JvsTransport.h"
#include "cabinet/jvs/InProcessTransport.h"
#include "cabinet/jvs/SimulatedNode.h"
#include "engine/system/System.h"
#include <X11/keysym.h>
