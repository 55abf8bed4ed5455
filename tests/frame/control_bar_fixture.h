#pragma once
// A control bar on a host form with recorded actions, messages and opened
// addresses, for the control bar's tests.
#include <QUrl>
#include <vector>

#include "core/forms/form_model.h"
#include "core/services/services.h"
#include "fake_window_services.h"
#include "frame/control_bar.h"
#include "frame/menu_model.h"
#include "frame/web_links.h"
#include "scripted_messenger.h"

namespace orv::test {

class RecordingOpener : public UrlOpener {
 public:
  bool open(const QUrl& url) override {
    opened << url.toString();
    return true;
  }
  QStringList opened;
};

struct Action {
  QString command;
  QVariant parameter;
  int modifiers;
};

struct Bar {
  ScriptedMessenger messenger;
  RecordingOpener opener;
  WebLinks links;
  FakeWindowServices services;
  FormContext ctx;
  // Declaration order matters here: the host takes the address of ctx, and the bar takes those of
  // host and services, so they come first.
  FormModel host{"Advanced", &ctx};
  ControlBarModel bar{&host, &services};
  std::vector<Action> actions;
  QStringList log;  // the order in which things happened

  explicit Bar(int type = 0, int subtype = 0) {
    services.messages = &messenger;
    services.urls = &opener;
    services.links = &links;
    // Connected before initialiseToolbar, so an action emitted during the set-up would be recorded
    // too.
    QObject::connect(&bar, &ControlBarModel::action, [this](const QString& c, const QVariant& p, int m) {
      actions.push_back({c, p, m});
      log << "action " + c;
    });
    bar.initialiseToolbar(type, subtype);
  }
  QStringList keys() const {
    QStringList out;
    for (const auto& b : bar.buttons()) out << b.key;
    return out;
  }
};

// Flattens the shown items to "index:caption=tag", for example "3:-=sep1", so one comparison
// covers numbering, text and command.
inline QStringList captions(const MenuArray& m) {
  QStringList out;
  for (const MenuItem* it : m.shownItems()) out << QString::number(it->index) + ":" + it->caption + "=" + it->tag;
  return out;
}


}  // namespace orv::test
