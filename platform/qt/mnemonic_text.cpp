/*
 * Converts code page 437 texts to QString, turning the mnemonic mark into Qt's or removing it.
 */
#include "platform/qt/mnemonic_text.h"

#include "platform/qt/qstring_cp437.h"

namespace pmqt {

QString mnemonicText(std::string_view cp437)
{
    QString text = FromCp437(cp437);
    // Must come before "~" is replaced, or the new marks would be doubled too: "~A&B" becomes
    // "&A&&B".
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    text.replace(QLatin1Char('~'), QLatin1Char('&'));
    return text;
}

QString textWithoutMnemonic(std::string_view cp437)
{
    QString text = FromCp437(cp437);
    text.remove(QLatin1Char('~'));
    return text;
}

}  // namespace pmqt
