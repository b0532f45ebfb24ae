// Help table 4100 and its subtables 4110 to 4119: for each window its
// subtable and extended-help panel, and for each control the panel shown when
// it has the focus. The panels themselves live in the help library.
#include "resources/Brinekeg.h"
#include "resources/resource_script.h"

namespace {

constexpr HelpTableEntry windows[] = {
    // window  subtable  extended help panel
    {2000, 4110, 4000},  // main frame
    {3000, 4110, 4000},  // details view
    {3011, 4110, 4034},  // the Filter line's entry: F1 there tells of it
    {200,  4111, 4200},  // software entry dialog
    {400,  4112, 4400},  // software types
    {500,  4113, 4500},  // piracy classes
    {600,  4114, 4600},  // disk types
    {700,  4115, 4700},  // sort
    {800,  4116, 4800},  // colours
    {900,  4117, 4900},  // blank disks
    {1500, 4118, 5500},  // copy set-up
    {1600, 4119, 5600},  // copy progress
    {1800, 4120, 5800},  // drives
};

// Item id -> help panel id, in the order of each subtable.
constexpr HelpSubtableEntry mainWindow[] = {
    {1010, 4010}, {1020, 4011}, {1030, 4012}, {1040, 4013}, {1050, 4014}, {1110, 4020},
    {1120, 4021}, {1130, 4022}, {1210, 4030}, {1220, 4031}, {1230, 4032}, {1320, 4040},
    {1310, 4041}, {1330, 4042}, {1140, 4023},
    {1240, 4033}, {3011, 4034},  // Display > Filter... and the filter line's entry
};
constexpr HelpSubtableEntry softwareEntry[] = {
    {201, 4201}, {202, 4202}, {203, 4202}, {204, 4202}, {205, 4202}, {206, 4202},
    {207, 4207}, {208, 4208}, {209, 4209}, {210, 4210}, {211, 4211}, {212, 4212},
    {213, 4213}, {218, 4218}, {219, 4219}, {214, 4214},
};
constexpr HelpSubtableEntry softwareTypes[] = {
    {400, 4040}, {404, 4404}, {405, 4405}, {403, 4403}, {406, 4406}, {408, 4408},
    {409, 4409}, {1, 4410}, {2, 4411},
};
constexpr HelpSubtableEntry piracyClasses[] = {
    {500, 4042}, {504, 4504}, {505, 4506}, {503, 4503}, {510, 4510}, {508, 4508},
    {509, 4509}, {1, 4511}, {2, 4512},
};
constexpr HelpSubtableEntry diskTypes[] = {
    {600, 4041}, {601, 4601}, {602, 4602}, {603, 4603}, {604, 4604}, {605, 4605},
    {606, 4606}, {608, 4608}, {610, 4610}, {1, 4611}, {2, 4612}, {611, 4613},
};
constexpr HelpSubtableEntry sort[] = {
    {700, 4030}, {701, 4701}, {702, 4702}, {703, 4703}, {704, 4704}, {706, 4706},
    {1, 4707}, {2, 4708},
};
constexpr HelpSubtableEntry colors[] = {
    {800, 4800},
};
constexpr HelpSubtableEntry blanks[] = {
    {900, 4022}, {901, 4901}, {902, 4902}, {1, 4904}, {2, 4905},
};
constexpr HelpSubtableEntry copySetup[] = {
    {1500, 5500}, {1, 5598}, {2, 5599},
};
constexpr HelpSubtableEntry copyProgress[] = {
    {1600, 5600}, {1601, 5601}, {1603, 5603}, {1604, 5604}, {1605, 5605}, {1606, 5606},
    {1607, 5607}, {1609, 5609}, {1608, 5608}, {1610, 5610},
};

constexpr HelpSubtableEntry drives[] = {
    {1800, 4023}, {1801, 5801}, {1802, 5802}, {1803, 5803}, {1804, 5804}, {1805, 5805},
    {1806, 5806}, {1807, 5807}, {1808, 5808}, {1809, 5809}, {1810, 5810}, {1811, 5811},
    {1812, 5812}, {1813, 5813}, {1815, 5815}, {1816, 5816}, {1, 5898}, {2, 5899},
};

constexpr HelpSubtableResource subtables[] = {
    {HELPSUB_MAIN, mainWindow},
    {HELPSUB_SOFTWARE_ENTRY, softwareEntry},
    {HELPSUB_SOFTWARE_TYPES, softwareTypes},
    {HELPSUB_PIRACY_CLASSES, piracyClasses},
    {HELPSUB_DISK_TYPES, diskTypes},
    {HELPSUB_SORT, sort},
    {HELPSUB_COLORS, colors},
    {HELPSUB_BLANKS, blanks},
    {HELPSUB_COPY_SETUP, copySetup},
    {HELPSUB_COPY_PROGRESS, copyProgress},
    {HELPSUB_DRIVES, drives},
};

}  // namespace

constinit const HelpTableResource mainHelpTable = {HELPTABLE_MAIN, windows};
constinit const std::span<const HelpSubtableResource> helpSubtables{subtables};
