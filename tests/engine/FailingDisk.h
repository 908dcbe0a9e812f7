/*
 * Puts a SQLite VFS in front of the current default one, so that writes and syncs can be refused
 * on demand while other calls go through. SQLite calls Open for a file; Open has the real VFS open
 * it in the tail of the same block of memory and hands back the kMethods table. From then on
 * SQLite calls the table's functions, which unwrap the handle with R and forward to the real
 * file's own methods. The flag is static, so setting it affects every file opened this way at
 * once.
 */
#pragma once
#include <sqlite3.h>

#include <atomic>
#include <cstring>

// A file system whose writes can be made to fail as a full disk does: SQLite's own files
// pass through to the real one until `full` is set. Installed as the default while alive;
// close every store opened through it before it goes.
class FailingDisk {
public:
    static inline std::atomic<bool> full{false};

    FailingDisk() {
        // Look the real default up before registering, or the lookup would find this wrapper and
        // Open would call itself.
        real_ = sqlite3_vfs_find(nullptr);
        // The copy keeps each callback that is not replaced below, such as delete and access.
        vfs_ = *real_;
        vfs_.zName = "failing-disk";
        // SQLite allocates szOsFile bytes per handle, so this asks for the header and the real
        // handle together.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
        full = false;
    }
    ~FailingDisk() {
        full = false;
        sqlite3_vfs_unregister(&vfs_);
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;   // lives right after this header
    };
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FailingDisk*>(vfs->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        // `file + 1` is the first byte past the header: offset 16 where pointers take 8 bytes.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        int rc = self->real_->xOpen(self->real_, name, file->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so null must be
        // passed on as null.
        file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        // Returning before the real write leaves the bytes already in the file as they were.
        if (full) return SQLITE_FULL;
        return R(f)->pMethods->xWrite(R(f), b, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 s) { return R(f)->pMethods->xTruncate(R(f), s); }
    static int Sync(sqlite3_file* f, int fl) { return full ? SQLITE_IOERR_FSYNC : R(f)->pMethods->xSync(R(f), fl); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); }
    static int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
    static int CheckReserved(sqlite3_file* f, int* o) { return R(f)->pMethods->xCheckReservedLock(R(f), o); }
    static int FileControl(sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); }
    static int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
    static int Device(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
    static int ShmMap(sqlite3_file* f, int p, int s, int e, void volatile** o) {
        return R(f)->pMethods->xShmMap(R(f), p, s, e, o);
    }
    static int ShmLock(sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); }
    static void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
    static int ShmUnmap(sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); }

    // Version 2: shared memory for the write-ahead log, no memory mapping.
    static constexpr sqlite3_io_methods kMethods = {2,        &Close,     &Read,          &Write,       &Truncate,
                                                    &Sync,    &FileSize,  &Lock,          &Unlock,      &CheckReserved,
                                                    &FileControl, &SectorSize, &Device, &ShmMap,   &ShmLock,
                                                    &ShmBarrier, &ShmUnmap, nullptr,      nullptr};

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};
