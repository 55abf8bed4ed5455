#pragma once
// Shared measures of the program's own controls: twips to pixels (15 twips
// per pixel at 96 dpi), the caption font and colours given as 0xRRGGBB.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace orv::gui {

inline constexpr int kTwipsPerPixel = 15;

inline constexpr int px(int twips) { return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel; }
inline constexpr int twips(int pixels) { return pixels * kTwipsPerPixel; }
inline QRect pxRect(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

inline QColor rgb(uint32_t v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// The style of a drop-down list whose box has a colour of its own. The
// colour is the box's only: its open list shows the chosen row in black on
// a light blue that stands out from the list, where the list took the box's
// colour for it and wrote it in white (white on pale pink, white on white).
inline QString colouredComboSheet(const QColor& box) {
  return QStringLiteral("QComboBox { background: %1; selection-background-color: #b9d3f2; selection-color: black; }")
      .arg(box.name());
}

// Colours a drop-down's box by a style sheet (`sheet`, whose background is
// `box`) without a new picture at each paint. The style sheet paints such a
// box through the program's style on a copy of the widget's palette that it
// fills with the background's shades; a copy that changes is a new palette
// to the style's picture cache, which then keeps one more picture of the
// box (some 25 KB) for every paint until it reaches its limit: 10 MB of one
// design's box after another while the self-test names each in the
// selector bars. Given those shades beforehand, the copy stays the
// widget's own palette and every paint finds the picture of the last.
inline void colourComboBox(QWidget* combo, const QColor& box, const QString& sheet) {
  QPalette p = combo->palette();
  for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::Base}) p.setColor(role, box);
  p.setColor(QPalette::Light, box.lighter(115));
  p.setColor(QPalette::Midlight, box.lighter(107));
  p.setColor(QPalette::Dark, box.darker(150));
  p.setColor(QPalette::Shadow, box.darker(300));
  combo->setPalette(p);
  combo->setStyleSheet(sheet);
}

// The controls' font: Arial (or its metric-compatible stand-in) at a pixel size.
inline QFont controlFont(int pixelSize, bool bold = false) {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

// Long texts keep readable in the fixed places of the controls: the font
// steps down from `largest` (not below 9 px) until the text fits `room`.
inline void fitFont(QWidget* w, const QString& text, int room, int largest, bool bold = false) {
  int size = largest;
  QFont f = controlFont(size, bold);
  while (size > 9 && QFontMetrics(f).horizontalAdvance(text) > room) f = controlFont(--size, bold);
  if (w->font() != f) w->setFont(f);
}

}  // namespace orv::gui
