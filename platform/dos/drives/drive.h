// A drive back end: what a drive letter stands for. The device I/O control
// layer decodes the request packets and calls one of these; a back end never
// sees a packet.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/devices.h"
#include "platform/dos/result_codes.h"

namespace dos::drives {

// A sector of a track request, in the order it is moved.
struct SectorId {
    USHORT number;  // the id on the track, from 1
    USHORT size;    // bytes
};

struct TrackRequest {
    USHORT cylinder = 0;
    USHORT head = 0;
    std::vector<SectorId> sectors;
    ULONG packetLength = 0;  // of the layout packet as the caller passed it
};

struct FormatRequest {
    USHORT cylinder = 0;
    USHORT head = 0;
    std::vector<TRACKFORMATENTRY> sectors;  // the id fields to write, in track order
    ULONG packetLength = 0;                 // of the format packet as the caller passed it
};

// What a drive can say about the medium in it since it was last asked.
enum class MediumChange {
    Changed,
    NotChanged,
    CannotTell
};

class Drive {
public:
    virtual ~Drive() = default;

    // Takes the drive for the caller alone: ERROR_DEVICE_IN_USE while anyone
    // (this process included) holds it. close() gives it back; every open
    // that succeeded is closed exactly once.
    virtual APIRET open() = 0;
    virtual void close() = 0;

    // The open already keeps everyone else out; a back end may refuse the
    // lock all the same (ERROR_DRIVE_LOCKED).
    virtual APIRET lock() { return NO_ERROR; }
    virtual void unlock() { }

    // The medium now in the drive.
    virtual APIRET queryParameters(BIOSPARAMETERBLOCK& bpb) = 0;
    // Formats, and afterwards reports, the medium with these parameters.
    virtual APIRET setParameters(const BIOSPARAMETERBLOCK& bpb) = 0;

    // `data` holds the request's sectors back to back.
    virtual APIRET readTrack(const TrackRequest& request, BYTE* data) = 0;
    virtual APIRET writeTrack(const TrackRequest& request, const BYTE* data) = 0;
    // Formats one track with 0xF6 in every byte and verifies it.
    virtual APIRET formatTrack(const FormatRequest& request) = 0;
    // The last track of a write or format is in: a drive that keeps what is
    // written apart until then (an image file) makes it the disk now.
    virtual APIRET finishWrite() { return NO_ERROR; }

    // Since the last call (or since open), has the medium been changed? A
    // drive with no way to know says so, and the copy compares contents.
    virtual MediumChange queryMediumChange() { return MediumChange::CannotTell; }
    // Called between retries of a failed sector read; a floppy seeks its
    // heads back to cylinder 0, a file has nothing to do.
    virtual APIRET recalibrate() { return NO_ERROR; }

    // What the copy about to be written is (UTF-8, "Sea Word 5.1 - disk 1
    // of 2 - copy 1"), for a drive that names what it makes (a folder).
    virtual void nameNextCopy(const std::string& title) { static_cast<void>(title); }

    // The file or device the drive's last step read or wrote, for the copy
    // log ("/home/me/copies/Sea Word 5.1 - disk 1 of 2 - copy 1.img"); empty
    // when the drive has none to name.
    virtual std::string mediumName() const { return {}; }

    // One line for messages about the configuration ("image /home/me/a.img").
    virtual std::string describe() const = 0;

    // Whether what is written to the drive is to be read back and compared
    // (the configuration's "verify = yes"). The writer does it; the drive
    // only says so.
    bool verifiesWrites() const { return verifiesWrites_; }
    void setVerifiesWrites(bool on) { verifiesWrites_ = on; }

    // How often the reader tries a sector of a failed track again
    // ("retries = N"), and whether it goes on past a sector that stays bad
    // with a marker in its place ("rescue = yes").
    int readRetries() const { return readRetries_; }
    void setReadRetries(int n) { readRetries_ = n; }
    bool rescuesReads() const { return rescuesReads_; }
    void setRescuesReads(bool on) { rescuesReads_ = on; }

private:
    bool verifiesWrites_ = false;
    int readRetries_ = 3;  // DefaultReadRetries of the configuration
    bool rescuesReads_ = false;
};

}  // namespace dos::drives
