// Everything the program uses of the window services.
#pragma once

#include "platform/pm/container.h"
#include "platform/pm/dialog.h"
#include "platform/pm/file_dialog.h"
#include "platform/pm/font_dialog.h"
#include "platform/pm/help.h"
#include "platform/pm/messages.h"
#include "platform/pm/presparams.h"
#include "platform/pm/profile.h"
#include "platform/pm/resources.h"
#include "platform/pm/styles.h"
#include "platform/pm/types.h"
#include "platform/pm/win.h"
