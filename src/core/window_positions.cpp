#include "core/window_positions.h"

#include <QDir>
#include <algorithm>

#include "core/forms/form_model.h"

namespace orv {

WindowPositionStore::WindowPositionStore(QString iniPath) : ini_(std::move(iniPath)) {}

std::optional<int> WindowPositionStore::stored(const QString& section, const QString& key) const {
  const auto text = ini_.value(section, key);
  if (!text) return std::nullopt;
  bool ok = false;
  const int v = text->toInt(&ok);
  if (!ok) return std::nullopt;
  return v;
}

TwipsRect WindowPositionStore::clampTo(const TwipsRect& r, const TwipsRect& area) {
  TwipsRect out = r;
  out.width = std::min(r.width, area.width);
  out.height = std::min(r.height, area.height);
  out.left = std::clamp(r.left, area.left, area.left + area.width - out.width);
  out.top = std::clamp(r.top, area.top, area.top + area.height - out.height);
  return out;
}

TwipsRect WindowPositionStore::centredIn(const TwipsRect& r, const TwipsRect& area) {
  TwipsRect out = r;
  out.left = area.left + (area.width - r.width) / 2;
  out.top = area.top + (area.height - r.height) / 2;
  return clampTo(out, area);
}

std::optional<TwipsRect> WindowPositionStore::usableArea() const {
  if (!area_) return std::nullopt;
  const auto a = area_();
  if (!a || a->width <= 0 || a->height <= 0) return std::nullopt;
  return a;
}

void WindowPositionStore::keepOnScreen(FormModel& form) {
  const auto a = usableArea();
  if (!a) return;
  const TwipsRect& g = form.geometry();
  const TwipsRect r = clampTo(g, *a);
  if (r == g) return;
  form.place(r, r.width != g.width || r.height != g.height);
}

void WindowPositionStore::showFormAtSavedPosition(FormModel& form, bool withSize, const QString& section) {
  const QString name = section.isEmpty() ? form.name() : section;
  if (form.isMinimized()) {
    form.setMinimized(false);
    form.show(withSize);
    return;
  }
  if (form.isVisible()) return;
  // The size the window will show with: before its first show the model
  // knows no size, and a place clamped with a size of nothing can leave
  // the whole window beyond the screen.
  form.refreshGeometry();
  TwipsRect r = form.geometry();
  std::optional<int> top, left;
  if (remember_ && remember_()) {
    // Each key defaults to the window's current value. Saved values beyond
    // the 16-bit range of older files are taken as they are and clamped below.
    ini_.reload();
    top = stored(name, QStringLiteral("Top"));
    left = stored(name, QStringLiteral("Left"));
    r.top = top.value_or(r.top);
    r.left = left.value_or(r.left);
    // A size of nothing (a window saved before it was ever laid out) would
    // show the window as a dot; the current size is kept instead.
    if (withSize) {
      if (const auto w = stored(name, QStringLiteral("Width")); w && *w > 0) r.width = *w;
      if (const auto h = stored(name, QStringLiteral("Height")); h && *h > 0) r.height = *h;
    }
  }
  const bool placed = top || left;
  if (!placed && form.wasShown()) {
    // Shown before this run and nothing to restore: it stays where it was.
    form.show(withSize);
    return;
  }
  const auto a = usableArea();
  if (a) r = placed ? clampTo(r, *a) : centredIn(r, *a);
  if (placed || a) form.place(r, withSize);
  form.show(withSize);
}

void WindowPositionStore::saveFormPosition(FormModel& form, const QString& section) {
  // A window that was never shown this run has no place of its own yet:
  // the place the user left it in an earlier run stays saved.
  if (!form.wasShown()) {
    form.hide();
    return;
  }
  const QString name = section.isEmpty() ? form.name() : section;
  const TwipsRect& g = form.geometry();
  ini_.reload();  // keep what others wrote meanwhile
  ini_.setValue(name, QStringLiteral("Top"), QString::number(g.top));
  ini_.setValue(name, QStringLiteral("Left"), QString::number(g.left));
  ini_.setValue(name, QStringLiteral("Height"), QString::number(g.height));
  ini_.setValue(name, QStringLiteral("Width"), QString::number(g.width));
  lastError_.clear();
  if (!ini_.save(&lastError_) && writeFailed_)
    writeFailed_(QDir::toNativeSeparators(ini_.path()),
                 lastError_.isEmpty() ? QStringLiteral("the file could not be written") : lastError_);
  form.hide();
}

}  // namespace orv
