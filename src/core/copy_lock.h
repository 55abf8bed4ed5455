#pragma once
// One copy of the program at a time works on a user's working database and
// settings. Two would overwrite each other's rows: a lamp one copy shows
// and saves goes over the row the other stored under the same place since,
// and a rename or a delete in one is undone by the other. The first copy
// holds a lock file beside the working copy for as long as it runs; a
// second start is told that it runs already. A lock left by a copy that
// ended without removing it (killed, crashed) is taken over: the lock file
// names the process that holds it, and a process that is gone (or another
// program under its number) holds nothing.
#include <QLockFile>
#include <QString>

namespace orv {

class CopyLock {
 public:
  explicit CopyLock(QString path);
  ~CopyLock();
  CopyLock(const CopyLock&) = delete;
  CopyLock& operator=(const CopyLock&) = delete;

  enum class Outcome {
    Taken,     // this copy holds the lock
    Held,      // another copy that runs holds it (detail: which)
    Unusable,  // the lock file cannot be made or read (detail: why)
  };
  Outcome take();
  // "process 1234" or "process 1234 on host x" for Held; the reason for
  // Unusable.
  const QString& detail() const { return detail_; }
  const QString& path() const { return path_; }

 private:
  QString path_;
  QLockFile lock_;
  QString detail_;
};

}  // namespace orv
