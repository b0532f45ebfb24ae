// The start-up benchmark's baseline: a Qt Widgets program that shows one
// empty main window, as large as the catalogue's window opens by default
// (the middle 80% of the screen), and runs its event loop.
#include <QApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt main window"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.setGeometry(screen.x() + screen.width() / 10, screen.y() + screen.height() / 10,
                       screen.width() * 8 / 10, screen.height() * 8 / 10);
    window.show();
    return application.exec();
}
