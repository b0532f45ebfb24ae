#include "platform/qt/font_configuration_load.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace pmqt {

// FcInit makes the configuration fontconfig's current one, which Qt's font
// database then finds loaded; fontconfig guards it for use from any thread.
FontConfigurationLoad::FontConfigurationLoad()
{
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    wait();
}

void FontConfigurationLoad::wait()
{
    if (reader_.joinable())
        reader_.join();
}

}  // namespace pmqt
