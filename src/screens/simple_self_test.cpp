// The self-test over the whole catalogue (SimpleScreen::testAllCalculations).
#include <optional>

#include "catalogue/browser_control.h"
#include "catalogue/offered_designs.h"
#include "catalogue/selection_state.h"
#include "components/calc_trace.h"
#include "core/db/database.h"
#include "core/forms/missing_fields.h"
#include "core/heap.h"
#include "core/item_kind.h"
#include "core/options.h"
#include "core/services/messenger.h"
#include "core/services/services.h"
#include "screens/simple_screen.h"

namespace orv {

namespace {

// Takes every message of a design: the first one is kept, questions are
// answered No (do not go on), text questions cancelled.
class FirstMessage final : public Messenger {
 public:
  int msg(const QString&, const QString& text, int buttons, int) override {
    keep(text);
    return buttons == msg::Ok ? msg::OkPressed : msg::No;
  }
  int systemBox(const QString& title, const QString& text, Icon, SystemButtons buttons) override {
    keep(title.isEmpty() ? text : title + QStringLiteral(" : ") + text);
    return buttons == SystemButtons::Ok ? msg::OkPressed : msg::No;
  }
  std::optional<QString> inputBox(const QString& prompt, const QString&, const QString&) override {
    keep(prompt);
    return std::nullopt;
  }
  bool caught() const { return first_.has_value(); }
  QString first() const { return first_.value_or(QString()); }
  void reset() { first_.reset(); }

 private:
  void keep(const QString& text) {
    if (!first_) first_ = text;
  }
  std::optional<QString> first_;
};

const char* stepName(SimpleScreen::Step step) {
  switch (step) {
    case SimpleScreen::Step::Settings: return "settings";
    case SimpleScreen::Step::OperatingPoints: return "operating-point";
    case SimpleScreen::Step::Inductor: return "inductor design";
    case SimpleScreen::Step::Transformer: return "transformer design";
    case SimpleScreen::Step::CalculatorReset: return "calculator set-up";
    case SimpleScreen::Step::Components: return "component calculation";
    case SimpleScreen::Step::Done: break;
  }
  return "last";
}

}  // namespace

const QStringList& SimpleScreen::selfTestViewOptions() {
  static const QStringList keys{QStringLiteral("display_schematic"),
                                QStringLiteral("display_transformer"),
                                QStringLiteral("display_lres"),
                                QStringLiteral("display_pfc"),
                                QStringLiteral("display_bom"),
                                QStringLiteral("display_graph_op_after_calculate"),
                                QStringLiteral("display_calculation_complete_message")};
  return keys;
}

SelfTestResult SimpleScreen::testAllCalculations() {
  SelfTestResult result;
  catalogue::BrowserControl* browser = selfTest_.catalogue;
  if (!browser || !selfTest_.options || !selfTest_.route) {
    if (messenger_)
      messenger_->msg(form_->name(), QStringLiteral("The calculation test is not available"), msg::Ok, 0);
    return result;
  }
  if (selfTest_.keepUserDesign) selfTest_.keepUserDesign();
  Options& options = *selfTest_.options;
  std::vector<std::pair<QString, int>> savedOptions;
  for (const QString& key : selfTestViewOptions()) {
    savedOptions.emplace_back(key, options.value(key));
    options.setValue(key, 0);
  }
  std::optional<int> savedItems[4];
  if (selfTest_.selection && !selfTest_.putBackUserDesign)
    for (int kind = 0; kind < 4; ++kind) savedItems[kind] = selfTest_.selection->currentItemId(kind);

  WaitIndicator* const wait = selfTest_.wait;
  FirstMessage catcher;
  RoutedMessenger& route = *selfTest_.route;
  Messenger* previousTaker = route.taker();
  route.setTaker(&catcher);

  const auto fail = [&](const QString& design, const QString& what) {
    result.design = design;
    result.firstMessage = catcher.caught() ? catcher.first() : what;
    if (selfTest_.missing) result.missing = selfTest_.missing->lines();
    return false;
  };
  // Every design's start-up handed over, so that they are simulated in
  // batches (by the workers while the designs are calculated, where there
  // are any); what a design says here is left to its calculation below.
  // False when the user cancelled.
  const auto handOverStartups = [&]() -> bool {
    bool cancelled = false;
    catalogue::forEachOfferedDesign(
        *browser,
        [&](const catalogue::OfferedDesign&) {
          if (hooks_.enforceSettings) hooks_.enforceSettings();
          if (hooks_.calculateOperatingPoints && hooks_.calculateOperatingPoints(false) &&
              designers_->inductorAvailable())
            selfTest_.prefetchStartup();
          if (wait) {
            wait->stillCalculating();
            cancelled = wait->cancelled();
          }
          return !cancelled;
        },
        [&] { catcher.reset(); }, selfTest_.onlyIc, {.resetCalculator = false});
    catcher.reset();
    return !cancelled;
  };
  const auto run = [&]() -> bool {
    if (selfTest_.prefetchStartup && !handOverStartups()) {
      result.cancelled = true;
      return false;
    }
    bool ok = true;
    const catalogue::OfferedDesignWalk walk = catalogue::forEachOfferedDesign(
        *browser,
        [&](const catalogue::OfferedDesign& design) {
          ++result.designs;
          // The wait box keeps the program busy, which the chain's own entry refuses.
          if (!runChain() || catcher.caught()) {
            ok = fail(design.name(), QStringLiteral("The calculation stopped at the %1 step without a message")
                                         .arg(QLatin1String(stepName(lastStop_))));
            return false;
          }
          if (selfTest_.calculated) {
            route.setTaker(previousTaker);
            selfTest_.calculated(design);
            route.setTaker(&catcher);
          }
          if (selfTest_.yield) selfTest_.yield();
          if (wait) {
            wait->stillCalculating();  // where Cancel can be pressed
            if (wait->cancelled()) {
              result.cancelled = true;
              ok = false;
              return false;
            }
          }
          return true;
        },
        [&] { catcher.reset(); }, selfTest_.onlyIc,
        // runChain resets the calculator of every design before it reads it.
        {.resetCalculator = false});
    if (!walk.notSelected.isEmpty()) return fail(walk.notSelected, QStringLiteral("not selected"));
    return ok;
  };
  {
    // Thousands of designs read the same rules and items: one read snapshot
    // over the run, and the trace file written once, the last design's.
    std::optional<ReadSnapshot> snapshot;
    if (selfTest_.db) snapshot.emplace(*selfTest_.db);
    if (selfTest_.trace) selfTest_.trace->holdWrites(true);
    if (selfTest_.batchRunning) selfTest_.batchRunning(true);
    if (wait) wait->start(QStringLiteral("Checking all calculations"), -1);
    result.ok = run();
    if (selfTest_.dropPrefetchedStartups) selfTest_.dropPrefetchedStartups();
    if (wait) wait->finish();
    if (selfTest_.batchRunning) selfTest_.batchRunning(false);
    if (selfTest_.trace) selfTest_.trace->holdWrites(false);
  }

  // The user's design and options come back; what they say is not part of
  // the test.
  catcher.reset();
  if (selfTest_.putBackUserDesign)
    selfTest_.putBackUserDesign();
  else
    for (int kind = 0; kind < 4; ++kind)
      if (savedItems[kind]) browser->itemSelect(kind, *savedItems[kind], {.suppressError = true});
  route.setTaker(previousTaker);
  for (const auto& [key, value] : savedOptions) options.setValue(key, value);

  returnFreedMemory();
  if (result.cancelled) return result;  // the wait box said "Operation Cancelled"
  QString report = QStringLiteral("Finished test OK");
  if (!result.ok) {
    report = QStringLiteral("Failed calculation!¬¬%1¬¬%2").arg(result.design, result.firstMessage);
    if (!result.missing.isEmpty()) report += QStringLiteral("¬") + result.missing.join(QStringLiteral("¬"));
  }
  if (messenger_) messenger_->msg(form_->name(), report, msg::Ok, 0);
  return result;
}

}  // namespace orv
