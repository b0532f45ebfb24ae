/*
 * Answers drive requests from a medium held in memory, so that a worker can run against it while a
 * test steers and watches from another thread. A request settles its result from the injected
 * faults first and goes to the memory disk only when none applies; it is then recorded under the
 * same lock. Track requests pass the gate before they take that lock, and may post the stop event
 * once served. The test's own calls share the mutex, so they never see a request half done.
 */
#include "tests/support/drives/test_drive.h"

#include <algorithm>
#include <utility>

#include "platform/dos/semaphores.h"

namespace dos::drives {

namespace {

ULONG bytesOf(const TrackRequest& request)
{
    ULONG bytes = 0;
    for (const SectorId& s : request.sectors)
        bytes += s.size;
    return bytes;
}

}  // namespace

TestDrive::TestDrive(const BIOSPARAMETERBLOCK& medium, TestDriveFaults faults)
    : disk_(medium), faults_(faults)
{
}

// The caller must hold mutex_. The result is handed back so that a request can log and return it
// in one statement.
APIRET TestDrive::record(RequestRecord entry)
{
    requests_.push_back(entry);
    return entry.result;
}

std::optional<APIRET> TestDrive::trackFault(const std::optional<TrackFault>& fault, USHORT cylinder,
                                            USHORT head) const
{
    if (fault && fault->track == TrackPlace{cylinder, head})
        return fault->result;
    return std::nullopt;
}

// Runs with mutex_ held, before the request is recorded: a thread woken by the post that calls
// requests() waits for the lock and finds this track in the list. A failed request posts too.
void TestDrive::maybeStop(USHORT cylinder, USHORT head) const
{
    if (faults_.stopAfter && *faults_.stopAfter == TrackPlace{cylinder, head})
        DosPostEventSem(faults_.stopEvent);
}

// Outside the drive's lock, so a test can look at the drive while a request is held.
void TestDrive::passGate(USHORT cylinder, USHORT head)
{
    // This copy keeps the gate alive if setFaults replaces it while the request is held.
    std::shared_ptr<TrackGate> gate;
    {
        std::lock_guard lock(mutex_);
        gate = faults_.gate;
    }
    if (gate)
        gate->pass(cylinder, head);
}

APIRET TestDrive::open()
{
    std::lock_guard lock(mutex_);
    // A second open without a close fails whatever the faults say, and the drive stays open.
    APIRET rc = open_ ? ERROR_DEVICE_IN_USE : faults_.open;
    if (rc == NO_ERROR)
        open_ = true;
    return record({Request::Open, rc});
}

void TestDrive::close()
{
    std::lock_guard lock(mutex_);
    // locked_ is left alone, so a worker that closes without unlocking still shows in isLocked().
    open_ = false;
    record({Request::Close, NO_ERROR});
}

APIRET TestDrive::lock()
{
    std::lock_guard lock(mutex_);
    APIRET rc = faults_.lock;
    if (rc == NO_ERROR)
        locked_ = true;
    return record({Request::Lock, rc});
}

void TestDrive::unlock()
{
    std::lock_guard lock(mutex_);
    locked_ = false;
    record({Request::Unlock, NO_ERROR});
}

APIRET TestDrive::queryParameters(BIOSPARAMETERBLOCK& bpb)
{
    std::lock_guard lock(mutex_);
    APIRET rc = faults_.queryParameters;
    if (rc == NO_ERROR)
        bpb = disk_.parameters();
    return record({Request::QueryParameters, rc});
}

APIRET TestDrive::setParameters(const BIOSPARAMETERBLOCK& bpb)
{
    std::lock_guard lock(mutex_);
    APIRET rc = faults_.writeProtection == WriteProtection::On ? ERROR_WRITE_PROTECT : faults_.setParameters;
    if (rc == NO_ERROR) {
        disk_.setParameters(bpb);
        faults_.queryParameters = NO_ERROR;  // the disk now has a format
    }
    return record({Request::SetParameters, rc});
}

APIRET TestDrive::readTrack(const TrackRequest& request, BYTE* data)
{
    // The faults are looked up after the gate, so those a test sets while the request is held
    // already apply to it.
    passGate(request.cylinder, request.head);
    std::lock_guard lock(mutex_);
    // A fault of the whole track comes first and uses up none of a bad sector's counted failures.
    std::optional<APIRET> fault = trackFault(faults_.read, request.cylinder, request.head);
    if (!fault)
        fault = sectorFault(request);
    APIRET rc = fault ? *fault : disk_.readTrack(request, data);
    maybeStop(request.cylinder, request.head);
    return record({Request::Read, rc, request.cylinder, request.head,
                   static_cast<ULONG>(request.sectors.size()), bytesOf(request), request.packetLength});
}

APIRET TestDrive::writeTrack(const TrackRequest& request, const BYTE* data)
{
    passGate(request.cylinder, request.head);
    std::lock_guard lock(mutex_);
    APIRET rc = faults_.writeProtection == WriteProtection::On ? ERROR_WRITE_PROTECT : NO_ERROR;
    std::optional<APIRET> fault = trackFault(faults_.write, request.cylinder, request.head);
    // Write protection wins over a fault set for this track, and that fault wins over corruption.
    if (rc == NO_ERROR && !fault && faults_.corruptWrite == TrackPlace{request.cylinder, request.head}) {
        // The drive says it wrote the track; one byte in the middle did not arrive as sent.
        std::vector<BYTE> damaged(data, data + bytesOf(request));
        // With 18 sectors of 512 bytes, 9216 in all, byte 4608 gets its lowest bit flipped.
        // Working on a copy leaves the caller's buffer as it was, so a comparison with the medium
        // shows the difference.
        if (!damaged.empty())
            damaged[damaged.size() / 2] ^= 0x01;
        rc = disk_.writeTrack(request, damaged.data());
    } else if (rc == NO_ERROR) {
        rc = fault ? *fault : disk_.writeTrack(request, data);
    }
    maybeStop(request.cylinder, request.head);
    return record({Request::Write, rc, request.cylinder, request.head,
                   static_cast<ULONG>(request.sectors.size()), bytesOf(request), request.packetLength});
}

APIRET TestDrive::formatTrack(const FormatRequest& request)
{
    passGate(request.cylinder, request.head);
    std::lock_guard lock(mutex_);
    APIRET rc = faults_.writeProtection == WriteProtection::On ? ERROR_WRITE_PROTECT : NO_ERROR;
    std::optional<APIRET> fault = trackFault(faults_.format, request.cylinder, request.head);
    if (rc == NO_ERROR)
        rc = fault ? *fault : disk_.formatTrack(request);
    maybeStop(request.cylinder, request.head);
    return record({Request::Format, rc, request.cylinder, request.head,
                   static_cast<ULONG>(request.sectors.size()), 0, request.packetLength});
}

// A read of several sectors over a bad one fails every time; a read of the
// bad sector alone fails as often as the fault says.
std::optional<APIRET> TestDrive::sectorFault(const TrackRequest& request)
{
    for (SectorFault& bad : faults_.badSectors) {
        if (bad.track != TrackPlace{request.cylinder, request.head})
            continue;
        for (const SectorId& sector : request.sectors) {
            if (sector.number != bad.sector)
                continue;
            // A read of several sectors does not count failures down, and it goes on failing after
            // the sector alone has become readable.
            if (request.sectors.size() > 1 || bad.failures < 0)
                return bad.result;
            // With failures at 2, the first two reads of the sector alone fail and the third
            // reaches the disk.
            if (bad.failures > 0) {
                --bad.failures;
                return bad.result;
            }
        }
    }
    return std::nullopt;
}

MediumChange TestDrive::queryMediumChange()
{
    std::lock_guard lock(mutex_);
    record({Request::QueryMediumChange, NO_ERROR});
    switch (faults_.changeLine) {
    case ChangeLine::AlwaysChanged:
        return MediumChange::Changed;
    case ChangeLine::Reports:
        // Asking clears the flag: after insertMedium the first question gives Changed and the
        // second NotChanged. The other two modes leave the flag as it is.
        return std::exchange(changed_, false) ? MediumChange::Changed : MediumChange::NotChanged;
    case ChangeLine::Missing:
        break;
    }
    return MediumChange::CannotTell;
}

APIRET TestDrive::recalibrate()
{
    std::lock_guard lock(mutex_);
    return record({Request::Recalibrate, NO_ERROR});
}

std::string TestDrive::describe() const
{
    return "test drive";
}

bool TestDrive::isOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

bool TestDrive::isLocked() const
{
    std::lock_guard lock(mutex_);
    return locked_;
}

std::vector<RequestRecord> TestDrive::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

ULONG TestDrive::count(Request request) const
{
    std::lock_guard lock(mutex_);
    return static_cast<ULONG>(std::count_if(requests_.begin(), requests_.end(),
                                            [&](const RequestRecord& r) { return r.request == request; }));
}

std::vector<BYTE> TestDrive::contents() const
{
    std::lock_guard lock(mutex_);
    return disk_.bytes();
}

BIOSPARAMETERBLOCK TestDrive::medium() const
{
    std::lock_guard lock(mutex_);
    return disk_.parameters();
}

void TestDrive::setFaults(const TestDriveFaults& faults)
{
    std::lock_guard lock(mutex_);
    // Replaces the whole set, the gate and the remaining sector failures included; the medium and
    // the recorded requests stay.
    faults_ = faults;
}

void TestDrive::insertMedium(const BIOSPARAMETERBLOCK& medium)
{
    std::lock_guard lock(mutex_);
    // The faults stay in force: a queryParameters fault also meets the new disk, until
    // setParameters succeeds or setFaults replaces it.
    disk_ = MemoryDisk(medium);
    changed_ = true;
}

void TestDrive::fill(const std::vector<BYTE>& bytes)
{
    std::lock_guard lock(mutex_);
    // Fewer bytes than the medium holds leave its tail unchanged; surplus bytes are dropped.
    std::copy_n(bytes.begin(), std::min(bytes.size(), disk_.bytes().size()), disk_.bytes().begin());
    changed_ = true;
}

void TestDrive::swapMedium()
{
    std::lock_guard lock(mutex_);
    changed_ = true;
}

}  // namespace dos::drives
