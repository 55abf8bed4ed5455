#pragma once
// Printing a window to a PDF file the user chooses: the stand-in for the
// printer until real printing is part of the program. Pages are laid out in
// twips like a printed page; a Printable window lays out its own pages,
// any other window prints its caption and its frames.
#include <QString>
#include <functional>
#include <vector>

#include "frame/print_service.h"

class QPainter;
class QPagedPaintDevice;

namespace orv {

class Control;
class FileDialogs;
class Messenger;

// The frames printFrame() draws for a container: visible frames marked "P"
// directly inside it, for a tab strip only those of its selected tab. With
// `anyFrame` the mark is not required.
std::vector<Control*> framesToPrint(const FormModel& form, const QString& container, bool anyFrame = false);

class PainterPrintService : public PrintService {
 public:
  // selectionText(kind): the current item of kind 0..3 for the page header.
  PainterPrintService(QPainter& painter, QPagedPaintDevice& device, std::function<QString(int)> selectionText);

  void setGraphicsModes() override;
  void printFormCaption(FormModel& form, bool details) override;
  void printFrame(FormModel& form, const QString& container, int x, int y) override;
  void endDoc() override;

  void setAnyFrame(bool any) { anyFrame_ = any; }
  int pages() const { return page_; }

 private:
  QPainter& p_;
  QPagedPaintDevice& device_;
  std::function<QString(int)> selectionText_;
  int page_ = 0;
  bool anyFrame_ = false;
};

// Asks for a PDF file and prints the window into it (written through a
// temporary file, so a failed print keeps an older file). False when the
// user cancels (no message) or printing fails ("A problem occured while
// printing" with the reason).
bool printFormToPdf(FormModel& form, Printable* printable, FileDialogs& dialogs, Messenger* messenger,
                    std::function<QString(int)> selectionText);

}  // namespace orv
