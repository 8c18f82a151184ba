// Counts connected components with a union-find over the vertices.
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

int root(std::vector<int>& parent, int v) {
  while (parent[v] != v) {
    // Points v at its grandparent before stepping there, which shortens later walks: with 1 under
    // 2 under 3, vertex 1 ends up directly under 3.
    parent[v] = parent[parent[v]];
    v = parent[v];
  }
  return v;
}

}  // namespace

int main() {
  int n = 0;
  int m = 0;
  if (std::scanf("%d %d", &n, &m) != 2) {
    return 1;
  }
  std::vector<int> parent(static_cast<std::size_t>(n) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  int components = n;
  for (int i = 0; i < m; ++i) {
    int a = 0;
    int b = 0;
    if (std::scanf("%d %d", &a, &b) != 2) {
      return 1;
    }
    a = root(parent, a);
    b = root(parent, b);
    // Equal roots mean the two ends are already connected, so only a real merge lowers the count.
    if (a != b) {
      parent[a] = b;
      --components;
    }
  }
  std::printf("%d\n", components);
  return 0;
}
