// SoftwareEntry: one catalogued package. The field order and widths are the
// data model's; texts are NUL-terminated code page 437 strings, and the code
// letters are 'A' + a slot of their definition table.
#pragma once

#include <cstddef>
#include <new>

#include "platform/pm/types.h"

constexpr std::size_t ENTRY_NAME_SIZE = 32;     // up to 31 characters
constexpr std::size_t ENTRY_VERSION_SIZE = 16;  // up to 15
constexpr std::size_t ENTRY_COMMAND_SIZE = 32;  // install and run commands, up to 31
constexpr std::size_t ENTRY_COMMENT_SIZE = 81;  // up to 80

struct SoftwareEntry {
    char name[ENTRY_NAME_SIZE];
    char version[ENTRY_VERSION_SIZE];
    char installCommand[ENTRY_COMMAND_SIZE];  // "Install:" in the entry dialog
    char runCommand[ENTRY_COMMAND_SIZE];      // "Run:"
    char diskType;                            // code letter into diskTypes
    char piracyClass;                         // into piracyClasses
    char softwareType;                        // into softwareTypes
    char nativeOs;                            // into osNames
    LONG diskCount;                           // disks of the package; the entry dialog offers 0 to 99
    char protection;                          // into protectionNames
    char obsolete;                            // into obsoleteNames: 'A' modern, 'B' obsolete
    char comment[ENTRY_COMMENT_SIZE];

    // An entry is made alone with new, or side by side with others by
    // NewEntries (entry_blocks.h); delete frees either kind.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* entry) noexcept;
    static void operator delete(void* entry, const std::nothrow_t&) noexcept;
};

static_assert(offsetof(SoftwareEntry, version) == 32);
static_assert(offsetof(SoftwareEntry, installCommand) == 48);
static_assert(offsetof(SoftwareEntry, runCommand) == 80);
static_assert(offsetof(SoftwareEntry, diskType) == 112);
static_assert(offsetof(SoftwareEntry, nativeOs) == 115);
static_assert(offsetof(SoftwareEntry, diskCount) == 116);
static_assert(offsetof(SoftwareEntry, protection) == 120);
static_assert(offsetof(SoftwareEntry, comment) == 122);
