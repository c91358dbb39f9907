// The cabinet library is below the game.
#include "engine/system/System.h"
#include "game/app/Application.h"
