#pragma once
// The five drawings of a design on their picture viewers: the resonant and
// PFC inductors, the transformer and the balance transformer with the
// designers' values as labels and the chosen core as a second layer, and
// the circuit diagram of the IC, input and configuration.
//
// The files live under graphics/schematic/ in the program's assets:
//   inductor/LRES Current Mode.svg, LRES Voltage Mode.svg, LRES DLSVM.svg,
//   LRES Balance Transformer.svg, LPFC.svg; transformer/Transformer.svg,
//   Balance Transformer.svg; corediagrams/<core, "/" as "-">.svg;
//   ic/<IC>/<IC>[-<input>][-<configuration code>].svg.
// Label positions are the label's centre in twips at scale 1; the core
// picture sits at (4000, 9100).
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace orv {
class FormRegistry;
class Messenger;
}  // namespace orv

namespace orv::display {

class ImageDisplay;

struct DrawingViewers {
  ImageDisplay* lres = nullptr;
  ImageDisplay* pfc = nullptr;
  ImageDisplay* transformer = nullptr;
  ImageDisplay* balanceTransformer = nullptr;
  ImageDisplay* schematic = nullptr;
};

// What the drawings read of the design; the composition root fills it.
struct DrawingSources {
  // The designers' and the advanced screen's fields are read by name.
  FormRegistry* forms = nullptr;
  Messenger* messenger = nullptr;
  QString dir;  // the drawings folder
  std::function<QString()> configurationCode;
  std::function<QString()> heatingMode;
  std::function<int()> currentTarget;
  std::function<QString()> targetName;
  // True while no component has been calculated.
  std::function<bool()> bomEmpty;
  // The main screen's calculation for the circuit diagram alone.
  std::function<void()> calculateForSchematic;
};

class Drawings {
 public:
  static constexpr float kCoreX = 4000, kCoreY = 9100;
  static constexpr float kStartZoom = 3.0f, kBorder = 300;
  static constexpr unsigned kBackColour = 0xFFFFFF;
  // The targets whose SLCM and DLSCM designs carry an LC transformer.
  static constexpr int kLctTargets[] = {8, 9};

  Drawings(DrawingViewers viewers, DrawingSources sources);

  void showLres();
  void showPfc();
  void hidePfc();
  void showTransformer();
  void showBalanceTransformer();
  void showSchematic();
  // Adds the circuit diagram's layer, or says that there is none.
  void addSchematic(const QString& ic, const QString& input, const QString& config);

  // The circuit diagram's file name without folder and extension.
  static QString schematicName(const QString& ic, const QString& input, const QString& config);
  // The transformer's inductance limits: Lp -/+ 20 %, to two decimals.
  static std::pair<double, double> inductanceLimits(double lp);
  // Labels as addPicture reads them (font, size, x, y, text per label).
  struct Label {
    float size, x, y;
    QString text;
  };
  static std::vector<QVariant> labelArray(const std::vector<Label>& labels);
  // The designer's values a choke's drawing shows. The wire as the bill
  // asks it to be wound ("3x0.5" for three strands in parallel); the rated
  // current is the one the choke is wound and rated for (the resonant
  // choke's start-up peak, the PFC choke's current limit), the flux the
  // designer's at it; the auxiliary winding the PFC choke's.
  struct InductorValues {
    QString core, gap, inductance, peakCurrent, turns, wire;
    QString ratedCurrent, flux, auxTurns, auxWire;
  };
  // The resonant inductor's drawing file and labels for a configuration
  // code and heating mode, the designer's values given.
  static QString lresFile(const QString& code, const QString& heatingMode);
  static std::vector<Label> lresLabels(const QString& code, const QString& heatingMode, const InductorValues& v);
  static std::vector<Label> pfcLabels(const InductorValues& v);
  // The transformer's labels, its inductance limits already written.
  struct TransformerValues {
    QString core, primaryTurns, primaryWire, secondaryTurns, secondaryWire, magnetisingCurrent, inductance,
        lowerLimit, upperLimit;
  };
  static std::vector<Label> transformerLabels(const TransformerValues& v);

 private:
  bool allowed(const char* field) const;
  QString fieldText(const char* window, const char* field, int index = -1) const;
  QString comboText(const char* window, const char* combo, int index = -1) const;
  InductorValues inductorValues(int tab) const;
  // Reset, main drawing with labels, core layer, setmin, set-up, display.
  void showMagnetics(ImageDisplay& viewer, const QString& file, const std::vector<Label>& labels,
                     const QString& layerName, const QString& core, const QString& key, const QString& title);

  DrawingViewers v_;
  DrawingSources s_;
};

}  // namespace orv::display
