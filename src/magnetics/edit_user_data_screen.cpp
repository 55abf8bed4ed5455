#include "magnetics/edit_user_data_screen.h"

#include "catalogue/lamp_columns.h"
#include <algorithm>
#include <limits>

#include "core/db/database.h"
#include "core/db/used_ids.h"
#include "core/forms/window_names.h"

namespace orv::magnetics {

namespace {
constexpr quint32 kWhite = 0xFFFFFF;
constexpr int kRequiredText = TableEditor::kDefaultBits | TableEditor::Required;  // 79

struct CoreField {
  const char* label;
  const char* column;
  std::optional<NumberRule> rule;  // empty: the description text
};
constexpr NumberRule kFigure{};
constexpr NumberRule kPins{.min = 0, .minIncluded = false, .max = std::nullopt, .whole = true};
const CoreField kCoreFields[] = {
    {"Core Description", "Core Size", std::nullopt},  {"Le Value", "Le Value", kFigure},
    {"Ae Value", "Ae Value", kFigure},                {"Core Factor", "Core Factor", kFigure},
    {"Winding Area", "Winding Area", kFigure},        {"Max Allowable Gap", "Maximum Allowable Gap", kFigure},
    {"No. of Pins on Former", "Number of Pins on Former", kPins},
};

const QString kCoreTable = QStringLiteral("INDUCTOR:Core Types");
const QString kLampTable = QStringLiteral("DATA:LAMP");
}  // namespace

EditUserDataScreen::EditUserDataScreen(Database* db, Messenger* messenger, FormContext* context, QObject* parent)
    : FormModel(QString::fromLatin1(window::EditUserData), context, parent), db_(db), editor_(messenger) {
  setCaption(QStringLiteral("Edit User Data"));
  setGeometry({0, 0, kInnerWidth, kInnerHeight});
  editor_.resize(kEditorPlace.width, kEditorPlace.height);
  editor_.hooks().recordAdded = [this](EditableRowSet& rs) { return newRowDefaults(rs); };
  editor_.hooks().saveRecordset = [this](int) { refreshDependentForms(); };
  editor_.hooks().recordDeleted = [this](int) { refreshDependentForms(); };
}

void EditUserDataScreen::initialiseInductor() {
  mode_ = Mode::Cores;
  editor_.initialise();
  editor_.addSelector(QStringLiteral("Select Core Types"), QStringLiteral("Core Size"));
  for (const CoreField& f : kCoreFields) {
    editor_.addField(QString::fromLatin1(f.label), QString::fromLatin1(f.column), TableEditor::KindText,
                     kRequiredText);
    if (f.rule) editor_.setNumberRule(-1, *f.rule);
  }
  editor_.editDatabase(db_, kCoreTable, EditableRowSet::Source::Rows::UserRowsOnly,
                       {.recordTitle = QStringLiteral("User Core")});
  setCaption(QStringLiteral("User Core Types"));
  TwipsRect g = geometry();
  g.height = kCoreWindowHeight;
  place(g, true);
  editor_.resize(kEditorPlace.width, kCoreEditorHeight);
  show(true);
}

void EditUserDataScreen::initialiseLamp() {
  mode_ = Mode::Lamps;
  editor_.initialise();
  editor_.addSelector(QStringLiteral("Select Lamp"), QStringLiteral("Name"));
  editor_.addField(QStringLiteral("Name"), QStringLiteral("Name"), TableEditor::KindText, kRequiredText);
  editor_.addField(QStringLiteral("PullDownName"), QStringLiteral("PullDownName"));
  for (const catalogue::LampNumberColumn& c : catalogue::lampNumberColumns()) {
    editor_.addField(QString::fromLatin1(c.column), QString::fromLatin1(c.column));
    editor_.setNumberRule(-1, c.rule, TableEditor::NumberCell::TextOrStatement,
                          [&c](const QString& statement) { return catalogue::lampCellProblem(c, statement); });
  }
  editor_.addField(QStringLiteral("Voltage Mode Vph"), QStringLiteral("Voltage Mode Vph"));
  editor_.addField(QStringLiteral("Compact Yes/No"), QStringLiteral("Compact Yes/No"), TableEditor::KindPulldown,
                   TableEditor::Required);
  for (const char* e : {"CFL", "Linear", "Halogen"}) editor_.addPulldown(-1, QString::fromLatin1(e), {}, kWhite);
  editor_.addField(QStringLiteral("Has RDC"), QStringLiteral("Has RDC Yes/No"), TableEditor::KindPulldown,
                   TableEditor::Required);
  for (const char* e : {"No", "Yes"}) editor_.addPulldown(-1, QString::fromLatin1(e), {}, kWhite);
  editor_.editDatabase(db_, kLampTable, EditableRowSet::Source::Rows::UserRowsOnly,
                       {.recordTitle = QStringLiteral("Lamp")});
  setCaption(QStringLiteral("User Lamps"));
  // The core page shortens the window to its seven rows; the lamp page's
  // seventeen would run out of the data frame there, the last ones (the
  // required pulldowns among them) out of reach. It takes the design size back.
  TwipsRect g = geometry();
  if (g.height < kInnerHeight) {
    g.height = kInnerHeight;
    place(g, true);
  }
  editor_.resize(kEditorPlace.width, kEditorPlace.height);
  show(false);
}

bool EditUserDataScreen::queryClose() { return editor_.recordSetOKToProceed(); }

QString EditUserDataScreen::newRowDefaults(EditableRowSet& rs) {
  rs.setValue(QStringLiteral("UserData"), 1);
  rs.setValue(QStringLiteral("Include"), 1);
  if (mode_ != Mode::Lamps) return {};
  // The ID query reports its own failure; a lamp is never stored with -1.
  const int next = db_ ? db_->uniqueId(kLampTable, QStringLiteral("ID")) : -1;
  if (next < 0)
    return db_ && (db_->lastErrorWasLocked() || db_->lastErrorWasReplaced())
               ? TableEditor::saveRefusal(*db_, QString())
               : QStringLiteral("no free lamp ID could be found");
  // Nor under the ID of a lamp deleted since: a project may still name it.
  // Chosen and recorded inside the transaction that stores the lamp.
  QString why;
  const std::optional<qint64> used = usedIds::highest(*db_, kLampTable, QStringLiteral("main"), &why);
  if (!used) return why;
  const qint64 id = std::max<qint64>(next, *used + 1);
  // Projects keep a lamp's ID in 32 bits.
  if (id > std::numeric_limits<qint32>::max()) return QStringLiteral("no free lamp ID could be found");
  // The first write of the save: a database replaced under it is told here.
  if (!usedIds::record(*db_, kLampTable, id, &why)) return TableEditor::saveRefusal(*db_, why);
  rs.setValue(QStringLiteral("RecordType"), kLampRecordType);
  rs.setValue(QStringLiteral("Group"), kUserLampGroup);
  rs.setValue(QStringLiteral("ID"), id);
  return {};
}

void EditUserDataScreen::refreshDependentForms() {
  if (mode_ == Mode::Cores) {
    if (hooks_.reinitialiseDesigners) hooks_.reinitialiseDesigners();
  } else if (hooks_.unloadItemBrowser) {
    hooks_.unloadItemBrowser();
  }
}

}  // namespace orv::magnetics
