#pragma once
// Every message and question of the program goes through a Messenger, so
// engines never touch widgets and tests answer questions from a script.
#include <QString>
#include <optional>

namespace orv {

// The program's own message dialog: button sets and result codes.
namespace msg {
enum Buttons : int { Ok = 1, YesNo = 2, YesNoCancel = 3 };
enum Result : int { Yes = 1, No = 2, OkPressed = 3, Cancel = 4 };
// Backdrop pictures: 0 the default, 1..3 the three pictures.
}  // namespace msg

class Messenger {
 public:
  enum class Icon { None, Information, Warning, Critical, Question };
  enum class SystemButtons { Ok, OkCancel, YesNo, YesNoCancel };

  virtual ~Messenger() = default;
  // The message dialog: owner window name ("" for none), text ("¬" is a line
  // break), button set 1..3, picture 0..3. Returns msg::Result.
  virtual int msg(const QString& owner, const QString& text, int buttons = msg::Ok, int picture = 0) = 0;
  // The platform-style message box with a title; returns msg::Result.
  virtual int systemBox(const QString& title, const QString& text, Icon icon = Icon::None,
                        SystemButtons buttons = SystemButtons::Ok) = 0;
  // A one-line text question; nullopt when cancelled.
  virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                          const QString& initial = {}) = 0;
};

// Answers nothing and shows nothing: OK/Yes to everything. For places that
// must run without anyone to ask.
class SilentMessenger : public Messenger {
 public:
  int msg(const QString&, const QString&, int buttons, int) override {
    return buttons == msg::Ok ? msg::OkPressed : msg::Yes;
  }
  int systemBox(const QString&, const QString&, Icon, SystemButtons b) override {
    return b == SystemButtons::Ok ? msg::OkPressed : msg::Yes;
  }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
};

}  // namespace orv

namespace orv {

// The program's one messenger as every part holds it: it hands each message
// to the messenger that shows it, unless a taker is set for a while; then
// the taker answers instead (a run over many designs that must see every
// message without stopping on one).
class RoutedMessenger : public Messenger {
 public:
  explicit RoutedMessenger(Messenger* target = nullptr) : target_(target) {}
  void setTarget(Messenger* m) { target_ = m; }
  Messenger* target() const { return target_; }
  void setTaker(Messenger* m) { taker_ = m; }
  Messenger* taker() const { return taker_; }

  int msg(const QString& owner, const QString& text, int buttons, int picture) override {
    if (Messenger* m = current()) return m->msg(owner, text, buttons, picture);
    return buttons == msg::Ok ? msg::OkPressed : msg::Cancel;
  }
  int systemBox(const QString& title, const QString& text, Icon icon, SystemButtons buttons) override {
    if (Messenger* m = current()) return m->systemBox(title, text, icon, buttons);
    return buttons == SystemButtons::Ok ? msg::OkPressed : msg::Cancel;
  }
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& initial) override {
    if (Messenger* m = current()) return m->inputBox(prompt, title, initial);
    return std::nullopt;
  }

 private:
  Messenger* current() const { return taker_ ? taker_ : target_; }
  Messenger* target_;
  Messenger* taker_ = nullptr;
};

}  // namespace orv
