#include "gui/about_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "gui/xbutton.h"
#include "screens/about_art.h"
#include "screens/about_model.h"

namespace orv::gui {

namespace {

class Emblem : public QWidget {
 public:
  explicit Emblem(QWidget* parent) : QWidget(parent) { setFixedSize(112, 112); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    about::paintEmblem(p, QRectF(rect()).adjusted(2, 2, -2, -2));
  }
};

}  // namespace

AboutWindow::AboutWindow(AboutModel& model, QWidget* parent)
    : FormWindow(model.form(), nullptr, parent, Qt::Dialog), model_(model) {
  FormModel& form = model.form();
  // The close box closes the box (a running check ends with it).
  setCloseHandler([&model] {
    if (model.isLoaded()) model.closeBox();
    return true;
  });

  auto* title = bindLabel(form.control("Label8"));
  QFont tf = title->font();
  tf.setPointSizeF(tf.pointSizeF() * 2.4);
  tf.setBold(true);
  title->setFont(tf);
  auto* version = bindLabel(form.control("lblVersion"));
  QFont vf = version->font();
  vf.setPointSizeF(vf.pointSizeF() * 1.15);
  version->setFont(vf);
  auto* status = bindLabel(form.control("status"));
  status->setWordWrap(true);
  status->setStyleSheet("color: #4a5560;");

  auto* head = new QVBoxLayout;
  head->setSpacing(2);
  head->addWidget(title);
  head->addWidget(version);
  head->addSpacing(6);
  head->addWidget(status);
  head->addStretch();
  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(new Emblem(this), 0, Qt::AlignTop);
  top->addLayout(head, 1);

  auto* credits = new QGroupBox(form.control("CreditsFrame")->caption(), this);
  credits->setToolTip(tr("Click to see the team"));
  credits->setCursor(Qt::PointingHandCursor);
  credits->installEventFilter(this);
  auto* grid = new QVBoxLayout(credits);
  grid->setSpacing(1);
  for (int i = 0; i < 6; ++i) {
    Control* c = form.control("Credits", i);
    QLabel* l = bindLabel(c);
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(credits->toolTip());
    l->installEventFilter(this);
    if (c->tag() == "heading") {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
      if (i > 0) grid->addSpacing(8);
    } else {
      l->setIndent(14);
      l->setWordWrap(true);
    }
    grid->addWidget(l);
  }

  XButton* check = bindButton(model.checkButton());
  // Wide enough for the longest stage of a running check at full size.
  check->setMinimumSize(300, 32);
  connect(check, &XButton::clicked, &model, [&model] { model.startAboutUpdateCheck(); });
  XButton* ok = bindButton(form.control("cmdOK"));
  ok->setClickSound([] {});  // the box plays it as it closes
  ok->setMinimumSize(100, 32);
  connect(ok, &XButton::clicked, &model, [&model] { model.ok(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(check);
  buttons->addStretch();
  buttons->addWidget(ok);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(18, 18, 18, 14);
  outer->setSpacing(14);
  outer->addLayout(top);
  outer->addWidget(credits);
  outer->addLayout(buttons);
  setMinimumWidth(480);
}

QLabel* AboutWindow::bindLabel(Control* c) {
  auto* l = new QLabel(c->caption(), this);
  l->setTextFormat(Qt::PlainText);
  connect(c, &Control::changed, l, [l, c] {
    l->setText(c->caption());
    l->setVisible(c->isVisible());
  });
  return l;
}

XButton* AboutWindow::bindButton(Control* c) {
  auto* b = new XButton(c->caption(), 4, this);
  auto sync = [b, c] {
    b->setCaption(c->caption());
    b->setEnabled(c->isEnabled());
    b->setToolTip(c->toolTip());
  };
  sync();
  connect(c, &Control::changed, b, sync);
  return b;
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    model_.showTeam();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

TeamPictureWindow::TeamPictureWindow(AboutModel& model, QWidget* parent)
    : FormWindow(model.teamForm(), nullptr, parent) {
  auto* picture = new QLabel(this);
  const QImage img = about::teamPicture(model.teamNames());
  picture->setPixmap(QPixmap::fromImage(img));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(picture);
  setFixedSize(img.size());
}

}  // namespace orv::gui
