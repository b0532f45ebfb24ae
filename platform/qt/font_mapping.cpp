/*
 * Turns a platform face name, size and style into a QFont with a list of families to try in order.
 * Old names are looked up in a fixed table, and the candidates found there are cut down to the
 * installed ones. A face outside the table is tried under its own name first, then as sans serif.
 * The string form only parses, then hands over to the parsed form.
 */
#include "platform/qt/font_mapping.h"

#include <algorithm>
#include <vector>

#include <QFontDatabase>
#include <QStringList>

#include "platform/base/ascii.h"
#include "platform/pm/presparams.h"
#include "platform/qt/qstring_cp437.h"

namespace pmqt {

namespace {

// Only ASCII letters fold, whatever the locale.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

struct FaceFamily {
    // Views, not copies: they must point at text that outlives the table, as string literals do.
    std::vector<std::string_view> oldNames;
    QStringList candidates;  // best first; metric clones after the originals
    QFont::StyleHint hint;
};

const std::vector<FaceFamily>& faceFamilies()
{
    // Built at the first call and kept until the program ends, so references and pointers to its
    // rows stay valid.
    static const std::vector<FaceFamily> families = {
        {{"Helv", "Helvetica", "System Proportional"},
         {"Helvetica", "Nimbus Sans", "Liberation Sans", "Arimo", "Arial", "DejaVu Sans"},
         QFont::SansSerif},
        {{"Tms Rmn", "Times New Roman", "Times Roman", "Times"},
         {"Times", "Nimbus Roman", "Liberation Serif", "Tinos", "Times New Roman", "DejaVu Serif"},
         QFont::Serif},
        {{"Courier", "System Monospaced", "System VIO"},
         {"Courier", "Nimbus Mono PS", "Liberation Mono", "Cousine", "Courier New", "DejaVu Sans Mono"},
         QFont::Monospace},
    };
    return families;
}

const FaceFamily& sansSerif()
{
    // Relies on the sans-serif row standing first in the table.
    return faceFamilies().front();
}

const FaceFamily* familyForOldName(std::string_view face)
{
    for (const FaceFamily& family : faceFamilies())
        for (std::string_view name : family.oldNames)
            if (equalsIgnoringCase(name, face))
                return &family;
    return nullptr;
}

// The installed candidates, in order; all of them when none is installed,
// so that fontconfig's substitution still has names to work on.
QStringList installed(const QStringList& candidates)
{
    QStringList available;
    // Foundries are stripped first, or an installed "Nimbus Roman [urw]" would not match the
    // candidate "Nimbus Roman".
    for (const QString& family : QFontDatabase::families())
        available.append(FamilyWithoutFoundry(family));
    QStringList result;
    for (const QString& name : candidates)
        if (available.contains(name, Qt::CaseInsensitive))
            result.append(name);
    return result.isEmpty() ? candidates : result;
}

}  // namespace

QString FamilyWithoutFoundry(QString family)
{
    // In "Nimbus Roman [urw]" the bracket part starts at 12, which leaves "Nimbus Roman".
    // Requiring more than 0 covers both a missing bracket (-1) and a name that would be left
    // empty.
    const qsizetype bracket = family.lastIndexOf(" [");
    if (bracket > 0 && family.endsWith(']'))
        family.truncate(bracket);
    return family;
}

QFont QtFont(const pm::FontNameSize& font)
{
    QFont result;
    if (const FaceFamily* family = familyForOldName(font.parts.family)) {
        result.setFamilies(installed(family->candidates));
        result.setStyleHint(family->hint);
    } else {
        // The unknown name stays in front even when it is not installed; the sans-serif families
        // behind it are what Qt then falls back on.
        QStringList families{FromCp437(font.parts.family)};
        families.append(installed(sansSerif().candidates));
        result.setFamilies(families);
        result.setStyleHint(QFont::SansSerif);
    }
    result.setPointSize(font.pointSize);
    result.setWeight(font.parts.weight == pm::FontWeight::Bold ? QFont::Bold : QFont::Normal);
    result.setItalic(font.parts.slant == pm::FontSlant::Italic);
    return result;
}

QFont QtFont(std::string_view fontNameSize)
{
    if (auto parsed = pm::ParseFontNameSize(fontNameSize))
        return QtFont(*parsed);
    // PM_DEFAULT_FONT has to be a name the parser accepts, since the result is dereferenced at
    // once.
    return QtFont(*pm::ParseFontNameSize(PM_DEFAULT_FONT));
}

}  // namespace pmqt
