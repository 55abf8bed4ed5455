#include "gui/qt_messenger.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "gui/sys_msg_dialog.h"

namespace orv::gui {

namespace {

int resultOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Yes: return msg::Yes;
    case QMessageBox::No: return msg::No;
    case QMessageBox::Cancel: return msg::Cancel;
    default: return msg::OkPressed;
  }
}

QMessageBox::Icon iconOf(Messenger::Icon i) {
  switch (i) {
    case Messenger::Icon::Information: return QMessageBox::Information;
    case Messenger::Icon::Warning: return QMessageBox::Warning;
    case Messenger::Icon::Critical: return QMessageBox::Critical;
    case Messenger::Icon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
  }
}

int show(const QString& title, const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  return resultOf(static_cast<QMessageBox::StandardButton>(box.exec()));
}

}  // namespace

QString QtMessenger::title() { return QStringLiteral("Orvane"); }

QtMessenger::QtMessenger() = default;
QtMessenger::~QtMessenger() = default;

int QtMessenger::msg(const QString& owner, const QString& text, int buttons, int picture) {
  std::optional<QString> caption;
  if (!owner.isEmpty()) {
    caption = captionOf_ ? captionOf_(owner) : std::nullopt;
    if (!caption) caption = owner;
  }
  // One dialog serves every message.
  if (!dialog_) dialog_ = std::make_unique<SysMsgDialog>();
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->prepare(caption, text, buttons, picture);
  if (QWidget* active = QApplication::activeWindow(); active && active != dialog_.get())
    dialog_->move(active->geometry().center() - dialog_->rect().center());
  return dialog_->ask(caption, text, buttons, picture);
}

int QtMessenger::systemBox(const QString& title, const QString& text, Icon icon, SystemButtons buttons) {
  QMessageBox::StandardButtons b = QMessageBox::Ok;
  switch (buttons) {
    case SystemButtons::OkCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case SystemButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case SystemButtons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case SystemButtons::Ok: break;
  }
  return show(title, text, iconOf(icon), b);
}

std::optional<QString> QtMessenger::inputBox(const QString& prompt, const QString& title, const QString& initial) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace orv::gui
