// Starts Qt for the window layer: only once a display is known to answer,
// since Qt ends the process when its platform plug-in cannot start.
#include <QApplication>

#include "platform/pm/presparams.h"
#include "platform/qt/display_probe.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/font_preparation.h"
#include "platform/qt/qt_backend.h"

namespace pm {

namespace {

// Qt keeps argc and argv for the application's life.
int argc = 3;
char programName[] = "brinekeg";
char platformOption[] = "-platform";
std::string platformName;
char* argv[] = {programName, platformOption, nullptr, nullptr};

bool startApplication(std::string* whyNot)
{
    pmqt::FontPreparation fonts;  // starts while Qt does
    auto platform = pmqt::chooseQtPlatform(whyNot);
    if (!platform)
        return false;
    platformName = *platform;
    argv[2] = platformName.data();
    // Lives as long as the process: widgets may outlive any owner we could give it.
    auto* application = new QApplication(argc, argv);
    application->setApplicationName(QStringLiteral("Brinekeg"));
    // Ties the windows to the installed launcher, org.brinekeg.Brinekeg.desktop
    // (Wayland's app id; a window property on X11).
    application->setDesktopFileName(QStringLiteral("org.brinekeg.Brinekeg"));
    application->setQuitOnLastWindowClosed(false);
    fonts.fillDatabaseWhileBridgeStarts();
    application->setFont(pmqt::QtFont(PM_DEFAULT_FONT));
    return true;
}

}  // namespace

std::unique_ptr<Backend> createBackend(std::string* whyNot)
{
    if (!QCoreApplication::instance() && !startApplication(whyNot))
        return nullptr;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (whyNot)
            *whyNot = "Qt runs without widgets in this process";
        return nullptr;
    }
    return std::make_unique<pmqt::QtBackend>();
}

// Qt's widgets live on the thread that made the application, and that must
// be the main thread.
bool BackendNeedsMainThread()
{
    return true;
}

}  // namespace pm
