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
// missing or the copy fails; the old target then stays as it was.
bool copyFileWithBackup(const QString& source, const QString& target, bool makeBackup);
// The same, keeping the old target as oldPath (an older file there is deleted).
bool copyFileMovingOld(const QString& source, const QString& target, const QString& oldPath);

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
