#pragma once
// Printing a screen from its model. A screen that lays out its own pages is
// Printable: the printing service calls printScreen() once per copy and
// hands itself in as the page-drawing primitives (page header, the frames
// of a container at a position in twips, end of document).
#include <QHash>
#include <QString>

namespace orv {

class FormModel;

class PrintService {
 public:
  virtual ~PrintService() = default;
  // Lets pending window events run (long print jobs stay responsive).
  virtual void yield() {}
  // Twips, thin lines, the standard 8-point font, transparent text.
  virtual void setGraphicsModes() = 0;
  // Page header: page number, the window's caption and, with details, the
  // four selected items.
  virtual void printFormCaption(FormModel& form, bool details) = 0;
  // The visible frames marked for printing inside `container` (for a tab
  // strip: those of its selected tab), each as a captioned box with its
  // labels and values, at (x, y) twips.
  virtual void printFrame(FormModel& form, const QString& container, int x, int y) = 0;
  virtual void endDoc() = 0;
};

class Printable {
 public:
  virtual ~Printable() = default;
  virtual void printScreen(PrintService& printer) = 0;
};

// Which windows print themselves, by window name (without regard to case).
class PrintableRegistry {
 public:
  void add(const QString& formName, Printable* p) { map_.insert(formName.toLower(), p); }
  Printable* find(const QString& formName) const { return map_.value(formName.toLower(), nullptr); }

 private:
  QHash<QString, Printable*> map_;
};

}  // namespace orv
