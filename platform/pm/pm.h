// Everything the program uses of the window services.
#pragma once

#include "platform/pm/container.h"
#include "platform/pm/dialogs/dialog.h"
#include "platform/pm/dialogs/file_dialog.h"
#include "platform/pm/dialogs/font_dialog.h"
#include "platform/pm/help/help.h"
#include "platform/pm/messages.h"
#include "platform/pm/presparams.h"
#include "platform/pm/profile.h"
#include "platform/pm/resources.h"
#include "platform/pm/styles.h"
#include "platform/pm/types.h"
#include "platform/pm/win.h"
