#pragma once
// The About box and the team picture window: thin views on AboutModel.
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <map>

namespace orv {

class AboutModel;
class Control;

class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AboutWindow(AboutModel& model, QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLabel* bindLabel(Control* c);
  void bindButton(QPushButton* b, Control* c);
  AboutModel& model_;
};

class TeamPictureWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TeamPictureWindow(AboutModel& model, QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  AboutModel& model_;
};

}  // namespace orv
