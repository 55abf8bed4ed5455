// The picture viewer's model: composition, zoom steps and their captions,
// the auto zoom, layer visibility, printing onto a recording page, the
// picture export and navigation to a point of the drawing.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/forms/form_model.h"
#include "display/drawing_file.h"
#include "display/drawing_paths.h"
#include "display/drawing_work.h"
#include "display/image_display.h"
#include "fake_services.h"
#include "frame/screen_printing.h"
#include "qstring_print.h"
#include "scripted_messenger.h"
#include "scripted_printer.h"
#include "fake_window_services.h"

using namespace orv;
using namespace orv::display;

namespace {

// A drawing W x H twips: a filled black box over its whole area (so
// rendering shows where it lands) unless `empty`.
QByteArray svg(int w, int h, bool empty = false) {
  QByteArray s = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">").arg(w).arg(h).toUtf8();
  if (!empty) s += QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#000\"/>").arg(w).arg(h).toUtf8();
  return s + "</svg>";
}

// A drawing 100 twips square holding `body`, with the xlink namespace.
QByteArray drawingWith(const QByteArray& body, const QByteArray& viewBox = "0 0 100 100") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"" +
         viewBox + "\">" + body + "</svg>";
}
QByteArray repeated(const QByteArray& part, int times) {
  QByteArray out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}
QString refusalOf(const QByteArray& svg) {
  QString why;
  return DrawingFile::fromData(svg, {}, &why) ? QStringLiteral("(loaded)") : why;
}
// A drawing and what loading it says.
struct RefusalCase {
  const char* what;
  QByteArray svg;
  const char* refusal;  // part of the reason; "" when it loads
};
template <size_t N>
void expectRefusals(const RefusalCase (&cases)[N]) {
  for (const RefusalCase& c : cases) {
    const QString got = refusalOf(c.svg);
    if (*c.refusal == '\0')
      EXPECT_EQ(got, "(loaded)") << c.what;
    else
      EXPECT_TRUE(got.contains(QLatin1String(c.refusal))) << c.what << ": " << got.toStdString();
  }
}

struct Viewer : ::testing::Test {
  QTemporaryDir dir;
  test::ScriptedMessenger messenger;
  FormContext ctx;
  test::FakeWindowServices bar;
  std::unique_ptr<ImageDisplay> view;

  void SetUp() override {
    ctx.messenger = &messenger;
    bar.messages = &messenger;
    view = std::make_unique<ImageDisplay>("image_test", &ctx, &bar, &messenger);
    view->load();
  }
  QString file(const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }
  // A window of the given outer size (twips) with a picture area of the
  // same size less the allowances, 15 twips to the pixel.
  void windowOf(double w, double h) {
    view->resize(w, h, w - ImageDisplay::kWidthAllowance, h - ImageDisplay::kHeightAllowance, 0, 1.0 / 15);
  }
  // Percentage part of the caption.
  QString percent() const {
    const QString c = view->form().caption();
    return c.mid(c.lastIndexOf('(') + 1).chopped(2);
  }
};

TEST_F(Viewer, ZoomStepsFromFiftyPercentGiveTheCaptionsOfEachLevelAndStopAtTheEnds) {
  view->addPicture(file("a.svg", svg(2000, 1000)), 0, 0, "A");
  view->setup("KEY", "Title", 0xFFFFFF, 3.0f, "", 300, 300, true);
  EXPECT_EQ(view->form().caption(), "Title (50%)");
  const QStringList in = {"57", "65", "75", "87", "100", "114", "131", "151", "174", "200", "229", "263", "303",
                          "348", "400"};
  for (const QString& expected : in) {
    view->zoomIn();
    EXPECT_EQ(percent(), expected) << view->zoomLevel();
  }
  const float top = view->zoomLevel();
  view->zoomIn();
  EXPECT_EQ(view->zoomLevel(), top) << "no zoom beyond 400 %";

  view->setZoomLevel(3.0f);
  for (const char* expected : {"43", "37", "32", "28", "25"}) {
    view->zoomOut();
    EXPECT_EQ(percent(), QString(expected));
  }
  EXPECT_EQ(view->zoomLevel(), 4.0f);
  view->zoomOut();
  EXPECT_EQ(view->zoomLevel(), 4.0f);
}

TEST_F(Viewer, ZoomingOutShrinksAWindowLargerThanTheCompositionNeeds) {
  view->addPicture(file("a.svg", svg(2000, 1000)), 0, 0, "A");
  view->setup("KEY", "T", 0xFFFFFF, 4.0f, "", 300, 300, true);
  windowOf(20000, 20000);  // zooms in at once; put the level back to 25 %
  view->setZoomLevel(4.0f);
  view->calculateSizes();
  view->zoomOut();
  EXPECT_EQ(view->outerWidth(), view->neededWidth());
  EXPECT_EQ(view->outerHeight(), view->neededHeight());
}

TEST_F(Viewer, LabelsComeInGroupsOfFiveAndAFileThatCannotBeLoadedAddsNothing) {
  EXPECT_FALSE(view->addPicture(dir.filePath("missing.svg"), 0, 0, "gone", {"Arial", 10, 1, 2, "x"}));
  EXPECT_FALSE(view->addPicture(file("bad.svg", "<html/>"), 0, 0, "bad"));
  EXPECT_TRUE(view->layers().empty());
  EXPECT_TRUE(view->texts().empty());

  const QString a = file("a.svg", svg(100, 100));
  EXPECT_TRUE(view->addPicture(a, 0, 0, "one", {QVariant("only")}));  // upper bound 0: no labels
  EXPECT_TRUE(view->texts().empty());
  // Seven values: one label, the last two ignored.
  EXPECT_TRUE(view->addPicture(a, 10, 20, "two", {"Arial", 15, 4900, 1850, "E25/13/7", "Arial", 19}));
  ASSERT_EQ(view->texts().size(), 1u);
  const ImageText& t = view->texts()[0];
  EXPECT_EQ(t.layer, 1);
  EXPECT_EQ(t.fontsize, 15.0f);
  EXPECT_EQ(t.x, 4900.0f);
  EXPECT_EQ(t.text, "E25/13/7");
  ASSERT_EQ(view->layers().size(), 2u);
  EXPECT_EQ(view->layerMenu().item(100)->caption, "one");
  EXPECT_EQ(view->layerMenu().item(101)->caption, "two");

  // Reset keeps entry 0 and its caption until the next first picture.
  view->reset();
  EXPECT_EQ(view->layerMenu().item(101), nullptr);
  EXPECT_EQ(view->layerMenu().item(100)->caption, "one");
}

// A named drawing that is refused is said with the file and the reason;
// no name (an item without a drawing) stays quiet.
TEST_F(Viewer, ARefusedDrawingIsSaidNamingTheFileAndTheReason) {
  const QString bad = file("outside.svg", drawingWith("<image href=\"/etc/passwd\"/>"));
  EXPECT_FALSE(view->addPicture(bad, 0, 0, "bad"));
  ASSERT_EQ(messenger.texts().size(), 1);
  EXPECT_EQ(messenger.texts()[0], "Could not show the drawing 'outside.svg'\u00ac" + QDir::toNativeSeparators(bad) +
                                      " : the drawing holds an <image> element");
  EXPECT_FALSE(view->addPicture(QString(), 0, 0, "none"));
  EXPECT_EQ(messenger.texts().size(), 1);
  EXPECT_TRUE(view->layers().empty());
}

// The picture's size is its viewBox in twips times the zoom: an endless
// one made the scroll bars' range overflow, one of no size a picture of no
// pixels. Both are said and refused; the largest allowed drawing keeps the
// scroll bars in range at the largest zoom.
TEST_F(Viewer, ADrawingOfEndlessOrNoSizeIsRefusedAndTheLargestScrollsAtEveryZoom) {
  for (const char* size : {"0 0 1e308 1e308", "0 0 1e-300 1e-300"}) {
    SCOPED_TRACE(size);
    messenger.clear();
    view->reset();
    EXPECT_FALSE(view->addPicture(file("odd.svg", drawingWith("<rect width=\"1\" height=\"1\"/>", size)), 0, 0, "odd"));
    ASSERT_EQ(messenger.texts().size(), 1);
    EXPECT_TRUE(messenger.texts()[0].contains("viewBox is")) << messenger.texts()[0].toStdString();
    EXPECT_TRUE(view->layers().empty());
  }
  view->reset();
  const int largest = static_cast<int>(DrawingFile::kMaxSideTwips);
  ASSERT_TRUE(view->addPicture(file("large.svg", svg(largest, largest)), 0, 0, "large"));
  view->setup("LRES", "T", 0xFFFFFF, 3.0f, "", 300, 300, false);
  view->display();
  windowOf(6000, 5000);
  for (int i = 0; i < 30; ++i) EXPECT_NO_THROW(view->zoomIn());
  EXPECT_GT(view->hScroll().maximum, 0);
  EXPECT_LE(view->hScroll().maximum, 32767);
}

TEST_F(Viewer, SetMinMovesEveryLayerSoTheSmallestOffsetsLandOnTheGivenPoint) {
  const QString a = file("a.svg", svg(100, 100));
  view->setMin(5, 5);  // no layers: nothing
  view->addPicture(a, 300, 900, "A");
  view->addPicture(a, 4000, 100, "B");
  view->setMin(0, 0);
  EXPECT_EQ(view->layers()[0].xoffset, 0.0f);
  EXPECT_EQ(view->layers()[0].yoffset, 800.0f);
  EXPECT_EQ(view->layers()[1].xoffset, 3700.0f);
  EXPECT_EQ(view->layers()[1].yoffset, 0.0f);
}

TEST_F(Viewer, TheNeededSizeIsTheLargestLayerExtentPlusMarginsAndAllowances) {
  view->addPicture(file("a.svg", svg(8000, 6000)), 0, 0, "A");
  view->addPicture(file("b.svg", svg(2000, 2000)), 4000, 9100, "Core");
  view->setup("LRES", "LRES Inductor", 0xFFFFFF, 2.0f, "", 300, 300, false);
  EXPECT_EQ(view->imageWidth(), 8000.0f);
  EXPECT_EQ(view->imageHeight(), 11100.0f);
  EXPECT_EQ(view->neededWidth(), 8000.0f + 600 + 375);
  EXPECT_EQ(view->neededHeight(), 11100.0f + 600 + 945);
  // Not scaled to the window: the window takes the needed size (+1).
  EXPECT_EQ(view->form().geometry().width, 8976);
  EXPECT_EQ(view->form().geometry().height, 12646);
}

TEST_F(Viewer, AWindowAtLeastAsLargeAsNeededOnBothAxesZoomsInByTheSmallerRatio) {
  struct Case {
    double w, h;
    bool zooms;
    double factor;
  };
  view->addPicture(file("a.svg", svg(4000, 2000)), 0, 0, "A");
  view->setup("SCHEMATIC", "T", 0xFFFFFF, 3.0f, "", 300, 300, true);
  const double nw = view->neededWidth(), nh = view->neededHeight();  // at 50 %
  const Case cases[] = {
      {nw * 2, nh * 3, true, 2.0},  // the width limits
      {nw * 3, nh * 1.5, true, 1.5},
      {nw, nh, true, 1.0},  // exactly as large counts as large enough
      {nw * 2, nh - 10, false, 1.0},
  };
  for (const Case& c : cases) {
    view->setZoomLevel(3.0f);
    view->calculateSizes();
    windowOf(c.w, c.h);
    EXPECT_NEAR(view->scale(), 0.5 * (c.zooms ? c.factor : 1.0), 1e-5) << c.w << " x " << c.h;
    if (!c.zooms) {
      EXPECT_GT(view->vScroll().maximum, 0) << "the short axis scrolls";
    }
  }
}

TEST_F(Viewer, AnUncheckedLayerHidesItsPictureAndLabelsButNotTheLabelsOfNoLayer) {
  view->addPicture(file("e.svg", svg(3000, 3000, true)), 0, 0, "empty", {"Arial", 40, 750, 1500, "W"});
  view->addText(-1, "Arial", 40, 2250, 1500, "W");
  view->setup("K", "T", 0xFFFFFF, 2.0f, "", 0, 0, true);
  windowOf(3375 + 100, 3945 + 100);  // 100 % fits
  view->setZoomLevel(2.0f);
  view->redraw();
  const auto inked = [this](int x0, int x1) {
    const QImage& img = view->picture();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = x0; x < x1 && x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
  };
  EXPECT_GT(inked(0, 100), 0);
  EXPECT_GT(inked(100, 200), 0);
  view->layerMenuClicked(0);
  EXPECT_FALSE(view->layerMenu().item(100)->checked);
  EXPECT_EQ(inked(0, 100), 0) << "the layer's label is hidden";
  EXPECT_GT(inked(100, 200), 0) << "a label of no layer stays";
}

TEST_F(Viewer, DraggingMovesTheViewTenTwipsAUnitAndStopsAtTheEndsOfTheBars) {
  view->addPicture(file("a.svg", svg(40000, 40000)), 0, 0, "A");
  view->setup("K", "T", 0xFFFFFF, 2.0f, "", 300, 300, true);
  windowOf(8000, 8000);
  ASSERT_GT(view->hScroll().maximum, 100);
  view->mouseDown(1000, 1000);
  view->mouseMove(500, 800);
  EXPECT_EQ(view->hScroll().value, 50);
  EXPECT_EQ(view->vScroll().value, 20);
  view->mouseMove(2000000, 2000000);
  EXPECT_EQ(view->hScroll().value, 0);
  view->mouseMove(-2000000, -2000000);
  EXPECT_EQ(view->hScroll().value, view->hScroll().maximum);
  view->mouseUp();
  view->mouseMove(0, 0);
  EXPECT_EQ(view->hScroll().value, view->hScroll().maximum) << "no drag after the button is up";
}

struct Printing : Viewer {
  test::ScriptedPrinterDialog dialog;
  PrintableRegistry registry;
  std::unique_ptr<ScreenPrinting> printing;
  void SetUp() override {
    Viewer::SetUp();
    registry.add(view->form().name(), view.get());
    printing = std::make_unique<ScreenPrinting>(&dialog, &messenger, nullptr, &registry, PrintHeaderSource{});
    bar.onPrintForm = [this](FormModel& f) { printing->printForm(f); };
  }
  const RecordingCanvas::Op* picture() const {
    for (const auto& op : dialog.canvas->ops())
      if (op.kind == RecordingCanvas::Kind::Picture) return &op;
    return nullptr;
  }
};

TEST_F(Printing, AViewerWithoutPicturesSaysItCouldNotPrint) {
  view->setup("K", "T", 0xFFFFFF, 3.0f, "", 300, 300, true);
  dialog.answer(test::ScriptedPrinterDialog::Answer::print());
  view->printImage();
  EXPECT_TRUE(messenger.saw("There was a problem printing to your printer"));
}

TEST_F(Printing, TheCompositionFillsThePrintableWidthOrHeightCentredBelowTheHeader) {
  struct Case {
    int w, h;
    bool fillsWidth;
  };
  for (const Case c : {Case{20000, 5000, true}, Case{5000, 20000, false}}) {
    view->reset();
    view->addPicture(file("p.svg", svg(c.w, c.h)), 0, 0, "P");
    view->setup("K", "T", 0xFFFFFF, 2.8f, "", 300, 300, true);
    dialog.answer(test::ScriptedPrinterDialog::Answer::print());
    view->printImage();
    ASSERT_NE(picture(), nullptr);
    const RecordingCanvas::Op& op = *picture();
    const double pw = std::floor(dialog.canvas->pageWidth()), ph = std::floor(dialog.canvas->pageHeight());
    const double width = op.x2 - op.x1, height = op.y2 - op.y1;
    if (c.fillsWidth) {
      EXPECT_NEAR(width, pw - 2000, 1);
    } else {
      EXPECT_NEAR(height, ph - 2500, 1);
    }
    EXPECT_NEAR(op.x1, (pw - width) / 2, 1) << "centred across";
    EXPECT_NEAR(op.y1, 1500 + 300, 1);
    EXPECT_EQ(view->form().caption(), "T (57%)") << "the zoom comes back";
    EXPECT_FLOAT_EQ(view->zoomLevel(), 2.8f);
  }
}

TEST_F(Printing, TheCircuitDiagramPrintsInLandscape) {
  view->addPicture(file("p.svg", svg(4000, 3000)), 0, 0, "P");
  view->setup("K", "T", 0xFFFFFF, 3.0f, "", 300, 300, true);
  view->setPrintOrientation(true, 2);
  dialog.answer(test::ScriptedPrinterDialog::Answer::print());
  view->printImage();
  ASSERT_NE(picture(), nullptr);
  EXPECT_EQ(picture()->orientation, PrintCanvas::Orientation::Landscape);
}

TEST_F(Viewer, TheExportedPictureIsNamedFromTheCaptionMadeSafe) {
  QTemporaryDir target;
  test::FakeFileDialogs dialogs;
  view->hooks().dialogs = &dialogs;
  view->addPicture(file("a.svg", svg(2000, 1000)), 0, 0, "A");
  view->setup("K", "../QL4010/x:y Circuit Diagram", 0xFFFFFF, 3.0f, "", 300, 300, true);
  windowOf(6000, 5000);
  // Typed without a suffix, saved as the bitmap type the box offers first.
  const QString chosen = target.filePath("out.bmp");
  dialogs.answer(target.filePath("out"));
  view->exportImage();
  ASSERT_FALSE(dialogs.asked().empty());
  const QString expected = "_QL4010_x_y Circuit Diagram (" + percent() + "%).bmp";
  EXPECT_TRUE(dialogs.asked().front().initial.endsWith(expected)) << dialogs.asked().front().initial.toStdString();
  EXPECT_FALSE(QImage(chosen, "BMP").isNull());
}

TEST_F(Viewer, MoveDisplayToBringsThePointOfTheDrawingToTheCentreAtFourHundredPercent) {
  view->addPicture(file("a.svg", svg(16000, 10000)), 0, 0, "A");
  view->setup("SCHEMATIC", "T", 0xFFFFFF, 3.0f, "", 300, 300, true);
  windowOf(12000, 9000);
  for (const auto& [x, y] : {std::pair{25.0, 40.0}, {70.0, 80.0}, {50.0, 10.0}}) {
    view->moveDisplayTo(x, y);
    EXPECT_EQ(view->form().caption(), "T (400%)");
    EXPECT_NEAR(view->xPercentageOfCentre(), x + 1, 0.5) << x;
    EXPECT_NEAR(view->yPercentageOfCentre(), y, 0.5) << y;
  }
}

TEST_F(Viewer, WithoutADrawingThePercentagesAreUnknown) {
  windowOf(6000, 5000);
  EXPECT_EQ(view->xPercentageOfCentre(), -1.0f);
  EXPECT_EQ(view->yPercentageOfTop(), -1.0f);
}

TEST(DrawingFile, OnlyAnSvgWithAViewBoxAndNoDocumentTypeIsADrawing) {
  struct Case {
    const char* what;
    QByteArray text;
    bool ok;
  };
  const Case cases[] = {
      {"plain", svg(1440, 720), true},
      {"no viewBox", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>", false},
      {"empty viewBox", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 0 10\"/>", false},
      {"other root", "<html viewBox=\"0 0 10 10\"/>", false},
      {"document type", "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg xmlns=\"http://www.w3.org/2000/svg\" "
                        "viewBox=\"0 0 10 10\"/>",
       false},
      {"oversized", svg(10, 10) + QByteArray(DrawingFile::kMaxBytes, ' '), false},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawingFile::fromData(c.text) != nullptr, c.ok) << c.what;
  auto d = DrawingFile::fromData(svg(1440, 720));
  EXPECT_DOUBLE_EQ(d->widthHimetric(), 2540);
  EXPECT_DOUBLE_EQ(d->heightTwips(), 720);
}

// What would make the renderer open something outside the document, or
// work without bound, is refused with its reason before it gets there.
TEST(DrawingFile, ReferencesOutOfTheDocumentEndlessNumbersAndTooMuchWorkAreRefused) {
  const QByteArray gradient = "<linearGradient id=\"g\"><stop offset=\"0\"/></linearGradient>";
  const int depth = DrawingFile::kMaxDepth;
  using Case = RefusalCase;
  const Case cases[] = {
      {"an image of a system file", drawingWith("<image xlink:href=\"file:///etc/passwd\" width=\"9\" height=\"9\"/>"),
       "<image>"},
      {"an image of a device", drawingWith("<image href=\"/dev/zero\" width=\"9\" height=\"9\"/>"), "<image>"},
      {"an image held inside", drawingWith("<image href=\"data:image/png;base64,AAAA\" width=\"9\" height=\"9\"/>"),
       "<image>"},
      {"a use of another file", drawingWith("<use xlink:href=\"other.svg#part\"/>"), "<use>"},
      {"a gradient taken from a device", drawingWith("<linearGradient id=\"h\" xlink:href=\"/dev/urandom\"/>"),
       "'/dev/urandom' outside"},
      {"a link out without a prefix", drawingWith("<a href=\" https://example.invalid/\"><rect width=\"1\" height=\"1\"/></a>"),
       "outside itself"},
      {"a gradient taken from one inside", drawingWith(gradient + "<linearGradient id=\"h\" xlink:href=\" #g\"/>"), ""},
      {"a prefix nobody declared", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 900 900\"><a xl:href=\"#g\"/></svg>",
       "cannot be read"},
      {"an unclosed element", drawingWith("<g><rect width=\"1\" height=\"1\"/>"), "cannot be read"},
      {"an endless width", drawingWith("", "0 0 inf 100"), "viewBox"},
      {"a width that is no number", drawingWith("", "0 0 100 nan"), "viewBox"},
      {"a width past double", drawingWith("", "0 0 1e400 100"), "viewBox"},
      {"a far corner past double", drawingWith("", "1.7e308 0 1.7e308 100"), "viewBox"},
      {"a negative height", drawingWith("", "0 0 100 -1"), "viewBox"},
      {"as many elements as allowed", drawingWith(repeated("<rect width=\"1\" height=\"1\"/>", DrawingFile::kMaxElements - 1)),
       ""},
      {"one element more", drawingWith(repeated("<rect width=\"1\" height=\"1\"/>", DrawingFile::kMaxElements)),
       "more than the 5000 elements"},
      {"as deep as allowed", drawingWith(repeated("<g>", depth - 1) + repeated("</g>", depth - 1)), ""},
      {"one level deeper", drawingWith(repeated("<g>", depth) + repeated("</g>", depth)), "deeper than the 32 levels"},
      {"too many bytes", drawingWith(QByteArray(DrawingFile::kMaxBytes, ' ')), "larger than"},
      {"the XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>" + drawingWith(""), ""},
      {"a style sheet", "<?xml-stylesheet type=\"text/css\" href=\"style.css\"?>" + drawingWith(""),
       "processing instruction (<?xml-stylesheet?>)"},
      {"another instruction", drawingWith("<?render fast?>"), "processing instruction (<?render?>)"},
      {"a style element", drawingWith("<style>line { stroke-dasharray: 0.001 }</style>"), "<style>"},
      {"an animation", drawingWith("<g><animateTransform attributeName=\"transform\" type=\"scale\"/></g>"),
       "<animateTransform>"},
      {"a drawing inside the drawing", drawingWith("<svg viewBox=\"0 0 1 1\"/>"), "another <svg>"},
      {"a picture of endless size", drawingWith("", "0 0 1e308 1e308"), "viewBox is 1e+308 by 1e+308 twips"},
      {"a picture of no size", drawingWith("", "0 0 1e-300 1e-300"), "viewBox is 1e-300 by 1e-300 twips"},
      {"the smallest picture", drawingWith("", "0 0 100 100"), ""},
      {"the largest picture", drawingWith("", "-60000 0 60000 60000"), ""},
      {"one twip wider", drawingWith("", "0 0 60001 100"), "from 100 to 60000 twips"},
  };
  expectRefusals(cases);
}

// A zigzag of `strokes` straight pieces from the top of the drawing to its
// bottom and back, each `step` to the right of the last.
QByteArray zigzag(int strokes, int height, int step) {
  QByteArray d = "M0 0";
  for (int i = 1; i <= strokes; ++i) d += " L" + QByteArray::number(i * step) + (i % 2 ? " " + QByteArray::number(height) : " 0");
  return d;
}

// Painting that would hold the program for seconds to minutes (times
// measured at print size) is refused before the renderer gets it, with
// what it is mostly for; the same kinds of drawing at a tenth of it load.
TEST(DrawingFile, PaintingThatWouldTakeTooLongIsRefused) {
  const QByteArray box = "0 0 10000 7000";
  auto drawing = [&](const QByteArray& body) { return drawingWith(body, box); };
  auto path = [](const QByteArray& d, const QByteArray& paint) { return "<path d=\"" + d + "\" " + paint + "/>"; };
  const QByteArray stroke = "fill=\"none\" stroke=\"#000\" stroke-width=\"10\"";
  const QByteArray page = "<rect width=\"10000\" height=\"7000\" fill=\"#888\"/>";
  const QByteArray hundredth = "<rect width=\"1000\" height=\"700\" fill=\"#888\"/>";
  const QByteArray glyphs = "<text x=\"0\" y=\"7000\" font-size=\"7000\">WWWWWWWWWWWWWWWWWWWW</text>";
  // One path of fine dashes, as large as a drawing may be (204 s).
  QByteArray finelyDashed = "M0 0";
  while (finelyDashed.size() < DrawingFile::kMaxBytes - 200) finelyDashed += " L10000 3500 L0 7000 L0 0";
  using Case = RefusalCase;
  const Case cases[] = {
      {"a megabyte of finely dashed path", drawing(path(finelyDashed, stroke + " stroke-dasharray=\"1 1\"")),
       "too much painting, mostly for shapes whose outlines cross the same rows many times"},
      {"a short dashed line", drawing(path("M0 3500 H10000", stroke + " stroke-dasharray=\"60 40\"")), ""},
      {"a dash set in a style", drawing(path("M0 0 L10000 7000", "style=\"stroke:#000;stroke-dasharray:0.001\"")),
       "too much painting"},
      {"640 strokes across the drawing (170 s)", drawing(path(zigzag(640, 7000, 13), stroke)), "cross the same rows"},
      {"8 strokes across the drawing (0.3 s)", drawing(path(zigzag(8, 7000, 200), stroke)), ""},
      {"4999 fills of the whole drawing (336 s)", drawing(repeated(page, 4999)), "mostly for large filled areas"},
      {"10 fills of the whole drawing (0.1 s)", drawing(repeated(page, 10)), ""},
      {"250 lines of letters as high as the drawing (over 600 s)", drawing(repeated(glyphs, 250)), "too much painting"},
      {"a line of letters a tenth as high", drawing("<text y=\"700\" font-size=\"700\">WWWWWWWWWWWWWWWWWWWW</text>"), ""},
      {"80 fills of a hundredth of the drawing", drawing(repeated(hundredth, 80)), ""},
      {"the same stretched tenfold", drawing("<g transform=\"translate(5 0) scale(10)\">" + repeated(hundredth, 80) + "</g>"),
       "mostly for large filled areas"},
      {"a length past double", drawing("<rect width=\"1e400\" height=\"10\"/>"), "some endless ms"},
  };
  expectRefusals(cases);
}

// The renderer reads path data and point lists on past what a stricter
// reader stops at: a character that is no command is skipped when no
// number follows it, "-", "+" and "." stand for 0, an "e" belongs to the
// number before it, and a smooth curve's first control is the one before
// it reflected. Work hidden behind such a form was let through while the
// renderer painted it ("M0 0 X M0 0 L..." of 2,000 segments passed as 0 ms
// and took 98.9 s a paint). Each case puts a path the loader refuses (640
// strokes across the drawing) behind one such form; it must be refused
// exactly when the renderer draws it, which its bounds show.
TEST(DrawingFile, PathDataIsReadAsTheRendererReadsIt) {
  const QByteArray box = "0 0 10000 7000";
  const QByteArray stroke = "fill=\"none\" stroke=\"#000\" stroke-width=\"10\"";
  const QByteArray heavy = zigzag(640, 7000, 13);  // "M0 0 L13 7000 L26 0 ..."
  // The same strokes as T curves: each bends towards the control point
  // before it reflected, across the drawing.
  QByteArray smooth = "M0 0 Q5 14000 10 0";
  for (int i = 2; i <= 640; ++i) smooth += " T" + QByteArray::number(10 * i) + " 0";
  struct Case {
    const char* what;
    const char* element;
    QByteArray data;
  } cases[] = {
      {"the strokes alone", "path", heavy},
      {"behind a letter that is no command", "path", "M0 0 X " + heavy},
      {"behind such letters without blanks", "path", "M0 0XY" + heavy},
      {"behind a character that is no letter", "path", "M0 0 \xc3\xa9 # " + heavy},
      {"behind a number before any command", "path", "5 " + heavy},
      {"behind points given as '.' and '-'", "path", "M0 0 L. . L- + " + heavy},
      {"behind an exponent without digits", "path", "M0 0 L5e 5 " + heavy},
      {"behind a close with numbers", "path", "M0 0 L9 9 Z 5 5 " + heavy},
      {"behind a command without numbers", "path", "M0 0 L " + heavy},
      {"as smooth quadratic curves", "path", smooth},
      {"behind a letter with a number", "path", "M0 0 X 5 " + heavy},
      {"behind a command short of a number", "path", "M0 0 L100,,100 " + heavy},
      {"behind a comma before the first number", "path", "M,0 0 " + heavy.mid(4)},
      {"behind an arc flag that is no flag", "path", "M0 0 A5 5 0 2 0 9 9 " + heavy},
      {"as points", "polyline", heavy.mid(1).replace('L', ' ')},
      {"as points behind '.' and '-'", "polyline", ". . - 0 " + heavy.mid(1).replace('L', ' ')},
      {"as points behind an exponent without digits", "polyline", "0 0 5e 5 " + heavy.mid(1).replace('L', ' ')},
      {"as points behind a letter", "polyline", "0 0 X " + heavy.mid(1).replace('L', ' ')},
  };
  for (const Case& c : cases) {
    const QByteArray drawing = drawingWith(
        "<" + QByteArray(c.element) + " id=\"s\" " + (c.element == QByteArray("path") ? "d" : "points") + "=\"" +
            c.data + "\" " + stroke + "/>",
        box);
    const bool drawn = QSvgRenderer(drawing).boundsOnElement("s").height() > 5000;
    const QString got = refusalOf(drawing);
    if (drawn)
      EXPECT_TRUE(got.contains("too much painting")) << c.what << ": " << got.toStdString();
    else
      EXPECT_EQ(got, "(loaded)") << c.what;
  }
}

// A FIFO in the test's folder that would hold a reader until someone
// writes into it. A watcher stands in for that writer: it can open the FIFO
// only while a reader has it open, and lets that reader go at once, so a
// test ends quickly either way and tells whether the FIFO was ever opened.
class WatchedFifo {
 public:
  explicit WatchedFifo(const QString& path) : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
    if (made_) watcher_ = std::thread([this] { watch(); });
  }
  ~WatchedFifo() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
  }
  bool made() const { return made_; }
  bool opened() const { return opened_; }

 private:
  void watch() {
    while (!stop_) {
      const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  QByteArray path_;
  bool made_ = false;
  std::atomic<bool> stop_{false}, opened_{false};
  std::thread watcher_;
};

TEST(DrawingFile, AFifoNamedAsAPictureIsNeverOpened) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("picture.png");
  WatchedFifo watched(fifo);
  ASSERT_TRUE(watched.made());
  const QString drawing = dir.filePath("drawing.svg");
  {
    QFile f(drawing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(drawingWith("<image xlink:href=\"picture.png\" width=\"9\" height=\"9\"/>"));
  }
  QString why;
  EXPECT_EQ(DrawingFile::load(drawing, &why), nullptr);
  EXPECT_EQ(DrawingFile::fromData(drawingWith("<image href=\"" + QFile::encodeName(fifo) + "\"/>")), nullptr);
  EXPECT_FALSE(watched.opened());
  EXPECT_TRUE(why.contains("<image>")) << why.toStdString();
}

// A style sheet named by a processing instruction was opened by the
// renderer, a FIFO there hanging the loader; no processing instruction but
// the XML declaration is let through.
TEST(DrawingFile, AStyleSheetInstructionNamingAFifoIsRefusedUnopened) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("style.css");
  WatchedFifo watched(fifo);
  ASSERT_TRUE(watched.made());
  const QByteArray instruction = "<?xml-stylesheet type=\"text/css\" href=\"" + QFile::encodeName(fifo) + "\"?>";
  QString why;
  EXPECT_EQ(DrawingFile::fromData(instruction + svg(1440, 720), {}, &why), nullptr);
  EXPECT_EQ(why, "the drawing holds a processing instruction (<?xml-stylesheet?>)");
  EXPECT_EQ(DrawingFile::fromData("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + instruction + svg(1440, 720)), nullptr);
  EXPECT_EQ(DrawingFile::fromData(svg(1440, 720, true) + instruction), nullptr);
  EXPECT_FALSE(watched.opened());
}

// Every drawing the program ships loads under these rules, with room to
// spare.
TEST(DrawingFile, EveryShippedDrawingLoads) {
  int count = 0;
  QStringList refused;
  QDirIterator it(QStringLiteral(ORV_SOURCE_DIR "/data/graphics/schematic"), {"*.svg"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    ++count;
    QString why;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QRectF box;
    DrawingWork work;
    if (!DrawingFile::load(file, &why) || !DrawingFile::check(f.readAll(), &box, &work).isEmpty())
      refused << file + ": " + why;
    // Far below the painting a drawing may ask for: the heaviest asks for
    // some 480 ms (and takes some 110 ms) at print size.
    else if (!(DrawingFile::painting(work, box).ms < DrawingFile::kMaxPaintingMs / 10))
      refused << file + QStringLiteral(": some %1 ms of painting").arg(DrawingFile::painting(work, box).ms);
  }
  EXPECT_GT(count, 400);  // the folder was found
  EXPECT_TRUE(refused.isEmpty()) << refused.join("\n").toStdString();
}

TEST(DrawingPaths, NamePartsFromDataStayInsideTheDrawingsFolder) {
  QTemporaryDir root;
  const QString dir = root.filePath("schematic");
  QDir().mkpath(dir + "/ic/QL4010");
  QFile(dir + "/ic/QL4010/QL4010-X.svg").open(QIODevice::WriteOnly);
  QFile(root.filePath("secret.svg")).open(QIODevice::WriteOnly);
  QFile::link(root.filePath("secret.svg"), dir + "/ic/QL4010/link.svg");
  struct Case {
    QStringList parts;
    bool found;
  };
  const Case cases[] = {
      {{"ic", "QL4010", "QL4010-X.svg"}, true},
      {{"ic", "..", "..", "secret.svg"}, false},
      {{"ic", "QL4010/../..", "secret.svg"}, false},
      {{"ic", "QL4010", "..\\..\\secret.svg"}, false},
      {{"ic", "QL4010", "C:secret.svg"}, false},
      {{"ic", "QL4010", QString("QL4010-X") + QChar(10) + ".svg"}, false},
      {{"ic", "QL4010", "link.svg"}, false},
      {{"ic", "QL4010", "QL4010-Y.svg"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(!existingDrawing(dir, c.parts).isEmpty(), c.found) << c.parts.join("|").toStdString();
  EXPECT_EQ(coreDiagramName("E25/13/7"), "E25-13-7.svg");
  EXPECT_EQ(safeFileName("../a/b\\c:d*?\"<>|"), "_a_b_c_d______");
  EXPECT_EQ(safeFileName("..."), "picture");
}

}  // namespace

// A redesign draws the new drawing into the viewer the user is looking at:
// its zoom, scroll place and size stay; a viewer opened afresh starts at the
// level and size its drawing asks for.
TEST_F(Viewer, ARedesignKeepsTheZoomPlaceAndSizeOfTheOpenViewer) {
  auto compose = [&](const char* title) {
    view->reset();
    view->addPicture(file("a.svg", svg(16000, 10000)), 0, 0, "A");
    view->setup("LRES", title, 0xFFFFFF, 3.0f, "", 300, 300, false);
  };
  compose("LRES Inductor");
  view->display();
  windowOf(6000, 5000);
  view->zoomIn();
  view->zoomIn();
  view->hScrollChanged(view->hScroll().maximum / 2);
  const float zoom = view->zoomLevel();
  const int scrolled = view->hScroll().value;
  const TwipsRect size = view->form().geometry();
  ASSERT_GT(scrolled, 0);
  ASSERT_NE(zoom, 3.0f);

  compose("LRES Inductor");
  view->display();
  EXPECT_EQ(view->zoomLevel(), zoom);
  EXPECT_EQ(view->hScroll().value, scrolled);
  EXPECT_EQ(view->form().geometry(), size);
  EXPECT_EQ(percent(), QString::number(ImageDisplay::percentOf(zoom)));

  view->unload();
  compose("LRES Inductor");
  EXPECT_EQ(view->zoomLevel(), 3.0f) << "a closed viewer opens at its drawing's level";
}
