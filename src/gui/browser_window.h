#pragma once
// The item browser's window: a view of the BrowserForm model. It paints the
// group pictures, the tick and the big picture from their SVG files and
// passes every click back to the model.
#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QScrollBar;

namespace orv::catalogue {
class BrowserForm;
}

namespace orv::gui {

class XButton;
class PictureBox;

class BrowserWindow : public QWidget {
  Q_OBJECT
 public:
  // assetsDir holds graphics/browser (tick and arrow pictures).
  BrowserWindow(catalogue::BrowserForm& model, const QString& assetsDir, QWidget* parent = nullptr);

  // Title bar height the model's window heights include (twips).
  static constexpr int kTitleTwips = 300;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  void refresh();
  void applyHeight();
  void showFromModel();

  catalogue::BrowserForm& model_;
  QGroupBox* selectionFrame_;
  std::array<PictureBox*, 4> pictures_{};
  std::array<QLabel*, 4> line1_{};
  std::array<QLabel*, 4> line2_{};
  PictureBox* tick_;
  QScrollBar* scroll_;
  QComboBox* groupList_;
  QGroupBox* browserFrame_;
  PictureBox* bigPicture_;
  PictureBox* arrow_;
  QListWidget* itemList_;
  XButton* edit_;
  bool refreshing_ = false;
};

}  // namespace orv::gui
