// The drives opened through DosOpen, by handle; shared by opening and device
// I/O control. Internal to the dos layer.
#pragma once

#include <memory>
#include <mutex>

#include "platform/dos/drives/drive.h"

namespace dos {

struct OpenDrive {
    std::mutex mutex;  // one request at a time on a handle
    std::shared_ptr<drives::Drive> drive;
    bool locked = false;
};

std::shared_ptr<OpenDrive> findOpenDrive(HFILE file);

}  // namespace dos
