// The fonts' share of start-up, done beside work that does not need them.
// Qt fills its font database at the first font it looks up, and most of that
// is fontconfig reading the system's configuration; nothing of it needs Qt,
// so it is read on a thread of its own while Qt starts and connects to the
// display. The rest of the fill needs the application; it runs on a thread
// while the GUI thread makes the accessibility bridge, which connects to the
// session bus and which the first widget would make anyway. Every thread has
// ended when a call returns or the object goes, whatever happens between.
#pragma once

#include <thread>

namespace pmqt {

class FontPreparation {
public:
    // Starts reading the configuration; where no thread can be had, Qt reads
    // it when it needs it.
    FontPreparation();
    ~FontPreparation();
    FontPreparation(const FontPreparation&) = delete;
    FontPreparation& operator=(const FontPreparation&) = delete;

    // Once the application exists: Qt's font database filled and the
    // accessibility bridge made.
    void fillDatabaseWhileBridgeStarts();

private:
    void wait();

    std::thread worker_;
};

}  // namespace pmqt
