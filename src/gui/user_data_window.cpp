#include "gui/user_data_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/table_editor.h"
#include "gui/control_metrics.h"
#include "magnetics/edit_user_data_screen.h"

namespace orv::gui {

namespace {
QColor fromBgr(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
QString colourSheet(const char* widget, quint32 bgr) {
  return QStringLiteral("%1 { background: %2; }").arg(QLatin1String(widget), fromBgr(bgr).name());
}
}  // namespace

TableEditorWidget::TableEditorWidget(TableEditor& model, QWidget* parent) : QWidget(parent), model_(model) {
  selectionFrame_ = new QGroupBox(this);
  selector_ = new QComboBox(selectionFrame_);
  selector_->setToolTip(QStringLiteral("Select the field to organise records by"));
  newSearch_ = new QPushButton(QStringLiteral("?"), selectionFrame_);
  newSearch_->setToolTip(QStringLiteral("Click for a new search"));
  list_ = new QComboBox(selectionFrame_);
  list_->setToolTip(QStringLiteral("Available records"));
  searchBox_ = new QLineEdit(selectionFrame_);
  searchBox_->setToolTip(QStringLiteral("Type the search value here, press return to list matches"));
  dataFrame_ = new QGroupBox(this);
  commandsFrame_ = new QGroupBox(this);
  auto button = [this](const char* text, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(text), commandsFrame_);
    b->setToolTip(QString::fromUtf8(tip));
    return b;
  };
  first_ = button("<<", "Move to First Item");
  previous_ = button("<", "Move to Previous Item");
  next_ = button(">", "Move to Next Item");
  last_ = button(">>", "Move to Last Item");
  save_ = button("Save", "Save changes to this record");
  new_ = button("New", "Create a new record");
  delete_ = button("Delete", "Delete this record");
  count_ = new QLabel(commandsFrame_);
  count_->setToolTip(QStringLiteral("Current record number"));
  picker_ = new QDateEdit(dataFrame_);
  picker_->setCalendarPopup(true);
  picker_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  picker_->hide();

  connect(selector_, &QComboBox::activated, this, [this](int i) { model_.chooseSelector(i); });
  connect(list_, &QComboBox::activated, this, [this](int i) { model_.chooseListEntry(i); });
  connect(newSearch_, &QPushButton::clicked, this, [this] { model_.newSearch(); });
  connect(searchBox_, &QLineEdit::returnPressed, this, [this] { model_.search(searchBox_->text()); });
  connect(first_, &QPushButton::clicked, this, [this] { model_.moveFirst(); });
  connect(previous_, &QPushButton::clicked, this, [this] { model_.movePrevious(); });
  connect(next_, &QPushButton::clicked, this, [this] { model_.moveNext(); });
  connect(last_, &QPushButton::clicked, this, [this] { model_.moveLast(); });
  connect(save_, &QPushButton::clicked, this, [this] { model_.save(); });
  connect(new_, &QPushButton::clicked, this, [this] { model_.newRecord(); });
  connect(delete_, &QPushButton::clicked, this, [this] { model_.deleteRecord(); });
  connect(picker_, &QDateEdit::userDateChanged, this, [this](const QDate& d) {
    if (!refreshing_) model_.pickDate(d);
  });
  connect(&model_, &TableEditor::changed, this, &TableEditorWidget::refresh);
  // The captions are drawn in the data frame's font; the model widens their
  // column to the longest.
  model_.setTextWidth([this](const QString& text) {
    return twips::fromPxX(this, dataFrame_->fontMetrics().horizontalAdvance(text));
  });
  connect(&model_, &TableEditor::searchFocusRequested, this, [this] { searchBox_->setFocus(); });
  refresh();
}

// The model outlives its view: it must not measure with a widget that is gone.
TableEditorWidget::~TableEditorWidget() {
  disconnect(&model_, nullptr, this, nullptr);
  model_.setTextWidth({});
}

void TableEditorWidget::place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(twips::toPxX(this, left), twips::toPxY(this, top), twips::toPxX(this, width),
                 twips::toPxY(this, height));
}

void TableEditorWidget::rebuildRows() {
  for (RowWidgets& r : rows_) {
    delete r.label;
    delete r.text;
    delete r.pulldown;
    delete r.check;
  }
  rows_.clear();
  const auto& fields = model_.fields();
  for (size_t i = 0; i < model_.rows().size() && i < fields.size(); ++i) {
    const auto& f = fields[i];
    RowWidgets w;
    w.label = new QLabel(f.label, dataFrame_);
    const int index = static_cast<int>(i);
    if (f.kind == TableEditor::KindText) {
      w.text = new QLineEdit(dataFrame_);
      w.text->installEventFilter(this);
      w.text->setProperty("row", index);
      connect(w.text, &QLineEdit::textEdited, this, [this, index](const QString& t) { model_.typeText(index, t); });
    } else if (f.kind == TableEditor::KindPulldown) {
      w.pulldown = new QComboBox(dataFrame_);
      for (const auto& e : f.pulldowns) w.pulldown->addItem(e.display.toString());
      connect(w.pulldown, &QComboBox::activated, this, [this, index](int e) { model_.choosePulldown(index, e); });
    } else {
      w.check = new QCheckBox(f.label, dataFrame_);
      connect(w.check, &QCheckBox::clicked, this, [this, index](bool on) { model_.clickCheck(index, on); });
    }
    for (QWidget* c : {static_cast<QWidget*>(w.label), static_cast<QWidget*>(w.text),
                       static_cast<QWidget*>(w.pulldown), static_cast<QWidget*>(w.check)})
      if (c) c->show();
    rows_.push_back(w);
  }
}

void TableEditorWidget::refresh() {
  refreshing_ = true;
  if (rows_.size() != model_.rows().size()) rebuildRows();
  // The frames keep a border and their caption on it, as the other windows' frames.
  setStyleSheet(colourSheet("QGroupBox", model_.backColour()).replace(
                    QStringLiteral(" }"), QStringLiteral(" border: 1px solid #8c8c8c; border-radius: 3px; margin-top: 7px; }")) +
                QStringLiteral(" QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"));

  place(selectionFrame_, model_.selectionFrame().left, model_.selectionFrame().top, model_.selectionFrame().width,
        model_.selectionFrame().height);
  selectionFrame_->setTitle(model_.selectionCaption());
  selectionFrame_->setVisible(model_.selectionFrameVisible());
  const auto sb = model_.selectorBox(), sl = model_.selectorList(), ss = model_.searchBox(),
             ns = model_.newSearchButton();
  place(selector_, sb.left, sb.top, sb.width, sb.height);
  place(list_, sl.left, sl.top, sl.width, sl.height);
  place(searchBox_, ss.left, ss.top, ss.width, ss.height);
  place(newSearch_, ns.left, ns.top, ns.width, ns.height);
  selector_->clear();
  for (const auto& s : model_.selectors()) selector_->addItem(s.caption);
  selector_->setCurrentIndex(model_.currentSelector());
  selector_->setVisible(model_.selectorVisible());
  list_->clear();
  list_->addItems(model_.recordList());
  list_->setCurrentIndex(model_.listSelection());
  list_->setEnabled(model_.listEnabled());
  list_->setVisible(model_.listVisible());
  searchBox_->setVisible(model_.searchBoxVisible());
  if (searchBox_->text() != model_.searchText() && model_.searchText().isEmpty()) searchBox_->clear();
  newSearch_->setVisible(model_.newSearchVisible());

  const auto df = model_.dataFrame(), cf = model_.commandsFrame();
  place(dataFrame_, df.left, df.top, df.width, df.height);
  dataFrame_->setTitle(model_.dataCaption());
  // Without a record (before New) only the edit controls are off: a
  // disabled frame would grey its captions out on its grey background,
  // where they cannot be read.
  const bool editable = model_.fieldsEnabled() && model_.dataFrameEnabled();
  dataFrame_->setVisible(model_.editFieldsShown());
  place(commandsFrame_, cf.left, cf.top, cf.width, cf.height);
  commandsFrame_->setVisible(model_.editFieldsShown());
  place(first_, 60, 150, 405, 375);
  place(previous_, 450, 150, 345, 375);
  place(next_, 2160, 150, 345, 375);
  place(last_, 2490, 150, 405, 375);
  place(count_, 840, 210, 1245, 225);
  count_->setText(model_.recordCountText());
  count_->setAlignment(Qt::AlignCenter);
  const auto sv = model_.saveButton(), nw = model_.newButton(), dl = model_.deleteButton();
  place(save_, sv.left, sv.top, sv.width, sv.height);
  place(new_, nw.left, nw.top, nw.width, nw.height);
  place(delete_, dl.left, dl.top, dl.width, dl.height);
  save_->setEnabled(model_.saveEnabled());
  save_->setVisible(model_.saveVisible());
  new_->setVisible(model_.newEnabled());
  delete_->setEnabled(model_.deleteEnabled());
  delete_->setVisible(model_.deleteVisible());

  for (size_t i = 0; i < rows_.size(); ++i) {
    const auto& r = model_.rows()[i];
    RowWidgets& w = rows_[i];
    const int index = static_cast<int>(i);
    const auto label = model_.labelBox(index), value = model_.valueBox(index);
    place(w.label, label.left, label.top, label.width, label.height);
    if (w.text) {
      place(w.text, value.left, value.top, value.width, value.height);
      if (w.text->text() != r.text) w.text->setText(r.text);
      w.text->setToolTip(r.toolTip);
      w.text->setEnabled(editable);
    }
    if (w.pulldown) {
      place(w.pulldown, value.left, value.top, value.width, value.height);
      if (r.selected >= 0)
        w.pulldown->setCurrentIndex(r.selected);
      else
        w.pulldown->setCurrentIndex(-1);
      w.pulldown->setToolTip(r.toolTip);
      colourComboBox(w.pulldown, fromBgr(r.backColour), colouredComboSheet(fromBgr(r.backColour)));
      w.pulldown->setEnabled(editable);
    }
    if (w.check) {
      place(w.check, value.left, value.top, value.width, value.height);
      w.check->setChecked(r.checked);
      w.check->setEnabled(editable);
    }
  }
  const auto& dp = model_.datePicker();
  picker_->setVisible(dp.visible);
  if (dp.visible && dp.field >= 0 && dp.field < static_cast<int>(rows_.size())) {
    const auto box = model_.valueBox(dp.field);
    place(picker_, box.left, box.top, box.width, box.height);
    picker_->setDate(dp.date);
    picker_->raise();
    picker_->setFocus();
  }
  refreshing_ = false;
}

void TableEditorWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  model_.resize(twips::fromPxX(this, width()), twips::fromPxY(this, height()));
}

bool TableEditorWidget::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int row = watched->property("row").toInt();
    if (!k->text().isEmpty() && row >= 0 && row < static_cast<int>(model_.fields().size()) &&
        TableEditor::isCharValid(k->text(), model_.fields()[static_cast<size_t>(row)].flags).isEmpty())
      return true;  // the key is dropped
  }
  return QWidget::eventFilter(watched, e);
}

EditUserDataWindow::EditUserDataWindow(magnetics::EditUserDataScreen& screen, QWidget* parent)
    : FormWindow(screen, nullptr, parent), model_(screen.editor()) {
  editor_ = new TableEditorWidget(screen.editor(), this);
  const TwipsRect p = magnetics::EditUserDataScreen::kEditorPlace;
  editor_->setGeometry(twips::toPxX(this, p.left), twips::toPxY(this, p.top), twips::toPxX(this, p.width),
                       twips::toPxY(this, p.height));
  auto fit = [this, &screen] {
    // The window follows the editor's height: the core page is shorter.
    const int h = screen.editor().height();
    editor_->resize(editor_->width(), twips::toPxY(this, h));
    setFixedSize(twips::toPxX(this, magnetics::EditUserDataScreen::kInnerWidth),
                 twips::toPxY(this, h + magnetics::EditUserDataScreen::kEditorPlace.top + 60));
  };
  connect(&screen.editor(), &TableEditor::changed, this, fit);
  fit();
  setCloseHandler([s = &screen] {
    if (!s->queryClose()) return false;
    s->unload();
    return true;
  });
  setClosesOnEscape();
}

// The editor's view goes with this window's children, after this body, and
// tells the model on its way out, which answers with changed(): fitting
// this half-destroyed window to it then would resize a widget that is no
// longer a window. The window stops following the model first.
EditUserDataWindow::~EditUserDataWindow() { disconnect(&model_, nullptr, this, nullptr); }

}  // namespace orv::gui
