#include "core/window_positions.h"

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

void WindowPositionStore::showFormAtSavedPosition(FormModel& form, bool withSize, const QString& section) {
  const QString name = section.isEmpty() ? form.name() : section;
  if (form.isMinimized()) {
    form.setMinimized(false);
    form.show(withSize);
    return;
  }
  if (form.isVisible()) return;
  if (!remember_ || !remember_()) {
    form.show(withSize);
    return;
  }
  // Each key defaults to the window's current value. Saved values beyond
  // the 16-bit range of older files are taken as they are and clamped below.
  ini_.reload();
  TwipsRect r = form.geometry();
  r.top = stored(name, QStringLiteral("Top")).value_or(r.top);
  r.left = stored(name, QStringLiteral("Left")).value_or(r.left);
  // A size of nothing (a window saved before it was ever laid out) would
  // show the window as a dot; the current size is kept instead.
  if (withSize) {
    if (const auto w = stored(name, QStringLiteral("Width")); w && *w > 0) r.width = *w;
    if (const auto h = stored(name, QStringLiteral("Height")); h && *h > 0) r.height = *h;
  }
  if (area_)
    if (const auto a = area_(); a && a->width > 0 && a->height > 0) r = clampTo(r, *a);
  form.place(r, withSize);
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
  ini_.save(&lastError_);
  form.hide();
}

}  // namespace orv
