#pragma once
// The advanced screen's calculation history: the last twenty operating-point
// calculations of this run, each with the four catalogue selections and the
// value and fixed state of every value field of the advanced screen. The
// toolbar's back and forward buttons, the forward button's menu and the
// list on the output tab step through them; showing one reselects its items
// and writes its values back.
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

#include "core/value.h"
#include "screens/design_restore.h"

namespace orv {

class FormModel;
class FormRegistry;
class Messenger;

struct CalculationField {
  QString name;
  int index = -1;  // element of a control array, -1 for a single control
  bool fixed = false;
  Value value;     // Empty for an empty field
};

struct CalculationRecord {
  QString caption;      // "Calculation 7"
  QString description;  // "#7 - QL4010, 90 to 265VAC/500VDC, T5 28W, SLCM"
  std::array<int, 4> ids{-1, -1, -1, -1};
  std::vector<CalculationField> fields;
};

// What the history reads of and tells to the advanced screen's toolbar and
// the selection state; the composition root fills it.
struct HistoryHooks {
  // GetInfo(kind, asText) of the advanced screen's selector bar: the
  // item's name, or its ID as text.
  std::function<QString(int kind, bool asText)> selectorInfo;
  // The current lamp configuration's code ("SLCM" ... "ET").
  std::function<QString()> configurationCode;
  // The toolbar's CreateCalculationBrowserMenu(reset, numberToTick, description).
  std::function<void(bool reset, int numberToTick, const QString& description)> browserMenu;
};

class CalculationHistory {
 public:
  static constexpr int kMaxRecords = 20;
  static constexpr const char* kCaptionBase = "Operating Points & Tank Components";

  CalculationHistory(FormRegistry* forms, Messenger* messenger);

  void setHooks(HistoryHooks h) { hooks_ = std::move(h); }
  void setDesignHooks(DesignHooks h) { design_ = std::move(h); }
  HistoryHooks& hooks() { return hooks_; }
  DesignHooks& designHooks() { return design_; }

  // Stores the advanced screen's current state as a new record; nothing
  // while held.
  void addCalculationRecord();
  // While held (a run over the whole catalogue), calculations are not
  // recorded: the records, the current one and the numbering stay the
  // user's.
  void hold(bool held) { held_ = held; }
  // Restores the record at `n` (absolute) or `n` steps from the current one.
  void showCalculationRecord(bool absoluteSelection, int n);
  // Fills and shows the history list (or hides it).
  void setupCalculationPulldown(bool pullState);
  // Window caption and output label from the current record.
  void setCaption();

  // The output tab's list and its label.
  void showCalculationPulldownClick();
  void calculationPulldownClick(int row);
  void calculationPulldownLostFocus();

  // The advanced screen's toolbar commands "c_previous", "c_next" and
  // "c_browsecalc" (parameter: the menu entry from 1). True when handled.
  bool handleCommand(const QString& command, const QVariant& parameter);

  const std::vector<CalculationRecord>& records() const { return records_; }
  int currentCalculation() const { return current_; }
  int calculationCounter() const { return counter_; }

 private:
  FormModel* advanced(bool report) const;
  void say(const QString& text);

  FormRegistry* forms_;
  Messenger* messenger_;
  HistoryHooks hooks_;
  DesignHooks design_;
  std::vector<CalculationRecord> records_;
  int current_ = -1;
  int counter_ = 0;
  bool held_ = false;
};

}  // namespace orv
