#pragma once
// The picture viewer "ImageDisplay": a window that composes drawing files
// (layers) and text labels into one view, with zoom, scroll bars, dragging,
// a layer menu, printing, picture export and navigation to a point.
//
// All lengths are twips (1/1440 inch). The drawing scale is 4 / 2^zoom
// (zoom 2 is 100 %). A drawing is composed by reset(), addPicture() per
// layer, optionally setMin(), setup() and display(). The model paints the
// composition into its own picture (the window's persistent image) at the
// view's pixel density; the view shows that picture, binds the scroll bars
// one way and hands mouse, resize and scroll gestures back.
//
// Several instances exist side by side; each has its own registry name and
// its window key, under which its position is saved.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/forms/form_model.h"
#include "display/drawing_file.h"
#include "frame/control_bar.h"
#include "frame/menu_model.h"
#include "frame/print_service.h"
#include "frame/window_ops.h"

class QPainter;

namespace orv {
class FileDialogs;
class Messenger;
}  // namespace orv

namespace orv::display {

struct ImageLayer {
  std::shared_ptr<const DrawingFile> picture;
  QString name;
  float xoffset = 0, yoffset = 0;  // twips at scale 1
  bool visible = true;
};

struct ImageText {
  int layer = -1;  // -1: shown whatever the layer menu says
  QString font;
  float fontsize = 0;  // points at scale 1
  float x = 0, y = 0;  // centre, twips at scale 1
  QString text;
};

// One scroll bar; values count units of 10 twips of the scaled view.
struct ScrollBarState {
  int value = 0;
  int maximum = 0;
  int largeChange = 1;
  int smallChange = 10;
};

// What the viewer reaches outside itself; the composition root fills it.
struct ImageDisplayHooks {
  FileDialogs* dialogs = nullptr;
};

class ImageDisplay : public QObject, public Printable {
  Q_OBJECT
 public:
  static constexpr const char* kDesignCaption = "Image Display";
  static constexpr float kStartZoom = 3.0f;
  static constexpr float kZoomStep = 0.2f;
  // What the window needs around the composition besides the margins
  // (frame, scroll bars, menu and caption).
  static constexpr double kWidthAllowance = 375, kHeightAllowance = 945;
  // The print page's header band.
  static constexpr double kPrintTop = 1500;
  // Menu entry indexes.
  enum FileItem : int { FilePrint = 2, FileExport = 3 };
  enum ViewItem : int { ViewZoomIn = 2, ViewZoomOut = 3 };

  // formName: this instance's registry name.
  ImageDisplay(const QString& formName, FormContext* context, WindowServices* toolbarServices,
               Messenger* messenger, QObject* parent = nullptr);
  ~ImageDisplay() override;

  FormModel& form() { return *form_; }
  const FormModel& form() const { return *form_; }
  ControlBarModel& controlBar() { return *controlBar_; }
  std::vector<MenuArray*> menuBar() const { return menus_.menus(); }
  MenuArray& layerMenu() { return *layerMenu_; }
  WindowOps& windowOps() { return ops_; }
  ImageDisplayHooks& hooks() { return hooks_; }

  // Form_Load: the toolbar (picture-window layout) and its menus. Runs once;
  // every composition operation loads the window first.
  void load();
  bool isLoaded() const { return loaded_; }

  // ---- composition
  void reset();
  // Loads a drawing as a new layer; `labels` holds groups of five values
  // (font, size, x, y, text). A file that cannot be loaded adds nothing;
  // a named one is said, with the reason.
  bool addPicture(const QString& fileName, double xoffset, double yoffset, const QString& name,
                  const std::vector<QVariant>& labels = {});
  void addText(int layer, const QString& font, float fontsize, float x, float y, const QString& text);
  void setMin(float minx, float miny);
  void setup(const QString& windowName, const QString& title, QRgb backColour, float zoom, const QString& noteText,
             float borderX, float borderY, bool scaleImageToWindow);
  void display();
  // Form_Unload: position saved under the key, pictures released.
  void unload();

  // ---- geometry (twips)
  // The composition's extent at a scale (default: the current zoom);
  // sets neededWidth/Height and imageWidth/Height.
  void calculateSizes(double scale = -1);
  bool checkForAutoZoomIn();
  void recalculateScrollbars();
  void redraw();
  // Draws the visible layers and labels. Screen: `scale` is a zoom level;
  // print: the drawing scale itself. Positions in twips on `painter`.
  void renderImageDetails(QPainter& painter, bool printOutput, double xOffset, double yOffset, double hOffset,
                          double vOffset, double scale) const;

  // ---- commands
  void zoomIn(float step = kZoomStep);
  void zoomOut(float step = kZoomStep);
  void changeZoom(float value, bool isFactor);
  void exportImage();
  void printImage();
  void printScreen(PrintService& printer) override;
  void controlBarAction(const QString& command);
  void fileMenuClicked(int index);
  void viewMenuClicked(int index);
  void layerMenuClicked(int index);

  // ---- navigation: percentages of the drawing's own size (its first
  // layer's viewBox); -1 when there is no drawing.
  float xPercentageOfCentre() const;
  float yPercentageOfCentre() const;
  float xPercentageOfLeft() const;
  float yPercentageOfTop() const;
  // Zooms to 400 % and brings the point at X %, Y % of the drawing to the
  // centre of the view.
  void moveDisplayTo(double x, double y, bool doHighlight = false);

  // ---- what the view reports (twips; pixels per twip for painting)
  // Outer window size, the client area the picture is drawn in, the
  // toolbar's height; the view calls this on every resize.
  void resize(double outerWidth, double outerHeight, double viewWidth, double viewHeight, double toolbarHeight,
              double pixelsPerTwip);
  void mouseDown(double x, double y);
  void mouseMove(double x, double y);
  void mouseUp();
  void hScrollChanged(int value);
  void vScrollChanged(int value);

  // ---- state
  const QString& windowKey() const { return windowKey_; }
  const QString& title() const { return title_; }
  float zoomLevel() const { return zoom_; }
  void setZoomLevel(float z) { zoom_ = z; }
  double scale() const { return scaleOf(zoom_); }
  static double scaleOf(float zoom);
  // The whole part of the scale in percent.
  static int percentOf(float zoom);
  long borderX() const { return borderX_; }
  long borderY() const { return borderY_; }
  const std::vector<ImageLayer>& layers() const { return layers_; }
  const std::vector<ImageText>& texts() const { return texts_; }
  float neededWidth() const { return neededWidth_; }
  float neededHeight() const { return neededHeight_; }
  float imageWidth() const { return imageWidth_; }
  float imageHeight() const { return imageHeight_; }
  const ScrollBarState& hScroll() const { return h_; }
  const ScrollBarState& vScroll() const { return v_; }
  bool dragging() const { return dragging_; }
  bool forceOrientation() const { return forceOrientation_; }
  int printOrientation() const { return printOrientation_; }
  void setPrintOrientation(bool force, int orientation) {
    forceOrientation_ = force;
    printOrientation_ = orientation;
  }
  QRgb backColour() const { return backColour_; }
  // The circuit diagram on show (kept by reset()).
  const QString& schematicFilename() const { return schematicFilename_; }
  void setSchematicFilename(const QString& f) { schematicFilename_ = f; }
  // The window's persistent image: what the last redraw painted.
  const QImage& picture() const { return picture_; }
  double outerWidth() const { return outerWidth_; }
  double outerHeight() const { return outerHeight_; }

 signals:
  // The picture was repainted; the view shows it.
  void pictureChanged();
  // Ranges or values of the scroll bars changed.
  void scrollBarsChanged();
  // The window is to take this outer size (twips).
  void sizeRequested(double width, double height);

 private:
  void setCaptionFromZoom();
  void setBars(double h, double v);
  float percentage(double position, bool horizontal) const;
  void startDrawing();

  std::unique_ptr<FormModel> form_;
  std::unique_ptr<ControlBarModel> controlBar_;
  MenuBarModel menus_;
  MenuArray* fileMenu_ = nullptr;
  MenuArray* viewMenu_ = nullptr;
  MenuArray* layerMenu_ = nullptr;
  Messenger* messenger_;
  UnavailableWindowServices unavailable_;  // says "not available" through messenger_
  WindowServices* services_;
  WindowOps ops_;
  ImageDisplayHooks hooks_;
  bool loaded_ = false;

  QString windowKey_, title_;
  QRgb backColour_ = 0xFFFFFFFF;
  float zoom_ = kStartZoom;
  long borderX_ = 0, borderY_ = 0;
  std::vector<ImageLayer> layers_;
  std::vector<ImageText> texts_;
  float neededWidth_ = 0, neededHeight_ = 0, imageWidth_ = 0, imageHeight_ = 0;
  bool dragging_ = false;
  double lastX_ = 0, lastY_ = 0;
  bool suppressRedraw_ = false;
  bool forceOrientation_ = false;
  int printOrientation_ = 1;
  QString schematicFilename_;
  ScrollBarState h_, v_;

  double outerWidth_ = 0, outerHeight_ = 0, viewWidth_ = 0, viewHeight_ = 0, toolbarHeight_ = 0;
  double pixelsPerTwip_ = 96.0 / 1440.0;
  QImage picture_;
};

}  // namespace orv::display
