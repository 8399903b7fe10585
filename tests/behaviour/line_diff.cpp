/*
 * Compares two texts line by line and prints the changes with a little unchanged text around them.
 * LineDiff splits both texts, fills a table of common subsequence lengths, walks it forwards to
 * mark rows, then prints the rows near a change.
 */
#include "tests/behaviour/line_diff.h"

#include <cstddef>
#include <sstream>
#include <vector>

namespace mp::testing {

namespace {

constexpr std::size_t kContext = 2;

// getline drops the newline, so "a" and "a\n" would split alike without the note added to the last
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // A missing final newline is a difference too.
  if (!text.empty() && text.back() != '\n') lines.back() += "  (no newline at end)";
  return lines;
}

}  // namespace

std::string LineDiff(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  const std::vector<std::string> a = Lines(expected);
  const std::vector<std::string> b = Lines(actual);
  // Longest common subsequence, from the back, so that the walk below can
  // go forwards.
  std::vector<std::vector<std::size_t>> common(a.size() + 1,
                                               std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      // Holds the common length of the tails a[i..] and b[j..]; the extra last row and column stay
      // zero for empty tails.
      common[i][j] =
          a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  struct Row {
    char mark;
    // Points into a or b, which must stay unchanged while the rows are in use.
    const std::string* text;
  };
  std::vector<Row> rows;
  std::size_t i = 0;
  std::size_t j = 0;
  // On a tie the removal comes first: a, b, c against a, x, c gives " a", "-b", "+x", " c".
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      rows.push_back({' ', &a[i++]});
      ++j;
    } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
      rows.push_back({'-', &a[i++]});
    } else {
      rows.push_back({'+', &b[j++]});
    }
  }
  // Keep the changes and kContext unchanged rows around each.
  std::vector<bool> keep(rows.size(), false);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].mark == ' ') continue;
    // The index is unsigned, so subtracting near the start would wrap round.
    const std::size_t from = k >= kContext ? k - kContext : 0;
    for (std::size_t m = from; m < rows.size() && m <= k + kContext; ++m) keep[m] = true;
  }
  std::ostringstream out;
  bool skipped = false;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (!keep[k]) {
      if (!skipped) out << "  ...\n";
      skipped = true;
      continue;
    }
    skipped = false;
    out << rows[k].mark << ' ' << *rows[k].text << '\n';
  }
  return out.str();
}

}  // namespace mp::testing
