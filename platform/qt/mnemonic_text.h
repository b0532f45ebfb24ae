// Texts mark a mnemonic letter with "~"; Qt marks it with "&".
#pragma once

#include <string_view>

#include <QString>

namespace pmqt {

// "~Add...\tCtrl Ins" -> "&Add...\tCtrl Ins"; a literal "&" is doubled.
QString mnemonicText(std::string_view cp437);

// The text as read aloud or shown without underline: "~Add..." -> "Add...".
QString textWithoutMnemonic(std::string_view cp437);

}  // namespace pmqt
