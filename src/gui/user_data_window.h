#pragma once
// Views of the table editor and of the user-data editor window. The widget
// mirrors the TableEditor model (frames, lists, field rows, buttons, date
// picker at their twips places) and hands every gesture back to it; it
// filters keys with the model's own key filter.
#include <QWidget>
#include <vector>

#include "gui/form_window.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QDateEdit;

namespace orv {
class TableEditor;
namespace magnetics {
class EditUserDataScreen;
}
}  // namespace orv

namespace orv::gui {

class TableEditorWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TableEditorWidget(TableEditor& model, QWidget* parent = nullptr);
  ~TableEditorWidget() override;
  void refresh();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct RowWidgets {
    QLabel* label = nullptr;
    QLineEdit* text = nullptr;
    QComboBox* pulldown = nullptr;
    QCheckBox* check = nullptr;
  };
  void rebuildRows();
  void place(QWidget* w, int left, int top, int width, int height);

  TableEditor& model_;
  bool refreshing_ = false;
  QGroupBox* selectionFrame_;
  QComboBox* selector_;
  QPushButton* newSearch_;
  QComboBox* list_;
  QLineEdit* searchBox_;
  QGroupBox* dataFrame_;
  QGroupBox* commandsFrame_;
  QPushButton *first_, *previous_, *next_, *last_, *save_, *new_, *delete_;
  QLabel* count_;
  QDateEdit* picker_;
  std::vector<RowWidgets> rows_;
};

class EditUserDataWindow : public FormWindow {
  Q_OBJECT
 public:
  explicit EditUserDataWindow(magnetics::EditUserDataScreen& screen, QWidget* parent = nullptr);
  ~EditUserDataWindow() override;

 private:
  TableEditor& model_;
  TableEditorWidget* editor_;
};

}  // namespace orv::gui
