#include "display/drawings.h"

#include <QDir>
#include <algorithm>

#include "core/design_switch.h"
#include "core/forms/form_registry.h"
#include "core/forms/window_names.h"
#include "core/services/messenger.h"
#include "core/vbnum.h"
#include "display/drawing_paths.h"
#include "display/image_display.h"
#include "magnetics/transformer_design.h"

namespace orv::display {

namespace {

constexpr char kFont[] = "Arial";
constexpr float kSmall = 15, kLarge = 19;

}  // namespace

Drawings::Drawings(DrawingViewers viewers, DrawingSources sources) : v_(viewers), s_(std::move(sources)) {}

bool Drawings::allowed(const char* field) const {
  ValueField* f = s_.forms ? s_.forms->field(QLatin1String(window::Advanced), QLatin1String(field)) : nullptr;
  return f && isSwitchOn(f->getValue());
}

QString Drawings::fieldText(const char* window, const char* field, int index) const {
  ValueField* f = s_.forms ? s_.forms->field(QLatin1String(window), QLatin1String(field), index) : nullptr;
  return f ? f->getValue().toTextOrEmpty() : QString();
}

QString Drawings::comboText(const char* window, const char* combo, int index) const {
  FormModel* form = s_.forms ? s_.forms->find(QLatin1String(window)) : nullptr;
  ComboModel* c = form ? form->combo(QLatin1String(combo), index) : nullptr;
  return c ? c->text() : QString();
}

std::vector<QVariant> Drawings::labelArray(const std::vector<Label>& labels) {
  std::vector<QVariant> out;
  for (const Label& l : labels) {
    out.emplace_back(QString::fromLatin1(kFont));
    out.emplace_back(l.size);
    out.emplace_back(l.x);
    out.emplace_back(l.y);
    out.emplace_back(l.text);
  }
  return out;
}

QString Drawings::lresFile(const QString& code, const QString& heatingMode) {
  if (code == QLatin1String("DLSVM")) return QStringLiteral("LRES DLSVM.svg");
  if (code == QLatin1String("DLPVMB")) return QStringLiteral("LRES Balance Transformer.svg");
  return heatingMode == QLatin1String("Current Mode") ? QStringLiteral("LRES Current Mode.svg")
                                                       : QStringLiteral("LRES Voltage Mode.svg");
}

// The resonant choke's current box holds the current it is wound and
// rated for, its start-up peak: the ignition peak read beside the bill's
// "1 Apk start-up peak" said another current than the bill's.
std::vector<Drawings::Label> Drawings::lresLabels(const QString& code, const QString& heatingMode,
                                                  const InductorValues& v) {
  const QString five = QStringLiteral("5"), fifth = QStringLiteral("0.2");
  if (code == QLatin1String("DLSVM"))
    return {{kSmall, 4900, 1850, v.core},  {kSmall, 9600, 1850, v.gap},       {kLarge, 7630, 3750, v.inductance},
            {kLarge, 7630, 4340, v.ratedCurrent}, {kLarge, 7000, 6450, v.turns}, {kLarge, 9500, 6450, v.wire},
            {kLarge, 7000, 7500, five},    {kLarge, 9500, 7500, fifth},     {kLarge, 7000, 8100, five},
            {kLarge, 9500, 8100, fifth},   {kLarge, 7000, 6950, five},      {kLarge, 9500, 6950, fifth}};
  if (code == QLatin1String("DLPVMB"))
    return {{kSmall, 4900, 1750, v.core},  {kSmall, 9600, 1750, v.gap},       {kLarge, 7630, 3610, v.inductance},
            {kLarge, 7630, 4230, v.ratedCurrent}, {kLarge, 7000, 5950, v.turns}, {kLarge, 9500, 5950, v.wire},
            {kLarge, 7000, 7500, five},    {kLarge, 9500, 7500, fifth},     {kLarge, 7000, 8100, five},
            {kLarge, 9500, 8100, fifth},   {kLarge, 7000, 6950, five},      {kLarge, 9500, 6950, fifth},
            {kLarge, 7000, 6450, five},    {kLarge, 9500, 6450, fifth}};
  if (heatingMode == QLatin1String("Current Mode"))
    return {{kSmall, 4900, 1850, v.core},        {kSmall, 9600, 1850, v.gap},   {kLarge, 7630, 3990, v.inductance},
            {kLarge, 7630, 4730, v.ratedCurrent}, {kLarge, 6790, 7050, v.turns}, {kLarge, 9200, 7050, v.wire}};
  return {{kSmall, 4900, 1850, v.core},        {kSmall, 9600, 1850, v.gap},   {kLarge, 7630, 3990, v.inductance},
          {kLarge, 7630, 4730, v.ratedCurrent}, {kLarge, 7000, 7000, v.turns}, {kLarge, 9500, 7000, v.wire},
          {kLarge, 7000, 7500, five},          {kLarge, 9500, 7500, fifth},   {kLarge, 7000, 8000, five},
          {kLarge, 9500, 8000, fifth}};
}

// The PFC choke's drawing: the design peak beside the current limit it is
// wound and rated for and the flux it reaches there, the main winding's
// strands and the auxiliary winding as the designer wound them (it read a
// fixed 10 turns of 0.2 mm whatever the choke).
std::vector<Drawings::Label> Drawings::pfcLabels(const InductorValues& v) {
  return {{kSmall, 4900, 1850, v.core},        {kSmall, 9600, 1850, v.gap},
          {kLarge, 7630, 3990, v.inductance},  {kLarge, 7630, 4730, v.peakCurrent},
          {kLarge, 6790, 7800, v.turns},       {kLarge, 9200, 7800, v.wire},
          {kLarge, 6790, 8500, v.auxTurns},    {kLarge, 9200, 8500, v.auxWire},
          {kLarge, 7630, 5470, v.ratedCurrent}, {kLarge, 7630, 6210, v.flux}};
}

std::vector<Drawings::Label> Drawings::transformerLabels(const TransformerValues& v) {
  return {{kSmall, 4900, 1850, v.core},          {kLarge, 6800, 7080, v.primaryTurns},
          {kLarge, 9500, 7080, v.primaryWire},   {kLarge, 7000, 7780, v.secondaryTurns},
          {kLarge, 9500, 7780, v.secondaryWire}, {kLarge, 7500, 4750, v.magnetisingCurrent},
          {kLarge, 7500, 4050, v.inductance},    {kLarge, 6750, 13400, v.lowerLimit},
          {kLarge, 9750, 13400, v.upperLimit}};
}

std::pair<double, double> Drawings::inductanceLimits(double lp) {
  const double t = 0.2 * lp;
  return {vb::roundHalfEven((lp - t) * 100.0) / 100.0, vb::roundHalfEven((lp + t) * 100.0) / 100.0};
}

QString Drawings::schematicName(const QString& ic, const QString& input, const QString& config) {
  QString name = ic;
  if (!input.isEmpty()) name += QLatin1Char('-') + input;
  if (!config.isEmpty()) name += QLatin1Char('-') + config;
  return name;
}

Drawings::InductorValues Drawings::inductorValues(int tab) const {
  const char* w = window::Inductor;
  InductorValues v{.core = comboText(w, "ind_comboCore", tab),
                   .gap = fieldText(w, "ind_gapsize", tab),
                   .inductance = fieldText(w, "ind_inductance", tab),
                   .peakCurrent = fieldText(w, "ind_peakignitioncurrent", tab),
                   .turns = fieldText(w, "ind_numberofturns", tab),
                   .wire = fieldText(w, "ind_primarydiameter", tab),
                   .ratedCurrent = fieldText(w, tab == 0 ? "ind_startuppeakcurrent" : "ind_limitcurrent"),
                   .flux = fieldText(w, "ind_peakfluxdensity", tab),
                   .auxTurns = {},
                   .auxWire = {}};
  if (tab == 1) {
    // The wire as the bill asks it to be wound: "3x0.5", three strands of
    // 0.5 mm in parallel (one strand's "0.5" had a winder wind a third of
    // the copper).
    const QString strands = fieldText(w, "ind_pfcstrands");
    if (!v.wire.isEmpty() && strands.toInt() > 1) v.wire = strands + QLatin1Char('x') + v.wire;
    v.auxTurns = fieldText(w, "ind_auxturns");
    v.auxWire = fieldText(w, "ind_auxdiameter");
  }
  return v;
}

void Drawings::showMagnetics(ImageDisplay& viewer, const QString& file, const std::vector<Label>& labels,
                             const QString& layerName, const QString& core, const QString& key,
                             const QString& title) {
  viewer.reset();
  const bool inductor = file != QLatin1String("Transformer.svg");
  const QString folder = inductor ? QStringLiteral("inductor") : QStringLiteral("transformer");
  viewer.addPicture(existingDrawing(s_.dir, {folder, file}), 0, 0, layerName, labelArray(labels));
  // A core of the user's own has no diagram; nothing is shown for it.
  if (!core.trimmed().isEmpty())
    viewer.addPicture(existingDrawing(s_.dir, {QStringLiteral("corediagrams"), coreDiagramName(core)}), kCoreX,
                      kCoreY, QStringLiteral("Core"));
  viewer.setMin(0, 0);
  viewer.setup(key, title, kBackColour, kStartZoom, QString(), kBorder, kBorder, false);
  viewer.display();
  // The drawing carries the designer's values, of the design the designer shows.
  if (const FormModel* designer =
          s_.forms ? s_.forms->find(QLatin1String(inductor ? window::Inductor : window::Transformer)) : nullptr)
    viewer.form().markDesignOf(*designer);
}

void Drawings::showLres() {
  if (!v_.lres) return;
  if (!allowed("allow_inductor")) {
    v_.lres->form().hide();
    return;
  }
  const QString code = s_.configurationCode ? s_.configurationCode() : QString();
  const QString heating = s_.heatingMode ? s_.heatingMode() : QString();
  const InductorValues v = inductorValues(0);
  showMagnetics(*v_.lres, lresFile(code, heating), lresLabels(code, heating, v), QStringLiteral("LRES"), v.core,
                QStringLiteral("LRES"), QStringLiteral("LRES Inductor"));
}

void Drawings::showPfc() {
  if (!v_.pfc) return;
  if (!allowed("allow_inductor")) {
    v_.pfc->form().hide();
    return;
  }
  const InductorValues v = inductorValues(1);
  showMagnetics(*v_.pfc, QStringLiteral("LPFC.svg"), pfcLabels(v), QStringLiteral("LPFC"), v.core,
                QStringLiteral("PFC"), QStringLiteral("LPFC Inductor"));
}

void Drawings::hidePfc() {
  if (v_.pfc && v_.pfc->form().isVisible()) v_.pfc->form().hide();
}

void Drawings::showTransformer() {
  if (!v_.transformer) return;
  if (!allowed("allow_transformer")) {
    v_.transformer->form().hide();
    return;
  }
  const char* w = window::Transformer;
  ValueField* lpField = s_.forms ? s_.forms->field(QLatin1String(w), QStringLiteral("tfr_primaryinductance")) : nullptr;
  const Value lp = lpField ? lpField->getValue() : Value();
  QString lower, upper;
  if (lp.isNumber()) {
    const auto [lo, hi] = inductanceLimits(lp.toDouble());
    lower = Value(lo).toTextOrEmpty();
    upper = Value(hi).toTextOrEmpty();
  }
  const QString core = comboText(w, "tfr_ComboCore");
  // The wires as the bill asks them to be wound: a winding of parallel
  // strands reads "5x0.6" (its one strand's "0.6" had a winder wind a fifth
  // of the copper).
  const magnetics::WoundWires wires = magnetics::woundWires(
      fieldText(w, "tfr_BOMValue"), fieldText(w, "tfr_primarydiameter"), fieldText(w, "tfr_secondarydiameter"));
  const std::vector<Label> labels = transformerLabels(
      {core, fieldText(w, "tfr_primaryturns"), wires.primary, fieldText(w, "tfr_secondaryturns"), wires.secondary,
       fieldText(w, "tfr_imag"), fieldText(w, "tfr_primaryinductance"), lower, upper});
  showMagnetics(*v_.transformer, QStringLiteral("Transformer.svg"), labels, QStringLiteral("Transformer"), core,
                QStringLiteral("TRANSFORMER"), QStringLiteral("Transformer"));
}

void Drawings::showBalanceTransformer() {
  if (!v_.balanceTransformer) return;
  const QString code = s_.configurationCode ? s_.configurationCode() : QString();
  const int target = s_.currentTarget ? s_.currentTarget() : -1;
  QString title;
  if (code == QLatin1String("DLPVMB"))
    title = QStringLiteral("Balance Transformer");
  else if (std::find(std::begin(kLctTargets), std::end(kLctTargets), target) != std::end(kLctTargets) &&
           (code == QLatin1String("DLSCM") || code == QLatin1String("SLCM")))
    title = QStringLiteral("LCT");
  ImageDisplay& viewer = *v_.balanceTransformer;
  if (title.isEmpty()) {
    viewer.form().hide();
    return;
  }
  viewer.reset();
  viewer.addPicture(existingDrawing(s_.dir, {QStringLiteral("transformer"), QStringLiteral("Balance Transformer.svg")}),
                    0, 0, title);
  viewer.setMin(0, 0);
  viewer.setup(QStringLiteral("BTRANSFORMER"), title, kBackColour, kStartZoom, QString(), kBorder, kBorder, false);
  viewer.display();
}

void Drawings::showSchematic() {
  if (!v_.schematic) return;
  ImageDisplay& viewer = *v_.schematic;
  if (s_.bomEmpty && s_.bomEmpty()) {
    const int answer = s_.messenger ? s_.messenger->msg(viewer.form().name(),
                                                        QStringLiteral("Schematic cannot be shown until components "
                                                                       "have been calculated.¬¬Do you wish to "
                                                                       "calculate now ?"),
                                                        msg::YesNo, 0)
                                    : msg::No;
    if (answer == msg::Yes && s_.calculateForSchematic) s_.calculateForSchematic();
    viewer.unload();
    return;
  }
  viewer.reset();
  const QString input = allowed("allow_input") ? fieldText(window::Advanced, "line_input_schematic") : QString();
  const QString config = allowed("allow_config") && s_.configurationCode ? s_.configurationCode() : QString();
  const QString ic = s_.targetName ? s_.targetName() : QString();
  addSchematic(ic, input, config);
  viewer.setup(QStringLiteral("SCHEMATIC"), ic + QStringLiteral(" Circuit Diagram"), kBackColour, kStartZoom,
               QString(), kBorder, kBorder, true);
  viewer.display();
  viewer.setPrintOrientation(true, 2);
}

void Drawings::addSchematic(const QString& ic, const QString& input, const QString& config) {
  if (!v_.schematic) return;
  const QString name = schematicName(ic, input, config);
  const QStringList parts = {QStringLiteral("ic"), ic, name + QStringLiteral(".svg")};
  const QString path = existingDrawing(s_.dir, parts);
  if (path.isEmpty()) {
    // A name part that cannot be a file name is shown as it would have been
    // joined, so the message still says what was looked for.
    const QString shown = QDir(s_.dir).filePath(parts.join(QLatin1Char('/')));
    if (s_.messenger)
      s_.messenger->msg(v_.schematic->form().name(),
                        QStringLiteral("Schematic could not be found for IC '%1', Input '%2', Config '%3'¬Filename : %4")
                            .arg(ic, input, config, shown),
                        msg::Ok, 0);
    return;
  }
  v_.schematic->setSchematicFilename(path);
  v_.schematic->addPicture(path, 0, 0, name);
}

}  // namespace orv::display
