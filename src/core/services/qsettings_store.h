#pragma once
// The per-user settings store of the platform: organisation and application
// "Orvane", group "Configure", in the platform's settings file
// (<config folder>/Orvane/Orvane.conf, INI format). Every write goes to the
// file at once.
//
// The file is read and written only as one of the program's own files
// (files::readOwnFile, files::writeSettingsFile): only a regular file, or a
// link to one, of a settings file's size. Anything else at the name (a
// FIFO, a device, a folder, a link that leads nowhere) is neither read nor
// written nor replaced: the store starts from nothing, says once why, and
// keeps what is set in memory for the run. QSettings does the format, on a
// private copy (in the temporary folder, or beside the file when that
// folder is full): it would open whatever stands at the name itself and wait
// on a FIFO or read a device without end, and it commits its writes without
// checking that the disk took all of them.
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>

#include "core/services/services.h"

namespace orv {

class QSettingsStore : public SettingsStore {
 public:
  QSettingsStore();
  // A store on a given file (INI format), for tests and portable runs.
  explicit QSettingsStore(const QString& iniFile);
  ~QSettingsStore() override;

  QString value(const QString& key, const QString& defaultValue) const override;
  void setValue(const QString& key, const QString& value) override;
  void remove(const QString& key) override;
  bool contains(const QString& key) const override;
  // The file the settings are kept in.
  QString fileName() const { return file_; }

 private:
  // A change of one key: its new text, or none to remove it.
  using Changes = std::map<QString, std::optional<QString>>;
  void load();
  // Writes `change` (and the changes not yet written) over the file as it
  // is now; one that does not reach the file is told and kept for the next.
  void write(const QString& key, std::optional<QString> change);
  // The group's keys in INI text; false with why when it is not INI text.
  bool parse(const QByteArray& text, std::map<QString, QVariant>* out, QString* why);
  // The INI text with the changes made, and the group's keys in it;
  // nullopt with why.
  std::optional<QByteArray> rewrite(const QByteArray& text, const Changes& changes,
                                    std::map<QString, QVariant>* result, QString* why);
  // What became of a use of QSettings' copy: done, the text refused (not
  // settings), or the copy's place failed it (a disk that refused part).
  enum class Used { Done, Refused, PlaceFailed };
  // Runs `use` on a copy of `text` for QSettings: in the private folder in
  // the temporary folder, or, where that fails it, in a folder of its own
  // beside the options file. False with why unless use was done.
  bool onCopy(const QByteArray& text, const std::function<Used(const QString&, QString*)>& use, QString* why);

  QString file_;
  QTemporaryDir scratch_;
  int scratchCount_ = 0;
  std::map<QString, QVariant> values_;  // the group as read or last written
  Changes unsaved_;                     // set in this run, not yet in the file
};

}  // namespace orv
