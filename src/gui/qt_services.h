#pragma once
// Platform services of the program: file dialogs, the browser and the text
// viewer for reports.
#include "core/services/services.h"

namespace orv::gui {

class QtFileDialogs : public FileDialogs {
 public:
  QString openFile(const QString& title, const QString& filter, const QString& initial) override;
  QString saveFile(const QString& title, const QString& filter, const QString& initial,
                   bool confirmOverwrite = true, int* filterIndex = nullptr) override;
  QString folder(const QString& title) override;

  // "Text files (*.txt)|*.txt|All files (*.*)|*.*" -> Qt's "a (*.x);;b (*)" form.
  static QString toQtFilter(const QString& filter);
  // The extension a name typed without one gets: the first plain "*.ext" of
  // the chosen filter (1-based), else of the first filter; empty if none.
  static QString defaultSuffix(const QString& filter, int filterIndex);
};

// Opens web addresses (http and https only) in the user's browser.
class QtUrlOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override;
};

// Opens an existing ".txt" file as a local file in the user's text viewer.
class QtLocalFileOpener : public LocalFileOpener {
 public:
  bool openTextFile(const QString& path) override;
  // Whether `path` is a file the opener opens.
  static bool opens(const QString& path);
};

}  // namespace orv::gui
