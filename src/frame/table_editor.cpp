#include "frame/table_editor.h"

#include <QDir>
#include <algorithm>

#include "core/db/database.h"
#include "core/services/messenger.h"
#include "core/vbfmt.h"
#include "core/vbnum.h"

namespace orv {

namespace {

constexpr int kTemplateLabelHeight = TableEditor::kLabelHeight;
constexpr int kTextBoxHeight = 270, kPulldownHeight = 330, kPulldownRaise = 30;
constexpr int kCaptionSlack = 30;  // a caption measured to the twip still needs its last pixel
constexpr int kRowStep = 90;
constexpr int kRowOffset = 60;
constexpr int kListLeft = 2280;
constexpr int kListRightMargin = 240;
constexpr int kFirstButtonLeft = 60;  // the navigation buttons' left margin
constexpr int kDataGap = 200;

const QString kNoRecords = QStringLiteral("No Records");
const QString kNewRecord = QStringLiteral("New Record");
const QString kDeleteQuestion = QStringLiteral("Are you sure you wish to delete this Record ?");

bool sameName(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A stored or typed value read as a date: the database keeps dates as ISO
// text; people type and the picker writes day/month/year.
std::optional<QDate> readDate(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QDate) return v.toDate();
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString t = v.toString().trimmed();
  for (const char* f : {"yyyy-MM-dd", "d/M/yyyy", "d/M/yy", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (!d.isValid()) d = QDateTime::fromString(t, QString::fromLatin1(f)).date();
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

QString dayMonthYear(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

bool isNumeric(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

}  // namespace

TableEditor::TableEditor(Messenger* messenger, QObject* parent) : QObject(parent), messenger_(messenger) {}

TableEditor::~TableEditor() = default;

void TableEditor::say(const QString& text) const {
  if (messenger_) messenger_->msg(QString(), text, msg::Ok);
}

QString TableEditor::sourceText() const {
  QString s = QLatin1Char('[') + table_ + QLatin1Char(']');
  if (rowsKind_ == EditableRowSet::Source::Rows::UserRowsOnly) s += QStringLiteral(" where UserData = Yes");
  return s;
}

// ---- configuration -------------------------------------------------------

void TableEditor::initialise() {
  selectors_.clear();
  fields_.clear();
  lastField_ = -1;
}

void TableEditor::setColours(quint32 backColour) {
  backColour_ = backColour;
  emit changed();
}

void TableEditor::addSelector(const QString& title, const QString& field, const QStringList& extras) {
  addSearchSelector(title, field, 0, extras);
  selectors_.back().isSearch = false;
}

void TableEditor::addSearchSelector(const QString& title, const QString& field, int searchBits,
                                    const QStringList& extras) {
  SelectorDef s{.isSearch = true, .searchFlags = searchBits, .caption = title, .fieldName = field, .options = {}};
  for (const QString& e : extras) {
    const int hash = e.indexOf(QLatin1Char('#'));
    s.options.push_back(hash < 0 ? SelectorOption{e, QString()} : SelectorOption{e.left(hash), e.mid(hash + 1)});
  }
  selectors_.push_back(std::move(s));
}

void TableEditor::setSelector(std::optional<EditableRowSet::Source> fixed) {
  fixed_ = std::move(fixed);
  layout();
  emit changed();
}

void TableEditor::addField(const QString& title, const QString& name, int kind, int bits, const QString& format,
                           int maxCode) {
  if (bits & Date) kind = KindPulldown;
  FieldDef f;
  f.label = title;
  f.fieldName = name;
  f.kind = kind;
  f.flags = bits;
  f.format = format;
  f.maxCode = maxCode;
  fields_.push_back(std::move(f));
  lastField_ = static_cast<int>(fields_.size()) - 1;
  if (bits & Date) addPulldown(lastField_, QString::fromLatin1(kSelectNewDate), {}, kDefaultPulldownColour);
}

void TableEditor::setNumberRule(int field, const NumberRule& rule, NumberCell cell, StatementCheck check) {
  const int target = field == -1 ? lastField_ : field;
  if (target < 0 || target >= static_cast<int>(fields_.size())) return;
  FieldDef& f = fields_[static_cast<size_t>(target)];
  f.number = rule;
  f.numberCell = cell;
  f.statementCheck = std::move(check);
}

bool TableEditor::isStatement(const FieldDef& f, const QString& text) {
  return f.number && f.numberCell == NumberCell::TextOrStatement && text.trimmed().startsWith(u'$');
}

bool TableEditor::checkedAsNumber(const FieldDef& f, const QString& text) {
  return f.number && !text.trimmed().isEmpty() && !isStatement(f, text);
}

QString TableEditor::numberProblem(const FieldDef& f, const QString& text) {
  // A statement used to be stored unread: "$abc" stopped Design Ballast.
  if (isStatement(f, text)) return f.statementCheck ? f.statementCheck(text.trimmed()) : QString();
  return checkedAsNumber(f, text) ? f.number->problem(text) : QString();
}

void TableEditor::addPulldown(int field, const QVariant& display, const QVariant& store, quint32 colour) {
  const int target = field == -1 ? lastField_ : field;
  if (target < 0 || target >= static_cast<int>(fields_.size())) return;
  const QVariant shown = display.isValid() ? display : QVariant(QString());
  fields_[static_cast<size_t>(target)].pulldowns.push_back({shown, store.isValid() ? store : shown, colour});
}

// ---- building ------------------------------------------------------------

void TableEditor::editDatabase(Database* db, const QString& table, EditableRowSet::Source::Rows rows,
                               const EditOptions& options) {
  table_ = table;
  rowsKind_ = rows;
  options_ = options;
  built_ = false;
  records_.reset();
  recordsOpen_ = false;
  selectorVisible_ = true;
  layout();

  selectionCaption_ = QStringLiteral("Select ") + options.recordTitle;
  dataCaption_ = options.recordTitle + QStringLiteral(" Details");
  saveEnabled_ = false;
  // The rows start afresh, so whatever was changed in them before is gone:
  // nothing is left to ask about (an empty table shows no record that would
  // clear the marks).
  changed_ = isNew_ = untouchedNew_ = false;

  if (!fixed_ && selectors_.empty() && options.firstReadOnOpen) {
    emit changed();
    say(QStringLiteral("No selectors have been entered. Cannot edit database"));
    return;
  }

  rows_.assign(fields_.size(), Row{});
  focus_ = fields_.empty() ? -1 : 0;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const FieldDef& f = fields_[i];
    Row& r = rows_[i];
    r.top = (kTemplateLabelHeight + kRowStep) * static_cast<int>(i + 1) + kRowOffset;
    r.toolTip = f.label;
    if (f.kind == KindPulldown && !f.pulldowns.empty())
      r.toolTip = QStringLiteral("%1 (%2 options available)").arg(f.label).arg(f.pulldowns.size());
  }
  selectorVisible_ = selectors_.size() >= 2;
  layout();

  if (!db) {
    emit changed();
    say(QStringLiteral("Cannot connect to database ''"));
    return;
  }
  if (db != ownDb_.get()) ownDb_.reset();
  db_ = db;
  built_ = true;
  emit changed();
  if (!fixed_ && options.firstReadOnOpen) chooseSelector(0);
}

void TableEditor::editDatabase(const QString& file, const QString& table, EditableRowSet::Source::Rows rows,
                               const EditOptions& options) {
  auto own = std::make_unique<Database>();
  if (!own->open(file)) {
    say(QStringLiteral("Cannot connect to database '%1'").arg(file));
    return;
  }
  records_.reset();
  ownDb_ = std::move(own);
  editDatabase(ownDb_.get(), table, rows, options);
}

void TableEditor::setTextWidth(TextWidth measure) {
  textWidth_ = std::move(measure);
  layout();
  emit changed();
}

TableEditor::Rect TableEditor::labelBox(int field) const {
  if (field < 0 || field >= static_cast<int>(rows_.size())) return {};
  return {kLabelLeft, rows_[static_cast<size_t>(field)].top, labelWidth_, kLabelHeight};
}

TableEditor::Rect TableEditor::valueBox(int field) const {
  if (field < 0 || field >= static_cast<int>(rows_.size())) return {};
  const int left = kLabelLeft + labelWidth_ + kLabelGap;
  Rect r{left, rows_[static_cast<size_t>(field)].top, std::max(0, dataFrame_.width - left - kFieldRightMargin),
         kTextBoxHeight};
  if (fields_[static_cast<size_t>(field)].kind == KindPulldown) {
    r.top -= kPulldownRaise;
    r.height = kPulldownHeight;
  }
  return r;
}

void TableEditor::resize(int width, int height) {
  width_ = width;
  height_ = height;
  layout();
  emit changed();
}

void TableEditor::layout() {
  const int w = width_, h = height_;
  selectorList_.left = selectorVisible_ ? kListLeft : selectorBox_.left;
  selectionFrame_.width = w - 2 * commandsFrame_.left;
  selectorList_.width = w - selectorList_.left - kListRightMargin;
  searchBox_.width = selectorList_.width;
  if (!options_.showEditFieldsInControl) return;
  dataFrame_.top = fixed_ ? selectionFrame_.top : selectionFrame_.top + selectionFrame_.height + kDataGap;
  dataFrame_.width = w - 2 * dataFrame_.left;
  // The caption column takes the longest label, as long as the edit
  // controls keep a usable width.
  labelWidth_ = kDesignLabelWidth;
  if (textWidth_)
    for (const FieldDef& f : fields_) labelWidth_ = std::max(labelWidth_, textWidth_(f.label) + kCaptionSlack);
  const int widest = dataFrame_.width - kLabelLeft - kLabelGap - kFieldRightMargin - kMinValueWidth;
  labelWidth_ = std::max(kDesignLabelWidth, std::min(labelWidth_, widest));
  commandsFrame_.top = h - commandsFrame_.height - commandsFrame_.left;
  commandsFrame_.width = w - 2 * commandsFrame_.left;
  dataFrame_.height = commandsFrame_.top - dataFrame_.top;
  delete_.left = commandsFrame_.width - delete_.width - kFirstButtonLeft;
  new_.left = delete_.left - new_.width - kFirstButtonLeft;
  save_.left = new_.left - save_.width - kFirstButtonLeft;
}

// ---- the record source ---------------------------------------------------

EditableRowSet::Source TableEditor::sourceFor(const SelectorDef& s) const {
  return EditableRowSet::Source(table_, rowsKind_, s.fieldName);
}

bool TableEditor::openRecords(const EditableRowSet::Source& s) {
  if (!db_) return recordsOpen_ = false;
  if (!records_) records_ = std::make_unique<EditableRowSet>(*db_, s);
  records_->setSource(s);
  recordsOpen_ = records_->requery();
  return recordsOpen_;
}

void TableEditor::chooseSelector(int index) {
  if (!built_ || index < 0 || index >= static_cast<int>(selectors_.size())) return;
  openRecordSource(index, -1, false);
}

void TableEditor::openRecordSource(int selector, int position, bool keepSearch) {
  if (selector < 0) selector = 0;
  currentSelector_ = selector;
  searchText_.clear();
  const SelectorDef* s =
      selector < static_cast<int>(selectors_.size()) ? &selectors_[static_cast<size_t>(selector)] : nullptr;
  const bool isSearch = s && s->isSearch && !fixed_;
  if (!keepSearch) {
    searchVisible_ = newSearchVisible_ = isSearch;
    listVisible_ = !isSearch;
  }
  if (fixed_) {
    if (!openRecords(*fixed_)) {
      emit changed();
      say(QStringLiteral("Could not open query '%1'").arg(fixed_->table));
      return;
    }
    showRecord();
    return;
  }
  if (!s) return;
  if (isSearch) {
    emit changed();
    if (searchVisible_) emit searchFocusRequested();
    return;
  }
  openRecords(sourceFor(*s));
  fillRecordList(position);
  showRecord();
}

void TableEditor::fillRecordList(int position) {
  list_.clear();
  listSelection_ = -1;
  if (!recordsOpen_) {
    emit changed();
    say(QStringLiteral("Could not open table '%1'").arg(sourceText()));
    return;
  }
  if (records_->recordCount() == 0) return;
  const int start = std::max(0, records_->absolutePosition());
  for (int i = start; i < records_->recordCount(); ++i) {
    records_->moveTo(i);
    list_ << makeListEntry();
  }
  if (position != -1 && position < list_.size()) {
    listSelection_ = position;
    records_->moveTo(position);
  } else if (!list_.isEmpty()) {
    listSelection_ = 0;
    records_->moveFirst();
  }
}

QString TableEditor::makeListEntry() const {
  if (!records_ || currentSelector_ >= static_cast<int>(selectors_.size())) return {};
  const SelectorDef& s = selectors_[static_cast<size_t>(currentSelector_)];
  QString entry = records_->value(s.fieldName).toString();
  if (s.options.empty()) return entry;
  QStringList parts;
  for (const SelectorOption& o : s.options)
    parts << (o.label.isEmpty() ? QString() : o.label + QStringLiteral(" = ")) + records_->value(o.fieldName).toString();
  return entry + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void TableEditor::chooseListEntry(int index) {
  if (!listEnabled_ || !recordsOpen_ || index < 0 || index >= list_.size()) return;
  listSelection_ = index;
  if (index >= records_->recordCount()) {
    say(QStringLiteral("Could not read the field from the database"));
    return;
  }
  records_->moveTo(index);
  showRecord();
}

void TableEditor::search(const QString& text) {
  searchText_ = text;
  if (text.isEmpty() || currentSelector_ >= static_cast<int>(selectors_.size())) return;
  const SelectorDef& s = selectors_[static_cast<size_t>(currentSelector_)];
  const auto value = searchValue(text, s.searchFlags);
  EditableRowSet::Source src(table_, rowsKind_, s.fieldName, s.fieldName, value.value_or(QVariant()));
  if (!value || !openRecords(src)) {
    recordsOpen_ = false;
    fillRecordList(-1);
    say(QStringLiteral("The search could not be performed"));
    return;
  }
  fillRecordList(-1);
  if (records_->recordCount() > 1) {
    searchVisible_ = false;
    newSearchVisible_ = true;
  }
  showRecord();
}

void TableEditor::newSearch() {
  searchVisible_ = true;
  listVisible_ = false;
  emit changed();
  emit searchFocusRequested();
}

void TableEditor::reQuery() { openRecordSource(currentSelector_, -1, true); }

// ---- showing a record ----------------------------------------------------

QString TableEditor::shownValue(const FieldDef& f, const QVariant& v) const {
  if (v.isNull()) return {};
  if (!f.format.isEmpty() && isNumeric(v)) return vbfmt::format(v.toDouble(), f.format);
  if (f.flags & Date) {
    if (auto d = readDate(v)) return f.format.isEmpty() ? dayMonthYear(*d) : d->toString(f.format);
  }
  return v.toString();
}

void TableEditor::showRecord() {
  if (!recordsOpen_) {
    emit changed();
    say(QStringLiteral("Could not open table '%1'").arg(sourceText()));
    return;
  }
  if (records_->recordCount() == 0 || records_->bof() || records_->eof()) {
    if (records_->recordCount() == 0) {
      dataEnabled_ = false;
      deleteEnabled_ = false;
      countText_ = kNoRecords;
    }
    emit changed();
    return;
  }
  dataEnabled_ = true;
  deleteEnabled_ = true;
  enableFields(false);
  filling_ = true;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const FieldDef& f = fields_[i];
    Row& r = rows_[i];
    const QVariant v = records_->value(f.fieldName);
    switch (f.kind) {
      case KindText:
        r.text = shownValue(f, v);
        break;
      case KindPulldown: {
        r.text = shownValue(f, v);
        r.selected = -1;
        if (!(f.flags & Date)) {
          for (size_t e = 0; e < f.pulldowns.size(); ++e) {
            if (!v.isNull() && f.pulldowns[e].value.toString() == v.toString()) {
              r.selected = static_cast<int>(e);
              r.text = f.pulldowns[e].display.toString();
              r.backColour = f.pulldowns[e].colour;
              break;
            }
          }
        }
        r.tag = r.text;
        break;
      }
      case KindCheck:
        r.checked = !v.isNull() && v.toBool();
        break;
    }
  }
  filling_ = false;
  const int p = records_->absolutePosition() + 1;
  countText_ = QStringLiteral("%1 of %2").arg(p).arg(records_->recordCount());
  recordSetResetChanged();
  emit changed();
  if (hooks_.recordRead) hooks_.recordRead(p);
}

// ---- field values and change tracking -----------------------------------

QVariant TableEditor::accessFieldValue(const QString& name, const QVariant& value, bool set) {
  QVariant result;
  for (size_t i = 0; i < fields_.size() && i < rows_.size(); ++i) {
    const FieldDef& f = fields_[i];
    if (!sameName(f.fieldName, name) && !sameName(f.label, name)) continue;
    Row& r = rows_[i];
    switch (f.kind) {
      case KindText:
        result = r.text;
        if (set) typeText(static_cast<int>(i), value.toString());
        break;
      case KindPulldown:
        result = r.text;
        if (set) {
          r.text = r.tag = value.toString();
          r.selected = -1;
          for (size_t e = 0; e < f.pulldowns.size(); ++e)
            if (f.pulldowns[e].display.toString() == r.text) r.selected = static_cast<int>(e);
        }
        break;
      case KindCheck:
        result = QVariant::fromValue<qint16>(r.checked ? 1 : 0);
        if (set) r.checked = value.toInt() != 0;
        break;
    }
  }
  if (set) emit changed();
  return result;
}

QVariant TableEditor::setFieldValue(const QString& name, const QVariant& value) {
  return accessFieldValue(name, value, true);
}

QVariant TableEditor::getFieldValue(const QString& name) const {
  return const_cast<TableEditor*>(this)->accessFieldValue(name, {}, false);
}

void TableEditor::recordSetHasChanged() {
  changed_ = true;
  untouchedNew_ = false;
  if (options_.allowEdit) saveEnabled_ = true;
  emit changed();
}

void TableEditor::recordSetResetChanged() {
  changed_ = false;
  isNew_ = false;
  untouchedNew_ = false;
  saveEnabled_ = false;
  enableFields(true);
  emit changed();
}

void TableEditor::enableFields(bool on) { fieldsEnabled_ = on; }

void TableEditor::typeText(int field, const QString& text) {
  if (field < 0 || field >= static_cast<int>(rows_.size())) return;
  Row& r = rows_[static_cast<size_t>(field)];
  if (r.text == text) return;
  r.text = text;
  if (fieldsEnabled_ && dataEnabled_ && !filling_)
    recordSetHasChanged();
  else
    emit changed();
}

void TableEditor::clickCheck(int field, bool checked) {
  if (field < 0 || field >= static_cast<int>(rows_.size())) return;
  Row& r = rows_[static_cast<size_t>(field)];
  if (r.checked == checked) {
    emit changed();
    return;
  }
  r.checked = checked;
  if (fieldsEnabled_ && dataEnabled_) recordSetHasChanged();
}

bool TableEditor::recordSetOKToProceed() {
  // A new record nobody has typed into holds nothing to lose: it is dropped
  // without asking whether to drop its changes.
  if (!options_.allowEdit || !changed_ || untouchedNew_) return true;
  const int answer = messenger_ ? messenger_->msg(
                                      QString(),
                                      QStringLiteral("This Record has been modified and changes will be lost.¬¬"
                                                     "Do you wish to save your changes first (YES), Proceed without "
                                                     "Save (NO), or Cancel the operation (CANCEL) ? "),
                                      msg::YesNoCancel)
                                : msg::No;
  if (answer == msg::Cancel) return false;
  if (answer == msg::Yes) return saveRecord();  // a failed save keeps the record and its edits
  return true;
}

// ---- pulldowns and the date picker ---------------------------------------

void TableEditor::choosePulldown(int field, int entry) {
  picker_ = DatePicker{};
  if (field < 0 || field >= static_cast<int>(rows_.size()) || !fieldsEnabled_ || !dataEnabled_) {
    emit changed();
    return;
  }
  const FieldDef& f = fields_[static_cast<size_t>(field)];
  Row& r = rows_[static_cast<size_t>(field)];
  if (f.flags & Date) {
    r.text = r.tag;  // the entry chosen was "Select new date": the shown date comes back
    std::optional<QDate> stored;
    if (recordsOpen_ && !records_->bof() && !records_->eof()) stored = readDate(records_->value(f.fieldName));
    picker_ = DatePicker{true, field, stored.value_or(QDate::currentDate())};
    emit changed();
    return;
  }
  if (entry < 0 || entry >= static_cast<int>(f.pulldowns.size())) return;
  // The entry already shown, chosen again, changes nothing: it must not
  // count as an edit that leaving the record asks about.
  if (entry == r.selected) {
    emit changed();
    return;
  }
  r.selected = entry;
  r.text = f.pulldowns[static_cast<size_t>(entry)].display.toString();
  r.backColour = f.pulldowns[static_cast<size_t>(entry)].colour;
  recordSetHasChanged();
}

void TableEditor::pickDate(const QDate& date) {
  if (!picker_.visible || picker_.field < 0 || !date.isValid()) return;
  Row& r = rows_[static_cast<size_t>(picker_.field)];
  const QString text = dayMonthYear(date);
  if (r.text == text) return;  // unchanged: the picker stays until the next click
  r.text = text;
  picker_ = DatePicker{};
  recordSetHasChanged();
}

// ---- checks --------------------------------------------------------------

bool TableEditor::isInChar(const QString& ch, int min, int max) {
  if (ch.isEmpty()) return false;
  const int c = ch.at(0).unicode();
  return c >= min && c <= max;
}

QString TableEditor::isCharValid(const QString& ch, int bits) {
  if (ch.isEmpty()) return {};
  if (ch.at(0).unicode() <= 32) return ch;
  const bool valid = ((bits & Letters) && (isInChar(ch, 'a', 'z') || isInChar(ch, 'A', 'Z'))) ||
                     ((bits & Digits) && (isInChar(ch, '0', '9') || ch.at(0) == QLatin1Char('.'))) ||
                     ((bits & Others) && (isInChar(ch, 33, 47) || isInChar(ch, 58, 63) || isInChar(ch, 163, 163)));
  return valid ? ch : QString();
}

bool TableEditor::validateAllFields() {
  for (size_t i = 0; i < fields_.size() && i < rows_.size(); ++i) {
    const FieldDef& f = fields_[i];
    if (f.kind == KindCheck) continue;
    const QString& text = rows_[i].text;
    if ((f.flags & Required) && text.isEmpty()) {
      say(QStringLiteral("Field '%1' Must have a value, Changes have not been saved").arg(f.label));
      return false;
    }
    if (f.kind != KindText) continue;
    // A NUL cut the stored text short and a line break was stored as a
    // blank, both without a word: such text is refused instead.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
      say(QStringLiteral("Field '%1' holds a control character (a line break, tab or NUL); only printable "
                         "characters can be stored, Changes have not been saved")
              .arg(f.label));
      return false;
    }
    const QString why = numberProblem(f, text);
    if (!why.isEmpty()) {
      say(QStringLiteral("Field '%1' %2, Changes have not been saved").arg(f.label, why));
      return false;
    }
  }
  return true;
}

QString TableEditor::makeUSDate(const QVariant& x) {
  const auto d = readDate(x);
  if (!d) return {};
  return QStringLiteral("#%1/%2/%3#").arg(d->month()).arg(d->day()).arg(d->year());
}

std::optional<QVariant> TableEditor::searchValue(const QString& text, int bits) {
  if (bits & Letters) return QVariant(text);
  if (bits & Truth) {
    static const QStringList no{QStringLiteral("no"), QStringLiteral("n"), QStringLiteral("f"),
                                QStringLiteral("false")};
    return QVariant(no.contains(text.toLower()) ? 0 : 1);
  }
  if (bits & Date) {
    const auto d = readDate(text);
    if (!d) return std::nullopt;
    return QVariant(d->toString(Qt::ISODate));
  }
  bool ok = false;
  const double n = text.trimmed().toDouble(&ok);
  return ok ? QVariant(n) : QVariant(text);
}

// ---- saving, new, delete -------------------------------------------------

void TableEditor::save() {
  if (built_) saveRecord();
}

QString TableEditor::saveRefusal(const Database& db, const QString& raw) {
  if (db.lastErrorWasLocked()) return QString::fromLatin1(kDatabaseInUse);
  if (db.lastErrorWasReplaced())
    return QStringLiteral("The database '%1' was replaced while Orvane had it open (another copy of Orvane installed "
                          "a new one there); nothing was saved. End Orvane and start it again, then make the change "
                          "again")
        .arg(QDir::toNativeSeparators(db.path()));
  return raw;
}

bool TableEditor::saveRecord() { return validateAllFields() && writeRecord(); }

bool TableEditor::writeRecord() {
  if (!db_ || !records_ || !recordsOpen_) {
    say(QStringLiteral("Could not open table '%1'").arg(sourceText()));
    return false;
  }
  auto reason = [this](const QString& raw) { return saveRefusal(*db_, raw); };
  QString why;
  bool duplicate = false, updated = false;
  {
    // The record is made up inside the transaction that stores it, so that
    // what the host gives a new record (its ID) is taken and stored at once.
    Transaction t(*db_);
    if (!t.active()) {
      why = reason(db_->lastError());
    } else if (why = fillRecord(); why.isEmpty()) {
      if (!records_->update()) {
        why = reason(records_->lastError());
        duplicate = records_->lastErrorWasDuplicate();
      } else if (updated = true; !t.commit()) {
        why = reason(db_->lastError());
        duplicate = db_->lastErrorWasDuplicate();
      }
    }
  }  // rolled back unless committed
  if (!why.isEmpty() || duplicate) {
    say(duplicate ? QStringLiteral("This record could not be saved, as it will create a duplicate value in one of "
                                   "the fields which is meant to be unique")
                  : QStringLiteral("This record could not be saved.¬¬Error: ") + why);
    records_->cancelUpdate();
    // The write reached the snapshot but not the disk: read the rows again.
    if (updated) records_->requery();
    // The fields keep what the user typed, so the save can be tried again.
    emit changed();
    return false;
  }

  const int n = records_->recordCount() + 1;
  if (isNew_ && !fixed_) {
    list_ << makeListEntry();
    listSelection_ = static_cast<int>(list_.size()) - 1;
  }
  recordSetResetChanged();
  if (!fixed_ && listSelection_ >= 0 && listSelection_ < list_.size()) list_[listSelection_] = makeListEntry();
  if (hooks_.saveRecordset) hooks_.saveRecordset(n);
  showRecord();
  return true;
}

QString TableEditor::fillRecord() {
  if (isNew_) {
    records_->addNew();
    if (hooks_.recordAdded) {
      const QString why = hooks_.recordAdded(*records_);
      if (!why.isEmpty()) return why;
    }
  }
  for (size_t i = 0; i < fields_.size(); ++i) {
    const FieldDef& f = fields_[i];
    const Row& r = rows_[i];
    QVariant v;
    switch (f.kind) {
      case KindCheck:
        v = r.checked ? 1 : 0;
        break;
      case KindPulldown:
        if (f.flags & Date) {
          const auto d = readDate(r.text);
          if (!d) continue;  // not a date: the column keeps its value
          v = d->toString(Qt::ISODate);
        } else {
          if (r.selected < 0 || r.selected >= static_cast<int>(f.pulldowns.size()))
            return QStringLiteral("'%1' has no choice").arg(f.label);
          v = f.pulldowns[static_cast<size_t>(r.selected)].value;
        }
        break;
      case KindText:
        if (isStatement(f, r.text)) {
          const QString why = numberProblem(f, r.text);
          if (!why.isEmpty()) return QStringLiteral("'%1' %2").arg(f.label, why);
          v = r.text.trimmed();
        } else if (checkedAsNumber(f, r.text)) {
          // Checked by validateAllFields, read again here in case a caller
          // writes without it.
          const std::optional<double> n = f.number->read(r.text);
          if (!n) return QStringLiteral("'%1' %2").arg(f.label, f.number->problem(r.text));
          if (f.numberCell == NumberCell::TextOrStatement)
            v = r.text.trimmed();
          else
            v = f.number->whole ? QVariant(static_cast<qint64>(*n)) : QVariant(*n);
        } else if ((f.flags & ~Required) == Digits) {
          // A number beyond double's range is refused, not stored as a shorter one.
          try {
            v = vb::val(r.text);
          } catch (const VbError& e) {
            return QStringLiteral("'%1' %2").arg(f.label, e.description());
          }
        } else {
          v = r.text;
        }
        break;
    }
    if (!records_->setValue(f.fieldName, v)) return QStringLiteral("Could not find column '%1'").arg(f.fieldName);
  }
  if (hooks_.aboutToWrite) hooks_.aboutToWrite(*records_);
  return {};
}

void TableEditor::clearFields() {
  for (size_t i = 0; i < fields_.size() && i < rows_.size(); ++i) {
    const FieldDef& f = fields_[i];
    Row& r = rows_[i];
    r.text.clear();
    r.checked = false;
    r.selected = -1;
    if (f.kind == KindPulldown && !f.pulldowns.empty()) {
      r.selected = 0;
      r.text = f.pulldowns.front().display.toString();
      r.backColour = f.pulldowns.front().colour;
    }
    r.tag = r.text;
  }
}

void TableEditor::newRecord() {
  if (!built_ || !recordSetOKToProceed()) return;
  if (!isNew_) listBeforeNew_ = listSelection_;  // a New over a new record keeps the first one's
  dataEnabled_ = true;
  deleteEnabled_ = true;  // Delete drops the new record, on an empty table too
  enableFields(false);
  listEnabled_ = false;
  listSelection_ = -1;
  clearFields();
  for (const FieldDef& f : fields_) {
    if (f.maxCode == -1) continue;
    const int code = db_ ? db_->uniqueNumber(table_, f.fieldName, 1, f.maxCode) : -1;
    if (code == -1) {
      say(QStringLiteral("Could not find a free code for field '%1' in table %2").arg(f.fieldName, sourceText()));
      continue;
    }
    setFieldValue(f.fieldName, f.format.isEmpty() ? QString::number(code) : vbfmt::format(double(code), f.format));
  }
  if (hooks_.newRecord) hooks_.newRecord((records_ ? records_->recordCount() : 0) + 1);
  enableFields(true);
  listEnabled_ = true;
  focus_ = fields_.empty() ? -1 : 0;
  isNew_ = true;
  // Not the last count: that would read "No Records" or "3 of 12" over a
  // record that is in no count yet. Showing a record (after a save, a move
  // or a list choice) counts again.
  countText_ = kNewRecord;
  recordSetHasChanged();
  untouchedNew_ = true;  // until the user changes a field
}

void TableEditor::deleteRecord() {
  if (!built_) return;
  if (isNew_) {
    dropNewRecord();
    return;
  }
  if (!records_ || !recordsOpen_ || records_->recordCount() <= 0) return;
  if (!messenger_ || messenger_->msg(QString(), kDeleteQuestion, msg::YesNo) != msg::Yes)
    return;
  const int idx = listSelection_;
  if (!records_->remove()) {
    say(QStringLiteral("This record could not be deleted.¬¬Error: ") + records_->lastError());
    return;
  }
  enableFields(false);
  clearFields();
  if (hooks_.recordDeleted) hooks_.recordDeleted(records_->recordCount() + 1);
  if (fixed_) {
    move(Move::Next);
  } else if (idx != -1 && idx < list_.size()) {
    list_.removeAt(idx);
    if (idx < list_.size())
      chooseListEntry(idx);
    else if (!list_.isEmpty())
      chooseListEntry(static_cast<int>(list_.size()) - 1);
    else
      openRecordSource(currentSelector_, -1, false);
  }
  reQuery();
}

void TableEditor::dropNewRecord() {
  // The record set's current row is still the stored record shown before
  // New: removing it here would delete a record the user is not looking at,
  // whose place the new one has taken on screen. Only the new record goes.
  if (!untouchedNew_ && (!messenger_ || messenger_->msg(QString(), kDeleteQuestion, msg::YesNo) != msg::Yes))
    return;
  if (records_) records_->cancelUpdate();
  clearFields();
  recordSetResetChanged();
  if (recordsOpen_ && records_ && records_->recordCount() > 0 && !records_->bof() && !records_->eof()) {
    if (!fixed_ && listBeforeNew_ < list_.size()) listSelection_ = listBeforeNew_;
    showRecord();
    return;
  }
  // No stored record was shown before New: the editor is empty again.
  dataEnabled_ = deleteEnabled_ = false;
  countText_ = kNoRecords;
  emit changed();
}

// ---- moving --------------------------------------------------------------

void TableEditor::move(Move how) {
  listSelection_ = -1;
  if (!records_ || !recordsOpen_ || records_->recordCount() == 0) {
    emit changed();
    return;
  }
  if (!recordSetOKToProceed()) {
    emit changed();
    return;
  }
  const int last = records_->recordCount() - 1;
  switch (how) {
    case Move::First:
      records_->moveFirst();
      break;
    case Move::Last:
      records_->moveLast();
      break;
    case Move::Next:
      records_->moveTo(std::min(records_->absolutePosition() + 1, last));
      break;
    case Move::Previous:
      records_->moveTo(std::max(records_->absolutePosition() - 1, 0));
      break;
  }
  showRecord();
}

}  // namespace orv
