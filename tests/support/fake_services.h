#pragma once
// Fakes of the services for tests: file dialogs that return preset answers
// and record what was asked, a clock moved by hand, a sound player that
// counts plays.
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <vector>

#include "core/services/services.h"

namespace orv::test {

class FakeFileDialogs : public FileDialogs {
 public:
  struct Asked {
    QString kind;  // "open", "save", "folder"
    QString title, filter, initial;
    bool confirmOverwrite = false;
  };
  // Answers in order; "" is a cancel. An unexpected dialog answers "".
  void answer(const QString& path) { answers_.push_back(path); }
  // A save answer with the file type chosen (1-based, as filterIndex reports it).
  void answer(const QString& path, int filterIndex) {
    answers_.push_back(path);
    filters_[answers_.size() - 1 + taken_] = filterIndex;
  }

  QString openFile(const QString& title, const QString& filter, const QString& initial) override {
    asked_.push_back({"open", title, filter, initial, false});
    return next();
  }
  QString saveFile(const QString& title, const QString& filter, const QString& initial,
                   bool confirmOverwrite, int* filterIndex) override {
    asked_.push_back({"save", title, filter, initial, confirmOverwrite});
    const auto chosen = filters_.find(taken_);
    if (filterIndex && chosen != filters_.end()) *filterIndex = chosen->second;
    return next();
  }
  QString folder(const QString& title) override {
    asked_.push_back({"folder", title, {}, {}, false});
    return next();
  }
  const std::vector<Asked>& asked() const { return asked_; }

 private:
  QString next() {
    if (answers_.empty()) return {};
    QString a = answers_.front();
    answers_.pop_front();
    ++taken_;
    return a;
  }
  std::deque<QString> answers_;
  std::map<size_t, int> filters_;  // by the answer's position in the whole script
  size_t taken_ = 0;
  std::vector<Asked> asked_;
};

class FakeClock : public Clock {
 public:
  double nowSeconds() const override { return now_; }
  void set(double s) { now_ = s; }
  void advance(double s) { now_ += s; }

 private:
  double now_ = 0;
};

class FakeSoundPlayer : public SoundPlayer {
 public:
  void playClick() override { ++plays; }
  int plays = 0;
};

}  // namespace orv::test
