#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "qstring_print.h"
#include "gui/xbutton.h"

using orv::gui::XButton;
using orv::gui::XImageList;

namespace {
QPixmap solid(QColor c) {
  QPixmap p(40, 20);
  p.fill(c);
  return p;
}
void hover(XButton& b, bool in) {
  if (in) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&b, &e);
  } else {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &e);
  }
}
}  // namespace

TEST(XButton, ColourStyles) {
  struct Case { int style; QColor border, fill; } cases[] = {
      {0, {220, 220, 220}, {240, 240, 240}}, {1, {255, 0, 0}, {255, 128, 128}}, {2, {0, 255, 0}, {128, 255, 128}},
      {3, {0, 0, 255}, {128, 128, 255}},     {4, {0, 128, 0}, {96, 160, 96}},    {5, {128, 128, 255}, {196, 196, 255}},
      {6, {200, 200, 0}, {255, 255, 0}},     {7, {180, 0, 0}, {210, 0, 0}},      {42, {0, 0, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    XButton b("OK", c.style);
    const auto l = b.look();
    EXPECT_FALSE(l.picture);
    EXPECT_EQ(l.border, c.border) << c.style;
    EXPECT_EQ(l.fill, c.fill) << c.style;
    EXPECT_EQ(l.captionColour, QColor(Qt::black)) << c.style;
    EXPECT_EQ(l.text, "OK");
  }
}

TEST(XButton, PressedFaceTradesColoursUntilRelease) {
  XButton b("Go", 3);
  b.resize(87, 25);
  QTest::mousePress(&b, Qt::LeftButton);
  auto l = b.look();
  EXPECT_EQ(l.border, QColor(128, 128, 255));
  EXPECT_EQ(l.fill, QColor(0, 0, 255));
  EXPECT_EQ(l.captionColour, QColor(Qt::white));
  QTest::mouseRelease(&b, Qt::LeftButton);
  l = b.look();
  EXPECT_EQ(l.border, QColor(0, 0, 255));
  EXPECT_FALSE(b.isPressed());
}

TEST(XButton, ClickPlaysSoundThenRaisesClickOnlyWhileEnabled) {
  XButton b("Go", 1);
  b.resize(87, 25);
  QStringList order;
  b.setClickSound([&] { order << "sound"; });
  QObject::connect(&b, &XButton::clicked, [&] { order << "click"; });
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(order, QStringList({"sound", "click"}));

  b.setEnabled(false);
  const auto l = b.look();
  EXPECT_EQ(l.border, QColor(192, 192, 192));
  EXPECT_EQ(l.fill, QColor(220, 220, 220));
  EXPECT_EQ(l.captionColour, QColor(192, 192, 192));
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(order.size(), 2);
}

TEST(XButton, SameValueCausesNoRedrawOrMark) {
  XButton b("Same", 2);
  QSignalSpy marks(&b, &XButton::propertyChanged);
  const int redraws = b.redrawCount();
  b.setCaption("Same");
  b.setStyle(2);
  EXPECT_EQ(b.redrawCount(), redraws);
  EXPECT_EQ(marks.count(), 0);
  b.setCaption("Other");
  EXPECT_EQ(b.redrawCount(), redraws + 1);
  ASSERT_EQ(marks.count(), 1);
  EXPECT_EQ(marks.at(0).at(0).toString(), "CaptionValue");
  EXPECT_THROW(b.setXButtonImage(4, "x"), std::out_of_range);
}

TEST(XButton, ImageButtonChoosesPictureByState) {
  QWidget host;
  auto* list = new XImageList("icons", &host);
  list->add("normal", solid(Qt::green));
  list->add("down", solid(Qt::red));
  XButton b(&host);
  b.setStyle(XButton::kImageStyle);
  EXPECT_EQ(b.look().text, "!No Imagelist!");
  b.setImageList("icons");
  b.setXButtonImage(XButton::ImageEnabled, "normal");
  b.setXButtonImage(XButton::ImageClicked, "down");
  EXPECT_TRUE(b.look().picture);
  EXPECT_EQ(b.look().imageIndex, XButton::ImageEnabled);

  // Hover without an "over" picture: grey face with the notice; leaving restores.
  QSignalSpy entered(&b, &XButton::mouseEntered), left(&b, &XButton::mouseLeft);
  hover(b, true);
  EXPECT_FALSE(b.look().picture);
  EXPECT_EQ(b.look().text, "!No Image!");
  EXPECT_EQ(b.look().fill, QColor(220, 220, 220));
  hover(b, false);
  EXPECT_EQ(b.look().imageIndex, XButton::ImageEnabled);
  EXPECT_EQ(entered.count(), 1);
  EXPECT_EQ(left.count(), 1);

  b.resize(40, 20);
  QTest::mousePress(&b, Qt::LeftButton);
  EXPECT_EQ(b.look().imageIndex, XButton::ImageClicked);
  QTest::mouseRelease(&b, Qt::LeftButton);

  // Disabled: image 2, else image 0, else the notice.
  b.setEnabled(false);
  EXPECT_EQ(b.look().imageIndex, XButton::ImageEnabled);
  b.setXButtonImage(XButton::ImageEnabled, "");
  EXPECT_EQ(b.look().text, "!No Image!");
  b.setXButtonImage(XButton::ImageDisabled, "missing-key");
  EXPECT_EQ(b.look().text, "!No Image!");
}

TEST(XButton, ColourButtonsIgnoreHoverForDrawing) {
  XButton b("x", 4);
  const int redraws = b.redrawCount();
  hover(b, true);
  EXPECT_TRUE(b.mouseInArea());
  EXPECT_EQ(b.redrawCount(), redraws);
}

TEST(XButton, SmallButtonKeepsPreviousLayout) {
  XButton b("x", 1);
  b.setBorderWidth(1);
  b.show();
  b.resize(87, 25);  // 1305 x 375 twips
  EXPECT_EQ(b.shapeWidth(), 1305 - 64);
  EXPECT_EQ(b.shapeHeight(), 375 - 64);
  EXPECT_EQ(b.labelWidth(), 1305 - 120 - 14);  // half of 15 twips of border is 7
  EXPECT_EQ(b.labelLeft(), 67);
  b.resize(8, 4);  // 120 x 60 twips: too small for a caption or a face height
  EXPECT_EQ(b.labelWidth(), 1305 - 120 - 14);
  EXPECT_EQ(b.shapeHeight(), 375 - 64);
  EXPECT_EQ(b.shapeWidth(), 120 - 64);
}

TEST(XButton, SavedPropertiesDefaultsAndOptionalKeys) {
  XButton placed;
  EXPECT_EQ(placed.style(), 4);
  EXPECT_EQ(placed.borderWidth(), 3);
  EXPECT_FALSE(placed.fontBold());

  XButton b;
  b.readProperties({{"captionvalue", "Cancel"}});
  EXPECT_EQ(b.style(), 1);
  EXPECT_EQ(b.caption(), "Cancel");
  EXPECT_TRUE(b.isEnabled());
  EXPECT_FLOAT_EQ(b.fontSize(), 11.25f);
  EXPECT_TRUE(b.fontBold());
  EXPECT_EQ(b.borderStyle(), 1);
  EXPECT_EQ(b.borderWidth(), 1);
  auto bag = b.writeProperties();
  EXPECT_EQ(bag.size(), 7);
  EXPECT_FALSE(bag.contains("XButtonImageListName"));
  b.setImageList("il");
  b.setXButtonImage(2, "grey");
  bag = b.writeProperties();
  EXPECT_EQ(bag.value("XButtonImageListName").toString(), "il");
  EXPECT_EQ(bag.value("XButtonImage2").toString(), "grey");
  EXPECT_FALSE(bag.contains("XButtonImage0"));
}
