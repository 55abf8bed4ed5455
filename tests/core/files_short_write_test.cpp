#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

#include "core/files.h"

using namespace orv;

namespace {

// Limits the size of files this process may write (works for every user,
// unlike permissions), so a write is cut short as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  struct rlimit saved_;
  void (*handler_)(int);
};

QByteArray read(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

TEST(ShortWrites, ReplacingWritesKeepTheOldFileWhenTheDiskCutsThemShort) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.orv");
  ASSERT_TRUE(files::writeFileReplacing(path, "old contents"));
  const QByteArray big(6000, 'n');  // fits the write buffer: the cut shows only at commit
  {
    FileSizeLimit limit(1000);
    EXPECT_FALSE(files::writeFileReplacing(path, big));
    QString mode = "binary output";
    auto out = files::openFile(path, mode, false);
    ASSERT_TRUE(out);
    out->device().write(big);
    EXPECT_FALSE(out->close());
  }
  EXPECT_EQ(read(path), "old contents");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.orv"});
}

TEST(ShortWrites, CopiesKeepTheOldTargetAndBackupWhenTheDiskCutsThemShort) {
  QTemporaryDir dir;
  const QString src = dir.filePath("src"), dst = dir.filePath("dst");
  ASSERT_TRUE(files::writeFileReplacing(src, QByteArray(6000, 'n')));
  ASSERT_TRUE(files::writeFileReplacing(dst, "old"));
  ASSERT_TRUE(files::writeFileReplacing(dst + ".bak", "older"));
  {
    FileSizeLimit limit(1000);
    EXPECT_FALSE(files::copyFileWithBackup(src, dst, true));
  }
  EXPECT_EQ(read(dst), "old");  // the old target is back in its place
  // As before any copy, the older .bak made way for the new backup.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"dst", "src"}));
}

}  // namespace
