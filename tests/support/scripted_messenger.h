#pragma once
// A Messenger for tests: records every message and answers questions from
// a queue of answers or from rules matched on the text. An unexpected
// question (no queued answer, no rule) fails the running test.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "core/services/messenger.h"

namespace orv::test {

class ScriptedMessenger : public Messenger {
 public:
  struct Shown {
    enum class Kind { Msg, SystemBox, InputBox } kind;
    QString owner;  // msg: owner window; systemBox/inputBox: title
    QString text;
    int buttons = 1;
    int picture = 0;
    int answer = 0;
  };

  // Queue the next answers (msg::Result values) to questions (button sets 2, 3).
  void answer(int result) { answers_.push_back(result); }
  // A standing rule: questions whose text contains `needle` get `result`.
  void rule(const QString& needle, int result) { rules_.push_back({needle, result}); }
  void inputAnswer(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

  int msg(const QString& owner, const QString& text, int buttons, int picture) override;
  int systemBox(const QString& title, const QString& text, Icon icon, SystemButtons buttons) override;
  std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& initial) override;

  const std::vector<Shown>& shown() const { return shown_; }
  QStringList texts() const;
  bool saw(const QString& needle) const;
  int count(const QString& needle) const;
  void clear() { shown_.clear(); }

 private:
  int answerFor(const QString& text, bool question, int okResult);
  std::deque<int> answers_;
  std::vector<std::pair<QString, int>> rules_;
  std::deque<std::optional<QString>> inputs_;
  std::vector<Shown> shown_;
};

}  // namespace orv::test
