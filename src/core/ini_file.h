#pragma once
// A private-profile (INI) file: sections of "key=value" lines. Section and
// key names compare without regard to case; new keys are appended to their
// section in the order they are first written, and lines the reader does not
// understand are kept as they are. The file is read and written only as one
// of the program's own settings files (files::readOwnFile,
// files::writeSettingsFile): a FIFO, device or folder at its name, or a
// file that holds no settings text (a picture), is neither read nor
// written, and a save goes through a temporary file.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orv {

class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }
  // Reads the file again; a missing or refused file is an empty profile.
  void reload();
  // Why the last reload found something it would not read ("" when it read
  // the file or found none).
  const QString& refusal() const { return refusal_; }
  std::optional<QString> value(const QString& section, const QString& key) const;
  void setValue(const QString& section, const QString& key, const QString& value);
  // False with why, also when the last reload refused the file.
  bool save(QString* error = nullptr) const;
  QStringList sections() const;
  QString text() const;  // the file as it would be written

 private:
  struct Line {
    QString raw;      // kept verbatim unless it is a key line we rewrite
    QString key;      // empty for section headers, comments and junk
    QString value;
  };
  struct Section {
    QString name;     // "" for lines before the first header
    QString header;   // the header line as read
    std::vector<Line> lines;
  };
  Section* find(const QString& name);
  const Section* find(const QString& name) const;

  QString path_;
  QString refusal_;
  std::vector<Section> sections_;
};

}  // namespace orv
