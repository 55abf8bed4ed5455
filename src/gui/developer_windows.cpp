#include "gui/developer_windows.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "components/debug_utils.h"
#include "components/trace_viewer.h"
#include "gui/control_metrics.h"
#include "gui/form_controls_view.h"
#include "gui/menu_bar_view.h"
#include "gui/window_parts.h"
#include "gui/xbutton.h"

namespace orv::gui {

// ------------------------------------------------------------ trace viewer

TraceViewerWindow::TraceViewerWindow(components::TextfileViewer& viewer, QWidget* parent)
    : FormWindow(viewer.form(), nullptr, parent), viewer_(viewer) {
  setWindowModality(Qt::NonModal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  bindMenuBar(menuBar_, {&viewer.fileMenu()});
  layout->setMenuBar(menuBar_);
  list_ = new QListWidget(this);
  list_->setObjectName(QString::fromLatin1(components::TextfileViewer::kList));
  list_->setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  // Rows are measured one by one: with uniform item sizes the list cannot
  // scroll sideways, and a long trace line would be cut at the window's edge.
  // A calculation's trace is a few hundred lines; 20,000 lay out in 0.3 s.
  list_->setUniformItemSizes(false);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(list_);

  ComboModel& lines = viewer.fileLines();
  connect(&lines, &ComboModel::itemsChanged, this, &TraceViewerWindow::reload);
  connect(&lines, &ComboModel::listIndexChanged, list_, [this](int i) {
    const QSignalBlocker block(list_);
    list_->setCurrentRow(i);
  });
  // "Break on this message" takes the highlighted line only.
  followHighlightedRow(list_, &lines, [&lines](int row) { lines.setListIndex(row); });
  connect(&viewer, &components::TextfileViewer::topIndexChanged, list_, [this](int i) {
    if (QListWidgetItem* item = list_->item(i)) list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
  });
  connect(list_, &QWidget::customContextMenuRequested, this, [this] { viewer_.rightButtonOnList(); });
  connect(&viewer, &components::TextfileViewer::popupRequested, this, &TraceViewerWindow::popUpFileMenu);
  reload();
}

void TraceViewerWindow::reload() {
  const QSignalBlocker block(list_);
  list_->clear();
  list_->addItems(viewer_.fileLines().items());
  list_->setCurrentRow(viewer_.fileLines().listIndex());
}

void TraceViewerWindow::popUpFileMenu() {
  QMenu menu(this);
  MenuArray& file = viewer_.fileMenu();
  for (const MenuItem* item : file.shownItems()) {
    const int index = item->index;
    menu.addAction(item->caption, this, [&file, index] { file.trigger(index); });
  }
  menu.exec(QCursor::pos());
}

void TraceViewerWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  const int menu = menuBar_ ? menuBar_->height() : 0;
  viewer_.resized(twips::fromPxX(this, e->size().width()), twips::fromPxY(this, e->size().height() - menu));
}

// -------------------------------------------------------------- find dialog

TraceFindWindow::TraceFindWindow(components::TextfileFind& find, QWidget* parent)
    : FormWindow(find.form(), nullptr, parent, Qt::Dialog) {
  setWindowModality(Qt::NonModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const TwipsRect g = find.form().geometry();
  setFixedSize(px(g.width), px(g.height - 300));
  auto* f = &find;
  // The search text is typed into the list of earlier searches; Enter
  // searches as the button does.
  const auto factory = [f](Control& c, QWidget* parentWidget) -> QWidget* {
    if (c.name() != QLatin1String("FindString")) return nullptr;
    auto* combo = new QComboBox(parentWidget);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    ComboModel* model = &f->findString();
    QObject::connect(model, &ComboModel::itemsChanged, combo, [combo, model] {
      const QSignalBlocker block(combo);
      const QString text = combo->currentText();
      combo->clear();
      combo->addItems(model->items());
      combo->setEditText(text);
    });
    QObject::connect(combo, &QComboBox::editTextChanged, model, [model](const QString& t) { model->setText(t); });
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, f, [f] { f->findNextClicked(); });
    return combo;
  };
  view_ = new FormControlsView(find.form(), this, factory);
  if (XButton* b = view_->button(QStringLiteral("FindNext"))) connect(b, &XButton::clicked, f, [f] { f->findNextClicked(); });
}

// ---------------------------------------------------------- developer tools

DebugUtilsWindow::DebugUtilsWindow(components::DebugUtils& tools, QWidget* parent)
    : FormWindow(tools.form(), nullptr, parent, Qt::Dialog) {
  setWindowModality(Qt::NonModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  area_ = new QWidget(this);
  area_->setObjectName(QStringLiteral("debugArea"));
  area_->setStyleSheet(QStringLiteral("QWidget#debugArea { background: #eef2f7; }"));
  auto* t = &tools;
  // The lists show their prompt ("Select Test", "Select Component") until
  // an entry is chosen; choosing a test lays the window out for it.
  const auto factory = [t](Control& c, QWidget* parentWidget) -> QWidget* {
    if (c.type() != Control::Type::ComboBox) return nullptr;
    auto* model = static_cast<ComboModel*>(&c);
    auto* combo = new QComboBox(parentWidget);
    combo->setFont(controlFont(13));
    const auto sync = [combo, model] {
      const QSignalBlocker block(combo);
      combo->clear();
      combo->addItems(model->items());
      combo->setPlaceholderText(model->listIndex() < 0 ? model->text() : QString());
      combo->setCurrentIndex(model->listIndex());
    };
    sync();
    QObject::connect(model, &ComboModel::itemsChanged, combo, sync);
    QObject::connect(model, &ComboModel::listIndexChanged, combo, sync);
    QObject::connect(model, &Control::changed, combo, sync);
    if (c.name() == QLatin1String("DebugTestList"))
      QObject::connect(combo, &QComboBox::activated, t, [t](int i) { t->testSelected(i); });
    else
      QObject::connect(combo, &QComboBox::activated, model, [model](int i) { model->setListIndex(i); });
    return combo;
  };
  view_ = new FormControlsView(tools.form(), area_, factory);
  if (XButton* b = view_->button(QStringLiteral("CommandStartCheck")))
    connect(b, &XButton::clicked, t, [t] { t->startCheck(); });
  // The tools are laid out in twips and nothing in them stretches: the
  // window keeps the size of the chosen test's layout and cannot be
  // resized, so the window manager hangs no resize handle under it (it
  // showed as a strip of empty frame lines below the Start Check button).
  setFixedSize(insideOf(tools.form().geometry()));
}

QSize DebugUtilsWindow::insideOf(const TwipsRect& outer) {
  // The design's width, and its 300 twips for the title bar and the
  // borders whatever frame the window manager draws: a layout has one
  // size, before the window is first framed and after, however often the
  // tests are chosen (the model's width is the framed window's, reported
  // back).
  return QSize(px(components::DebugUtils::kWidth), std::max(1, px(outer.height - 300)));
}

void DebugUtilsWindow::resizeEvent(QResizeEvent* e) {
  FormWindow::resizeEvent(e);
  area_->resize(e->size());
}

void DebugUtilsWindow::applyPlace(const TwipsRect& r, bool withSize) {
  if (withSize) {
    // r is the model's geometry, into which the resize reports back.
    const TwipsRect outer = r;
    setFixedSize(insideOf(outer));
  }
  FormWindow::applyPlace(r, withSize);
}

}  // namespace orv::gui
