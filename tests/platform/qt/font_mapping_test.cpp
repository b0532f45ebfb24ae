// "size.Face" font names onto the families installed here.
#include <QFontInfo>
#include <cmath>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include "platform/qt/font_mapping.h"
#include "tests/platform/qt/qt_session.h"

using namespace pmqt;

namespace {

// Families a reader would call serif or sans-serif; the mapping may pick any.
const QStringList kSerifFamilies = {"Times",
                                    "Nimbus Roman",
                                    "Nimbus Roman No9 L",
                                    "Liberation Serif",
                                    "Tinos",
                                    "Times New Roman",
                                    "DejaVu Serif",
                                    "FreeSerif",
                                    "Noto Serif",
                                    "C059",
                                    "P052"};
// A family missing from these lists fails the mapping test even if it is of the right kind, so a
// new fallback in the mapping has to be added here as well.
const QStringList kSansFamilies = {"Helvetica", "Nimbus Sans", "Nimbus Sans L", "Liberation Sans", "Arimo",
                                   "Arial",     "DejaVu Sans", "FreeSans",      "Noto Sans"};

class FontMapping : public qt_testing::QtSession { };

}  // namespace

TEST_F(FontMapping, OldFacesBecomeInstalledFamiliesOfTheirKind)
{
    struct Case {
        const char* name;
        // Points at one of the two lists above, so a row names the kind of family it expects and
        // not a particular one.
        const QStringList* kind;
        int points;
        bool italic;
        bool bold;
    };
    const Case cases[] = {
        {"24.Tms Rmn Italic", &kSerifFamilies, 24, true, false},
        {"10.Helv", &kSansFamilies, 10, false, false},
        {"8.Helv Bold", &kSansFamilies, 8, false, true},
        {"", &kSansFamilies, 10, false, false},            // the default font, 10.Helv
        {"not a font", &kSansFamilies, 10, false, false},  // likewise
    };
    for (const Case& c : cases) {
        // The point size is read from the requested font, but family, italic and bold come from
        // QFontInfo, which reports the font Qt really resolved. A style that was asked for and not
        // delivered therefore fails here.
        QFont font = QtFont(c.name);
        QFontInfo shown(font);
        // Qt may list a family as "Nimbus Roman [urw]", while the lists hold plain names, so the
        // foundry is removed before the lookup.
        EXPECT_TRUE(c.kind->contains(FamilyWithoutFoundry(shown.family()), Qt::CaseInsensitive))
            << c.name << " shows as " << shown.family().toStdString();
        EXPECT_EQ(font.pointSize(), c.points) << c.name;
        EXPECT_EQ(shown.italic(), c.italic) << c.name;
        EXPECT_EQ(shown.bold(), c.bold) << c.name;
    }
}

TEST_F(FontMapping, MetricsGrowWithThePointSize)
{
    pm::FontInfo small = backend().fontInfo("8.Helv");
    pm::FontInfo large = backend().fontInfo("24.Helv");
    // The size grows threefold, from 8 to 24, but the test asks for more than twice the height,
    // which leaves room for rounding and hinting at the small size.
    EXPECT_GT(large.maxAscender + large.maxDescender, 2 * (small.maxAscender + small.maxDescender));
    EXPECT_GT(large.averageCharWidth, small.averageCharWidth);
    EXPECT_EQ(large.pointSize, 24);
    EXPECT_EQ(backend().fontInfo("").pointSize, 10);
    // The face keeps its style words and loses the size: it is the program's own name, not the
    // installed family that stands in for it.
    EXPECT_EQ(backend().fontInfo("24.Tms Rmn Italic").face, "Tms Rmn Italic");
}

TEST_F(FontMapping, TextWidthCountsCodePage437Characters)
{
    // 0xAB is one half in code page 437, not the guillemet it is in Latin-1.
    QFontMetricsF metrics(QtFont("10.Helv"));
    // Measures the expected text from Unicode with the same mapped font and rounds up to a whole
    // unit. The back end has to decode its bytes to the same characters and round the same way to
    // match exactly.
    auto width = [&](const char* utf8) {
        return static_cast<LONG>(std::ceil(metrics.horizontalAdvance(QString::fromUtf8(utf8))));
    };
    EXPECT_EQ(backend().textWidth("10.Helv", "\xAB"), width("½"));
    // The literal is split after \x81 because b and e are hexadecimal digits, and an unbroken
    // literal would read them as part of the escape.
    EXPECT_EQ(backend().textWidth("10.Helv", "\x81"
                                             "ber"),
              width("über"));
    EXPECT_GT(backend().textWidth("20.Helv", "Brinekeg"), backend().textWidth("10.Helv", "Brinekeg"));
}

TEST_F(FontMapping, MetricsNameTheFamilyWithoutItsFoundry)
{
    // Families that more than one foundry makes are listed as "Name [foundry]".
    QString family;
    // Takes the first listed family with a foundry, since which ones exist depends on the machine.
    for (const QString& listed : QFontDatabase::families())
        if (listed.endsWith(']') && listed.contains(" [")) {
            family = FamilyWithoutFoundry(listed);
            break;
        }
    if (family.isEmpty())
        GTEST_SKIP() << "no family here comes from two foundries";
    // For a listed "Nimbus Roman [urw]" this asks for "10.Nimbus Roman"; the reported family has
    // to be that plain name even though Qt's own carries the foundry.
    const std::string name = "10." + family.toStdString();
    EXPECT_EQ(backend().fontInfo(name).family, family.toStdString());
}

TEST(FamilyWithoutFoundry, OnlyATrailingFoundryGoes)
{
    struct Case {
        const char* listed;
        const char* family;
    };
    // Brackets in the middle of a name belong to it, and a name that is nothing but brackets stays
    // whole, since removing them would leave it empty.
    const Case cases[] = {
        {"Nimbus Roman [urw]", "Nimbus Roman"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Odd [name] Sans", "Odd [name] Sans"},
        {"[urw]", "[urw]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FamilyWithoutFoundry(c.listed), c.family) << c.listed;
}
