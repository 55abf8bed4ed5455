#include "scripted_messenger.h"

#include <gtest/gtest.h>

namespace orv::test {

int ScriptedMessenger::answerFor(const QString& text, bool question, int okResult) {
  for (const auto& [needle, result] : rules_)
    if (text.contains(needle)) return result;
  if (!question) return okResult;
  if (!answers_.empty()) {
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  ADD_FAILURE() << "unexpected question: " << text.toStdString();
  return msg::Cancel;
}

int ScriptedMessenger::msg(const QString& owner, const QString& text, int buttons, int picture) {
  const int a = answerFor(text, buttons != msg::Ok, msg::OkPressed);
  shown_.push_back({Shown::Kind::Msg, owner, text, buttons, picture, a});
  return a;
}

int ScriptedMessenger::systemBox(const QString& title, const QString& text, Icon, SystemButtons buttons) {
  const int a = answerFor(text, buttons != SystemButtons::Ok, msg::OkPressed);
  shown_.push_back({Shown::Kind::SystemBox, title, text, static_cast<int>(buttons), 0, a});
  return a;
}

std::optional<QString> ScriptedMessenger::inputBox(const QString& prompt, const QString& title, const QString&) {
  shown_.push_back({Shown::Kind::InputBox, title, prompt, 0, 0, 0});
  if (inputs_.empty()) {
    ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
    return std::nullopt;
  }
  // Taken apart rather than copied whole: GCC's -O2 flow analysis takes a
  // copied optional<QString> for possibly uninitialised.
  const bool answered = inputs_.front().has_value();
  const QString text = answered ? *inputs_.front() : QString();
  inputs_.pop_front();
  if (!answered) return std::nullopt;
  return text;
}

QStringList ScriptedMessenger::texts() const {
  QStringList out;
  for (const auto& s : shown_) out << s.text;
  return out;
}

bool ScriptedMessenger::saw(const QString& needle) const { return count(needle) > 0; }

int ScriptedMessenger::count(const QString& needle) const {
  int n = 0;
  for (const auto& s : shown_)
    if (s.text.contains(needle)) ++n;
  return n;
}

}  // namespace orv::test
