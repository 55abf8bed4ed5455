/*
 * Builds the form of the developer tools and runs data checks on the bill-of-materials tables,
 * writing the findings to a trace. Loading works in two dependent steps: the Target:Info rows of
 * the selected IC give the table names, and those tables give the sorted list of reference
 * designators. Picking a test lays out the form and, for the usage check, fills the selector from
 * that list. Starting a check opens the trace, runs the chosen check and closes the trace with the
 * check's result, which says whether to show it. The checks read the tables from the database
 * again, but rely on the table names and designators gathered at load.
 */
#include "components/debug_utils.h"

#include <algorithm>
#include <array>
#include <vector>

#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "core/services/messenger.h"

namespace orv::components {

namespace {

constexpr int kInputFrameHeight = 1080;
constexpr int kButtonHeight = 375;

QString trimmedText(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A missing column reads the same as a null or blank cell: all give an empty text, so callers need
// only one test.
QString cellText(const RowSet& rows, const char* column) {
  const int c = rows.columnIndex(QString::fromLatin1(column));
  return c < 0 ? QString() : trimmedText(rows.at(c));
}

// A missing column and a null count as no. Any number other than zero is a yes, so 1 and -1 both
// pass, while text that is not a number converts to 0 and reads as no.
bool cellYes(const RowSet& rows, const char* column) {
  const int c = rows.columnIndex(QString::fromLatin1(column));
  if (c < 0) return false;
  const QVariant& v = rows.at(c);
  return !v.isNull() && v.toDouble() != 0;
}

// The designators of a RefDes text ("R1, R2"), trimmed, empty items kept
// so that the caller can report them.
QStringList designatorItems(const QString& refDes) {
  // "R1,,R2" gives three items with an empty one in the middle. An empty text gives one empty
  // item, not an empty list.
  QStringList items = refDes.split(QLatin1Char(','));
  for (QString& i : items) i = i.trimmed();
  return items;
}

}  // namespace

// Only lays out the controls and keeps pointers to those the handlers need later. No table is read
// here; that waits for load().
DebugUtils::DebugUtils(FormContext* context, Database* db, Messenger* messenger,
                       catalogue::SelectionState* selection, TraceState* state, QObject* parent)
    : QObject(parent), form_(std::make_unique<FormModel>(QString::fromLatin1(kFormName), context)), db_(db),
      messenger_(messenger), selection_(selection), trace_(messenger, state) {
  FormModel& f = *form_;
  f.setCaption(QStringLiteral("Orvane Development Tools"));
  f.setGeometry({0, 0, kWidth, kHeightAlone});

  Control* frame = f.addControl(Control::Type::Frame, QStringLiteral("DebugFrame"));
  frame->setGeometry({120, 60, kWidth - 360, 615});
  Control* label = f.addControl(Control::Type::Label, QStringLiteral("Label1"), 0);
  label->setCaption(QStringLiteral("Perform Test:"));
  label->setContainer(QStringLiteral("DebugFrame"));
  label->setGeometry({120, 285, 1680, 255});
  testList_ = f.addCombo(QStringLiteral("DebugTestList"));
  testList_->setItems({QStringLiteral("Check component descriptions"), QStringLiteral("Check component use"),
                       QStringLiteral("Check all calculations")});
  testList_->setText(QStringLiteral("Select Test"));
  testList_->setToolTip(QStringLiteral("Select the data check to perform"));
  testList_->setContainer(QStringLiteral("DebugFrame"));
  testList_->setGeometry({1800, 240, kWidth - 360 - 1920, 315});

  inputFrame_ = f.addControl(Control::Type::Frame, QStringLiteral("DebugInputFrame"), 1);
  inputFrame_->setGeometry({120, kInputFrameTop, kWidth - 360, kInputFrameHeight});
  inputFrame_->setVisible(false);
  // The container name carries the control index 1 given to the frame above. testSelected() uses
  // the same text, so the two must change together.
  const QString inputFrame = QStringLiteral("DebugInputFrame(1)");
  errorsOnly_ = f.addCheck(QStringLiteral("FindComponentErrors"));
  errorsOnly_->setCaption(QStringLiteral("Report errors only for all components"));
  errorsOnly_->setContainer(inputFrame);
  errorsOnly_->setGeometry({120, 240, kWidth - 600, 285});
  Control* label2 = f.addControl(Control::Type::Label, QStringLiteral("Label1"), 1);
  label2->setCaption(QStringLiteral("Select Component:"));
  label2->setContainer(inputFrame);
  label2->setGeometry({120, 645, 1680, 255});
  selector_ = f.addCombo(QStringLiteral("ComponentSelector"));
  selector_->setText(QStringLiteral("Select Component"));
  selector_->setContainer(inputFrame);
  selector_->setGeometry({1800, 600, kWidth - 360 - 1920, 315});
  // Must follow the setContainer calls above, since it finds the controls through their container.
  // The frame's own visibility is set separately.
  for (Control* c : f.controlsIn(inputFrame)) c->setVisible(false);

  startButton_ = f.addControl(Control::Type::Button, QStringLiteral("CommandStartCheck"));
  startButton_->setCaption(QStringLiteral("Start Check"));
  startButton_->setGeometry({(kWidth - 1800) / 2, kButtonTopAlone, 1800, kButtonHeight});
}

DebugUtils::~DebugUtils() = default;

void DebugUtils::tell(const QString& text) {
  if (messenger_) messenger_->msg(QString::fromLatin1(kFormName), text, msg::Ok);
}

void DebugUtils::yield() {
  if (hooks_.yield) hooks_.yield();
}

void DebugUtils::show() {
  if (!loaded_) load();
  form_->show();
}

void DebugUtils::load() {
  // Set before the tables are read, so a load that finds nothing is not repeated by the next
  // show(). Calling load() directly does read everything again.
  loaded_ = true;
  referenceDesignators_.clear();
  prepareBomTables();
  getAllReferenceDesignators();
}

std::optional<RowSet> DebugUtils::readTable(const QString& table, bool byStage) {
  // A table named by data is read only when it exists; the check's own
  // message then says what is missing, with no database box before it.
  if (!db_ || !db_->tableExists(table)) return std::nullopt;
  QString sql = QStringLiteral("SELECT * FROM ") + sql::ident(table);
  // The rowid settles the order of rows with the same Stage, so the record numbers a check reports
  // stay the same from run to run on unchanged data.
  if (byStage) sql += QStringLiteral(" ORDER BY ") + sql::ident(QStringLiteral("Stage")) + QStringLiteral(", rowid");
  auto rows = db_->selectQuiet(SqlStatement(sql));
  // An empty table is treated like a missing one, so callers that get a row set can count on at
  // least one row.
  if (!rows || rows->recordCount() == 0) return std::nullopt;
  return rows;
}

void DebugUtils::prepareBomTables() {
  bomTables_.clear();
  // Without a selection the IC is an empty text, and the query below then looks for rows with an
  // empty Target.
  const QString ic = selection_ ? selection_->targetInfo(InfoTarget).toTextOrEmpty() : QString();
  std::optional<RowSet> info;
  if (db_ && db_->tableExists(QStringLiteral("Target:Info")))
    info = db_->selectQuiet(SqlStatement("SELECT * FROM \"Target:Info\" WHERE \"Target\" = ? ORDER BY rowid", {ic}));
  // One message covers a missing table, a failed query and an IC without rows. bomTables_ then
  // stays empty, and getAllReferenceDesignators() walks no table and returns 0, not nullopt.
  if (!info || info->recordCount() == 0) {
    tell(QStringLiteral("Could not find Target:Info table in ORV Database"));
    return;
  }
  // Several rows may name the same table; it is kept once, at the place of its first row. A row
  // without a name is reported and the walk goes on.
  for (info->moveFirst(); !info->eof(); info->next()) {
    const QString table = cellText(*info, "BOMTable");
    if (table.isEmpty())
      tell(QStringLiteral("Entry in Target:Info has empty or missing BOMTable Entry"));
    else if (!bomTables_.contains(table))
      bomTables_.append(table);
  }
}

// Stops at the first table that cannot be read. The list then holds what the earlier tables gave,
// in reading order, because the sort comes only after the last table.
std::optional<int> DebugUtils::getAllReferenceDesignators() {
  // The designators of every table of the IC are gathered into one list.
  referenceDesignators_.clear();
  for (const QString& table : bomTables_) {
    auto rows = readTable(table, false);
    if (!rows) {
      tell(QStringLiteral("ERROR: Could not find BOM components table %1 in components database").arg(table));
      return std::nullopt;
    }
    // Counts from 1 and restarts for each table, so a record number means something only together
    // with the table name in the message.
    int record = 0;
    for (rows->moveFirst(); !rows->eof(); rows->next()) {
      ++record;
      const QString missing =
          QStringLiteral("ERROR: BOM Record %1 of table %2 has missing reference designator field").arg(record).arg(table);
      const QString refDes = cellText(*rows, "RefDes");
      if (refDes.isEmpty()) {
        tell(missing);
        continue;
      }
      // An empty item is reported without losing its neighbours: "R1,,R2" gives one message and
      // still adds R1 and R2. The comparison is case-sensitive, so "r1" and "R1" are two
      // designators.
      for (const QString& item : designatorItems(refDes)) {
        if (item.isEmpty())
          tell(missing);
        else if (!referenceDesignators_.contains(item))
          referenceDesignators_.append(item);
      }
    }
  }
  // Character-code order, as the exchange walk of the designator list gives.
  std::sort(referenceDesignators_.begin(), referenceDesignators_.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
  return static_cast<int>(referenceDesignators_.size());
}

// Only the usage check needs the input frame; any other position hides it and puts the button and
// form height back to their small layout.
void DebugUtils::testSelected(int position) {
  testList_->setListIndex(position);
  const bool inputShown = position == CheckUsage;
  TwipsRect fg = inputFrame_->geometry();
  fg.top = kInputFrameTop;
  inputFrame_->setGeometry(fg);
  setFrameVisible(*form_, QStringLiteral("DebugInputFrame(1)"), inputShown);
  inputFrame_->setVisible(inputShown);
  TwipsRect bg = startButton_->geometry();
  TwipsRect wg = form_->geometry();
  if (inputShown) {
    // With the sizes set in the constructor the button moves to 765 + 1080 + 200 = 2045, and the
    // form becomes 375 + 2045 + 500 = 2920 high. The height uses the new top, so the button must
    // be placed first.
    bg.top = fg.top + fg.height + 200;
    wg.height = bg.height + bg.top + 500;
  } else {
    bg.top = kButtonTopAlone;
    wg.height = kHeightAlone;
  }
  startButton_->setGeometry(bg);
  form_->place(wg, true);
  if (position == CheckUsage) {
    // Cleared first so that repeated clicks do not pile up entries. "All Reference Designators"
    // takes entry 0, which puts designator i at entry i + 1; checkComponentUsage() relies on that
    // shift.
    selector_->clear();
    selector_->setText(QStringLiteral("Select Component"));
    selector_->addItem(QStringLiteral("All Reference Designators"));
    for (const QString& d : referenceDesignators_) selector_->addItem(d);
  }
}

void DebugUtils::startCheck() {
  // The checks let window events through while they run, so the button is disabled to keep a
  // second click from starting a check inside the first.
  startButton_->setEnabled(false);
  if (hooks_.busyPointer) hooks_.busyPointer(true);
  // Opened before the choice of test because the checks write to the trace from their first lines
  // on.
  handle_ = trace_.open();
  // Stays false for the calculation test and for an invalid choice. The two component checks also
  // return true when they stop on a missing table, so that the error line can be seen.
  bool show = false;
  switch (testList_->listIndex()) {
    case CheckDescriptions: show = checkComponentDescriptions(); break;
    case CheckUsage: show = checkComponentUsage(); break;
    case CheckAllCalculations:
      if (hooks_.testAllCalculations)
        hooks_.testAllCalculations();
      else
        tell(QStringLiteral("The calculation test is not available"));
      break;
    default: tell(QStringLiteral("You must select a valid test")); break;
  }
  handle_ = trace_.close(handle_, show);
  if (hooks_.busyPointer) hooks_.busyPointer(false);
  startButton_->setEnabled(true);
}

void DebugUtils::bomReport(const RowSet& rows, int lineNumber, const QString& table, const QString& msg,
                           bool reportError) {
  // The number goes in alone first; the four texts then fill %2 to %5 in a single pass, so a
  // percent sign and digit inside a table cell is not taken for a placeholder.
  trace_.log(QStringLiteral("WARNING: BOM Record %1 of table %2 : %3(Stage '%4', RefDes '%5')")
                 .arg(lineNumber)
                 .arg(table, msg, cellText(rows, "Stage"), cellText(rows, "RefDes")),
             reportError, false);
}

bool DebugUtils::checkComponentDescriptions() {
  trace_.line(QStringLiteral("Development Check : Component Descriptions\r\n\r\n"));
  trace_.line(QStringLiteral("Reading component descriptions"));
  auto descriptionRows = readTable(QStringLiteral("ComponentDescriptions"), false);
  if (!descriptionRows) {
    trace_.log(QStringLiteral("ERROR: Could not find component descriptions in database"), true, false);
    return true;
  }
  // One entry for each row, repeats included. The RefDes is taken whole here and is not split at
  // commas as in the BOM tables.
  QStringList descriptions;
  for (descriptionRows->moveFirst(); !descriptionRows->eof(); descriptionRows->next())
    descriptions.append(cellText(*descriptionRows, "RefDes"));

  // Unique designators over all tables. records likewise runs on through all tables, while record
  // restarts with each one.
  QStringList found;
  int records = 0;
  for (const QString& table : bomTables_) {
    auto rows = readTable(table, true);
    if (!rows) {
      trace_.log(QStringLiteral("ERROR: Could not find BOM components in components database"), true, false);
      return true;
    }
    int record = 0;
    for (rows->moveFirst(); !rows->eof(); rows->next()) {
      yield();
      ++record;
      ++records;
      const QString missing =
          QStringLiteral("ERROR: BOM Record %1 of table %2 has missing reference designator field").arg(record).arg(table);
      const QString refDes = cellText(*rows, "RefDes");
      if (refDes.isEmpty()) {
        trace_.log(missing, true, false);
        continue;
      }
      // The tests run for each item, though only the description test depends on which item it is.
      for (const QString& item : designatorItems(refDes)) {
        if (item.isEmpty()) {
          trace_.log(missing, true, false);
          continue;
        }
        if (cellYes(*rows, "Fixed") && cellText(*rows, "value").isEmpty())
          bomReport(*rows, record, table, QStringLiteral("Fixed item has no value"), false);
        if (cellText(*rows, "ValueUnit").isEmpty())
          bomReport(*rows, record, table, QStringLiteral("Item has no value unit specified"), false);
        // The row's own Desc is enough; the ComponentDescriptions list is consulted only when that
        // is blank.
        if (cellText(*rows, "Desc").isEmpty() && !descriptions.contains(item))
          bomReport(*rows, record, table,
                    QStringLiteral("Item has no description and none found in the ComponentDescriptions table"), false);
        if (!found.contains(item)) found.append(item);
      }
    }
  }
  // The opposite direction: descriptions whose designator turned up in no BOM row. It has to wait
  // until found is complete for all tables.
  for (const QString& d : descriptions)
    if (!found.contains(d))
      trace_.line(QStringLiteral("WARNING: Component '%1' has a ComponentDescription but is not found in the BOM").arg(d));
  trace_.line(QStringLiteral("%1 component descriptions found").arg(descriptions.size()));
  trace_.line(QStringLiteral("BOM has %1 unique components specified in %2 Records").arg(found.size()).arg(records));
  return true;
}

bool DebugUtils::checkComponentUsage() {
  const bool errorsOnly = errorsOnly_->isChecked();
  // With errors only ticked all designators are checked and the selector is not looked at.
  QStringList designators = referenceDesignators_;
  if (!errorsOnly) {
    const int entry = selector_->listIndex();
    // Leaves before anything is written to the trace, and false keeps the empty trace from being
    // shown.
    if (entry < 0) {
      tell(QStringLiteral("You must select a valid reference designator to check"));
      return false;
    }
    // Entry 0 keeps the full list. Entry 3 is the third designator, at index 2, because of the
    // "All" entry in front.
    if (entry > 0) designators = {referenceDesignators_.value(entry - 1)};
  }
  trace_.line(QStringLiteral("Development Check : Component Usage\r\n\r\n"));
  trace_.line(QString());
  std::optional<RowSet> info;
  // Takes the rows of all ICs, unlike prepareBomTables(), which reads only those of the selected
  // one.
  if (db_ && db_->tableExists(QStringLiteral("Target:Info")))
    info = db_->selectQuiet(SqlStatement("SELECT * FROM \"Target:Info\" ORDER BY rowid"));
  if (!info || info->recordCount() == 0) {
    trace_.log(QStringLiteral("ERROR: Could not find Target:Info in components database"), true, false);
    return true;
  }
  // The tables are read once; every designator walks the same rows.
  std::vector<std::pair<QString, RowSet>> tables;
  for (const QString& table : bomTables_) {
    auto rows = readTable(table, true);
    if (!rows) {
      trace_.log(QStringLiteral("ERROR: Could not find BOM components table %1 in components database").arg(table),
                 true, false);
      return true;
    }
    tables.emplace_back(table, std::move(*rows));
  }

  int errors = 0;
  for (const QString& designator : designators) {
    enum { InputFlag, IcFlag, ConfigFlag };
    // One entry for each TargetNo with a flag for each kind of stage. The flags are set, not
    // counted, so many rows of the same kind still add up to 1.
    std::vector<std::array<int, 3>> usage(kUsageEntries, {0, 0, 0});
    // If no row has a usable TargetNo this stays -1, the loops over usage do not run, and the
    // designator is reported as not referenced.
    int highest = -1;  // the highest TargetNo seen
    if (!errorsOnly) trace_.line(QStringLiteral("Component : ") + designator);
    // Bound by reference because the walk moves the cursor of the stored rows; moveFirst() rewinds
    // it for each Target:Info row.
    for (auto& [table, rows] : tables) {
      for (info->moveFirst(); !info->eof(); info->next()) {
        yield();
        bool numberOk = false;
        // An empty cell or a text such as "3.5" fails the conversion and is reported below like a
        // number out of range.
        const int n = cellText(*info, "TargetNo").toInt(&numberOk);
        const QString target = cellText(*info, "target");
        // The usage table has room for TargetNo 0..199 only.
        if (!numberOk || n < 0 || n >= kUsageEntries) {
          trace_.line(QStringLiteral(">>> ERROR : Target:Info row of IC %1 has TargetNo '%2' outside 0 to %3")
                          .arg(target, cellText(*info, "TargetNo"))
                          .arg(kUsageEntries - 1));
          continue;
        }
        highest = std::max(highest, n);
        const QString input = cellText(*info, "Input");
        const QString icKey = cellText(*info, "IC") + target;
        const QString config = cellText(*info, "Config");
        for (rows.moveFirst(); !rows.eof(); rows.next()) {
          // Whole items are compared, so "R1" does not match a row that lists only "R10".
          if (!designatorItems(cellText(rows, "RefDes")).contains(designator)) continue;
          const QString stage = cellText(rows, "Stage");
          bool hit = false;
          // Input and Config match as prefixes of the stage, while the IC key must equal it. The
          // empty tests are needed because every text starts with an empty one, so a blank cell
          // would otherwise match all stages.
          if (!input.isEmpty() && stage.startsWith(input)) usage[size_t(n)][InputFlag] = 1, hit = true;
          if (!icKey.isEmpty() && stage == icKey) usage[size_t(n)][IcFlag] = 1, hit = true;
          if (!config.isEmpty() && stage.startsWith(config)) usage[size_t(n)][ConfigFlag] = 1, hit = true;
          if (hit && !errorsOnly) trace_.line(QStringLiteral("... [%1] (%2) %3").arg(target, table, stage));
        }
      }
    }
    // Every IC's entry counts, the last one's too.
    bool referenced = false;
    // One flag on any IC is enough; the designator need not be used by each of them.
    for (int n = 0; n <= highest; ++n)
      for (int flag : usage[size_t(n)]) referenced = referenced || flag != 0;
    if (!referenced) {
      trace_.line(QStringLiteral(">>> ERROR : Component %1 is NOT referenced by any stage for any IC").arg(designator));
      ++errors;
    }
    for (int n = 0; n <= highest; ++n) {
      const auto& u = usage[size_t(n)];
      // A designator found in an input and a configuration stage of one IC gives 1 + 0 + 1 = 2 and
      // is an error. Five rows of input stages alone give 1 and pass.
      if (u[0] + u[1] + u[2] > 1) {
        const QString ic = selection_ ? selection_->targetInfo(n, InfoTarget).toTextOrEmpty() : QString();
        trace_.line(QStringLiteral(">>> ERROR : Component %1 is referenced multiple times for IC %2").arg(designator, ic));
        ++errors;
      }
    }
    trace_.line(QString());
    trace_.line(QString());
  }
  // With errors only ticked a clean check wrote nothing of its own: the
  // trace it showed read as if the check had not run.
  if (errors == 0)
    trace_.line(QStringLiteral("No errors found in the use of %1 %2")
                    .arg(designators.size())
                    .arg(designators.size() == 1 ? QStringLiteral("component") : QStringLiteral("components")));
  return true;
}

}  // namespace orv::components
