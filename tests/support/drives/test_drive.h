// A drive for tests: a medium in memory, faults injected where a test wants
// them, and a record of every request so that a test can see what a worker did
// and that it left the drive unlocked and closed.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/dos/drives/drive.h"
#include "platform/dos/drives/memory_disk.h"
#include "tests/support/drives/track_gate.h"

namespace dos::drives {

struct TrackPlace {
    USHORT cylinder;
    USHORT head;
    bool operator==(const TrackPlace&) const = default;
};

struct TrackFault {
    TrackPlace track;
    APIRET result;
};

enum class WriteProtection {
    Off,
    On
};

// How the drive answers whether its medium was changed.
enum class ChangeLine {
    AlwaysChanged,  // as a user who changes the disk before every step
    Reports,        // changed once after insertMedium, fill or swapMedium; else not
    Missing,        // cannot tell
};

// A sector that fails to read: every whole-track read over it fails with
// `result`, and so do the first `failures` reads of it alone (all of them
// when negative).
struct SectorFault {
    TrackPlace track;
    USHORT sector;  // the id on the track, from 1
    APIRET result = ERROR_CRC;
    int failures = -1;
};

struct TestDriveFaults {
    APIRET open = NO_ERROR;             // e.g. ERROR_NOT_READY, ERROR_DEVICE_IN_USE
    APIRET lock = NO_ERROR;             // e.g. ERROR_DRIVE_LOCKED
    APIRET queryParameters = NO_ERROR;  // e.g. ERROR_SECTOR_NOT_FOUND: unformatted
    APIRET setParameters = NO_ERROR;
    WriteProtection writeProtection = WriteProtection::Off;  // On: writes and formats give 19
    std::optional<TrackFault> read;                          // that track's read fails so
    std::optional<TrackFault> write;
    std::optional<TrackFault> format;
    // That track's write succeeds, but one byte of it reaches the medium
    // changed, as a failing disk or drive would leave it.
    std::optional<TrackPlace> corruptWrite;
    // After serving this track the drive posts `stopEvent`, as a user
    // abandoning the step just then would.
    std::optional<TrackPlace> stopAfter;
    HEV stopEvent = 0;
    // Every track request (read, write or format) passes this gate first.
    std::shared_ptr<TrackGate> gate;
    ChangeLine changeLine = ChangeLine::AlwaysChanged;
    std::vector<SectorFault> badSectors;
};

enum class Request {
    Open,
    Close,
    Lock,
    Unlock,
    QueryParameters,
    SetParameters,
    Read,
    Write,
    Format,
    QueryMediumChange,
    Recalibrate
};

struct RequestRecord {
    Request request;
    APIRET result;
    USHORT cylinder = 0;  // track requests
    USHORT head = 0;
    ULONG sectors = 0;
    ULONG bytes = 0;         // sectors x size moved (read, write)
    ULONG packetLength = 0;  // the parameter packet's length as passed
};

class TestDrive : public Drive {
public:
    explicit TestDrive(const BIOSPARAMETERBLOCK& medium, TestDriveFaults faults = {});

    APIRET open() override;
    void close() override;
    APIRET lock() override;
    void unlock() override;
    APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) override;
    APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) override;
    APIRET readTrack(const TrackRequest& request, BYTE* data) override;
    APIRET writeTrack(const TrackRequest& request, const BYTE* data) override;
    APIRET formatTrack(const FormatRequest& request) override;
    MediumChange queryMediumChange() override;
    APIRET recalibrate() override;
    std::string describe() const override;

    // What a test reads back once the worker has ended.
    bool isOpen() const;
    bool isLocked() const;
    std::vector<RequestRecord> requests() const;
    ULONG count(Request request) const;
    std::vector<BYTE> contents() const;
    BIOSPARAMETERBLOCK medium() const;

    void setFaults(const TestDriveFaults& faults);
    void insertMedium(const BIOSPARAMETERBLOCK& medium);  // a fresh, formatted disk
    void fill(const std::vector<BYTE>& bytes);            // the medium's contents
    void swapMedium();                                    // another disk, the same bytes

private:
    APIRET record(RequestRecord entry);
    std::optional<APIRET> trackFault(const std::optional<TrackFault>& fault, USHORT cylinder,
                                     USHORT head) const;
    void maybeStop(USHORT cylinder, USHORT head) const;
    void passGate(USHORT cylinder, USHORT head);
    std::optional<APIRET> sectorFault(const TrackRequest& request);

    mutable std::mutex mutex_;
    MemoryDisk disk_;
    TestDriveFaults faults_;
    bool open_ = false;
    bool locked_ = false;
    bool changed_ = true;  // since the last question
    std::vector<RequestRecord> requests_;
};

}  // namespace dos::drives
