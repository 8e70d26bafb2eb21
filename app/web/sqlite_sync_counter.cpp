/*
 * Puts a counting layer between SQLite and its default file system layer. Install copies the base
 * layer's table and replaces its name, file size and xOpen, so calls that do not concern an open
 * file still run the base's own functions. Open gives each file the methods in kMethods, which
 * forward to the base's file object stored behind the header; Sync also raises the shared count
 * that syncs() returns.
 */
#include "app/web/sqlite_sync_counter.h"

#include <sqlite3.h>

#include "engine/core/log.h"

namespace kavro_web {

namespace {

uint64_t g_syncs = 0;
// SQLite keeps the pointer it is given at registration, so this table must live as long as the
// program.
sqlite3_vfs g_vfs{};
sqlite3_vfs* g_base = nullptr;

// A counted file: our methods first, the base layer's file object right behind them. SQLite hands
// out file memory aligned to 8 bytes, which is what the base object's 64-bit fields need, so the
// header asks no more than that.
struct alignas(8) CountedFile {
  // Must stay the first member: SQLite passes a pointer to this header, and Counted casts it back
  // to the whole struct.
  sqlite3_file header;
  sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// With 4-byte pointers the header alone takes 4 bytes; the alignment pads the struct to 8, so
// base() starts at offset 8.
static_assert(sizeof(CountedFile) % 8 == 0, "the base file object must start 8-aligned");

CountedFile* Counted(sqlite3_file* f) {
  return reinterpret_cast<CountedFile*>(f);
}

int Close(sqlite3_file* f) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods ? b->pMethods->xClose(b) : SQLITE_OK;
}
// This and the methods below need no null check: SQLite reaches them through the header's methods,
// which Open sets only when the base file has its own.
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xRead(b, out, n, at);
}
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xWrite(b, in, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xTruncate(b, size);
}
int Sync(sqlite3_file* f, int flags) {
  sqlite3_file* b = Counted(f)->base();
  const int rc = b->pMethods->xSync(b, flags);
  if (rc == SQLITE_OK) ++g_syncs;
  return rc;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xFileSize(b, size);
}
int Lock(sqlite3_file* f, int level) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xLock(b, level);
}
int Unlock(sqlite3_file* f, int level) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xUnlock(b, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xCheckReservedLock(b, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xFileControl(b, op, arg);
}
int SectorSize(sqlite3_file* f) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xSectorSize(b);
}
int DeviceCharacteristics(sqlite3_file* f) {
  sqlite3_file* b = Counted(f)->base();
  return b->pMethods->xDeviceCharacteristics(b);
}

// Version 1 methods only: without shared memory SQLite keeps a WAL's index in the heap, which
// needs the store's exclusive locking mode (one tab, one connection).
const sqlite3_io_methods kMethods = {1,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  CountedFile* file = Counted(f);
  // Both pointers are cleared before the base opens the file, so that a failure that leaves them
  // untouched cannot look like an open file.
  file->header.pMethods = nullptr;
  sqlite3_file* b = file->base();
  b->pMethods = nullptr;
  // The base receives its own table, not the counting one, whose pAppData is null.
  const int rc = g_base->xOpen(g_base, name, b, flags, out_flags);
  // SQLite closes a file whose methods are set even when opening failed.
  if (b->pMethods) file->header.pMethods = &kMethods;
  return rc;
}

}  // namespace

bool SqliteSyncCounter::Install() {
  // g_base doubles as the installed mark. Without this check a second call would find the counting
  // layer as the default and make it its own base, and Open would call itself without end.
  if (g_base) return true;
  g_base = sqlite3_vfs_find(nullptr);
  if (!g_base) {
    engine::Log::Error("[SqliteSyncCounter] SQLite has no file system layer to count");
    return false;
  }
  g_vfs = *g_base;
  g_vfs.zName = "kavro-counted";
  // SQLite allocates this many bytes per file: an 8-byte header and a 100-byte base object need
  // 108.
  g_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + g_base->szOsFile;
  g_vfs.xOpen = Open;
  g_vfs.pAppData = nullptr;
  const int rc = sqlite3_vfs_register(&g_vfs, 1);
  if (rc != SQLITE_OK) {
    engine::Log::Error("[SqliteSyncCounter] the counting layer was refused: {}",
                       sqlite3_errstr(rc));
    // Clears the installed mark, so a later call tries again instead of reporting success.
    g_base = nullptr;
    return false;
  }
  return true;
}

uint64_t SqliteSyncCounter::syncs() {
  return g_syncs;
}

}  // namespace kavro_web
