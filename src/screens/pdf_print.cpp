/*
 * Draws a form's visible frames, with their labels and values, onto a paged device and saves the
 * result as an A4 PDF. All layout is in twips: setGraphicsModes scales the painter, so it must run
 * before anything is drawn, then printFormCaption heads the page and printFrame fills it.
 * printFormToPdf owns the file, writer and painter, and either hands the service to a Printable or
 * runs that sequence itself. The target file is replaced only by the final commit.
 */
#include "screens/pdf_print.h"

#include <QPageSize>
#include <cmath>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "core/forms/form_model.h"
#include "core/services/services.h"

namespace orv {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kPageWidth = 11906;  // A4 in twips

QFont printFont(double points, bool bold = false) {
  QFont f(QStringLiteral("Liberation Sans"));
  // A pixel size is taken as painter units, so the twips scale applies to it once; 8.25 points
  // give 165 units. A point size would also be converted by the device's resolution.
  f.setStyleHint(QFont::SansSerif);
  // The page is drawn in twips: 20 to the point.
  f.setPixelSize(static_cast<int>(std::lround(points * 20)));
  f.setBold(bold);
  return f;
}

}  // namespace

// A frame must be visible and on the selected tab in either case; anyFrame waives only the test
// for a capital P in the tag.
std::vector<Control*> framesToPrint(const FormModel& form, const QString& container, bool anyFrame) {
  std::vector<Control*> out;
  for (Control* c : form.controlsIn(container)) {
    if (c->type() != Control::Type::Frame || !c->isVisible()) continue;
    if (!anyFrame && !c->tag().contains(QLatin1Char('P'))) continue;
    if (!form.onSelectedTab(*c)) continue;
    out.push_back(c);
  }
  return out;
}

PainterPrintService::PainterPrintService(QPainter& painter, QPagedPaintDevice& device,
                                         std::function<QString(int)> selectionText)
    : p_(painter), device_(device), selectionText_(std::move(selectionText)) {}

// The reset keeps repeated calls from multiplying the scale. At 300 dpi the factor is 300 / 1440,
// about 0.208, so the A4 width of 11906 twips becomes about 2480 device dots.
void PainterPrintService::setGraphicsModes() {
  // The device works in twips: one unit per 1/1440 inch.
  const double scale = static_cast<double>(device_.logicalDpiX()) / kTwipsPerInch;
  p_.resetTransform();
  p_.scale(scale, scale);
  p_.setPen(QPen(Qt::black, 10));
  p_.setBrush(Qt::NoBrush);
  p_.setFont(printFont(8.25));
  p_.setBackgroundMode(Qt::TransparentMode);
}

void PainterPrintService::printFormCaption(FormModel& form, bool details) {
  // The device starts with a page open, so only later captions ask for a new one.
  if (page_ > 0) {
    device_.newPage();
    setGraphicsModes();
  }
  ++page_;
  p_.setFont(printFont(8.25));
  p_.drawText(QRect(500, 300, kPageWidth - 1000, 300), Qt::AlignRight | Qt::AlignVCenter,
              QStringLiteral("Page ") + QString::number(page_));
  p_.setFont(printFont(14, true));
  p_.drawText(QRect(500, 500, kPageWidth - 1000, 450), Qt::AlignHCenter | Qt::AlignVCenter, form.caption());
  p_.setFont(printFont(8.25));
  if (details && selectionText_) {
    const char* const labels[4] = {"Target IC : ", "Line Input : ", "Lamp : ", "Configuration : "};
    const int order[4] = {2, 1, 3, 0};  // lamp, line input, configuration, target IC
    for (int i = 0; i < 4; ++i) {
      const int kind = order[i];
      // Two columns, two rows: i = 2 puts the configuration at x 500, y 1370, just above the rule
      // at 1400.
      p_.drawText(QPoint(500 + (i % 2) * 5500, 1150 + (i / 2) * 220),
                  QString::fromLatin1(labels[kind]) + selectionText_(kind));
    }
  }
  p_.drawLine(500, 1400, kPageWidth - 500, 1400);
  p_.setFont(printFont(8.25));
}

void PainterPrintService::printFrame(FormModel& form, const QString& container, int x, int y) {
  for (Control* frame : framesToPrint(form, container, anyFrame_)) {
    const TwipsRect g = frame->geometry();
    const QRect box(x + g.left, y + g.top, g.width, g.height);
    p_.setPen(QPen(QColor(90, 90, 90), 10));
    p_.drawRoundedRect(box, 60, 60);
    p_.setFont(printFont(8.25, true));
    const QString caption = QLatin1Char(' ') + frame->caption() + QLatin1Char(' ');
    // Measured while the bold font is set, since the white patch that interrupts the border must
    // fit this text.
    const int captionWidth = p_.fontMetrics().horizontalAdvance(caption);
    p_.fillRect(QRect(box.left() + 120, box.top() - 110, captionWidth, 220), Qt::white);
    p_.setPen(Qt::black);
    p_.drawText(QRect(box.left() + 120, box.top() - 110, captionWidth, 220), Qt::AlignVCenter, caption);
    p_.setFont(printFont(8.25));
    // One level only: a frame inside this frame matches neither branch below and is not drawn.
    for (Control* c : form.controlsIn(frame->name())) {
      if (!c->isVisible()) continue;
      const TwipsRect cg = c->geometry();
      const int left = box.left() + cg.left, top = box.top() + cg.top;
      if (c->type() == Control::Type::ValueField) {
        auto* f = static_cast<ValueField*>(c);
        p_.drawText(QRect(left, top, 1900, cg.height), Qt::AlignVCenter,
                    p_.fontMetrics().elidedText(f->valueLabelTrimmed(), Qt::ElideRight, 1880));
        p_.drawText(QRect(left + static_cast<int>(f->valueXPrintOffset()), top, 2400, cg.height), Qt::AlignVCenter,
                    f->printText());
      } else if (c->type() == Control::Type::Label && c->name() != QLatin1String("FrameCaption")) {
        p_.drawText(QRect(left, top, cg.width, cg.height), Qt::AlignVCenter, c->caption());
      }
    }
  }
}

void PainterPrintService::endDoc() {}

bool printFormToPdf(FormModel& form, Printable* printable, FileDialogs& dialogs, Messenger* messenger,
                    std::function<QString(int)> selectionText) {
  const QString path = dialogs.saveFile(QStringLiteral("Print to PDF"), QStringLiteral("PDF Files (*.pdf)|*.pdf"),
                                        form.name() + QStringLiteral(".pdf"), true);
  // No path chosen: false is returned without a message, unlike the failures below.
  if (path.isEmpty()) return false;
  auto fail = [&](const QString& why) {
    if (messenger)
      messenger->msg(form.name(), QStringLiteral("A problem occured while printing¬Error : ") + why, msg::Ok, 0);
    return false;
  };
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  {
    // The writer lives in this inner scope so that it is gone before the file it writes to is
    // committed. An early return leaves the file uncommitted, and QSaveFile then discards what was
    // written.
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Set before the painter begins, as setGraphicsModes derives its scale from it.
    writer.setResolution(300);
    writer.setTitle(form.caption());
    writer.setCreator(QStringLiteral("Orvane"));
    QPainter painter;
    if (!painter.begin(&writer)) return fail(QStringLiteral("the PDF file could not be started"));
    PainterPrintService service(painter, writer, std::move(selectionText));
    if (printable) {
      printable->printScreen(service);
    } else {
      service.setGraphicsModes();
      service.printFormCaption(form, false);
      // If no top-level frame passes the tag test, all visible ones on the selected tab are
      // printed instead of an empty page.
      service.setAnyFrame(framesToPrint(form, QString()).empty());
      service.printFrame(form, QString(), 500, 1600);
      service.endDoc();
    }
    painter.end();
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

}  // namespace orv
