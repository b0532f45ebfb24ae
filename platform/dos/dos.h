// Everything the program uses of the control-program services.
#pragma once

#include "platform/dos/beep.h"
#include "platform/dos/devices.h"
#include "platform/dos/hard_errors.h"
#include "platform/dos/memory.h"
#include "platform/dos/result_codes.h"
#include "platform/dos/semaphores.h"
#include "platform/dos/threads.h"
