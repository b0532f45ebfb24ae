// Fonts are named the platform's way, "size.Face" ("10.Helv", "24.Tms Rmn
// Italic"); the old face names are mapped onto families installed here.
#pragma once

#include <string_view>

#include <QFont>

#include "platform/pm/font_name_size.h"

namespace pmqt {

// A family as Qt names it where more than one foundry makes it, "Nimbus
// Roman [urw]", by its own name.
QString FamilyWithoutFoundry(QString family);

// The Qt font for a parsed name.
QFont QtFont(const pm::FontNameSize& font);

// The Qt font for a "size.Face" string; the layer's default font when the
// string is empty or cannot be parsed.
QFont QtFont(std::string_view fontNameSize);

}  // namespace pmqt
