#pragma once
// The behaviour both designer windows share: messages owned by the window,
// the advanced screen's design switches and values, the core box text and
// colour, and the toolbar and menus of a secondary design window.
#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "core/forms/form_model.h"
#include "frame/control_bar.h"
#include "frame/form_definition.h"
#include "frame/menu_model.h"
#include "magnetics/core_table.h"
#include "magnetics/designer_services.h"

namespace orv::magnetics {

// The designers' layout in twips: a tab strip holding the Inputs frame and
// the values frame side by side, the buttons in a column right of it, the
// whole as wide as the toolbar's selector bar. Frames end well inside a
// portrait page, where the window prints its tab strip.
namespace designer_layout {
inline constexpr int kWindowWidth = 11820;  // the selector bar's width
inline constexpr int kFieldLeft = 120, kFieldWidth = 4440, kFieldHeight = 315, kRowPitch = 360, kFieldTop = 300;
inline constexpr int kFrameWidth = kFieldLeft + kFieldWidth + 120;
inline constexpr int kFramesTop = 420;
inline constexpr int kInputsLeft = 120, kValuesLeft = kInputsLeft + kFrameWidth + 120;
inline constexpr int kStripLeft = 120, kStripTop = 120, kStripWidth = kValuesLeft + kFrameWidth + 120;
inline constexpr int kButtonLeft = kStripLeft + kStripWidth + 120;
inline constexpr int kButtonWidth = kWindowWidth - kButtonLeft - 120, kButtonHeight = 465;

// A field's place in its frame, by row from 0.
constexpr TwipsRect row(int r) { return {kFieldLeft, kFieldTop + r * kRowPitch, kFieldWidth, kFieldHeight}; }
constexpr int frameHeight(int rows) { return 435 + rows * kRowPitch; }
// Both frames are as high as the one with more rows.
constexpr TwipsRect inputsFrame(int rows) { return {kInputsLeft, kFramesTop, kFrameWidth, frameHeight(rows)}; }
constexpr TwipsRect valuesFrame(int rows) { return {kValuesLeft, kFramesTop, kFrameWidth, frameHeight(rows)}; }
constexpr TwipsRect strip(int rows) { return {kStripLeft, kStripTop, kStripWidth, kFramesTop + frameHeight(rows) + 120}; }
// The buttons from the top of the frames down.
constexpr TwipsRect button(int position) {
  return {kButtonLeft, kStripTop + kFramesTop + position * (kButtonHeight + 120), kButtonWidth, kButtonHeight};
}
constexpr ControlDef buttonDef(const char* name, int position, const char* caption, const char* tip) {
  return {.type = Control::Type::Button, .name = name, .caption = caption, .toolTip = tip, .geometry = button(position)};
}
// A frame's caption, drawn as the design screens draw theirs.
constexpr ControlDef frameCaptionDef(int index, const char* frame, const char* caption) {
  return {.type = Control::Type::Label, .name = "FrameCaption", .index = index, .container = frame, .caption = caption,
          .geometry = {kFieldLeft, 30, kFrameWidth - 2 * kFieldLeft, 240}};
}
// The core row of a values frame: the Fix box, its label and the core box,
// centred on one line.
inline constexpr TwipsRect kFixCoreBox{kFieldLeft + 30, kFieldTop + 15, 555, 285};
inline constexpr TwipsRect kCoreLabel{kFieldLeft + 630, kFieldTop + 15, 1305, 285};
inline constexpr TwipsRect kCoreBox{kFieldLeft + 1950, kFieldTop, 1905, 315};
// "Edit User Data" below the last row of a values frame of `rows` rows.
constexpr TwipsRect editUserData(int rows) { return {kFieldLeft + 1950, kFieldTop + (rows - 1) * kRowPitch, 2490, 345}; }
}  // namespace designer_layout

class DesignerScreen : public QObject {
  Q_OBJECT
 public:
  DesignerScreen(const QString& name, const QString& caption, FormContext* context,
                 WindowServices* toolbarServices, QObject* parent = nullptr);
  ~DesignerScreen() override;

  FormModel& form() { return *form_; }
  ControlBarModel& controlBar() { return *controlBar_; }
  std::vector<MenuArray*> menuBar() const { return menus_.menus(); }
  DesignerServices& services() { return services_; }
  DesignerHooks& hooks() { return hooks_; }

  // The core box colours (0xRRGGBB), by core box index.
  uint32_t coreBoxColour(int index) const;

  // Form_QueryUnload: a close by the user hides the window instead (true =
  // cancelled).
  bool queryUnload(bool byUser);
  // Form_Unload: the position is saved.
  void unload();

  void editUserDataClicked();

 signals:
  void coreBoxColourChanged(int index);

 protected:
  // Form_Load's toolbar: secondary-window buttons without the screen
  // buttons, the selectors off.
  void setUpToolbar();
  void say(const QString& text) const;
  bool advancedSwitch(const char* name) const;
  // The usable cores; nullptr, and says so, when the table cannot be read.
  std::shared_ptr<const std::vector<CoreRow>> readCores() const;
  // Fills a core box with the core table's names. A core the user fixed
  // stays chosen while the table has it; otherwise the box shows entry
  // `fallback` (nothing when the list is shorter), and a fixed core that has
  // gone from the table is freed, with a message naming it.
  void fillCoreBox(ComboModel& box, CheckModel& fix, const QStringList& names, int fallback);
  void setCoreBoxColour(int index, bool fixed);
  void showNotAvailable(const QString& what) const;

  std::unique_ptr<FormModel> form_;
  std::unique_ptr<ControlBarModel> controlBar_;
  MenuBarModel menus_;
  DesignerServices services_;
  DesignerHooks hooks_;
  uint32_t colours_[2] = {kCoreFreeColour, kCoreFreeColour};

 private:
  // The last read of the core table with the cores it gave: while a read
  // answers the same rows (a read snapshot's, over the self-test's
  // thousands of designs), the cores are not converted and checked again.
  struct CoreRead;
  mutable std::unique_ptr<const CoreRead> coreRead_;
};

// The core box shows a name: its list entry when it has one.
void showCoreName(ComboModel& box, const QString& name);

}  // namespace orv::magnetics
