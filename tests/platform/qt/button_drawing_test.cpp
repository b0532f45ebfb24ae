// Radio buttons drawn as they are read: the circle level with its text,
// whatever the font's size, measured in the pixels drawn.
#include <cstring>
#include <optional>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QWidget>

#include "platform/pm/presparams.h"
#include "tests/platform/qt/qt_session.h"

namespace {

class ButtonDrawing : public qt_testing::QtSession {
protected:
    HWND frame = 0;
    HWND client = 0;
    void SetUp() override
    {
        QtSession::SetUp();
        frame = makeFrame("Sort", 100, 100, 500, 300, &client);
    }
    void TearDown() override { WinDestroyWindow(frame); }
};

// The first and last rows in [left, right) with a pixel darker than the
// background, or nothing.
std::optional<std::pair<int, int>> inkRows(const QImage& image, int left, int right)
{
    const int background = qGray(image.pixel(image.width() - 1, 0));
    std::optional<std::pair<int, int>> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = left; x < right; ++x)
            if (qGray(image.pixel(x, y)) < background - 60) {
                rows = rows ? std::make_pair(rows->first, y) : std::make_pair(y, y);
                break;
            }
    return rows;
}

struct RadioCase {
    const char* name;
    const char* text;
    const char* font;
    LONG cy;  // the template's height for it, in pixels
};

// The circle's ink is centred on the text's ink, within a pixel.
TEST_F(ButtonDrawing, ARadioButtonsCircleIsCentredOnItsText)
{
    const RadioCase cases[] = {
        {"the sort dialog's 20 points", "by Name", "20.Helv", 44},
        {"capitals at 20 points", "NAME", "20.Helv", 44},
        {"the dialog font", "by Name", "10.Helv", 20},
        {"a tall box for a small font", "by Name", "10.Helv", 44},
    };
    for (const RadioCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND radio = WinCreateWindow(client, WC_BUTTON, c.text, WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 100, 300,
                                     c.cy, client, HWND_TOP, 1, nullptr, nullptr);
        WinSetPresParam(radio, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(c.font) + 1), c.font);
        backend().flush();
        QWidget* shown = widgetOf(radio);
        ASSERT_NE(shown, nullptr);
        const QImage image = shown->grab().toImage();
        const int split = shown->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, shown) + 1;
        const auto circle = inkRows(image, 0, split);
        const auto text = inkRows(image, split + 2, image.width());
        ASSERT_TRUE(circle && text);
        const double circleMiddle = (circle->first + circle->second) / 2.0;
        const double textMiddle = (text->first + text->second) / 2.0;
        EXPECT_NEAR(circleMiddle, textMiddle, 1.0)
            << "circle rows " << circle->first << "-" << circle->second << ", text rows " << text->first << "-"
            << text->second;
        WinDestroyWindow(radio);
    }
}

}  // namespace
