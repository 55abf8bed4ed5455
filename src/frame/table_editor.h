#pragma once
// The table editor: browses and edits the rows of one table through
// selectors (ways of choosing a row) and fields (the columns edited), and
// saves, creates and deletes rows on its own, telling its host through hooks.
//
// Design rule: this is the headless model of the control. It holds every
// state a view shows (frames, lists, field rows, buttons, the date picker)
// with its place in twips, and takes the user's gestures as calls; the widget
// only mirrors it. The record source is structured (table, user rows only,
// order column, bound search value), so nothing typed or stored ever becomes
// SQL text, and a search over the user rows is combined with AND.
// Every save runs in one transaction on the one database connection; a save
// that fails keeps the user's edits on screen instead of dropping them.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/db/editable_rowset.h"
#include "core/number_rule.h"

namespace orv {

class Database;
class Messenger;

class TableEditor : public QObject {
  Q_OBJECT
 public:
  enum Kind { KindText = 1, KindPulldown = 2, KindCheck = 3 };
  // Type bits of a field, of a search selector and of isCharValid.
  enum Bits {
    Letters = 1,   // a-z, A-Z; a search value is a text
    Digits = 2,    // 0-9 and "."; a text field of exactly these bits stores a number
    Space = 4,     // always accepted anyway
    Others = 8,    // the other printable characters 33-47, 58-63 and the pound sign
    Date = 16,     // edited through the date picker, stored as a date
    Truth = 32,    // a search value is true or false
    Required = 64  // must not be empty when saved
  };
  static constexpr int kDefaultBits = Letters | Digits | Space | Others;  // 15
  static constexpr quint32 kDefaultPulldownColour = 0x80FF80;             // red in the low byte
  static constexpr const char* kSelectNewDate = "Select new date";
  // Why a save failed while another program holds the database.
  static constexpr const char* kDatabaseInUse =
      "The database is in use by another program (it is locked); nothing was saved. Try again when it is free";
  // Why a save into `db` failed, where the engine's own text (`raw`) names
  // no cause the user can act on: the database locked by another program,
  // or replaced under the open connection ("attempt to write a readonly
  // database").
  static QString saveRefusal(const Database& db, const QString& raw);

  // Where a number field's value goes: a number column gets the number; a
  // text column that may also hold a data statement ("$...") gets the
  // number or the statement as typed, trimmed.
  enum class NumberCell { Number, TextOrStatement };
  // Why a data statement cannot be stored ("" when it can); the statement
  // is the trimmed text, "$" included.
  using StatementCheck = std::function<QString(const QString& statement)>;

  struct PulldownEntry {
    QVariant display, value;
    quint32 colour = kDefaultPulldownColour;
  };
  struct SelectorOption {
    QString fieldName, label;
  };
  struct SelectorDef {
    bool isSearch = false;
    int searchFlags = 0;
    QString caption, fieldName;
    std::vector<SelectorOption> options;
  };
  struct FieldDef {
    QString label, fieldName;
    int kind = KindText;
    int flags = kDefaultBits;
    QString format;
    std::vector<PulldownEntry> pulldowns;
    int maxCode = -1;
    // A number column: a text that is not empty must meet the rule and is
    // stored as the number.
    std::optional<NumberRule> number;
    NumberCell numberCell = NumberCell::Number;
    StatementCheck statementCheck;  // a statement without one is stored unchecked
  };
  struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
  };
  // One field row as the view shows it: the label and the one edit control
  // of the field's kind.
  struct Row {
    int top = 0;  // label, text box and check box; the pulldown sits 30 twips higher
    QString toolTip;
    QString text;        // text box, or the pulldown's shown text
    int selected = -1;   // pulldown entry, -1 for none
    bool checked = false;
    QString tag;         // the text the pulldown showed when the row was read
    quint32 backColour = 0xFFFFFF;
  };
  struct DatePicker {
    bool visible = false;
    int field = -1;
    QDate date;
  };

  // What the host is told. recordAdded fills the columns that are not edited
  // in a new row, inside the transaction that stores it; it answers "" or
  // why the save must stop (which rolls back what it wrote).
  struct Hooks {
    std::function<void(int recordNumber)> newRecord;
    std::function<void(int recordNumber)> recordDeleted;
    std::function<QString(EditableRowSet& rs)> recordAdded;
    std::function<void(int recordNumber)> saveRecordset;
    std::function<void(int recordNumber)> recordRead;
    std::function<void(EditableRowSet& rs)> aboutToWrite;
  };

  explicit TableEditor(Messenger* messenger, QObject* parent = nullptr);
  ~TableEditor() override;

  Hooks& hooks() { return hooks_; }

  // Configuration.
  void initialise();
  void setColours(quint32 backColour);
  // Extras: "column" or "column#label", shown after the selector's column.
  void addSelector(const QString& title, const QString& field, const QStringList& extras = {});
  void addSearchSelector(const QString& title, const QString& field, int searchBits,
                         const QStringList& extras = {});
  // A fixed record source in place of the selectors (nullopt: back to the
  // selectors). Structured like every other source: raw query text is never
  // taken.
  void setSelector(std::optional<EditableRowSet::Source> fixed);
  void addField(const QString& title, const QString& name, int kind = KindText, int bits = kDefaultBits,
                const QString& format = {}, int maxCode = -1);
  void addPulldown(int field = -1, const QVariant& display = {}, const QVariant& store = {},
                   quint32 colour = kDefaultPulldownColour);
  // The field (-1: the last added) holds a number of the rule's range (or,
  // for TextOrStatement, a data statement that `check` accepts); an empty
  // text stays allowed unless the field is required.
  void setNumberRule(int field, const NumberRule& rule, NumberCell cell = NumberCell::Number,
                     StatementCheck check = {});

  struct EditOptions {
    QString recordTitle = QStringLiteral("Record");
    bool allowEdit = true, allowNew = true, allowDelete = true;
    bool firstReadOnOpen = true;
    bool showEditFieldsInControl = true;
  };
  // Builds the editor on the shared connection (table + which rows).
  void editDatabase(Database* db, const QString& table, EditableRowSet::Source::Rows rows,
                    const EditOptions& options);
  void editDatabase(Database* db, const QString& table, EditableRowSet::Source::Rows rows) {
    editDatabase(db, table, rows, EditOptions{});
  }
  // Builds the editor on a connection of its own to a database file.
  void editDatabase(const QString& file, const QString& table, EditableRowSet::Source::Rows rows,
                    const EditOptions& options);
  void reQuery();

  // Field values by column name or label (trimmed, without regard to case).
  QVariant setFieldValue(const QString& name, const QVariant& value);
  QVariant getFieldValue(const QString& name) const;
  void recordSetHasChanged();
  void recordSetResetChanged();
  // Asks about unsaved changes; true when the caller may go on. A save that
  // fails answers false, so the caller stays on the record with its edits.
  // A new record the user has not changed is let go without a question.
  bool recordSetOKToProceed();
  bool validateAllFields();
  static QString isCharValid(const QString& ch, int bits);
  static bool isInChar(const QString& ch, int min, int max);
  // "#month/day/year#" for a value that reads as a date, else empty.
  static QString makeUSDate(const QVariant& x);
  // The bound value a search compares with, nullopt when the text cannot be
  // one (a date search for a text that is no date).
  static std::optional<QVariant> searchValue(const QString& text, int bits);

  // Gestures.
  void chooseSelector(int index);
  void chooseListEntry(int index);
  void search(const QString& text);  // Enter in the search box
  void newSearch();
  void moveFirst() { move(Move::First); }
  void movePrevious() { move(Move::Previous); }
  void moveNext() { move(Move::Next); }
  void moveLast() { move(Move::Last); }
  void typeText(int field, const QString& text);  // the text box's new text
  void clickCheck(int field, bool checked);
  void choosePulldown(int field, int entry);
  void pickDate(const QDate& date);  // the date picker's calendar closed
  void save();
  void newRecord();
  // Deletes the stored record shown; while a new record is typed, drops
  // that new record instead and shows again what was shown before New.
  void deleteRecord();
  // Resizing (twips).
  void resize(int width, int height);
  // How wide the view draws a caption (twips). With it the caption column
  // widens to the longest field label, so no caption is cut off; without
  // it the captions keep their design width.
  using TextWidth = std::function<int(const QString& text)>;
  void setTextWidth(TextWidth measure);

  // State for the view.
  const std::vector<SelectorDef>& selectors() const { return selectors_; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  const std::vector<Row>& rows() const { return rows_; }
  const QStringList& recordList() const { return list_; }
  int listSelection() const { return listSelection_; }
  bool listEnabled() const { return listEnabled_; }
  int currentSelector() const { return currentSelector_; }
  bool built() const { return built_; }
  QString selectionCaption() const { return selectionCaption_; }
  QString dataCaption() const { return dataCaption_; }
  // "2 of 5", "No Records", or "New Record" while a new record is typed.
  QString recordCountText() const { return countText_; }
  QString searchText() const { return searchText_; }
  // The record source as the messages name it.
  QString sourceText() const;
  bool selectionFrameVisible() const { return !fixed_.has_value(); }
  bool selectorVisible() const { return selectorVisible_; }
  bool searchBoxVisible() const { return searchVisible_; }
  bool newSearchVisible() const { return newSearchVisible_; }
  bool listVisible() const { return listVisible_; }
  bool dataFrameEnabled() const { return dataEnabled_; }
  bool fieldsEnabled() const { return fieldsEnabled_; }
  bool editFieldsShown() const { return options_.showEditFieldsInControl; }
  bool saveEnabled() const { return saveEnabled_; }
  bool saveVisible() const { return options_.allowEdit; }
  bool newEnabled() const { return options_.allowNew; }
  bool deleteEnabled() const { return options_.allowDelete && deleteEnabled_; }
  bool deleteVisible() const { return options_.allowDelete; }
  bool recordChanged() const { return changed_; }
  bool isNewRecord() const { return isNew_; }
  quint32 backColour() const { return backColour_; }
  const DatePicker& datePicker() const { return picker_; }
  int focusedField() const { return focus_; }  // the field a new record focuses, -1 none
  const EditableRowSet* records() const { return records_.get(); }

  // Layout (twips), after the layout rules.
  int width() const { return width_; }
  int height() const { return height_; }
  Rect selectionFrame() const { return selectionFrame_; }
  Rect selectorBox() const { return selectorBox_; }
  Rect selectorList() const { return selectorList_; }
  Rect searchBox() const { return searchBox_; }
  Rect newSearchButton() const { return newSearch_; }
  Rect dataFrame() const { return dataFrame_; }
  Rect commandsFrame() const { return commandsFrame_; }
  Rect saveButton() const { return save_; }
  Rect newButton() const { return new_; }
  Rect deleteButton() const { return delete_; }
  // A field row's caption, and its edit control (text box and check box;
  // the pulldown and the date picker sit 30 higher and are 330 tall), in
  // the data frame.
  Rect labelBox(int field) const;
  Rect valueBox(int field) const;
  static constexpr int kLabelLeft = 120, kDesignLabelWidth = 2445, kLabelHeight = 255;
  static constexpr int kLabelGap = 465;  // from a caption's right edge to its edit control
  static constexpr int kFieldRightMargin = 120, kMinValueWidth = 1200;

 signals:
  // Anything the view shows may have changed.
  void changed();
  // The search box wants the focus.
  void searchFocusRequested();

 private:
  enum class Move { First, Previous, Next, Last };
  // The field's text is checked (and stored) as a number: a number field
  // with a text that is neither empty nor a data statement.
  static bool checkedAsNumber(const FieldDef& f, const QString& text);
  static bool isStatement(const FieldDef& f, const QString& text);
  // Why the text of a number field cannot be stored; "" when it can.
  static QString numberProblem(const FieldDef& f, const QString& text);
  void say(const QString& text) const;
  void layout();
  void openRecordSource(int selector, int position, bool keepSearch);
  void fillRecordList(int position);
  QString makeListEntry() const;
  void showRecord();
  bool saveRecord();
  bool writeRecord();
  // Puts the fields (and for a new record what the host adds) into the
  // record set; "" or why it cannot be stored.
  QString fillRecord();
  void clearFields();
  void dropNewRecord();
  void enableFields(bool on);
  QVariant accessFieldValue(const QString& name, const QVariant& value, bool set);
  void move(Move how);
  QString shownValue(const FieldDef& f, const QVariant& v) const;
  EditableRowSet::Source sourceFor(const SelectorDef& s) const;
  bool openRecords(const EditableRowSet::Source& s);

  Messenger* messenger_;
  Hooks hooks_;
  std::vector<SelectorDef> selectors_;
  std::vector<FieldDef> fields_;
  int lastField_ = -1;
  std::optional<EditableRowSet::Source> fixed_;

  Database* db_ = nullptr;
  std::unique_ptr<Database> ownDb_;
  QString table_;
  EditableRowSet::Source::Rows rowsKind_ = EditableRowSet::Source::Rows::All;
  std::unique_ptr<EditableRowSet> records_;
  bool recordsOpen_ = false;
  EditOptions options_;
  bool built_ = false;

  std::vector<Row> rows_;
  QStringList list_;
  int listSelection_ = -1;
  bool listEnabled_ = true;
  int currentSelector_ = 0;
  QString selectionCaption_ = QStringLiteral("Select Record");
  QString dataCaption_ = QStringLiteral("Record Details");
  QString countText_ = QStringLiteral("No Records");
  QString searchText_;
  bool selectorVisible_ = true, searchVisible_ = false, newSearchVisible_ = false, listVisible_ = true;
  bool dataEnabled_ = true, fieldsEnabled_ = true, saveEnabled_ = false, deleteEnabled_ = true;
  bool changed_ = false, isNew_ = false;
  bool untouchedNew_ = false;  // a new record no field of which the user changed
  int listBeforeNew_ = -1;     // the list entry selected when New was pressed
  quint32 backColour_ = 0xC0C0C0;
  DatePicker picker_;
  int focus_ = -1;
  bool filling_ = false;  // rows being filled from the record: not a user change

  TextWidth textWidth_;
  int labelWidth_ = kDesignLabelWidth;

  int width_ = 8505, height_ = 4050;
  Rect selectionFrame_{90, 90, 8325, 795}, selectorBox_{90, 360, 2175, 330}, selectorList_{2280, 360, 5205, 330},
      searchBox_{2640, 360, 4845, 315}, newSearch_{2280, 330, 345, 375}, dataFrame_{90, 1020, 8325, 2325},
      commandsFrame_{90, 3390, 8325, 585}, save_{5280, 150, 915, 375}, new_{6210, 150, 915, 375},
      delete_{7140, 150, 915, 375};
};

}  // namespace orv
