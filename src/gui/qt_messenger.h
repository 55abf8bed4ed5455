#pragma once
// Messages and questions shown with Qt's standard dialogs.
#include <functional>
#include <memory>
#include <optional>

#include "core/services/messenger.h"

class QWidget;

namespace orv::gui {

class SysMsgDialog;

class QtMessenger : public Messenger {
 public:
  // The caption of an owner window by its name; nullopt when unknown (the
  // title is then the owner's name).
  using CaptionOf = std::function<std::optional<QString>(const QString& owner)>;

  QtMessenger();
  ~QtMessenger() override;
  void setCaptionOf(CaptionOf f) { captionOf_ = std::move(f); }

  // The program's own message dialog (application-modal): the title is the
  // owner window's caption, "Orvane" without an owner; "¬" breaks lines;
  // the picture 1..3 (0 the default for the button set) stands behind the text.
  int msg(const QString& owner, const QString& text, int buttons = msg::Ok, int picture = 0) override;
  int systemBox(const QString& title, const QString& text, Icon icon = Icon::None,
                SystemButtons buttons = SystemButtons::Ok) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& initial = {}) override;

  // The program's short name, the title of the message dialog.
  static QString title();

 private:
  CaptionOf captionOf_;
  std::unique_ptr<SysMsgDialog> dialog_;
};

}  // namespace orv::gui
