#include "platform/qt/font_mapping.h"

#include <algorithm>
#include <vector>

#include <QFontDatabase>
#include <QStringList>

#include "platform/base/ascii.h"
#include "platform/pm/presparams.h"
#include "platform/qt/cp437.h"

namespace pmqt {

namespace {

constexpr int kLargestPointSize = 999;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii::toLower(x) == ascii::toLower(y);
           });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// Takes style words off the end of the face: "Tms Rmn Bold Italic".
void takeStyleWords(std::string_view& face, FontNameSize& font)
{
    for (;;) {
        face = trimmed(face);
        auto space = face.rfind(' ');
        if (space == std::string_view::npos)
            return;
        std::string_view word = face.substr(space + 1);
        if (equalsIgnoringCase(word, "Italic") || equalsIgnoringCase(word, "Oblique"))
            font.slant = FontSlant::Italic;
        else if (equalsIgnoringCase(word, "Bold"))
            font.weight = FontWeight::Bold;
        else
            return;
        face = face.substr(0, space);
    }
}

struct FaceFamily {
    std::vector<std::string_view> oldNames;
    QStringList candidates;  // best first; metric clones after the originals
    QFont::StyleHint hint;
};

const std::vector<FaceFamily>& faceFamilies()
{
    static const std::vector<FaceFamily> families = {
        {{"Helv", "Helvetica", "System Proportional"},
         {"Helvetica", "Nimbus Sans", "Liberation Sans", "Arimo", "Arial", "DejaVu Sans"},
         QFont::SansSerif},
        {{"Tms Rmn", "Times New Roman", "Times Roman", "Times"},
         {"Times", "Nimbus Roman", "Liberation Serif", "Tinos", "Times New Roman", "DejaVu Serif"},
         QFont::Serif},
        {{"Courier", "System Monospaced", "System VIO"},
         {"Courier", "Nimbus Mono PS", "Liberation Mono", "Cousine", "Courier New",
          "DejaVu Sans Mono"},
         QFont::Monospace},
    };
    return families;
}

const FaceFamily& sansSerif()
{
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
    const QStringList available = QFontDatabase::families();
    QStringList result;
    for (const QString& name : candidates)
        if (available.contains(name, Qt::CaseInsensitive))
            result.append(name);
    return result.isEmpty() ? candidates : result;
}

}  // namespace

std::optional<FontNameSize> ParseFontNameSize(std::string_view text)
{
    // A buffer read whole may carry its terminating NUL and what follows it.
    text = text.substr(0, text.find('\0'));
    auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    FontNameSize font;
    for (char c : text.substr(0, dot)) {
        if (!ascii::isDigit(c))
            return std::nullopt;
        font.pointSize = font.pointSize * 10 + (c - '0');
        if (font.pointSize > kLargestPointSize)
            return std::nullopt;
    }
    if (font.pointSize == 0)
        return std::nullopt;
    std::string_view face = text.substr(dot + 1);
    takeStyleWords(face, font);
    face = trimmed(face);
    if (face.empty())
        return std::nullopt;
    font.face = std::string(face);
    return font;
}

QFont QtFont(const FontNameSize& font)
{
    QFont result;
    if (const FaceFamily* family = familyForOldName(font.face)) {
        result.setFamilies(installed(family->candidates));
        result.setStyleHint(family->hint);
    } else {
        QStringList families{FromCp437(font.face)};
        families.append(installed(sansSerif().candidates));
        result.setFamilies(families);
        result.setStyleHint(QFont::SansSerif);
    }
    result.setPointSize(font.pointSize);
    result.setWeight(font.weight == FontWeight::Bold ? QFont::Bold : QFont::Normal);
    result.setItalic(font.slant == FontSlant::Italic);
    return result;
}

QFont QtFont(std::string_view fontNameSize)
{
    if (auto parsed = ParseFontNameSize(fontNameSize))
        return QtFont(*parsed);
    return QtFont(*ParseFontNameSize(PM_DEFAULT_FONT));
}

}  // namespace pmqt
