#include "gui/screen_windows.h"

#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QVBoxLayout>

#include "components/calculator_screen.h"
#include "frame/menu_model.h"
#include "gui/control_bar_widget.h"
#include "gui/control_metrics.h"
#include "gui/form_controls_view.h"
#include "gui/menu_bar_view.h"
#include "gui/toolbar_icons.h"
#include "gui/window_parts.h"
#include "gui/xbutton.h"
#include "screens/advanced_form.h"
#include "screens/advanced_screen.h"
#include "screens/simple_screen.h"

namespace orv::gui {

namespace {

const char* const kBackground = "#e9eef5";

// The pictures of image buttons, keyed as the buttons name them.
XImageList* loadPictures(QWidget* host, const QString& listName, const QString& folder, const QStringList& keys,
                         const QSize& size) {
  auto* list = new XImageList(listName, host);
  for (const QString& k : keys) {
    const QPixmap pm = renderPicture(QDir(folder).filePath(k + QStringLiteral(".svg")), size);
    if (!pm.isNull()) list->add(k, pm);
  }
  return list;
}

void setUpImageButton(XButton* b, const QString& list, const QString& key, bool hasDisabled) {
  b->setStyle(XButton::kImageStyle);
  b->setBorderStyle(1);
  b->setBorderWidth(3);
  b->setImageList(list);
  b->setXButtonImage(XButton::ImageEnabled, key);
  b->setXButtonImage(XButton::ImageClicked, key + QStringLiteral("Click"));
  b->setXButtonImage(XButton::ImageOver, key + QStringLiteral("Over"));
  b->setXButtonImage(XButton::ImageDisabled, hasDisabled ? key + QStringLiteral("Disabled") : QString());
}


}  // namespace

QVBoxLayout* windowLayout(QWidget* w, bool fixedSize) {
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The window takes the size its contents need, and keeps it.
  if (fixedSize) layout->setSizeConstraint(QLayout::SetFixedSize);
  return layout;
}

// The menu bar and the toolbar with its selector bar, on top of a window.
ControlBarWidget* addMenusAndToolbar(QWidget* window, QVBoxLayout* layout, const std::vector<MenuArray*>& menus,
                                     ControlBarModel& bar, const ToolbarIcons* icons, QMenuBar** menuBar) {
  *menuBar = new QMenuBar(window);
  bindMenuBar(*menuBar, menus);
  layout->setMenuBar(*menuBar);
  auto* widget = new ControlBarWidget(bar, icons, window);
  layout->addWidget(widget);
  return widget;
}

QWidget* clientArea(QWidget* parent, int widthTwips, int heightTwips) {
  auto* area = new QWidget(parent);
  area->setObjectName(QStringLiteral("client"));
  area->setFixedSize(px(widthTwips), px(heightTwips));
  area->setAutoFillBackground(true);
  QPalette pal = area->palette();
  pal.setColor(QPalette::Window, QColor(QString::fromLatin1(kBackground)));
  area->setPalette(pal);
  return area;
}

void followHighlightedRow(QListWidget* list, QObject* context, std::function<void(int row)> chosen) {
  QObject::connect(list, &QListWidget::itemSelectionChanged, context, [list, chosen = std::move(chosen)] {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    chosen(selected.isEmpty() ? -1 : list->row(selected.front()));
  });
}


// ---------------------------------------------------------------- main window

SimpleWindow::SimpleWindow(SimpleScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                           const QString& assetsDir, QWidget* parent)
    : FormWindow(screen.form(), positions, parent), screen_(screen) {
  auto* layout = windowLayout(this);
  bar_ = addMenusAndToolbar(this, layout, screen.menuBar(), screen.controlBar(), icons, &menu_);

  const QString folder = QDir(assetsDir).filePath(QString::fromLatin1(kButtonPictureFolder));
  QStringList keys;
  for (int i = 0; i < SimpleScreen::kMainButtons; ++i) {
    const QString k = screen.mainButton(i)->tag();
    keys << k << k + QStringLiteral("Click") << k + QStringLiteral("Over") << k + QStringLiteral("Disabled");
  }
  const TwipsRect first = screen.mainButton(0)->geometry();
  loadPictures(this, QStringLiteral("ButtonImageList"), folder, keys, QSize(px(first.width), px(first.height)));

  const TwipsRect last = screen.mainButton(SimpleScreen::kMainButtons - 1)->geometry();
  QWidget* area = clientArea(this, last.left + last.width + first.left, first.top * 2 + first.height);
  for (int i = 0; i < SimpleScreen::kMainButtons; ++i) {
    Control* c = screen.mainButton(i);
    auto* b = new XButton(area);
    setUpImageButton(b, QStringLiteral("ButtonImageList"), c->tag(), i == 1 || i == 3);
    const TwipsRect& g = c->geometry();
    b->setGeometry(pxRect(g.left, g.top, g.width, g.height));
    b->setToolTip(c->toolTip());
    b->setEnabled(c->isEnabled());
    connect(c, &Control::changed, b, [b, c] { b->setEnabled(c->isEnabled()); });
    connect(b, &XButton::clicked, this, [this, i] { screen_.mainButtonClick(i); });
    buttons_ << b;
  }
  const QPixmap arrow = renderPicture(QDir(folder).filePath(QStringLiteral("Arrow.svg")), QSize(34, 34));
  for (int i = 0; i < SimpleScreen::kMainButtons - 1; ++i) {
    const TwipsRect& g = screen.form().control(QStringLiteral("arrow"), i)->geometry();
    auto* a = new QLabel(area);
    a->setPixmap(arrow);
    a->setAlignment(Qt::AlignCenter);
    a->setGeometry(pxRect(g.left, g.top, g.width, g.height));
  }
  layout->addWidget(area);
}

XButton* SimpleWindow::mainButton(int index) const { return buttons_.value(index); }

// ---------------------------------------------------------------- advanced screen

AdvancedWindow::AdvancedWindow(AdvancedScreen& screen, WindowPositionStore* positions, const ToolbarIcons* icons,
                               const QString& assetsDir, AdvancedWindowHooks hooks, QWidget* parent)
    : FormWindow(screen.form(), positions, parent), screen_(screen), hooks_(std::move(hooks)) {
  auto* layout = windowLayout(this);
  bar_ = addMenusAndToolbar(this, layout, screen.menuBar(), screen.controlBar(), icons, &menu_);

  const char* const steps[] = {"StepCalculate", "StepGraph", "StepInductor", "StepTransformer", "StepCalculator"};
  QStringList keys;
  for (const char* s : steps)
    for (const char* suffix : {"", "Click", "Over", "Disabled"}) keys << QString::fromLatin1(s) + suffix;
  const TwipsRect stepGeometry = screen.form().control(QStringLiteral("Command_Button"), 0)->geometry();
  loadPictures(this, QStringLiteral("StepImageList"), QDir(assetsDir).filePath(QString::fromLatin1(kButtonPictureFolder)),
               keys, QSize(px(stepGeometry.width), px(stepGeometry.height)));

  QWidget* area = clientArea(this, kAdvancedClientArea.width, kAdvancedClientArea.height);
  AdvancedScreen* s = &screen_;
  auto factory = [this, s, steps](Control& c, QWidget* host) -> QWidget* {
    if (c.name() == QLatin1String("Command_Button")) {
      auto* b = new XButton(host);
      setUpImageButton(b, QStringLiteral("StepImageList"), QString::fromLatin1(steps[c.index()]), true);
      const int index = c.index();
      connect(b, &XButton::clicked, this, [s, index] { s->commandButtonClick(index); });
      return b;
    }
    if (c.name() == QLatin1String("ShowCalculationPulldown") || c.name() == QLatin1String("OutputInfo")) {
      auto* l = new QLabel(host);
      l->setFont(controlFont(13, c.name() == QLatin1String("OutputInfo")));
      l->setStyleSheet(QStringLiteral("border: none; color: #1f3b63;"));
      if (c.name() == QLatin1String("ShowCalculationPulldown")) {
        l->setAlignment(Qt::AlignCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
      }
      return l;
    }
    return nullptr;
  };
  view_ = new FormControlsView(screen.form(), area, factory,
                               [s](const QString& strip, int tab) { return s->tabVisible(strip, tab); });
  // The history list drops over the output frames.
  if (auto* list = qobject_cast<QListWidget*>(view_->widget(QStringLiteral("CalculationPulldown")))) {
    list->raise();
    list->installEventFilter(this);
    list->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid #2f6fbf; background: #ffffff; }"));
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
      if (hooks_.historyLineClicked) hooks_.historyLineClicked(list->row(item));
    });
    // The dropped list takes the focus, so that moving it elsewhere closes
    // the list again (the view's own binding has shown it by now).
    if (ComboModel* model = screen.form().combo(QStringLiteral("CalculationPulldown")))
      connect(model, &Control::changed, list, [list, model] {
        if (model->isVisible() && list->isVisible() && !list->hasFocus()) list->setFocus(Qt::PopupFocusReason);
      });
  }
  layout->addWidget(area);

  connect(&screen, &AdvancedScreen::layoutChanged, view_, &FormControlsView::refreshAll);
  connect(&screen, &AdvancedScreen::focusInputTabsRequested, this, [this] {
    if (QWidget* tabs = view_->widget(QStringLiteral("input_tabstrip"))) tabs->setFocus();
  });
  setCloseHandler([s] { return !s->queryUnload(true); });
}

bool AdvancedWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!view_) return FormWindow::eventFilter(watched, event);
  if (watched == view_->widget(QStringLiteral("ShowCalculationPulldown")) &&
      event->type() == QEvent::MouseButtonRelease) {
    screen_.showCalculationPulldownClicked();
    return true;
  }
  if (watched == view_->widget(QStringLiteral("CalculationPulldown"))) {
    // Esc closes the dropped list as moving the focus away does.
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    if ((escape || event->type() == QEvent::FocusOut) && hooks_.historyListLostFocus) hooks_.historyListLostFocus();
    if (escape) return true;
  }
  return FormWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- component calculator

CalculatorWindow::CalculatorWindow(CalculatorScreen& screen, WindowPositionStore* positions,
                                   const ToolbarIcons* icons, const QString& assetsDir, QWidget* parent)
    : FormWindow(screen.form(), positions, parent) {
  auto* layout = windowLayout(this);
  bar_ = addMenusAndToolbar(this, layout, screen.menuBar(), screen.controlBar(), icons, &menu_);

  QStringList keys;
  for (int i = 0; i < CalculatorScreen::kButtons; ++i) {
    const QString k = screen.button(i)->tag();
    keys << k << k + QStringLiteral("Click") << k + QStringLiteral("Over");
  }
  const TwipsRect g = screen.button(0)->geometry();
  loadPictures(this, QStringLiteral("ButtonImageList"), QDir(assetsDir).filePath(QString::fromLatin1(kButtonPictureFolder)),
               keys, QSize(px(g.width), px(g.height)));

  QWidget* area = clientArea(this, kCalculatorClientArea.width, kCalculatorClientArea.height);
  CalculatorScreen* s = &screen;
  auto factory = [this, s](Control& c, QWidget* host) -> QWidget* {
    for (int i = 0; i < CalculatorScreen::kButtons; ++i) {
      if (&c != s->button(i)) continue;
      auto* b = new XButton(host);
      setUpImageButton(b, QStringLiteral("ButtonImageList"), c.tag(), false);
      connect(b, &XButton::clicked, this, [s, i] { s->buttonClick(i); });
      return b;
    }
    return nullptr;
  };
  view_ = new FormControlsView(screen.form(), area, factory);
  layout->addWidget(area);
}

}  // namespace orv::gui
