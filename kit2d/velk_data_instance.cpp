// The data instance's process-wide switches.
#include "kit2d/velk_data_instance.h"

bool VelkDataInst::_bAutoAttachCamera = true;
