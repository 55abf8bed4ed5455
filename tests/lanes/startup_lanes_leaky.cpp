// A lane file that calls a template of the standard library, compiled
// without optimisation so that the template is not inlined: the check of
// the lane files must refuse it.
#include <vector>

namespace orv::graphs::lanes::leaky {

int sum(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  int s = 0;
  for (int x : v) s += x;
  return s;
}

}  // namespace orv::graphs::lanes::leaky
