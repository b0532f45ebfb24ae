// The fonts' start-up threads: whichever way the preparation is left, its
// threads have ended (a thread still running when it goes would end the
// process), and Qt's font database is filled once it has been asked to.
#include <QFontDatabase>
#include <QFontInfo>

#include "platform/qt/font_mapping.h"
#include "platform/qt/font_preparation.h"
#include "tests/platform/qt/qt_session.h"

using namespace pmqt;

namespace {

class FontPreparationTest : public qt_testing::QtSession { };

}  // namespace

TEST_F(FontPreparationTest, EndsItsThreadsHoweverItIsLeft)
{
    struct Case {
        const char* name;
        int fills;  // times the application's part is asked for
    };
    const Case cases[] = {
        {"left before the application's part", 0},
        {"left after filling", 1},
        {"asked to fill again", 2},
    };
    for (const Case& c : cases) {
        {
            FontPreparation fonts;
            for (int i = 0; i < c.fills; ++i)
                fonts.fillDatabaseWhileBridgeStarts();
        }
        EXPECT_FALSE(QFontDatabase::families().isEmpty()) << c.name;
        // The application's fonts still resolve as before.
        EXPECT_FALSE(QFontInfo(QtFont("10.Helv")).family().isEmpty()) << c.name;
    }
}
