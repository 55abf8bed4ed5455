#pragma once
// One window's model: its name, caption, visibility and its controls in
// control order. Views are built on it; engines, projects, history and
// database rows reach controls through it by name.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/forms/control.h"
#include "core/forms/form_context.h"
#include "core/forms/value_field.h"
#include "core/text_key.h"

namespace orv {

class FormModel : public QObject {
  Q_OBJECT
 public:
  FormModel(QString name, FormContext* context, QObject* parent = nullptr);
  ~FormModel() override;

  const QString& name() const { return name_; }
  FormContext* context() const { return context_; }
  // The click of the window's buttons, tabs and fields; nothing without a
  // context or a sound.
  void playClick() const;
  // The user's locale for typed numbers; the default locale without a context.
  QLocale userLocale() const;

  const QString& caption() const { return caption_; }
  void setCaption(const QString& c);
  // What the window shows of a design: markCurrentDesign() when its content
  // has just been made for the design the program works on, markNoDesign()
  // when it holds none (cleared). Once the design moves on, a window made
  // for an earlier one is out of date, and its title says so.
  void markCurrentDesign();
  void markNoDesign();
  // The content was made from what another window holds (a drawing of a
  // designer's values): it shows the design that window shows.
  void markDesignOf(const FormModel& source);
  bool isOutOfDate() const;
  // Which design the content was made for, taken to be put back after a run
  // that works through the windows (the self-test over the catalogue): a
  // window that showed the design then current shows the one current when
  // it is put back, a window of an earlier design still shows an earlier
  // one, and a window that held none holds none.
  struct DesignMark {
    std::uint64_t madeFor = 0;  // 0: none
    bool current = false;
  };
  DesignMark designMark() const { return {madeFor_, madeFor_ != 0 && !outOfDate_}; }
  void putBackDesignMark(const DesignMark& mark);
  // Made for the design the program works on now (not merely not out of
  // date: a window that holds no design is neither).
  bool showsCurrentDesign() const;
  // The caption, followed by kOutOfDate while the window is out of date:
  // what its title bar and its printed page head show.
  QString title() const;
  static constexpr const char* kOutOfDate = " (out of date)";
  bool isVisible() const { return visible_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isMinimized() const { return minimized_; }
  void setMinimized(bool m);
  // Whether the window has been shown at least once since it was created.
  bool wasShown() const { return wasShown_; }

  // Show and hide change the model's state and ask the view to follow.
  void show(bool withSize = false);
  void hide();
  // Unload: hides, and tells the view and owners that the window's data is gone.
  void unload();
  // The view reports what the window manager did.
  void setVisibleFromView(bool v);

  // Window geometry in twips (outer frame), as the view last reported it.
  const TwipsRect& geometry() const { return geometry_; }
  void setGeometry(const TwipsRect& g) { geometry_ = g; }
  // Asks the view to report its geometry now; a window that has not been
  // shown yet reports the size it will show with, so that it can be placed
  // before it appears.
  void refreshGeometry() { emit geometryRefreshRequested(); }
  // Moves the window to r's position, and gives it r's size when withSize;
  // the view follows.
  void place(const TwipsRect& r, bool withSize);

  // Adding controls, in control order.
  ValueField* addField(const ValueField::Definition& def);
  ComboModel* addCombo(const QString& name, int index = -1, Control::Type type = Control::Type::ComboBox);
  CheckModel* addCheck(const QString& name, int index = -1, Control::Type type = Control::Type::CheckBox);
  TabStripModel* addTabStrip(const QString& name, int index = -1);
  Control* addControl(Control::Type type, const QString& name, int index = -1);

  const std::vector<Control*>& controls() const { return controls_; }
  std::vector<ValueField*> fields() const;
  std::vector<ComboModel*> combos() const;
  // Exact name (control names compare with case), index -1 for single controls.
  Control* control(const QString& name, int index = -1) const;
  ValueField* field(const QString& name, int index = -1) const;
  ComboModel* combo(const QString& name, int index = -1) const;
  CheckModel* check(const QString& name, int index = -1) const;
  TabStripModel* tabStrip(const QString& name, int index = -1) const;
  // Direct children of a container control.
  std::vector<Control*> controlsIn(const QString& container) const;
  // Whether the control shows with its container's current tab: true outside
  // a tab strip and for a control on every tab.
  bool onSelectedTab(const Control& c) const;

 signals:
  void showRequested(bool withSize);
  void placeRequested(const orv::TwipsRect& r, bool withSize);
  void geometryRefreshRequested();
  void hideRequested();
  void unloadRequested();
  void captionChanged(const QString&);
  void titleChanged(const QString&);
  void enabledChanged(bool);

 private:
  QString name_;
  FormContext* context_;
  void designAdvanced();
  QString caption_;
  std::uint64_t madeFor_ = 0;  // the design the content was made for; 0 none
  bool outOfDate_ = false;
  bool followsDesign_ = false;
  bool visible_ = false;
  bool enabled_ = true;
  bool minimized_ = false;
  bool wasShown_ = false;
  TwipsRect geometry_;
  void adopt(std::unique_ptr<Control> c);

  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> controls_;
  // Controls by name and index: the calculators read and write fields by
  // name thousands of times per design.
  QHash<std::pair<TextKey, int>, Control*> byName_;
  // The last look-up at each of a few slots, by where the name's text is:
  // the names looked up are mostly the same texts (a literal's, made once)
  // asked for again and again. A slot holds the name it was asked with, so
  // a text found sharing it is that name unchanged.
  struct Recent {
    QString name;
    int index = 0;
    Control* control = nullptr;
  };
  mutable Recent recent_[32];
};

// Shows or hides frames and every control directly inside them, in one
// pass over the window's controls.
void setFramesVisible(FormModel& form, const QStringList& frames, bool visible);
inline void setFrameVisible(FormModel& form, const QString& frame, bool visible) {
  setFramesVisible(form, {frame}, visible);
}
// Clears every value field directly inside the frames, in one pass over the
// window's controls.
void clearValuesInFrames(FormModel& form, const QStringList& frames);

}  // namespace orv
