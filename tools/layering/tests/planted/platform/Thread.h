// A thread header: the one allowed upward include.
#pragma once
#include "kormelin/NonCopyable.h"
