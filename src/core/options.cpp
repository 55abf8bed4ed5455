#include "core/options.h"

#include "core/eseries.h"
#include "core/services/services.h"
#include "core/vbnum.h"

namespace orv {

namespace {

using T = Control::Type;

// The option frames, a control array in this order, each tagged with the
// caption of the tab that shows it.
struct FrameDef {
  const char* tag;
  const char* caption;
};
constexpr FrameDef kFrames[] = {
    {"Output", "Select output windows to display when calculation completes"},
    {"Startup", "Select Startup Options"},
    {"Calculate", "Calculation Options"},
    {"General", "General Options"},
};

struct OptionDef {
  const char* key;
  T type;
  const char* caption;
  int frame;  // index into kFrames
  int defaultValue;
  const char* toolTip;
  bool shown;
};
constexpr OptionDef kOptions[] = {
    {"rememberwindowpositions", T::CheckBox, "Remember window positions", 3, 1,
     "Check this box to remember and restore ORV window positions", true},
    {"nosounds", T::CheckBox, "Disable Sounds", 3, 0, "Check this box to disable sound effects", true},
    {"show_cc_debug", T::CheckBox, "Show Calculation Debug Output", 2, 1, "", false},
    {"default_to_e24_series", T::OptionButton, "Default to E24 Series", 2, 1, "", true},
    {"default_to_e12_series", T::OptionButton, "Default to E12 Series", 2, 0, "", true},
    {"display_calculation_complete_message", T::CheckBox,
     "Display 'Calculation Complete' Message in Advanced Screen", 2, 0, "", true},
    {"display_graph_op_after_calculate", T::CheckBox, "Display Operating Points Graph Automatically", 2, 1,
     "Automaticall display the operating points graph when calculation completes", true},
    {"start_in_advanced_screen", T::CheckBox, "Start in advanced screen", 1, 0, "", true},
    {"display_transformer", T::CheckBox, "Transformer Magnetic Spec", 0, 1, "", true},
    {"display_bom", T::CheckBox, "Bill of Materials", 0, 1, "", true},
    {"display_schematic", T::CheckBox, "Circuit Schematic", 0, 1, "", true},
    {"display_pfc", T::CheckBox, "PFC Inductor Magnetic Spec", 0, 1, "", true},
    {"display_lres", T::CheckBox, "LRES Inductor Magnetic Spec", 0, 1, "", true},
};

// Layout in twips.
constexpr int kWindowWidth = 6240;
constexpr int kFrameLeft = 180;
constexpr int kFrameWidth = 5760;
constexpr int kFrameHeader = 300;
constexpr int kRow = 360;
constexpr int kFramePad = 120;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kSaveHeight = 615;

// The series buttons' frame, the last of them, and the rows their note takes.
constexpr int kSeriesFrame = 2;
constexpr const char* kLastSeriesOption = "default_to_e12_series";
constexpr int kSeriesNoteRows = 2;

QString frameContainer(int index) { return QStringLiteral("optionsframe(%1)").arg(index); }

// A stored text as a control value: numeric text only, and for a check box
// only the values it can show (0, 1, 2 grey). Anything else is unusable.
std::optional<int> storedNumber(const QString& text, T type) {
  double d = 0;
  if (!vb::parseNumber(text, &d)) return std::nullopt;
  if (type == T::OptionButton) return d == 1 ? 1 : 0;
  if (d != 0 && d != 1 && d != 2) return std::nullopt;
  return static_cast<int>(d);
}

}  // namespace

Options::Options(FormContext* context, SettingsStore& store, QObject* parent)
    : QObject(parent), form_(std::make_unique<FormModel>(QString::fromLatin1(kFormName), context)), store_(store) {
  FormModel& f = *form_;
  f.setCaption(QStringLiteral("Configure Orvane"));
  f.setGeometry({0, 0, kWindowWidth, 4400});

  TabStripModel* tabs = f.addTabStrip(QStringLiteral("TabStrip1"));
  tabs->setTabs({QStringLiteral("Startup"), QStringLiteral("Calculate"), QStringLiteral("Output"),
                 QStringLiteral("General")});
  tabs->setGeometry({120, 120, kWindowWidth - 240, 3000});

  int rows[4] = {0, 0, 0, 0};
  for (const auto& o : kOptions)
    if (o.shown) ++rows[o.frame];
  rows[kSeriesFrame] += kSeriesNoteRows;
  for (int i = 0; i < 4; ++i) {
    Control* fr = f.addControl(T::Frame, QStringLiteral("optionsframe"), i);
    fr->setTag(QString::fromLatin1(kFrames[i].tag));
    fr->setCaption(QString::fromLatin1(kFrames[i].caption));
    fr->setGeometry({kFrameLeft, 720, kFrameWidth, kFrameHeader + rows[i] * kRow + kFramePad});
  }

  int row[4] = {0, 0, 0, 0};
  for (const auto& o : kOptions) {
    CheckModel* c = f.addCheck(QString::fromLatin1(o.key), -1, o.type);
    c->setTag(QString::fromLatin1(o.key));
    c->setCaption(QString::fromLatin1(o.caption));
    c->setToolTip(QString::fromLatin1(o.toolTip));
    c->setContainer(frameContainer(o.frame));
    c->setValue(o.defaultValue);
    c->setVisible(o.shown);
    if (o.shown) c->setGeometry({240, kFrameHeader + row[o.frame]++ * kRow, kFrameWidth - 480, 285});
    // Below the two series buttons, what the choice gives.
    if (QLatin1String(o.key) == QLatin1String(kLastSeriesOption)) {
      Control* note = f.addControl(T::Label, QStringLiteral("series_note"));
      note->setCaption(QString::fromLatin1(eseries::kSeriesChoiceNote));
      note->setContainer(frameContainer(o.frame));
      note->setGeometry({480, kFrameHeader + row[o.frame] * kRow, kFrameWidth - 720, kSeriesNoteRows * kRow - 60});
      row[o.frame] += kSeriesNoteRows;
    }
    // Option buttons of one frame exclude each other.
    if (o.type == T::OptionButton)
      connect(c, &CheckModel::valueChanged, this, [this, c](int v) {
        if (v != 1) return;
        for (Control* other : form_->controlsIn(c->container()))
          if (other != c && other->type() == T::OptionButton) static_cast<CheckModel*>(other)->setValue(0);
      });
  }

  Control* save = f.addControl(T::Frame, QStringLiteral("save"));
  save->setTag(QStringLiteral("*"));
  save->setGeometry({kFrameLeft, 0, kFrameWidth, kSaveHeight});
  const char* buttons[] = {"command_ok", "command_apply", "command_cancel"};
  const char* captions[] = {"OK", "Apply", "Cancel"};
  for (int i = 0; i < 3; ++i) {
    Control* b = f.addControl(T::Button, QString::fromLatin1(buttons[i]));
    b->setCaption(QString::fromLatin1(captions[i]));
    b->setContainer(QStringLiteral("save"));
    b->setGeometry({kFrameWidth - (3 - i) * (kButtonWidth + 120), 120, kButtonWidth, kButtonHeight});
  }
  Control* debug = f.addControl(T::Button, QStringLiteral("command_debug"));
  debug->setCaption(QStringLiteral("Debug"));
  debug->setContainer(QStringLiteral("save"));
  debug->setGeometry({0, 120, kButtonWidth, kButtonHeight});
  remember();
  // However the window is unloaded (Cancel, close box, shutdown), its own
  // unload handler runs.
  connect(form_.get(), &FormModel::unloadRequested, this, &Options::onUnloaded);
}

Options::~Options() = default;

const QStringList& Options::keys() {
  static const QStringList k = [] {
    QStringList out;
    for (const auto& o : kOptions) out << QString::fromLatin1(o.key);
    return out;
  }();
  return k;
}

CheckModel* Options::option(const QString& key) const { return form_->check(key); }

int Options::value(const QString& key) const {
  const CheckModel* c = option(key);
  return c ? c->value() : -1;
}

void Options::setValue(const QString& key, int v) {
  if (CheckModel* c = option(key)) c->setValue(v);
}

void Options::remember() {
  saved_.clear();
  for (const QString& k : keys()) saved_[k] = value(k);
}

void Options::revert() {
  // Option buttons first cleared, so the exclusion does not undo a restore.
  for (const auto& [k, v] : saved_)
    if (v != 1) setValue(k, v);
  for (const auto& [k, v] : saved_)
    if (v == 1) setValue(k, v);
}

void Options::configShow(bool startupMode) {
  if (CheckModel* dbg = option(QStringLiteral("show_cc_debug"))) dbg->setVisible(false);
  startupMode_ = startupMode;
  loadAll();
  setDisplay();
}

void Options::setDisplay() {
  FormModel& f = *form_;
  TabStripModel* tabs = f.tabStrip(QStringLiteral("TabStrip1"));
  const QString selected = tabs->selectedCaption().toUpper();
  int top = 720;
  Control* save = f.control(QStringLiteral("save"));
  for (Control* c : f.controls()) {
    if (c->type() != T::Frame) continue;
    const QString tag = c->tag().toUpper();
    if (tag == QLatin1String("ALL") || (!selected.isEmpty() && tag.contains(selected))) {
      c->setVisible(true);
      TwipsRect g = c->geometry();
      g.top = top;
      g.left = kFrameLeft;
      c->setGeometry(g);
      top += g.height + 240;
    } else {
      c->setVisible(false);
    }
  }
  TwipsRect sg = save->geometry();
  sg.top = top;
  sg.left = kFrameLeft;
  save->setGeometry(sg);
  save->setVisible(true);
  top += sg.height + 240;
  TwipsRect tg = tabs->geometry();
  tg.height = top - 200;
  tabs->setGeometry(tg);
  TwipsRect wg = f.geometry();
  wg.height = top + 360;
  f.setGeometry(wg);
  emit layoutChanged();
  f.show(false);
}

QString Options::loadItem(const QString& key) {
  const QString v = store_.value(key, QString::fromLatin1(kMissing));
  if (v == QLatin1String(kMissing)) {
    missing_ = true;
    return {};
  }
  return v;
}

void Options::saveItem(const QString& key, const QString& value) { store_.setValue(key, value); }

void Options::loadAll() {
  missing_ = false;
  for (Control* c : form_->controls()) {
    if (c->type() != T::CheckBox && c->type() != T::OptionButton) continue;
    const QString text = loadItem(c->tag());
    if (text.isEmpty()) continue;
    // A value that is no number a control can show keeps the control as it
    // is and is written back like a missing one.
    const auto v = storedNumber(text, c->type());
    if (!v) {
      missing_ = true;
      continue;
    }
    static_cast<CheckModel*>(c)->setValue(*v);
  }
  // Stored values that turn every option button of a frame off (junk read as
  // "not selected") would leave no series chosen: the frame's default is
  // selected again and written back.
  for (const auto& o : kOptions) {
    if (o.type != T::OptionButton || o.defaultValue != 1) continue;
    CheckModel* def = option(QString::fromLatin1(o.key));
    bool anyOn = false;
    for (Control* other : form_->controlsIn(def->container()))
      if (other->type() == T::OptionButton && static_cast<CheckModel*>(other)->value() == 1) anyOn = true;
    if (!anyOn) {
      def->setValue(1);
      missing_ = true;
    }
  }
  if (missing_) saveAll();
  remember();
  enforceSettings();
}

void Options::saveAll() {
  for (Control* c : form_->controls()) {
    if (c->type() == T::CheckBox)
      saveItem(c->tag(), QString::number(static_cast<CheckModel*>(c)->value()));
    else if (c->type() == T::OptionButton)
      saveItem(c->tag(), static_cast<CheckModel*>(c)->value() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
  }
  remember();
}

void Options::enforceSettings() {
  if (hooks_.calculatorSeries)
    hooks_.calculatorSeries(value(QStringLiteral("default_to_e12_series")),
                            value(QStringLiteral("default_to_e24_series")));
}

void Options::tabClicked(int index) {
  form_->playClick();
  form_->tabStrip(QStringLiteral("TabStrip1"))->setSelected(index);
  setDisplay();
}

void Options::okClicked() {
  form_->playClick();
  saveAll();
  if (!startupMode_) form_->hide();
}

void Options::applyClicked() {
  form_->playClick();
  saveAll();
  enforceSettings();
}

void Options::cancelClicked() {
  form_->playClick();
  revert();
  if (startupMode_)
    unload();
  else
    form_->hide();
}

void Options::debugClicked() {
  form_->playClick();
  if (hooks_.showDebugUtils) hooks_.showDebugUtils();
}

bool Options::queryUnload() {
  if (startupMode_) return true;
  revert();
  form_->hide();
  return false;
}

void Options::unload() { form_->unload(); }

void Options::onUnloaded() {
  // Shutdown unloads this window too: end the program only once.
  const bool quit = startupMode_;
  startupMode_ = false;
  revert();
  if (quit && hooks_.emergencyQuit) hooks_.emergencyQuit();
}

}  // namespace orv
