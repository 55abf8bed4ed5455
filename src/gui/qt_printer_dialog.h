#pragma once
// The platform's printer dialog: a printer (or a PDF file, one of the
// dialog's own choices), the number of copies and the orientation. The
// copies are printed by the program one after the other, so the printer
// itself is asked for one.
#include "frame/screen_printing.h"

class QWidget;

namespace orv::gui {

class QtPrinterDialog : public PrinterDialog {
 public:
  explicit QtPrinterDialog(QWidget* parent = nullptr) : parent_(parent) {}
  std::unique_ptr<PrintJob> choosePrinter(const QString& owner) override;

 private:
  QWidget* parent_;
};

}  // namespace orv::gui
