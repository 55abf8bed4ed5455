#pragma once
// Messages and questions shown with Qt's standard dialogs.
#include "core/services/messenger.h"

class QWidget;

namespace orv {

class QtMessenger : public Messenger {
 public:
  // The message dialog: the owner's name is not used yet (dialogs are
  // centred on the active window); "¬" breaks lines; the picture is ignored.
  int msg(const QString& owner, const QString& text, int buttons = msg::Ok, int picture = 0) override;
  int systemBox(const QString& title, const QString& text, Icon icon = Icon::None,
                SystemButtons buttons = SystemButtons::Ok) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& initial = {}) override;

  // The program's short name, the title of the message dialog.
  static QString title();
};

}  // namespace orv
