#pragma once
// The missing-inputs list: a calculation resets it, reads its inputs with
// reporting on, then asks whether anything is missing.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/forms/window_names.h"

namespace orv {

class Messenger;
class ValueField;

class MissingFields : public QObject {
  Q_OBJECT
 public:
  // The list window's name (the owner of its messages) and caption.
  static constexpr const char* kWindowName = window::MissingFields;
  static constexpr const char* kCaption = "Required Fields";
  static constexpr const char* kToolTip = "Required fields list. Click an item to highlight the field in the Orvane";

  explicit MissingFields(Messenger* messenger = nullptr, QObject* parent = nullptr);
  void setMessenger(Messenger* m) { messenger_ = m; }

  void reset();
  // Appends a line unless one with exactly this text exists.
  void add(const QString& description, ValueField* field);
  // Number of lines; with showIfMissing and lines present, shows the list.
  int countItems(bool showIfMissing);
  // True when nothing is missing; otherwise, when asked, offers the list.
  bool isEmpty(bool askToShow);

  const QStringList& lines() const { return lines_; }
  ValueField* fieldAt(int line) const;
  bool isShown() const { return shown_; }
  // The user picked a line: show the field's window and flash the field.
  void follow(int line);

 signals:
  void showRequested();
  void hideRequested();
  void changed();
  // The field's window must come forward (restored when minimised).
  void showOwnerRequested(ValueField* field);

 private:
  Messenger* messenger_;
  QStringList lines_;
  std::vector<QPointer<ValueField>> fields_;
  bool shown_ = false;
};

}  // namespace orv
