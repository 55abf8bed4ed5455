#include "gui/browser_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSvgRenderer>

#include "catalogue/browser_form.h"
#include "core/forms/window_names.h"
#include "gui/control_metrics.h"
#include "gui/xbutton.h"

namespace orv::gui {

// A picture drawn from an SVG file, kept in proportion; clickable, with a
// light frame while the pointer is over it.
class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent, bool framed) : QWidget(parent), framed_(framed) {
    setAttribute(Qt::WA_Hover);
  }
  std::function<void()> onClick;
  // An empty slot has no file: nothing is loaded for it (loading "" makes
  // Qt complain of a missing file name).
  void setPicture(const QString& file) {
    if (file == file_) return;
    file_ = file;
    if (!file.isEmpty()) renderer_.load(file);
    update();
  }
  void setClickable(bool c) {
    clickable_ = c;
    setCursor(c ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF area = rect().adjusted(2, 2, -2, -2);
    if (!file_.isEmpty() && renderer_.isValid()) {
      const QSizeF s = QSizeF(renderer_.defaultSize()).scaled(area.size(), Qt::KeepAspectRatio);
      renderer_.render(&p, QRectF(area.center() - QPointF(s.width() / 2, s.height() / 2), s));
    } else if (framed_) {
      p.setPen(QPen(QColor(160, 170, 185), 1, Qt::DashLine));
      p.drawRoundedRect(area, 6, 6);
    }
    if (framed_ && clickable_ && underMouse()) {
      p.setPen(QPen(QColor(47, 127, 193), 2));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(area.adjusted(-1, -1, 1, 1), 8, 8);
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (clickable_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

 private:
  QSvgRenderer renderer_;
  QString file_;
  bool framed_;
  bool clickable_ = true;
};

namespace {

QRect place(const Control* c, int dy = 0) {
  const TwipsRect g = c->geometry();
  return pxRect(g.left, g.top + dy, g.width, g.height);
}

}  // namespace

BrowserWindow::BrowserWindow(catalogue::BrowserForm& model, const QString& assetsDir, QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(model) {
  setObjectName(QLatin1String(window::BrowserForm));
  setFont(controlFont(12));
  setFixedWidth(px(catalogue::BrowserForm::kWidth));
  const QDir graphics(assetsDir + QStringLiteral("/graphics/browser"));

  // The group frame sits a few pixels lower: a group box's title takes the
  // place the window's caption row gives it in the model.
  selectionFrame_ = new QGroupBox(this);
  selectionFrame_->setGeometry(place(model.selectionFrame()));
  QFont bold = controlFont(12, true);
  for (int s = 0; s < catalogue::BrowserForm::kSlots; ++s) {
    pictures_[s] = new PictureBox(selectionFrame_, true);
    pictures_[s]->setGeometry(place(model.control(QStringLiteral("SelectionImage"), s)));
    pictures_[s]->onClick = [this, s] { model_.pictureClicked(s); };
    line1_[s] = new QLabel(selectionFrame_);
    line1_[s]->setGeometry(place(model.control(QStringLiteral("SelectionLabel"), s)));
    line1_[s]->setAlignment(Qt::AlignCenter);
    line1_[s]->setFont(bold);
    line2_[s] = new QLabel(selectionFrame_);
    line2_[s]->setGeometry(place(model.control(QStringLiteral("SelectionLabel2"), s)));
    line2_[s]->setAlignment(Qt::AlignCenter);
    line2_[s]->setStyleSheet(QStringLiteral("color: #4a5f78"));
  }
  tick_ = new PictureBox(selectionFrame_, false);
  tick_->setPicture(graphics.filePath(QStringLiteral("tick.svg")));
  tick_->onClick = [this] { model_.tickClicked(); };
  scroll_ = new QScrollBar(Qt::Horizontal, selectionFrame_);
  scroll_->setGeometry(place(model.control(QStringLiteral("HScroll1"))));
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!refreshing_) model_.scrollChanged(v);
  });

  groupList_ = new QComboBox(this);
  groupList_->setGeometry(place(model.groupList()));
  groupList_->setToolTip(QStringLiteral("Show this group"));
  connect(groupList_, &QComboBox::activated, this, [this](int i) { model_.groupListClicked(i); });

  browserFrame_ = new QGroupBox(this);
  browserFrame_->setGeometry(place(model.browserFrame()));
  browserFrame_->setFont(bold);
  bigPicture_ = new PictureBox(browserFrame_, false);
  bigPicture_->setGeometry(place(model.control(QStringLiteral("Image1"))));
  bigPicture_->setClickable(false);
  arrow_ = new PictureBox(browserFrame_, false);
  arrow_->setGeometry(place(model.control(QStringLiteral("arrow"))));
  arrow_->setPicture(graphics.filePath(QStringLiteral("arrow.svg")));
  arrow_->setClickable(false);
  itemList_ = new QListWidget(browserFrame_);
  itemList_->setGeometry(place(model.itemList()));
  itemList_->setFont(controlFont(12));
  itemList_->setToolTip(model.itemList()->toolTip());
  connect(itemList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
    if (!refreshing_) model_.itemListClicked(itemList_->row(it));
  });
  edit_ = new XButton(model.editButton()->caption(), 4, browserFrame_);
  edit_->setGeometry(place(model.editButton()));
  edit_->setToolTip(model.editButton()->toolTip());
  connect(edit_, &XButton::clicked, this, [this] { model_.editClicked(); });

  connect(&model_, &catalogue::BrowserForm::picturesChanged, this, &BrowserWindow::refresh);
  connect(&model_, &catalogue::BrowserForm::groupDisplayed, this, &BrowserWindow::applyHeight);
  connect(&model_, &FormModel::showRequested, this, &BrowserWindow::showFromModel);
  connect(&model_, &FormModel::hideRequested, this, &QWidget::hide);
  connect(&model_, &FormModel::unloadRequested, this, &QWidget::hide);
  connect(&model_, &FormModel::captionChanged, this, &QWidget::setWindowTitle);
  setWindowTitle(model_.caption());
  applyHeight();
  refresh();
}

void BrowserWindow::refresh() {
  refreshing_ = true;
  selectionFrame_->setTitle(model_.selectionFrame()->caption());
  for (int s = 0; s < catalogue::BrowserForm::kSlots; ++s) {
    const auto& slot = model_.slot(s);
    pictures_[s]->setVisible(slot.visible);
    pictures_[s]->setPicture(slot.picture);
    pictures_[s]->setToolTip(slot.toolTip);
    line1_[s]->setVisible(slot.visible);
    line1_[s]->setText(slot.line1);
    line2_[s]->setVisible(slot.visible);
    line2_[s]->setText(slot.line2);
  }
  const Control* tick = model_.control(QStringLiteral("SelectionTick"));
  tick_->setGeometry(place(tick));
  tick_->setVisible(model_.tickVisible());
  tick_->raise();
  {
    const QSignalBlocker b(scroll_);
    scroll_->setRange(0, model_.scrollMax());
    scroll_->setPageStep(1);
    scroll_->setValue(model_.scrollValue());
  }
  {
    const QSignalBlocker b(groupList_);
    groupList_->clear();
    groupList_->addItems(model_.groupList()->items());
    groupList_->setCurrentIndex(model_.groupList()->listIndex());
    groupList_->setEnabled(model_.groupList()->isEnabled());
  }
  browserFrame_->setTitle(model_.browserFrame()->caption());
  bigPicture_->setPicture(model_.bigPicture());
  {
    const QSignalBlocker b(itemList_);
    itemList_->clear();
    itemList_->addItems(model_.itemList()->items());
    itemList_->setCurrentRow(model_.itemList()->listIndex());
  }
  edit_->setVisible(model_.editButton()->isVisible());
  edit_->setEnabled(model_.editButton()->isEnabled());
  refreshing_ = false;
}

void BrowserWindow::applyHeight() {
  setFixedHeight(px(model_.windowHeight() - kTitleTwips));
}

void BrowserWindow::showFromModel() {
  const TwipsRect g = model_.geometry();
  move(px(g.left), px(g.top));
  applyHeight();
  show();
  raise();
  activateWindow();
}

void BrowserWindow::closeEvent(QCloseEvent* e) {
  // The close box hides the window; the model keeps it for the run.
  e->ignore();
  model_.closeRequested();
}

void BrowserWindow::keyPressEvent(QKeyEvent* e) {
  // Esc leaves the browser as its close box does, choosing nothing.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    model_.closeRequested();
    return;
  }
  QWidget::keyPressEvent(e);
}

void BrowserWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  TwipsRect g = model_.geometry();
  g.left = twips(pos().x());
  g.top = twips(pos().y());
  model_.setGeometry(g);
}

}  // namespace orv::gui
