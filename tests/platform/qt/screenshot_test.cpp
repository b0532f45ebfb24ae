// Pictures: the screenshot of a window, the frame's icon, statics showing a
// picture and the mouse pointer with its hot spot.
#include <filesystem>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include "platform/pm/controls/static.h"
#include "platform/pm/system_pointers.h"
#include "platform/qt/pictures.h"
#include "platform/qt/screenshot.h"
#include "tests/platform/qt/qt_session.h"

namespace {

// picture() spells this id out in its window text "#301"; the two must change together.
constexpr ULONG kPictureId = 301;
constexpr SHORT kHotX = 3;
constexpr SHORT kHotY = 28;  // from the bottom

// A PNG of side by side pixels, red on the left half, blue on the right.
std::vector<unsigned char> makePng(int side = 32)
{
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixelColor(x, y, x < side / 2 ? Qt::red : Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

// The fixture registers one resource module holding the same small picture as an icon, a pointer
// and a bitmap, and opens a frame for the tests to show them in. The tests tell the kinds apart by
// their type, hot spot, description and art at double size, since the pixels are alike.
class Pictures : public qt_testing::QtSession {
protected:
    // Both vectors must stay declared above images, whose entries take their data pointers and
    // sizes: members are initialised in the order of declaration. Changing a vector's contents
    // later could leave those pointers dangling.
    std::vector<unsigned char> png = makePng();
    std::vector<unsigned char> png2x = makePng(64);
    // All three entries share one id and differ in kind. Only the pointer has a hot spot, and only
    // the bitmap lacks art at twice the size, which the density test relies on.
    ImageResource images[3] = {
        {kPictureId, ImageKind::Icon, png.data(), png.size(), 0, 0, "Sailing ship", png2x.data(), png2x.size()},
        {kPictureId, ImageKind::Pointer, png.data(), png.size(), kHotX, kHotY, nullptr, png2x.data(), png2x.size()},
        {kPictureId, ImageKind::Bitmap, png.data(), png.size(), 0, 0, "Skeleton pirate"},
    };
    ResourceModule resources{{}, {}, {}, {}, {}, {}, images};
    HMODULE module = 0;
    HWND client = 0;
    HWND frame = 0;

    void SetUp() override
    {
        QtSession::SetUp();
        module = PmRegisterResourceModule(&resources);
        frame = makeFrame("Screenshot", 100, 100, 320, 200, &client);
    }

    // Makes a static with the picture from this fixture's module; type is SS_ICON or SS_BITMAP.
    // Width and height are given as 0, so the size a test finds must have come from the picture
    // itself.
    HWND picture(ULONG type)
    {
        pm::StaticCreateData data{module};
        return WinCreateWindow(client, WC_STATIC, "#301", WS_VISIBLE | type, 10, 10, 0, 0, client, HWND_TOP,
                               1, &data, nullptr);
    }
};

}  // namespace

TEST_F(Pictures, AWindowIsSavedAsPng)
{
    WinCreateWindow(client, WC_STATIC, "Maps and compass fell into water!", WS_VISIBLE | SS_TEXT, 10, 10, 300,
                    20, client, HWND_TOP, 1, nullptr, nullptr);
    auto path = std::filesystem::temp_directory_path() / "brinekeg-qt-screenshot.png";
    // A picture left by an earlier run must not pass for the one saved now.
    std::filesystem::remove(path);
    ASSERT_TRUE(PmQtSaveWindowImage(frame, path.c_str()));
    QImage saved(QString::fromStdString(path.string()));
    // The window as drawn: inside the window manager's frame, which is part of
    // its 320 x 200.
    EXPECT_EQ(saved.size() / saved.devicePixelRatio(), widgetOf(frame)->size());
    EXPECT_EQ(widgetOf(frame)->frameGeometry().size(), QSize(320, 200));
    std::filesystem::remove(path);

    EXPECT_FALSE(PmQtSaveWindowImage(0x7FFFFFFF, path.c_str())) << "no such window";
}

TEST_F(Pictures, StaticsShowTheirPicture)
{
    for (ULONG type : {SS_ICON, SS_BITMAP}) {
        HWND hwnd = picture(type);
        auto* label = qobject_cast<QLabel*>(widgetOf(hwnd));
        ASSERT_NE(label, nullptr) << type;
        QImage shown = label->pixmap().toImage();
        ASSERT_EQ(shown.size(), QSize(32, 32)) << type;
        // With a side of 32 the colours change at x = 16, so column 2 lies in the red half and
        // column 30 in the blue one. A mirrored picture would fail here.
        EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red)) << type;
        EXPECT_EQ(shown.pixelColor(30, 2), QColor(Qt::blue)) << type;
        EXPECT_EQ(label->size(), QSize(32, 32)) << "the control takes the picture's size";
        WinDestroyWindow(hwnd);
    }
}

TEST_F(Pictures, SystemIconsAreNamedForTheReader)
{
    // The static starts without text or picture. SM_SETHANDLE then gives it a system pointer, so
    // the name read below can only come from that pointer.
    HWND hwnd = WinCreateWindow(client, WC_STATIC, "", WS_VISIBLE | SS_ICON, 10, 10, 32, 32, client, HWND_TOP,
                                1, nullptr, nullptr);
    WinSendMsg(hwnd, SM_SETHANDLE, WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE), 0);
    auto* label = qobject_cast<QLabel*>(widgetOf(hwnd));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->pixmap().isNull());
    EXPECT_EQ(label->accessibleName(), "Warning");
}

TEST_F(Pictures, ThePointerShowsItsPictureWithItsHotSpot)
{
    QWidget* shown = widgetOf(client);
    QPoint at(20, 20);
    // WinSetPointer names no window, so the mouse is first moved over the client, whose widget is
    // then expected to carry the cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), shown->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(shown, &move);

    HPOINTER pointer = WinLoadPointer(HWND_DESKTOP, module, kPictureId);
    ASSERT_NE(pointer, 0u);
    WinSetPointer(HWND_DESKTOP, pointer);
    EXPECT_EQ(shown->cursor().shape(), Qt::BitmapCursor);
    // The resource counts the hot spot's row from the bottom and Qt from the top: 32 - 1 - 28 = 3,
    // so Qt's hot spot is (3, 3).
    EXPECT_EQ(shown->cursor().hotSpot(), QPoint(kHotX, 32 - 1 - kHotY));

    WinSetPointer(HWND_DESKTOP, 0);  // what default processing of a mouse move does
    EXPECT_EQ(shown->cursor().shape(), Qt::ArrowCursor);
}

// At twice the pixel density a picture is drawn from its art at twice the
// size, not blown up from the small one; where there is none, the small one.
TEST_F(Pictures, APictureHasArtAtTwiceTheDensity)
{
    // The ratio divides the pixels into the size on screen: 64 pixels at 2.0 take up 32 units. A
    // pixmap of 64 pixels without the ratio set would appear twice as large.
    const QPixmap twice = pmqt::resourcePixmap(images[0], 2.0);
    EXPECT_EQ(twice.size(), QSize(64, 64)) << "its own pixels";
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(32, 32)) << "the same size on the screen";
    const QPixmap once = pmqt::resourcePixmap(images[0], 1.0);
    EXPECT_EQ(once.size(), QSize(32, 32));
    EXPECT_EQ(pmqt::resourcePixmap(images[2], 2.0).size(), QSize(32, 32)) << "no art at 2x: the small one";
    const QIcon icon = pmqt::pointerIcon(WinLoadPointer(HWND_DESKTOP, module, kPictureId));
    // QIcon takes the size in device-independent units and the ratio apart from it, so 32 at 2.0
    // asks for 64 pixels.
    const QPixmap framed = icon.pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(framed.size(), QSize(64, 64)) << "the window's icon has both";
    // In the 64 pixel art, column 31 is the last red one and column 32 the first blue one.
    // Smoothly enlarging the small picture would mix the colours just here.
    EXPECT_EQ(framed.toImage().pixelColor(31, 10), QColor(Qt::red)) << "drawn, not blended, at the middle";
    EXPECT_EQ(framed.toImage().pixelColor(32, 10), QColor(Qt::blue));
}

// A picture is named after what it shows; a text laid over it (the copy
// dialog's speech balloon) is its description.
TEST_F(Pictures, APictureIsNamedAndTheTextOverItDescribesIt)
{
    HWND hwnd = picture(SS_BITMAP);
    // Stretches the picture's window over x 10 to 210 and y 10 to 160. The balloon, at x 40 to 140
    // and y 60 to 90, lies wholly inside it.
    WinSetWindowPos(hwnd, 0, 10, 10, 200, 150, SWP_MOVE | SWP_SIZE);
    HWND balloon = WinCreateWindow(client, WC_STATIC, "Ahoy!  Insert the original disk", WS_VISIBLE | SS_TEXT,
                                   40, 60, 100, 30, client, HWND_TOP, 2, nullptr, nullptr);
    // This text starts at x = 240, beyond the picture's right edge at 210, so it must not turn up
    // in the description.
    HWND aside = WinCreateWindow(client, WC_STATIC, "Status", WS_VISIBLE | SS_TEXT, 240, 60, 60, 20, client,
                                 HWND_TOP, 3, nullptr, nullptr);
    ASSERT_NE(balloon, 0u);
    ASSERT_NE(aside, 0u);
    backend().flush();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widgetOf(hwnd));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Graphic);
    // The name is the text stored with the bitmap's entry in images, not the window text "#301".
    EXPECT_EQ(reader->text(QAccessible::Name), "Skeleton pirate");
    EXPECT_EQ(reader->text(QAccessible::Description), "Ahoy!  Insert the original disk");
}
