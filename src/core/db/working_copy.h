#pragma once
// The design database the program works on is a per-user copy of the
// read-only database shipped with the program. The first run copies it in;
// after an upgrade the old copy becomes "ORV.db.OLD", the new shipped
// database is copied in, and the user's own cores and lamps are imported
// from the old copy in one transaction. The old copy is deleted only after
// the import has committed; when the import fails it is kept and the user
// is told where it is; every later start tries that import again, until it
// succeeds. A working copy that is not a usable design database is kept
// aside under a new name and the shipped database installed in its place.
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
};

// Ensures `working` exists and is usable, imports the user rows of copies
// an unfinished upgrade left ("<working>.OLD", "<working>.OLD.<n>") unless
// told not to (a first run), and on `upgrade` replaces it by `shipped` with
// the user rows carried over. Problems are reported through `messenger`.
WorkingCopyOutcome prepareWorkingCopy(const QString& shipped, const QString& working, bool upgrade,
                                      Messenger* messenger, bool importLeftoverCopies = true);

// True when `path` is a regular, non-empty SQLite database that passes
// `PRAGMA quick_check` and holds `tables`; otherwise false with the reason.
// A usable file is switched to a rollback journal, so it can be renamed.
// `locked` tells a file another connection holds locked: it may be sound.
bool checkDatabaseFile(const QString& path, const QStringList& tables, QString* why, bool* locked = nullptr);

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
