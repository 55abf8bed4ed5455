#include "headless/headless_app.h"

#include <QtGlobal>

namespace orv::headless {

int PrintingMessenger::msg(const QString& /*owner*/, const QString& text, int buttons, int /*picture*/) {
  qWarning("message: %s", qPrintable(text));
  return buttons == msg::Ok ? msg::OkPressed : answer_;
}

HeadlessApp::Options HeadlessApp::defaultOptions() {
  return {{QStringLiteral("display_graph_op_after_calculate"), QStringLiteral("0")}};
}

HeadlessApp::HeadlessApp(const Options& options, Messages messages)
    : paths_(QStringLiteral(ORV_BIN_DIR), userData_.path(), userConfig_.path()) {
  for (const auto& [key, value] : options) settings_.setValue(key, value);
  config_.paths = &paths_;
  config_.settings = &settings_;
  config_.messenger = messages == Messages::Printed ? &printing_ : &silent_;
  config_.sound = &sound_;
  config_.clock = &clock_;
}

HeadlessApp::~HeadlessApp() = default;

bool HeadlessApp::start() {
  // A second start would leave the windows a tool built on the first model
  // pointing at a destroyed one.
  if (model_) return false;
  model_ = std::make_unique<AppModel>(config_);
  return model_->startup() == AppModel::StartupResult::Running;
}

}  // namespace orv::headless
