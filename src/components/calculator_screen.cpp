#include "components/calculator_screen.h"
#include "core/forms/window_names.h"
#include "frame/command_keys.h"

namespace orv {

namespace {
ValueField::Definition frequencyField(const char* name, const char* label, int top) {
  ValueField::Definition d;
  d.name = QString::fromLatin1(name);
  d.label = QString::fromLatin1(label);
  d.units = QStringLiteral("Hz");
  d.style = ValueField::CalculatedSI;
  d.roundPlaces = QStringLiteral("1");
  d.container = QStringLiteral("frame_frequencies");
  d.geometry = {120, top, 4440, 315};
  return d;
}
}  // namespace

CalculatorScreen::CalculatorScreen(FormContext* context, ControlBarServices* toolbarServices, QObject* parent)
    : QObject(parent), form_(std::make_unique<FormModel>(QLatin1String(window::Calculator), context)) {
  form_->setCaption(QStringLiteral("Component Calculator"));
  Control* series = form_->addControl(Control::Type::Frame, QStringLiteral("frame_series"));
  series->setCaption(QStringLiteral("Component Values"));
  series->setGeometry({120, 120, 4680, 1035});
  Control* seriesCaption = form_->addControl(Control::Type::Label, QStringLiteral("FrameCaption"), 0);
  seriesCaption->setCaption(QStringLiteral("Component Values"));
  seriesCaption->setContainer(QStringLiteral("frame_series"));
  seriesCaption->setGeometry({120, 30, 4440, 240});
  CheckModel* e12 = form_->addCheck(QStringLiteral("component_match_e12"), -1, Control::Type::OptionButton);
  e12->setCaption(QStringLiteral("Match to E12 Series"));
  e12->setContainer(QStringLiteral("frame_series"));
  e12->setGeometry({240, 300, 4200, 300});
  CheckModel* e24 = form_->addCheck(QStringLiteral("component_match_e24"), -1, Control::Type::OptionButton);
  e24->setCaption(QStringLiteral("Match to E24 Series"));
  e24->setContainer(QStringLiteral("frame_series"));
  e24->setGeometry({240, 630, 4200, 300});
  e24->setValue(1);

  Control* freq = form_->addControl(Control::Type::Frame, QStringLiteral("frame_frequencies"));
  freq->setCaption(QStringLiteral("Dimming Frequencies"));
  freq->setGeometry({4920, 120, 4680, 1035});
  Control* freqCaption = form_->addControl(Control::Type::Label, QStringLiteral("FrameCaption"), 1);
  freqCaption->setCaption(QStringLiteral("Dimming Frequencies"));
  freqCaption->setContainer(QStringLiteral("frame_frequencies"));
  freqCaption->setGeometry({120, 30, 4440, 240});
  form_->addField(frequencyField("cc_max_frequency", "MAX % Frequency", 300));
  form_->addField(frequencyField("cc_min_frequency", "MIN % Frequency", 660));

  // Option buttons of one frame exclude each other.
  connect(e12, &CheckModel::valueChanged, this, [e24](int v) {
    if (v == 1) e24->setValue(0);
  });
  connect(e24, &CheckModel::valueChanged, this, [e12](int v) {
    if (v == 1) e12->setValue(0);
  });

  controlBar_ = std::make_unique<ControlBarModel>(form_.get(), toolbarServices);
  // No View menu: the screen buttons are hidden here, so it would stay empty.
  menus_.addMirrored(QStringLiteral("&Window"), QStringLiteral("submenu_window"), QStringLiteral("window"), *controlBar_);
  menus_.addMirrored(QStringLiteral("&Web Links"), QStringLiteral("submenu_weblinks"), QStringLiteral("weblinks"),
                     *controlBar_);
  menus_.addMirrored(QStringLiteral("&Help"), QStringLiteral("submenu_help"), QStringLiteral("help"), *controlBar_);
}

CalculatorScreen::~CalculatorScreen() = default;

void CalculatorScreen::load() {
  if (loaded_) return;
  loaded_ = true;
  controlBar_->initialiseToolbar(1, 0);
  controlBar_->setStatus(false, false, {QLatin1String(cmd::Simple), QLatin1String(cmd::Advanced), QStringLiteral("sep1")});
  controlBar_->setWebLinks(QStringLiteral("wwwlinks_bm"));
  controlBar_->setMenu({&menus_.at(0), &menus_.at(1), &menus_.at(2)});
  controlBar_->setEnabledStateOfAllSelectors(false);
}

void CalculatorScreen::setSeries(int e12, int e24) {
  form_->check(QStringLiteral("component_match_e12"))->setValue(e12);
  form_->check(QStringLiteral("component_match_e24"))->setValue(e24);
}

int CalculatorScreen::e12() const { return form_->check(QStringLiteral("component_match_e12"))->value(); }
int CalculatorScreen::e24() const { return form_->check(QStringLiteral("component_match_e24"))->value(); }

}  // namespace orv
