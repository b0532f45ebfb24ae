// One panel as the help window shows it: its heading, its text and the
// panels it links to.
#pragma once

#include <string>
#include <vector>

#include "platform/pm/types.h"

namespace pm {

struct HelpLink {
    USHORT panel = 0;
    std::string title;
    bool operator==(const HelpLink&) const = default;
};

struct HelpPage {
    std::string heading;
    std::string text;             // lines joined by '\n'; a blank line ends a paragraph
    bool fixedPitch = false;      // the text keeps its lines and columns
    std::string linksHeading;     // drawn above the links ("See also:"); may be empty
    std::vector<HelpLink> links;  // drawn under the text in this order; Enter or a click opens one
    bool operator==(const HelpPage&) const = default;
};

}  // namespace pm
