// Commented-out includes are no includes.
#include "platform/Platform.h"
// #include "engine/system/System.h"
/* #include "game/app/Game.h" */
/*
#include "cabinet/Credit.h"
*/
const char* text = "/* not a comment";
#include "kormelin/Object.h"  /* a comment after it */
