// The pieces of the resource script, one table per file, that
// resource_module.cpp binds into the program's resource module.
#pragma once

#include <span>

#include "platform/pm/resources.h"

extern const std::span<const StringResource> brinekegStrings;  // string_table.cpp
extern const MenuResource mainMenu;                             // main_menu.cpp
extern const AccelTableResource mainAccelerators;               // accelerators.cpp
extern const HelpTableResource mainHelpTable;                   // help_tables.cpp
extern const std::span<const HelpSubtableResource> helpSubtables;

// Dialog templates, one file each (dialog_<id>_<name>.cpp).
extern const DialogResource softwareEntryDialog;    // 200
extern const DialogResource aboutDialog;            // 300
extern const DialogResource softwareTypesDialog;    // 400
extern const DialogResource piracyClassesDialog;    // 500
extern const DialogResource diskTypesDialog;        // 600
extern const DialogResource sortDialog;             // 700
extern const DialogResource colorsDialog;           // 800
extern const DialogResource blanksDialog;           // 900
extern const DialogResource copySetupDialog;        // 1500
extern const DialogResource copyProgressDialog;     // 1600
extern const DialogResource confirmAbandonDialog;   // 1700
extern const DialogResource drivesDialog;           // 1800

// The pictures (art.cpp). A function, not a table: the PNG sizes live in
// generated files, so the table is filled at run time, on first use.
std::span<const ImageResource> ArtImages();
