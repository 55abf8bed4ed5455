#pragma once
// A member whose formula is a plain function of its numeric arguments,
// Num f(Num, ...), or std::optional<Num> f(Num, ...) where nothing is the
// Empty answer. The one formula is reached two ways: by name through the
// Args adapter, and directly through the typed one (see DirectFn).
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "catalogue/ic/model_support.h"

namespace orv::ic::detail {

template <typename Fn>
struct FormulaArity;
template <typename R, typename... A>
struct FormulaArity<R (*)(A...)> : std::integral_constant<size_t, sizeof...(A)> {};

template <auto F>
inline constexpr size_t kFormulaArity = FormulaArity<decltype(F)>::value;

// The formula's answer as a double, over whichever number type it was
// computed; nothing is NaN.
template <typename R>
inline double formulaNumber(const R& r) {
  if constexpr (requires { r.v(); })
    return r.v();
  else
    return r ? r->v() : std::numeric_limits<double>::quiet_NaN();
}

// A number that is not finite is Empty by name as well (invoke() sees to
// that), so both ways answer alike.
template <auto F>
ModelResult formulaByName(const Args& a, const ModelEnv&) {
  const double v = [&a]<size_t... I>(std::index_sequence<I...>) { return formulaNumber(F(arg(a, I)...)); }(
      std::make_index_sequence<kFormulaArity<F>>{});
  return std::isfinite(v) ? ModelResult::number(v) : ModelResult::empty();
}

template <auto F>
double formulaDirect(std::span<const double> a) {
  return [a]<size_t... I>(std::index_sequence<I...>) { return formulaNumber(F(Num(a[I])...)); }(
      std::make_index_sequence<kFormulaArity<F>>{});
}

template <auto F>
constexpr Member formulaMember(std::string_view name) {
  return {name, static_cast<int>(kFormulaArity<F>), &formulaByName<F>, true, &formulaDirect<F>};
}

}  // namespace orv::ic::detail
