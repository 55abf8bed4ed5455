#include "core/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/services/messenger.h"
#include "core/services/services.h"

namespace orv::files {

// ------------------------------------------------------------- dialogs

QString selectOpenFile(FileDialogs& dialogs, const QString& title, const QString& filter,
                       const QString& fileName) {
  return dialogs.openFile(title, filter, fileName);
}

QString selectSaveFile(FileDialogs& dialogs, const QString& title, const QString& filter,
                       const QString& fileName, int flags) {
  return dialogs.saveFile(title, filter, fileName, (flags & 2) != 0);
}

QString selectTextFileToSave(FileDialogs& dialogs, const QString& title, const QString& fileName) {
  return selectSaveFile(dialogs, title, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"),
                        fileName, 6);
}

// --------------------------------------------------------- opened files

namespace {

// Why a write or flush of `f` just failed, given errno as the call left
// it. When the disk takes part of a block (a full disk, a size limit) Qt
// keeps no reason of its own, only "Unknown error"; the system call that
// refused the rest left it in errno.
QString writeFailure(const QSaveFile& f, int cause) {
  if (cause != 0) return QString::fromLocal8Bit(std::strerror(cause));
  return f.errorString();
}

}  // namespace

// Commits only a complete file. A write that the disk cuts short (full
// disk, size limit) can leave QSaveFile's buffer partly written while
// commit() still succeeds, which would put a truncated file in place of the
// old one; the size on disk is checked against what was written first.
// `error` gets the reason, taken before cancelWriting() puts "Writing
// canceled by application" in its place.
bool commitComplete(QSaveFile& f, QString* error) {
  errno = 0;
  const bool flushed = f.flush();
  const int cause = errno;
  if (!flushed || f.size() != f.pos()) {
    if (error)
      *error = !flushed ? writeFailure(f, cause)
                        : QStringLiteral("only %1 of %2 bytes reached the disk").arg(f.size()).arg(f.pos());
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

OpenedFile::OpenedFile(std::unique_ptr<QFile> reader, std::unique_ptr<QSaveFile> writer)
    : file_(std::move(reader)), writer_(std::move(writer)) {}

OpenedFile::~OpenedFile() {
  if (writer_) writer_->cancelWriting();  // an unfinished write leaves the old file
}

QIODevice& OpenedFile::device() {
  if (writer_) return *writer_;
  return *file_;
}

bool OpenedFile::close() {
  if (writer_) {
    const bool ok = commitComplete(*writer_);
    writer_.reset();
    return ok;
  }
  if (file_ && file_->isOpen()) {
    file_->close();
    return file_->error() == QFileDevice::NoError;
  }
  return true;
}

std::unique_ptr<OpenedFile> openFile(const QString& path, QString& mode, bool failIfEmpty) {
  mode = mode.trimmed().toLower();
  if (mode == QLatin1String("binary output") || mode == QLatin1String("output")) {
    auto w = std::make_unique<QSaveFile>(path);
    QIODevice::OpenMode m = QIODevice::WriteOnly;
    if (mode == QLatin1String("output")) m |= QIODevice::Text;
    if (!w->open(m)) return nullptr;
    return std::make_unique<OpenedFile>(nullptr, std::move(w));
  }
  QIODevice::OpenMode m;
  if (mode == QLatin1String("binary") || mode == QLatin1String("binary input"))
    m = QIODevice::ReadOnly;
  else if (mode == QLatin1String("input"))
    m = QIODevice::ReadOnly | QIODevice::Text;
  else if (mode == QLatin1String("append"))
    m = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text;
  else
    return nullptr;
  auto f = std::make_unique<QFile>(path);
  if (!f->open(m)) return nullptr;
  if (mode != QLatin1String("append") && failIfEmpty && f->size() < 1) return nullptr;
  return std::make_unique<OpenedFile>(std::move(f), nullptr);
}

bool writeReplacing(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  errno = 0;
  const bool written = write(f);
  const int cause = errno;
  if (!written) {
    // Without a refusal of the file or the system, the writer gave up by
    // itself and knows why better.
    if (error) *error = f.error() != QFileDevice::NoError || cause != 0 ? writeFailure(f, cause) : QString();
    f.cancelWriting();
    return false;
  }
  return commitComplete(f, error);
}

bool writeFileReplacing(const QString& path, const QByteArray& data, QString* error) {
  return writeReplacing(path, [&data](QIODevice& d) { return d.write(data) == data.size(); }, error);
}

namespace {

// Writes all of `data` at `fd`; false with errno saying why.
bool writeAll(int fd, const QByteArray& data) {
  const char* at = data.constData();
  qint64 left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A full disk or a file-size limit takes part of the data and then
      // refuses the rest with its reason.
      if (n == 0) errno = EIO;
      return false;
    }
    at += n;
    left -= n;
  }
  return true;
}

}  // namespace

bool writeOwnFile(const QString& path, const QByteArray& data, QString* error) {
  const auto fail = [error](int cause) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(cause));
    return false;
  };
  const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  // mkostemp creates the file with O_EXCL under a name nobody had: nothing
  // planted in the folder is opened.
  QByteArray temp = target + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(errno);
  const auto abandon = [&](int cause) {
    ::unlink(temp.constData());
    return fail(cause);
  };
  if (!writeAll(fd, data)) {
    const int cause = errno;
    ::close(fd);
    return abandon(cause);
  }
  if (::close(fd) != 0) return abandon(errno);
  // rename() replaces the name itself: a link there is not followed, and a
  // directory there refuses it.
  if (::rename(temp.constData(), target.constData()) != 0) return abandon(errno);
  return true;
}

// ------------------------------------------------ the program's own files

namespace {

FileAt refuse(QString* why, const QString& reason) {
  if (why) *why = reason;
  return FileAt::Refused;
}

QString systemReason(int cause) { return QString::fromLocal8Bit(std::strerror(cause)); }

QString tooLarge(qint64 size, qint64 maxBytes) {
  return QStringLiteral("it is %1 bytes long, more than the %2 bytes such a file may hold").arg(size).arg(maxBytes);
}

// Whether what a stat found may be used as one of the program's own files.
FileAt judge(const struct stat& st, qint64 maxBytes, QString* why) {
  if (S_ISDIR(st.st_mode)) return refuse(why, QStringLiteral("it is a folder"));
  if (S_ISFIFO(st.st_mode)) return refuse(why, QStringLiteral("it is a FIFO"));
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return refuse(why, QStringLiteral("it is a device"));
  if (S_ISSOCK(st.st_mode)) return refuse(why, QStringLiteral("it is a socket"));
  if (!S_ISREG(st.st_mode)) return refuse(why, QStringLiteral("it is not a regular file"));
  if (maxBytes >= 0 && st.st_size > maxBytes) return refuse(why, tooLarge(st.st_size, maxBytes));
  return FileAt::Regular;
}

// Reads the file open at `fd` whole into `data` when it is one the program
// may use (judge, on the file as opened), no more than maxBytes of it.
FileAt readOpened(int fd, qint64 maxBytes, QByteArray* data, QString* why) {
  struct stat st {};
  FileAt got = ::fstat(fd, &st) == 0 ? judge(st, maxBytes, why) : refuse(why, systemReason(errno));
  if (got != FileAt::Regular) return got;
  // Room for the size found and a byte more, to see whether it grew since;
  // never more than one byte past maxBytes, which tells a file too large.
  QByteArray buf(std::min<qint64>(st.st_size, maxBytes) + 1, Qt::Uninitialized);
  qint64 have = 0;
  for (;;) {
    if (have == buf.size()) {
      if (have > maxBytes) break;
      buf.resize(std::min<qint64>(2 * have, maxBytes + 1));
    }
    const ssize_t n = ::read(fd, buf.data() + have, static_cast<size_t>(buf.size() - have));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(why, systemReason(errno));
    if (n == 0) break;
    have += n;
  }
  if (have > maxBytes) return refuse(why, tooLarge(have, maxBytes));
  buf.truncate(have);
  *data = std::move(buf);
  return FileAt::Regular;
}

}  // namespace

FileAt checkOwnFile(const QString& path, qint64 maxBytes, QString* why) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) == 0) return judge(st, maxBytes, why);
  const int cause = errno;
  struct stat link {};
  if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (cause == ENOENT)
      return refuse(why, QStringLiteral("it is a link to '%1', which does not exist")
                             .arg(QDir::toNativeSeparators(QFileInfo(path).symLinkTarget())));
    return refuse(why, QStringLiteral("it is a link that leads to no file (%1)").arg(systemReason(cause)));
  }
  if (cause == ENOENT || cause == ENOTDIR) return FileAt::Missing;
  return refuse(why, systemReason(cause));
}

FileAt readOwnFile(const QString& path, qint64 maxBytes, QByteArray* data, QString* why) {
  data->clear();
  if (maxBytes < 0) maxBytes = kSettingsFileMaxBytes;
  const FileAt at = checkOwnFile(path, maxBytes, why);
  if (at != FileAt::Regular) return at;
  // Opened without waiting for a writer, in case a FIFO took the file's
  // place since the check, and checked again as opened.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int cause = errno;
    return cause == ENOENT ? FileAt::Missing : refuse(why, systemReason(cause));
  }
  const FileAt got = readOpened(fd, maxBytes, data, why);
  ::close(fd);
  return got;
}

bool isSettingsText(const QByteArray& text) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = utf8(text);
  if (utf8.hasError()) return false;
  for (const QChar c : decoded)
    if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7f) return false;
  return true;
}

namespace {

// Whether what a settings file is put in place of may go: one of the
// program's own settings files. `at` names it; it is looked at before it
// is opened (a device is never opened), opened without following a link
// or waiting, and checked again as opened.
FileAt judgeReplaced(const QByteArray& at, qint64 maxBytes, QString* why) {
  struct stat st {};
  if (::lstat(at.constData(), &st) != 0) return refuse(why, systemReason(errno));
  if (S_ISLNK(st.st_mode)) return refuse(why, QStringLiteral("it is a link"));
  if (const FileAt judged = judge(st, maxBytes, why); judged != FileAt::Regular) return judged;
  const int fd = ::open(at.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(why, systemReason(errno));
  QByteArray text;
  FileAt got = readOpened(fd, maxBytes, &text, why);
  if (got == FileAt::Regular && !isSettingsText(text)) got = refuse(why, QString::fromLatin1(kNotSettingsText));
  ::close(fd);
  return got;
}

// A new file beside `target` under a name nobody had, made with the mode a
// new file gets (the user's umask applies) and never through a link.
int freshFileBeside(const QByteArray& target, QByteArray* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

// What is replaced is checked where it is replaced, not a moment before by
// its name: a name swapped for a link to a device between a check and the
// write had the device replaced by a file. The new file goes in by
// exchanging it with what stands at the name (one step that destroys
// nothing); what comes out must be the old settings file, or it goes back
// in its place and the write is refused.
bool writeSettingsFile(const QString& path, const QByteArray& data, qint64 maxBytes, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QString why;
  if (checkOwnFile(path, maxBytes, &why) == FileAt::Refused) return fail(why);
  // Through a link the file it leads to is replaced: settings kept
  // elsewhere stay there.
  const QFileInfo info(path);
  const QString resolved = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
  if (resolved.isEmpty()) return fail(QStringLiteral("it is a link that leads to no file"));
  const QByteArray target = QFile::encodeName(resolved);
  struct stat old {};
  const bool existed = ::stat(target.constData(), &old) == 0;
  if (existed && ::access(target.constData(), W_OK) != 0) return fail(QString::fromLatin1(kReadOnlySettings));

  QByteArray temp;
  const int fd = freshFileBeside(target, &temp);
  if (fd < 0) return fail(systemReason(errno));
  struct stat mine {};
  const bool written = writeAll(fd, data) && (!existed || ::fchmod(fd, old.st_mode & 07777) == 0) &&
                       ::fsync(fd) == 0 && ::fstat(fd, &mine) == 0;
  const int cause = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(temp.constData());
    return fail(systemReason(written ? errno : cause));
  }
  // Removes the new file, only if it is still the one this write made.
  const auto dropMine = [&] {
    struct stat now {};
    if (::lstat(temp.constData(), &now) == 0 && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino)
      ::unlink(temp.constData());
  };
  const auto abandon = [&](const QString& reason) {
    dropMine();
    return fail(reason);
  };

  for (int attempt = 0; attempt < 2; ++attempt) {
    // Nothing there: the new file takes the name only while it stays free.
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) return abandon(systemReason(errno));
    if (errno == EEXIST || existed) {
      if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        // What stood at the name is at the new file's name now.
        if (judgeReplaced(temp, maxBytes, &why) == FileAt::Regular) {
          ::unlink(temp.constData());
          return true;
        }
        // Back in its place, untouched; the new file is back at its own name.
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0)
          return fail(QStringLiteral("%1; it was moved to '%2'").arg(why, QFile::decodeName(temp)));
        return abandon(why);
      }
      if (errno == ENOENT) continue;  // gone meanwhile: the name is free again
      if (errno != EINVAL && errno != ENOSYS) return abandon(systemReason(errno));
    }
    // A file system that can do neither: what stands there is checked as
    // close before the rename as can be.
    if (::access(target.constData(), F_OK) == 0 && judgeReplaced(target, maxBytes, &why) != FileAt::Regular)
      return abandon(why);
    if (::rename(temp.constData(), target.constData()) != 0) return abandon(systemReason(errno));
    return true;
  }
  return abandon(QStringLiteral("the file was replaced while it was written"));
}

// ----------------------------------------------------------- file system

qint64 fileLength(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.isFile() || !fi.isReadable()) return -1;
  return fi.size();
}

bool fileExists(const QString& path) { return QFileInfo(path).isFile(); }

void deleteFile(const QString& path) {
  if (QFileInfo::exists(path)) QFile::remove(path);
}

bool renameFile(const QString& oldPath, const QString& newPath) { return QFile::rename(oldPath, newPath); }

namespace {
// Copies source into a temporary file beside target, then renames the copy
// over target; with oldPath, the old target (when there is one) is moved to
// oldPath first and put back when the copy fails. Moving it first makes the
// copy at the name itself: a link there goes aside as the old target rather
// than leading the copy over the file it points to, which is the old target.
bool copyOver(const QString& source, const QString& target, const QString& oldPath, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QFile in(source);
  if (!QFileInfo(source).isFile()) return fail(QStringLiteral("'%1' is missing").arg(QDir::toNativeSeparators(source)));
  if (!in.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("'%1' cannot be read (%2)").arg(QDir::toNativeSeparators(source), in.errorString()));
  const QFileInfo at(target);
  const bool moved = !oldPath.isEmpty() && (at.exists() || at.isSymLink());
  if (moved) {
    deleteFile(oldPath);
    if (QFile old(target); !old.rename(oldPath)) return fail(old.errorString());
  }
  const auto copy = [&in](QIODevice& out) {
    char buf[64 * 1024];
    for (;;) {
      const qint64 n = in.read(buf, sizeof buf);
      if (n < 0) return false;
      if (n == 0) return true;
      if (out.write(buf, n) != n) return false;
    }
  };
  QString why;
  if (!writeReplacing(target, copy, &why)) {
    if (moved) QFile::rename(oldPath, target);  // put the old target back
    // A write the system refused says why; a read of the source that
    // failed leaves no reason of the write.
    if (why.isEmpty())
      why = QStringLiteral("'%1' could not be read (%2)").arg(QDir::toNativeSeparators(source), in.errorString());
    return fail(why);
  }
  return fileExists(target) || fail(QStringLiteral("the copy is not there"));
}
}  // namespace

bool copyFileWithBackup(const QString& source, const QString& target, bool makeBackup, QString* error) {
  return copyOver(source, target, makeBackup ? target + QStringLiteral(".bak") : QString(), error);
}

bool copyFileMovingOld(const QString& source, const QString& target, const QString& oldPath, QString* error) {
  return copyOver(source, target, oldPath, error);
}

// -------------------------------------------------------------- names

QString fileName(const QString& path, bool withoutExtension) {
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  QString name = path.mid(cut + 1).trimmed();
  return withoutExtension ? stripExtension(name) : name;
}

QString stripExtension(const QString& text) {
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? text : text.left(dot);
}

// -------------------------------------------------------------- export

void exportFiles(Messenger& messenger, FileDialogs& dialogs, const QString& title,
                 const QString& sourceDir, const QStringList& names) {
  if (names.isEmpty()) return;
  const bool single = names.size() == 1;
  const QString destination =
      single ? dialogs.saveFile(title, QStringLiteral("All Files (*.*)|*.*"), names.front(), false)
             : dialogs.folder(title);
  if (destination.isEmpty()) return;

  bool anyFailed = false;
  for (const QString& name : names) {
    const QString source = QDir(sourceDir).filePath(name);
    const QString target = single ? destination : QDir(destination).filePath(name);
    const bool ok = fileLength(source) > 0 && copyFileWithBackup(source, target, false);
    if (!ok) {
      anyFailed = true;
      messenger.msg(QString(), QStringLiteral("Could not export file '") + name + QLatin1Char('\''));
    }
  }
  if (!anyFailed) messenger.msg(QString(), QStringLiteral("File(s) successfully exported"));
}

}  // namespace orv::files
