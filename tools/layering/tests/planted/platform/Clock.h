// Not a thread header: the exception does not reach it.
#pragma once
#include "platform/Thread.h"
#include "kormelin/NonCopyable.h"
