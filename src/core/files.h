#pragma once
// File helpers: dialogs through the FileDialogs service, opening by mode
// word, length/existence/delete/rename, copying with a backup, name
// splitting and exporting files to a place the user chooses.
//
// Every write that replaces a file goes to a temporary file in the target's
// folder first and is renamed over the target only when it is complete, so a
// failed write or copy never loses the file that was there.
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace orv {

class FileDialogs;
class Messenger;

namespace files {

// ------------------------------------------------------------- dialogs
// Filters use the "description|pattern|description|pattern" form. A
// cancelled dialog gives "".
QString selectOpenFile(FileDialogs& dialogs, const QString& title, const QString& filter,
                       const QString& fileName);
// flags: 2 asks before overwriting (the default).
QString selectSaveFile(FileDialogs& dialogs, const QString& title, const QString& filter,
                       const QString& fileName, int flags = 2);
// "Text files (*.txt)|*.txt|All files (*.*)|*.*", asking before overwriting.
QString selectTextFileToSave(FileDialogs& dialogs, const QString& title, const QString& fileName);

// --------------------------------------------------------- opened files
// A file opened by mode word. Reading modes read the file in place;
// "binary output" and "output" write a new file beside the target that
// replaces it when close() succeeds (an unclosed handle leaves the old file
// untouched); "append" appends in place.
class OpenedFile {
 public:
  OpenedFile(std::unique_ptr<QFile> reader, std::unique_ptr<QSaveFile> writer);
  ~OpenedFile();
  QIODevice& device();
  bool isWriting() const { return writer_ != nullptr; }
  // Finishes the file; for replacing writes true only when the new file is
  // complete and in place.
  bool close();

 private:
  std::unique_ptr<QFile> file_;
  std::unique_ptr<QSaveFile> writer_;
};

// Modes: "binary" and "binary input" (read), "binary output" (write),
// "input" (text read), "output" (text write), "append" (text append). The
// mode is trimmed and lower-cased in place. For reading modes an empty file
// with failIfEmpty gives nullptr. A missing file, no access or an unknown
// mode give nullptr.
std::unique_ptr<OpenedFile> openFile(const QString& path, QString& mode, bool failIfEmpty);

// Writes `data` to `path` through a temporary file and a rename.
bool writeFileReplacing(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes one of the program's own files (a scratch file under a fixed name
// in a folder others may write to) as a new regular file: `data` goes to a
// fresh temporary file beside `path`, which is renamed over the name only
// once all of it is written. Whatever stands at the name (a link, a FIFO, a
// device, an old file) is replaced, never opened or followed, and a write
// the disk refuses part of leaves an old file as it was. `error` gets the
// system's reason.
bool writeOwnFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes a new file in place of `path`: `write` fills the temporary file
// beside it, which replaces the old file only when write answers true and
// the whole of what it wrote is on the disk (commitComplete). A link at
// `path` is followed to the file it leads to. `error` gets the reason, ""
// when write gave up by itself with no refusal of the file or the system.
bool writeReplacing(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error = nullptr);

// Puts the file written into `f` in place when all of it reached the disk;
// otherwise abandons it (the old file stays as it was) and gives the reason.
// Every QSaveFile of the program is finished here, never by commit() alone.
bool commitComplete(QSaveFile& f, QString* error = nullptr);

// ------------------------------------------------ the program's own files
// The settings, the window places and the working database are opened by a
// fixed name on the program's own account, not picked by the user. They are
// used only when a regular file (or a link to one) stands at the name: a
// FIFO would hang the start, a device would be read without end or replaced
// by a file, a folder cannot be read. A link that leads nowhere is refused
// too, as writing through it would make a file wherever it points.

// What stands at the name of one of them.
enum class FileAt { Missing, Regular, Refused };

// The settings files hold a few hundred bytes; a larger one is not one of
// them.
constexpr qint64 kSettingsFileMaxBytes = 1024 * 1024;

// Regular for a regular file, or a link to one, of at most maxBytes (any
// size when maxBytes < 0); Missing when nothing stands at the name (or a
// folder on the way is missing); Refused for anything else, with `why`
// ("it is a FIFO", "it is a folder", "it is a device", ...). Nothing is
// opened.
FileAt checkOwnFile(const QString& path, qint64 maxBytes = -1, QString* why = nullptr);

// Reads such a file whole into `data` (Regular), or says Missing, or
// Refused with `why` as checkOwnFile does, or with the system's reason when
// it cannot be opened or read. The file is opened without waiting and
// checked again as opened, so a FIFO put there meanwhile is not waited on,
// and no more than maxBytes are read.
FileAt readOwnFile(const QString& path, qint64 maxBytes, QByteArray* data, QString* why = nullptr);

// Writes a settings file: in place of the regular file at `path` (through a
// link to one, so settings kept elsewhere stay there), or as a new file when
// nothing is there. Whatever checkOwnFile refuses is neither written into
// nor replaced (false, with `error` saying what it is): a file too large to
// have been read is not overwritten either. What is replaced is checked as
// it is replaced, not by its name a moment before: it must be a settings
// file (a regular one of at most maxBytes holding settings text), or it
// stays where it is and the write is refused. The new file is complete on
// the disk before it takes the name, and keeps the old one's permissions;
// an old file that may not be written is not replaced.
bool writeSettingsFile(const QString& path, const QByteArray& data, qint64 maxBytes = kSettingsFileMaxBytes,
                       QString* error = nullptr);

// Settings text: UTF-8 without control characters but tab, line feed and
// carriage return. A picture or another binary file is none.
bool isSettingsText(const QByteArray& text);
// Why such a file is refused.
inline constexpr const char* kNotSettingsText =
    "it is no settings file: it holds data that is not text. Move it away, and Orvane makes a new one in its place";
// Why a settings file that may not be written is not replaced.
inline constexpr const char* kReadOnlySettings =
    "the file is read-only: allow writing to it, and Orvane saves it at the next change";

// ----------------------------------------------------------- file system
// Length in bytes; -1 when the file does not exist or cannot be read.
qint64 fileLength(const QString& path);
bool fileExists(const QString& path);
// Deletes the file when it exists; failures are ignored.
void deleteFile(const QString& path);
// Renames (moves) a file; false on any failure, also when newPath exists.
bool renameFile(const QString& oldPath, const QString& newPath);
// Copies source over target. With makeBackup the old target is kept as
// target + ".bak" (an older .bak is deleted). False when the source is
// missing or the copy fails, with `error` saying why (the system's reason,
// "No space left on device" for a full disk); the old target then stays as
// it was.
bool copyFileWithBackup(const QString& source, const QString& target, bool makeBackup, QString* error = nullptr);
// The same, keeping the old target as oldPath (an older file there is deleted).
bool copyFileMovingOld(const QString& source, const QString& target, const QString& oldPath,
                       QString* error = nullptr);

// -------------------------------------------------------------- names
// The part after the last "\" or "/", trimmed; withoutExtension also strips
// the extension.
QString fileName(const QString& path, bool withoutExtension = false);
// Everything before the last "."; the whole text when there is none.
QString stripExtension(const QString& text);

// -------------------------------------------------------------- export
// Copies files from sourceDir to a place the user chooses: one file through
// a save box proposing its name, several into a chosen folder. Reports each
// file that could not be exported and, when none failed,
// "File(s) successfully exported". A cancelled dialog ends quietly.
void exportFiles(Messenger& messenger, FileDialogs& dialogs, const QString& title,
                 const QString& sourceDir, const QStringList& names);

}  // namespace files
}  // namespace orv
