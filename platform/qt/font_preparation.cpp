#include "platform/qt/font_preparation.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

#include <QAccessible>
#include <QFontDatabase>

namespace pmqt {

namespace {

// FcInit makes the configuration fontconfig's current one, which Qt's font
// database then finds loaded; fontconfig guards it for use from any thread.
void readFontConfiguration()
{
    FcInit();
}

// Qt's font database may be used from any thread.
void fillFontDatabase()
{
    QFontDatabase::families();
}

std::thread startThread(void (*work)())
{
    try {
        return std::thread(work);
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

FontPreparation::FontPreparation() : worker_(startThread(readFontConfiguration)) { }

FontPreparation::~FontPreparation()
{
    wait();
}

void FontPreparation::wait()
{
    if (worker_.joinable())
        worker_.join();
}

void FontPreparation::fillDatabaseWhileBridgeStarts()
{
    wait();
    worker_ = startThread(fillFontDatabase);
    QAccessible::isActive();  // makes the bridge, as the first widget would
    if (worker_.joinable())
        wait();
    else
        fillFontDatabase();
}

}  // namespace pmqt
