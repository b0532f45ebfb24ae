// The program's own resources, the module that NULLHANDLE names once they
// are bound with PmBindExecutableResources.
#pragma once

#include "platform/pm/resources.h"

const ResourceModule& BrinekegResources();
