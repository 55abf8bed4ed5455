#include "core/copy_lock.h"

#include <QSysInfo>
#include <cerrno>
#include <cstring>

#include "core/files.h"

namespace orv {

CopyLock::CopyLock(QString path) : path_(std::move(path)), lock_(path_) {
  // The lock is held for the whole run: it never grows stale by age, only
  // when the process that holds it is gone.
  lock_.setStaleLockTime(0);
}

CopyLock::~CopyLock() = default;

CopyLock::Outcome CopyLock::take() {
  detail_.clear();
  // QLockFile reads a lock file it finds: a FIFO there would be waited on
  // for ever, a device read without end.
  QString why;
  if (files::checkOwnFile(path_, files::kSettingsFileMaxBytes, &why) == files::FileAt::Refused) {
    detail_ = why;
    return Outcome::Unusable;
  }
  errno = 0;
  if (lock_.tryLock(0)) return Outcome::Taken;
  const int cause = errno;
  if (lock_.error() == QLockFile::LockFailedError) {
    qint64 pid = 0;
    QString host, program;
    if (lock_.getLockInfo(&pid, &host, &program)) {
      detail_ = QStringLiteral("process %1").arg(pid);
      if (!host.isEmpty() && host != QSysInfo::machineHostName()) detail_ += QStringLiteral(" on %1").arg(host);
    } else {
      detail_ = QStringLiteral("another process");
    }
    return Outcome::Held;
  }
  // QLockFile keeps no reason of its own; the system call that refused it
  // left it behind.
  if (cause != 0)
    detail_ = QString::fromLocal8Bit(std::strerror(cause));
  else
    detail_ = lock_.error() == QLockFile::PermissionError ? QStringLiteral("the lock file cannot be made there")
                                                           : QStringLiteral("the lock file cannot be written");
  return Outcome::Unusable;
}

}  // namespace orv
