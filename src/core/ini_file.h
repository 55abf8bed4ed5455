#pragma once
// A private-profile (INI) file: sections of "key=value" lines. Section and
// key names compare without regard to case; new keys are appended to their
// section in the order they are first written, and lines the reader does not
// understand are kept as they are. Saving goes through a temporary file.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orv {

class IniFile {
 public:
  explicit IniFile(QString path);

  const QString& path() const { return path_; }
  // Reads the file again; a missing or unreadable file is an empty profile.
  void reload();
  std::optional<QString> value(const QString& section, const QString& key) const;
  void setValue(const QString& section, const QString& key, const QString& value);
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
  std::vector<Section> sections_;
};

}  // namespace orv
