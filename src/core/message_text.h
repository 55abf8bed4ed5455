#pragma once
// The message dialog's text and layout rules, headless: "¬" line breaks,
// wrapping to the text width, the height rule, the picture and the buttons
// of each button set. Widths come from an injected measuring function so the
// rules are tested without fonts; all sizes are twips.
#include <QString>
#include <functional>
#include <optional>

namespace orv {

struct MessageLayout {
  QString title;
  QString text;           // wrapped lines separated by "\n"
  int textLeft = 60, textTop = 150;
  int textWidth = 0;      // the label width, wider only for a word that does not fit
  int textHeight = 0;
  int picture = 1;        // backdrop picture 1..3
  int pictureLeft = 0;    // square of textHeight, centred behind the text
  int buttonRowTop = 0;
  int frameHeight = 0;
  int dialogHeight = 0;
  bool ok = false, yes = false, no = false, cancel = false;
  int closeResult = 0;    // what the window's close box answers
};

class MessageText {
 public:
  static constexpr int kTextWidth = 6525;
  static constexpr int kButtonRowHeight = 615;
  static constexpr int kMinHeight = 2000;
  static constexpr QChar kLineBreakMark = QChar(0x00AC);  // "¬"

  // Width in twips of one line of text (no line breaks).
  using Measure = std::function<int(const QString& line)>;
  MessageText(Measure width, int lineHeight) : width_(std::move(width)), lineHeight_(lineHeight) {}

  // "¬" becomes a line break, blanks around the text go, and one line break
  // stands in front and one at the end.
  static QString build(const QString& message);
  // Breaks lines at blanks so that every line is narrower than `available`.
  // A single word wider than that stays whole on a line of its own and the
  // text after it is wrapped on as usual, so nothing is cut off.
  QString wrap(const QString& text, int available) const;
  int widest(const QString& text) const;
  int height(const QString& text) const;

  // ownerCaption: nullopt when the message has no owner window.
  MessageLayout layout(const std::optional<QString>& ownerCaption, const QString& message, int buttons,
                       int picture) const;

  static int pictureFor(int buttons, int picture);
  static int closeResult(int buttons);

 private:
  Measure width_;
  int lineHeight_;
};

}  // namespace orv
