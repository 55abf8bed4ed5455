/*
 * Shows a text file line by line in a list, searches it, and lets the user set the break message
 * and watch variable of the calculation trace. The viewer owns its form, its menu and the find
 * window, while the TraceState is passed in and written directly by the menu commands. A search
 * starts in the find window, which calls back into the viewer's findNext; that moves the selection
 * and signals the new top line. The list selection doubles as the search position, so loading a
 * file resets it.
 */
#include "components/trace_viewer.h"

#include <QTextStream>

#include "components/calc_trace.h"
#include "core/files.h"
#include "core/services/messenger.h"

namespace orv::components {

namespace {
// Layout in twips.
constexpr int kViewerWidth = 9600, kViewerHeight = 6000, kMargin = 15;
constexpr int kFindWidth = 5400, kFindHeight = 1200;
}  // namespace

// ------------------------------------------------------------------ viewer

TextfileViewer::TextfileViewer(FormContext* context, Messenger* messenger, TraceState* state, QObject* parent)
    : QObject(parent), form_(std::make_unique<FormModel>(QString::fromLatin1(kFormName), context)),
      messenger_(messenger), state_(state) {
  form_->setCaption(QStringLiteral("Calculation Information"));
  form_->setGeometry({0, 0, kViewerWidth, kViewerHeight});
  lines_ = form_->addCombo(QString::fromLatin1(kList), -1, Control::Type::ListBox);
  lines_->setGeometry({0, 0, kViewerWidth - kMargin, kViewerHeight - kMargin});

  menu_ = std::make_unique<MenuArray>(QStringLiteral("File"), QStringLiteral("MnuFile"));
  menu_->add(QStringLiteral("Find"), QStringLiteral("MnuFind"), MnuFind);
  menu_->add(QStringLiteral("Break on this message"), QStringLiteral("MnuSetBreak"), MnuSetBreak);
  menu_->add(QStringLiteral("Clear the break message"), QStringLiteral("MnuClearBreak"), MnuClearBreak);
  menu_->add(QStringLiteral("Set Variable To Watch"), QStringLiteral("MnuSetTrapVariable"), MnuSetTrapVariable);
  menu_->add(QStringLiteral("Clear Watch Variable"), QStringLiteral("MnuClearTrapVariable"), MnuClearTrapVariable);
  // The two clearing entries start hidden, as no break message or watch variable has been set from
  // this menu yet.
  menu_->setVisible(MnuClearBreak, false);
  menu_->setVisible(MnuClearTrapVariable, false);
  connect(menu_.get(), &MenuArray::triggered, this, &TextfileViewer::menuClicked);

  // The find window keeps a reference to this viewer, so it must not outlive it; owning it here
  // ensures that.
  find_ = std::make_unique<TextfileFind>(context, messenger, *this);
  // The find window has a form of its own, so it has to be hidden explicitly when the viewer's
  // form is asked to unload.
  connect(form_.get(), &FormModel::unloadRequested, this, [this] { find_->form().hide(); });
}

TextfileViewer::~TextfileViewer() = default;

// Both failure paths hide the form and return before the list is touched, so the lines of an
// earlier file stay loaded but out of sight.
void TextfileViewer::showFile(const QString& filename) {
  const QString owner = QString::fromLatin1(kFormName);
  if (!files::fileExists(filename)) {
    form_->hide();
    if (messenger_)
      messenger_->msg(owner, QStringLiteral("File '%1' does not exist and cannot be viewed").arg(filename), msg::Ok);
    return;
  }
  QString mode = QStringLiteral("input");
  auto file = files::openFile(filename, mode, true);
  if (!file) {
    form_->hide();
    if (messenger_) messenger_->msg(owner, QStringLiteral("Could not open file '%1' for display").arg(filename), msg::Ok);
    return;
  }
  QStringList lines;
  QTextStream in(&file->device());
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) lines.append(in.readLine());
  file->close();
  lines_->setItems(lines);
  lines_->setListIndex(-1);
  topIndex_ = 0;
  emit topIndexChanged(0);
  form_->show();
}

void TextfileViewer::findNext(QString stringToFind, bool matchCase, bool resetStartPosition) {
  const QStringList& lines = lines_->items();
  // An empty list must stop here, because the loop below reads lines[start] and divides by count.
  if (lines.isEmpty() || stringToFind.trimmed().isEmpty()) return;
  if (form_->isMinimized()) form_->show();
  const int count = static_cast<int>(lines.size());
  int start = 0;
  if (!resetStartPosition) {
    start = lines_->listIndex() + 1;  // 0 when nothing is selected
    // After a match on the last line, start equals count and goes back to the top.
    if (start >= count) start = 0;
  }
  lastFound_ = start;
  // The search text is lowered once and each line as it is visited, so the comparison itself can
  // stay case-sensitive.
  if (!matchCase) stringToFind = stringToFind.toLower();
  int i = start;
  for (;;) {
    const bool hit = matchCase ? lines[i].contains(stringToFind, Qt::CaseSensitive)
                               : lines[i].toLower().contains(stringToFind, Qt::CaseSensitive);
    if (hit) break;
    i = (i + 1) % count;
    // Back at the start position every line has been tried once, which is what ends the loop.
    if (i == start) {
      if (messenger_)
        messenger_->msg(QString::fromLatin1(kFormName),
                        QStringLiteral("The string '%1' could not be found").arg(stringToFind), msg::Ok);
      return;
    }
  }
  lastFound_ = i;
  topIndex_ = i;
  emit topIndexChanged(i);
  lines_->setListIndex(i);
}

// The index is the identifier each entry was added with in the constructor. The commands write to
// the shared trace state at once, with no separate confirming step.
void TextfileViewer::menuClicked(int index) {
  const QString owner = QString::fromLatin1(kFormName);
  switch (index) {
    case MnuFind: find_->displayFindWindow(); break;
    case MnuSetBreak: {
      const int selected = lines_->listIndex();
      // With no line selected this stores an empty text, which replaces any earlier break message.
      state_->breakMessage = selected >= 0 ? lines_->items().at(selected) : QString();
      break;
    }
    case MnuClearBreak:
      state_->breakMessage.clear();
      menu_->setVisible(MnuClearBreak, false);
      if (messenger_) messenger_->msg(owner, QStringLiteral("Break message cleared"), msg::Ok);
      break;
    case MnuSetTrapVariable: {
      const auto answer = messenger_ ? messenger_->inputBox(QStringLiteral("Enter variable to watch"),
                                                            QStringLiteral("Calculation Debug"))
                                     : std::nullopt;
      // No answer, or no messenger to ask through, leaves an empty name and so drops the earlier
      // watch variable.
      state_->watchVariable = answer.value_or(QString());
      break;
    }
    case MnuClearTrapVariable:
      state_->watchVariable.clear();
      if (messenger_) messenger_->msg(owner, QStringLiteral("Variable watch cleared"), msg::Ok);
      break;
    default: break;
  }
}

// The entries are hidden before the signal goes out, so that the popup is built from the updated
// menu. Of the five entries added in the constructor, this leaves Find.
void TextfileViewer::rightButtonOnList() {
  for (int entry : {MnuSetBreak, MnuClearBreak, MnuSetTrapVariable, MnuClearTrapVariable})
    menu_->setVisible(entry, false);
  emit popupRequested();
}

void TextfileViewer::resized(int clientWidth, int clientHeight) {
  TwipsRect g = lines_->geometry();
  // The lower bound of 0 keeps a very small window from giving a negative size: a width of 10 less
  // the margin of 15 would be -5.
  g.width = std::max(0, clientWidth - kMargin);
  g.height = std::max(0, clientHeight - kMargin);
  lines_->setGeometry(g);
}

void TextfileViewer::unload() { form_->unload(); }

// -------------------------------------------------------------------- find

TextfileFind::TextfileFind(FormContext* context, Messenger* messenger, TextfileViewer& viewer, QObject* parent)
    : QObject(parent), form_(std::make_unique<FormModel>(QString::fromLatin1(kFormName), context)),
      messenger_(messenger), viewer_(viewer) {
  FormModel& f = *form_;
  f.setCaption(QStringLiteral("Find"));
  f.setGeometry({0, 0, kFindWidth, kFindHeight});
  Control* label = f.addControl(Control::Type::Label, QStringLiteral("Label1"));
  label->setCaption(QStringLiteral("Find What :"));
  label->setGeometry({120, 150, 1000, 255});
  // The combo serves both as the input field and as the list of earlier searches, which
  // findNextClicked extends.
  findString_ = f.addCombo(QStringLiteral("FindString"));
  findString_->setToolTip(QStringLiteral("Text string to search for"));
  findString_->setGeometry({1140, 120, 2700, 315});
  matchCase_ = f.addCheck(QStringLiteral("MatchCase"));
  matchCase_->setCaption(QStringLiteral("Match Case"));
  matchCase_->setToolTip(QStringLiteral("Tick to match case"));
  matchCase_->setGeometry({1140, 540, 1800, 255});
  Control* next = f.addControl(Control::Type::Button, QStringLiteral("FindNext"));
  next->setCaption(QStringLiteral("Find Next"));
  next->setToolTip(QStringLiteral("Find next match"));
  next->setGeometry({4000, 120, 1215, 375});
}

TextfileFind::~TextfileFind() = default;

// A changed text searches from the top, while the same text again continues after the selected
// line. Changing only Match Case therefore continues too.
void TextfileFind::findNextClicked() {
  const QString text = findString_->text();
  if (text.trimmed().isEmpty()) {
    if (messenger_)
      messenger_->msg(QString::fromLatin1(kFormName), QStringLiteral("You must enter a valid search string"), msg::Ok);
    return;
  }
  // Returns before lastSearched_ is updated, so a text entered while the viewer is hidden still
  // counts as new later.
  if (!viewer_.form().isVisible()) return;
  const bool matchCase = matchCase_->isChecked();
  // The comparison is exact, so a change of case or an added blank starts a new search.
  if (text != lastSearched_) {
    lastSearched_ = text;
    // The history is compared without outer blanks: "R1 " is not added when "R1" is already
    // listed, but the search itself uses the text as typed.
    bool listed = false;
    for (const QString& item : findString_->items())
      if (item.trimmed() == text.trimmed()) listed = true;
    if (!listed) findString_->addItem(text);
    viewer_.findNext(text, matchCase, true);
  } else {
    viewer_.findNext(text, matchCase, false);
  }
}

}  // namespace orv::components
