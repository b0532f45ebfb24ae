// A one-line static text whose mapped face is taller than the height the
// template gives it is drawn in a smaller size of that face, whole.
#include <QFontMetrics>

#include "platform/qt/font_mapping.h"
#include "platform/qt/static_widgets.h"
#include "tests/platform/qt/qt_session.h"

namespace {

class TextFitting : public qt_testing::QtSession { };

struct FitCase {
    const char* name;
    const char* font;
    int height;  // pixels the text has
    bool shrinks;
};

TEST_F(TextFitting, ATallFaceShrinksToItsHeight)
{
    const FitCase cases[] = {
        {"the about box's title: 24 point italic serif in 17 dialog units", "24.Tms Rmn Italic", 30, true},
        {"a dialog label that fits", "10.Helv", 40, false},
        {"exactly as high as its lines", "10.Helv", QFontMetrics(pmqt::QtFont("10.Helv")).height(), false},
        {"no height yet", "24.Tms Rmn", 0, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = pmqt::QtFont(c.font);
        const QFont fitted = pmqt::FontFittingHeight(font, c.height);
        EXPECT_EQ(fitted != font, c.shrinks);
        if (c.shrinks) {
            EXPECT_LE(QFontMetrics(fitted).height(), c.height);
            EXPECT_EQ(fitted.family(), font.family()) << "the same face, smaller";
            EXPECT_EQ(fitted.italic(), font.italic());
            QFont oneLarger = fitted;
            oneLarger.setPixelSize(fitted.pixelSize() + 1);
            EXPECT_GT(QFontMetrics(oneLarger).height(), c.height) << "not the largest size that fits";
        }
    }
}

}  // namespace
