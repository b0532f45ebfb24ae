// Binds the tables of the resource script into one module.
#include "resources/resource_module.h"

#include "resources/resource_script.h"

const ResourceModule& BrinekegResources()
{
    // Copies of the templates, gathered so the module can span them; built
    // on first use, after every table it copies has been initialised.
    static const DialogResource dialogs[] = {
        softwareEntryDialog, aboutDialog,    softwareTypesDialog, piracyClassesDialog,
        diskTypesDialog,     sortDialog,     colorsDialog,        blanksDialog,
        copySetupDialog,     copyProgressDialog, confirmAbandonDialog, drivesDialog,
    };
    static const MenuResource menus[] = {mainMenu};
    static const AccelTableResource accelTables[] = {mainAccelerators};
    static const HelpTableResource helpTables[] = {mainHelpTable};
    static const ResourceModule module = {
        brinekegStrings, menus, accelTables, dialogs, helpTables, helpSubtables, ArtImages(),
    };
    return module;
}
