// cSimpleCharacter: its fixed identity.
#include "game/devviewers/SimpleCharacter.h"

#include <cstdio>

// Hands the base its kind and copies the name, bounded by szName.
cSimpleCharacter::cSimpleCharacter() : cCharacter(kKind) { std::snprintf(szName, sizeof szName, "%s", "SIMPLE"); }

cSimpleCharacter::~cSimpleCharacter() = default;
