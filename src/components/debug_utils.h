#pragma once
// The developer tools "DebugUtils" ("Orvane Development Tools"): data checks
// on the design database for the people who keep the rule data.
//
//   "Check component descriptions": every bill-of-materials row of the
//     current IC has a reference designator, a fixed row a value, every row
//     a value unit, and every designator a description (its own or a
//     ComponentDescriptions row).
//   "Check component use": for one designator, or all of them, which IC's
//     input, IC and configuration stages use it; an error when no stage of
//     any IC does, or more than one stage kind of one IC.
//   "Check all calculations": the main window's TestAllCalculations.
//
// The findings go through the calculation trace; the lines a check asks to
// show appear as boxes, and a finished check shows its trace in the viewer.
// The lists are built once, for the IC current when the window loads.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "components/calc_trace.h"
#include "core/forms/form_model.h"
#include "core/forms/window_names.h"

namespace orv {
class Database;
class Messenger;
class RowSet;
namespace catalogue {
class SelectionState;
}
}  // namespace orv

namespace orv::components {

struct DebugUtilsHooks {
  // Simple.TestAllCalculations; empty: the test is not available.
  std::function<void()> testAllCalculations;
  // Lets pending window events through (once per table row).
  std::function<void()> yield;
  // The hourglass pointer while a check runs.
  std::function<void(bool busy)> busyPointer;
};

class DebugUtils : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFormName = window::DebugUtils;
  enum Test : int { CheckDescriptions = 0, CheckUsage = 1, CheckAllCalculations = 2 };
  // IC positions the usage table holds (TargetNo 0..199).
  static constexpr int kUsageEntries = 200;
  // The window's width, heights and places in twips.
  static constexpr int kWidth = 5520;
  static constexpr int kInputFrameTop = 765;
  static constexpr int kButtonTopAlone = 1080;
  static constexpr int kHeightAlone = 1995;

  // The trace shares the viewer's break text (state) and trace file.
  DebugUtils(FormContext* context, Database* db, Messenger* messenger, catalogue::SelectionState* selection,
             TraceState* state, QObject* parent = nullptr);
  ~DebugUtils() override;

  FormModel& form() { return *form_; }
  DebugUtilsHooks& hooks() { return hooks_; }
  Trace& trace() { return trace_; }

  // Shows the window, not modal; the first time it loads its lists.
  void show();
  // Form_Load: PrepareBOMTables, then GetAllReferenceDesignators.
  void load();
  bool isLoaded() const { return loaded_; }

  void prepareBomTables();
  // The number of designators found; nullopt when a table cannot be read.
  std::optional<int> getAllReferenceDesignators();
  const QStringList& bomTables() const { return bomTables_; }
  const QStringList& referenceDesignators() const { return referenceDesignators_; }

  // DebugTestList click: lays out the input frame of the selected test.
  void testSelected(int position);
  // CommandStartCheck click.
  void startCheck();

  // The warning line of one bill-of-materials row (the row at rows' position).
  void bomReport(const RowSet& rows, int lineNumber, const QString& table, const QString& msg, bool reportError);

 private:
  bool checkComponentDescriptions();
  bool checkComponentUsage();
  // A whole table, optionally ordered by Stage; nullopt when it is missing,
  // unreadable or empty.
  std::optional<RowSet> readTable(const QString& table, bool byStage);
  void tell(const QString& text);
  void yield();

  std::unique_ptr<FormModel> form_;
  Database* db_;
  Messenger* messenger_;
  catalogue::SelectionState* selection_;
  Trace trace_;
  DebugUtilsHooks hooks_;
  ComboModel* testList_;
  CheckModel* errorsOnly_;
  ComboModel* selector_;
  Control* inputFrame_;
  Control* startButton_;
  int handle_ = -1;
  bool loaded_ = false;
  QStringList bomTables_;
  QStringList referenceDesignators_;
};

}  // namespace orv::components
