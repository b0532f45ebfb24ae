/*
 * Finds the drives of a copy run by looking up the entry's disk type in the definition tables, and
 * frees the run's buffers. Without a disk type, both drive lookups give NO_DRIVE.
 */
#include "duplicate/workers/copy_job.h"

#include "catalog/definition_tables.h"
#include "platform/dos/memory.h"

void FreeCopyBuffers(CopyJob& job)
{
    // The pointers are nulled once freed, so a second call frees nothing.
    if (job.image) {
        DosFreeMem(job.image);
        job.image = nullptr;
    }
    if (job.layout) {
        DosFreeMem(job.layout);
        job.layout = nullptr;
    }
}

DiskType* EntryDiskType(const SoftwareEntry& entry)
{
    const int slot = static_cast<unsigned char>(entry.diskType) - CODE_FIRST;
    if (slot < 0 || slot > MAX_DISKTYPES)
        return nullptr;
    return &definitionTables.diskTypes[slot];
}

namespace {

const DiskType* DiskTypeOf(const CopyJob& job)
{
    return EntryDiskType(*job.entry);
}

}  // namespace

char SourceDriveOf(const CopyJob& job)
{
    const DiskType* type = DiskTypeOf(job);
    return type ? type->sourceDrive : NO_DRIVE;
}

char TargetDriveOf(const CopyJob& job)
{
    const DiskType* type = DiskTypeOf(job);
    return type ? type->targetDrive : NO_DRIVE;
}

BOOL* MediumMustChangeOf(CopyJob& job, char letter)
{
    if (letter < 'A' || letter >= 'A' + kDriveLetters)
        return nullptr;
    // 'C' gives index 2. The pointer leads into the job itself, so a caller clearing it changes
    // the job's flag.
    return &job.mediumMustChange[letter - 'A'];
}
