#pragma once
// The design database the program works on is a per-user copy of the
// read-only database shipped with the program. The first run copies it in;
// after an upgrade the old copy becomes "ORV.db.OLD", the new shipped
// database is copied in, and the user's own cores and lamps are imported
// from the old copy in one transaction. The old copy is deleted only after
// the import has committed; when the import fails it is kept and the user
// is told where it is; every later start tries that import again, until it
// succeeds. A working copy that is not a design database (empty, without
// the lamp table, or damaged or no database as SQLite reports) is kept
// aside under a new name and the shipped database installed in its place.
// Any other trouble (a FIFO, device or folder at its name or a link that
// leads nowhere, a file beside it in SQLite's way, no access) leaves it
// where it is, and the start says what stands in the way.
#include <QString>
#include <QStringList>

namespace orv {

class Messenger;

struct WorkingCopyOutcome {
  enum class Kind {
    Unchanged,      // the working copy was there and no upgrade was due
    Installed,      // no working copy yet: the shipped database was copied in
    Upgraded,       // new copy installed and the user rows imported
    ImportFailed,   // new copy installed; the old copy kept (oldPath)
    OldUnreadable,  // new copy installed; the old copy could not be opened (kept)
    CopyFailed,     // the shipped database could not be copied; nothing changed
    Replaced,       // the working copy was unusable: kept aside (keptAs), the shipped one installed
    InUse,          // another program holds the working copy locked; nothing changed (error)
    Blocked,        // something stands in the working copy's way (error); nothing changed
  };
  Kind kind = Kind::Unchanged;
  int coresImported = 0;
  int lampsImported = 0;
  int lampsRenumbered = 0;  // user lamps whose ID the new catalogue had taken
  QString oldPath;
  QString keptAs;
  QString error;
  // Copies of earlier upgrades whose import failed again, with the reasons.
  QStringList leftoversKept, leftoverErrors;
  // What stands at a kept copy's name but is no regular file (a FIFO, a
  // link to a device, a folder), with what it is: neither opened nor changed.
  QStringList strays, strayReasons;
};

// Ensures `working` exists and is usable, imports the user rows of copies
// an unfinished upgrade left ("<working>.OLD", "<working>.OLD.<n>") unless
// told not to (a first run), and on `upgrade` replaces it by `shipped` with
// the user rows carried over. Problems are reported through `messenger`.
WorkingCopyOutcome prepareWorkingCopy(const QString& shipped, const QString& working, bool upgrade,
                                      Messenger* messenger, bool importLeftoverCopies = true);

// Whether `path` is a usable design database: Usable for a regular,
// non-empty SQLite database that passes `PRAGMA quick_check` and holds
// `tables` (it is then switched to a rollback journal, so it can be
// renamed); Unusable when it is no such database (empty, damaged or no
// database as SQLite reports, without the tables): only such a file may be
// set aside; Blocked when something else keeps it from being read (the
// reason in `why`; `locked` tells a lock another connection holds).
enum class DatabaseCheck { Usable, Unusable, Blocked };
DatabaseCheck checkDatabaseFile(const QString& path, const QStringList& tables, QString* why, bool* locked = nullptr);

// Copies the user rows ("UserData" <> 0) of the core and lamp tables from the
// database file `oldPath` into the open database file `newPath`. Columns are
// matched by name; a lamp whose ID is taken gets the next free one.
// Returns false (with `error`) and changes nothing when anything fails.
struct ImportCounts {
  int cores = 0, lamps = 0, renumbered = 0;
};
bool importUserRows(const QString& newPath, const QString& oldPath, ImportCounts* counts, QString* error,
                    bool* oldUnreadable = nullptr);

}  // namespace orv
