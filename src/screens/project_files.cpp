#include "screens/project_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "core/files.h"
#include "core/forms/form_registry.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/vbnum.h"
#include "graphs/graph_port.h"

namespace orv {

namespace {

using project::windowNames;

// "Window, name" or "Window, name(index)" for the skipped-records report.
QString controlPlace(const FormModel& form, const QString& name, int index) {
  return form.name() + QStringLiteral(", ") + name + (index >= 0 ? QStringLiteral("(%1)").arg(index) : QString());
}

QString listOf(const QStringList& names) {
  constexpr int kShown = 12;
  QString s = names.mid(0, kShown).join(QStringLiteral("¬"));
  if (names.size() > kShown) s += QStringLiteral("¬... and %1 more").arg(names.size() - kShown);
  return s;
}

}  // namespace

ProjectFiles::ProjectFiles(FormRegistry* forms, Messenger* messenger) : forms_(forms), messenger_(messenger) {}

void ProjectFiles::say(const QString& text) {
  if (messenger_) messenger_->msg(QString(), text, msg::Ok, 0);
}

FormModel* ProjectFiles::window(int number) const {
  return forms_ && number >= 0 && number < windowNames().size() ? forms_->find(windowNames()[number]) : nullptr;
}

void ProjectFiles::ensureWindows() {
  if (!hooks_.ensureWindow) return;
  for (const QString& name : windowNames()) hooks_.ensureWindow(name);
}

project::ProjectData ProjectFiles::collect(QString* failure) {
  project::ProjectData d;
  d.windowCount = forms_ ? static_cast<int32_t>(forms_->forms().size()) : 0;
  for (int kind = 0; kind < 4; ++kind) {
    bool ok = false;
    const int id = hooks_.selectorId ? hooks_.selectorId(kind).trimmed().toInt(&ok) : 0;
    d.ids[kind] = ok ? id : -1;
  }
  for (int w = 0; w < project::kWindowCount; ++w) {
    FormModel* form = window(w);
    d.visible[w] = form && form->isVisible();
  }
  for (int w = 0; w < project::kWindowCount; ++w) {
    FormModel* form = window(w);
    if (!form) continue;
    for (ValueField* f : form->fields()) {
      project::FieldRecord r{w, f->name(), f->index(), f->isFixed(), QString()};
      const Value v = f->getValue(false);
      if (f->valueType() == ValueField::Numeric) {
        try {
          // Project files hold numbers with "." whatever the user's locale.
          r.value = si::singleToText(v.isEmpty() ? 0.0f : vb::csng(v.toDouble()), QLocale::c());
        } catch (const VbError&) {
          if (failure)
            *failure = QStringLiteral("The value of ") + form->name() + QStringLiteral(", ") + f->name() +
                       QStringLiteral(" cannot be written as a number.");
          return d;
        }
      } else {
        r.value = v.toTextOrEmpty();
      }
      d.fields.push_back(std::move(r));
    }
    for (Control* c : form->controls())
      if (c->type() == Control::Type::ComboBox)
        d.combos.push_back({w, c->name(), c->index(), static_cast<ComboModel*>(c)->listIndex()});
  }
  return d;
}

void ProjectFiles::saveProject(FileDialogs& dialogs) {
  ensureWindows();
  const QString path =
      files::selectSaveFile(dialogs, QStringLiteral("Select project filename to save"), QLatin1String(kFilter), last_);
  if (path.isEmpty()) return;
  saveProjectTo(path);
}

bool ProjectFiles::saveProjectTo(const QString& path) {
  ensureWindows();
  const QString name = files::fileName(path);
  const QString failed = QStringLiteral("Could not save project '") + name + u'\'';
  const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  QString failure;
  const project::ProjectData data = collect(&failure);
  if (!failure.isEmpty()) {
    say(failed + QStringLiteral("¬") + where + QStringLiteral(" : ") + failure);
    return false;
  }
  const project::Encoded enc = project::encodeProject(data);
  QString error;
  if (!files::writeFileReplacing(path, enc.bytes, &error)) {
    say(failed + QStringLiteral("¬") + where + QStringLiteral(" : ") +
        (error.isEmpty() ? QStringLiteral("the file could not be written") : error));
    return false;
  }
  last_ = path;
  QString text = QStringLiteral("Project '") + name + QStringLiteral("' Saved OK");
  if (enc.replacedCharacters > 0 || enc.truncatedTexts > 0)
    text += QStringLiteral("¬Some texts did not fit the project file: %1 characters were written as '?' and "
                           "%2 texts were shortened.")
                .arg(enc.replacedCharacters)
                .arg(enc.truncatedTexts);
  say(text);
  return true;
}

void ProjectFiles::loadProject(FileDialogs& dialogs) {
  ensureWindows();
  const QString path =
      files::selectOpenFile(dialogs, QStringLiteral("Select project filename to load"), QLatin1String(kFilter), last_);
  if (path.isEmpty()) return;
  loadProjectFrom(path);
}

bool ProjectFiles::loadProjectFrom(const QString& path) {
  ensureWindows();
  const QString failed = QStringLiteral("Could not load project '") + files::fileName(path) + u'\'';
  // Only a regular file is opened: opening a pipe or a device would wait for
  // a writer that never comes.
  const QFileInfo info(path);
  // Every refusal says why, then where.
  auto refuse = [&](const QString& why) {
    say(failed + QStringLiteral("¬") + why + QStringLiteral("¬") + QDir::toNativeSeparators(info.absoluteFilePath()));
    return false;
  };
  QString why;
  if (!info.exists())
    why = QStringLiteral("The file does not exist.");
  else if (info.isDir())
    why = QStringLiteral("It is a folder, not a file.");
  else if (!info.isFile())
    why = QStringLiteral("It is not a regular file (a pipe, a device or a socket), so it cannot be a project.");
  else if (info.size() < 1)
    why = QStringLiteral("The file is empty.");
  if (!why.isEmpty()) return refuse(why);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("It cannot be read: ") + file.errorString());
  if (file.size() > project::kMaxFileSize) return refuse(QStringLiteral("It is far too large to be an Orvane project file."));
  const QByteArray bytes = file.readAll();
  if (bytes.size() != file.size()) return refuse(QStringLiteral("It could not be read to the end: ") + file.errorString());
  auto decoded = project::decodeProject(bytes);
  if (auto* e = std::get_if<project::DecodeError>(&decoded)) return refuse(e->reason);
  apply(std::get<project::ProjectData>(decoded));
  last_ = path;
  return true;
}

void ProjectFiles::apply(const project::ProjectData& d) {
  ReselectRequest req;
  req.advanced = window(1);
  req.ids = d.ids;
  req.refused = refusedItemMessages(QStringLiteral("This project"));
  req.messenger = messenger_;
  reselectItems(design_, req);

  if (forms_)
    for (FormModel* f : forms_->forms())
      if (!windowNames().contains(f->name(), Qt::CaseInsensitive) && f->isVisible()) f->hide();

  std::array<bool, project::kWindowCount> visible = d.visible;
  // A file that opens neither design screen would leave no window to work in.
  if (!visible[0] && !visible[1]) visible[0] = true;
  for (int w = 0; w < project::kWindowCount; ++w) {
    FormModel* form = window(w);
    if (!form) continue;
    // The graphs come back at their saved size too, as their screens show them.
    const bool withSize = w == 5 || w == 6;
    if (visible[w]) {
      if (hooks_.showWindow)
        hooks_.showWindow(*form, withSize);
      else
        form->show();
    } else if (form->isVisible())
      form->hide();
  }

  QStringList skipped;
  for (const project::FieldRecord& r : d.fields) {
    FormModel* form = window(r.window);
    if (!form) continue;  // a window not built yet restores nothing
    ValueField* f = form->field(r.name, r.index);
    const QString where = controlPlace(*form, r.name, r.index);
    if (!f) {
      skipped << where;
      continue;
    }
    const QString text = r.value.trimmed();
    if (f->valueType() == ValueField::Numeric) {
      bool ok = false;
      const double number = QLocale::c().toDouble(text, &ok);
      // "inf" and "nan" read as numbers but are no value a field can hold.
      if (!ok || !std::isfinite(number)) {
        skipped << where + QStringLiteral(" : \"") + text + u'"';
        continue;
      }
      f->setFixed(r.fixed);
      f->setValue(Value(si::localiseDecimalPoint(text, QStringLiteral("."), form->userLocale())));
    } else {
      f->setFixed(r.fixed);
      f->setValue(Value(text));
    }
  }
  for (const project::ComboRecord& r : d.combos) {
    FormModel* form = window(r.window);
    if (!form) continue;
    Control* c = form->control(r.name, r.index);
    const QString where = controlPlace(*form, r.name, r.index);
    if (!c || c->type() != Control::Type::ComboBox) {
      skipped << where;
      continue;
    }
    if (!static_cast<ComboModel*>(c)->setListIndex(r.selected))
      skipped << where + QStringLiteral(" : entry %1").arg(r.selected);
  }
  if (!skipped.isEmpty())
    say(QStringLiteral("Some values of this project could not be restored, because their controls no longer "
                       "exist or the value does not fit; they were skipped :¬") +
        listOf(skipped));
  if (hooks_.restoreCalculator && window(4)) hooks_.restoreCalculator();
  // Every calculation writes the resonance frequency; a project saved
  // before one keeps it as 0.
  if (hooks_.recordDesign)
    if (const ValueField* f = window(1) ? window(1)->field(QStringLiteral("resonance_frequency")) : nullptr;
        f && f->rawValue().isNumber() && f->rawValue().toDouble() > 0)
      hooks_.recordDesign();
  // What the designers, the calculator and the graphs hold now is the
  // project's design (the two design screens are the design itself).
  for (int w = 2; w < project::kWindowCount; ++w)
    if (FormModel* form = window(w)) form->markCurrentDesign();

  FormModel* opGraph = window(5);
  if (opGraph) {
    if (opGraph->isVisible() && design_.graphs) design_.graphs->drawOperatingPointGraph();
  } else {
    redrawOperatingPointGraphIfVisible(design_);
  }
  FormModel* timeGraph = window(6);
  if (timeGraph && timeGraph->isVisible()) {
    if (hooks_.remakeTimeDomainGraph)
      hooks_.remakeTimeDomainGraph();
    else if (design_.graphs)
      design_.graphs->drawTimeDomainGraph();
  }
}

}  // namespace orv
