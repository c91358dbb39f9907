// The loading service in the application's resources entry: create starts the storage manager
// and makes and publishes the resource factory; the frame draws the manager and updates the
// factory; destroy terminates the manager and deletes the factory. Tests fill an entry of
// their own with sResourcesAppModule_fill.
#pragma once

#include "game/app/AppModules.h"

void sResourcesAppModule_fill(tAppModule<iAppResources>& entry);
