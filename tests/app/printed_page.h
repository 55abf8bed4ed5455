#pragma once
// What a window printed on the first page of a recorded job: the lowest
// edge of the texts printed before its picture (the page header) and the
// picture itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "frame/recording_canvas.h"
#include "scripted_printer.h"

namespace orv::test {

struct PrintedPage {
  double headerBottom = 0;  // twips
  const RecordingCanvas::Op* picture = nullptr;
};

inline PrintedPage printedPage(const RecordingCanvas& canvas) {
  PrintedPage page;
  for (const RecordingCanvas::Op& op : canvas.ops()) {
    if (op.page != 1) continue;
    if (op.kind == RecordingCanvas::Kind::Picture && op.pictureSize.width() > 200) {
      page.picture = &op;
      break;
    }
    // The recording canvas measures a line 1.2 font sizes high.
    if (op.kind == RecordingCanvas::Kind::Text) page.headerBottom = std::max(page.headerBottom, op.y1 + op.font.size * 24);
  }
  return page;
}

// What a print drew in colour: the lines and boxes that are not grey, and
// the pixels of its pictures that are not (every second row and column of
// those that show).
inline int colouredMarks(const RecordingCanvas& canvas) {
  const auto coloured = [](QRgb c) { return qAlpha(c) > 0 && (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)); };
  int marks = 0;
  for (const RecordingCanvas::Op& op : canvas.ops()) {
    if (op.kind == RecordingCanvas::Kind::Line || op.kind == RecordingCanvas::Kind::Box)
      marks += coloured(op.colour.rgba());
    if (op.kind != RecordingCanvas::Kind::Picture) continue;
    const QImage p = op.picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < p.height(); y += 2)
      for (int x = 0; x < p.width(); x += 2) marks += coloured(p.pixel(x, y));
  }
  return marks;
}

// The window printed through `printing` on a printer of the given
// resolution and colour mode.
template <typename Screens>
std::shared_ptr<RecordingCanvas> printOn(Screens& screens, FormModel& form, double dpi, bool grey) {
  ScriptedPrinterDialog dialog;
  ScriptedPrinterDialog::Answer answer = ScriptedPrinterDialog::Answer::print();
  answer.dpi = dpi;
  answer.greyScale = grey;
  dialog.answer(answer);
  screens.printing().setPrinterDialog(&dialog);
  screens.printForm(form);
  screens.printing().setPrinterDialog(nullptr);
  return dialog.canvas;
}

}  // namespace orv::test
