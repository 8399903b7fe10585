#include "platform/controls/text_line.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "platform/controls/text_buffer.h"
#include "platform/graphics/font.h"
#include "platform/graphics/utf8.h"

namespace mp {

namespace {

// How many code points beyond ASCII keep their advance at a time.
constexpr std::size_t kMaxOtherAdvances = 4096;

// Widths stop growing at INT_MAX, as the face's own do.
int Saturated(std::int64_t x) {
  return static_cast<int>(std::min<std::int64_t>(x, INT_MAX));
}

}  // namespace

void TextLine::Measure(const FontFace& face, const TextBuffer& text) {
  const bool sameTextAndFace = m_face == &face && m_text == &text;
  if (sameTextAndFace && m_revision == text.Revision()) return;
  if (sameTextAndFace && m_revision + 1 == text.Revision()) {
    m_revision = text.Revision();
    Remeasure(text.LastChange());
    return;
  }
  m_face = &face;
  m_text = &text;
  m_revision = text.Revision();
  m_asciiAdvances.assign(128, -1);
  m_otherAdvances.clear();
  m_runs = MeasureRuns(0, text.Length());
  IndexRuns(0);
}

int TextLine::MeasureAdvance(char32_t code) const {
  // One code point measured alone moves the pen by its glyph's advance.
  const int advance = m_face->TextWidth(EncodeUtf8(code));
  if (code < m_asciiAdvances.size()) {
    m_asciiAdvances[code] = advance;
  } else {
    if (m_otherAdvances.size() >= kMaxOtherAdvances) m_otherAdvances.clear();
    m_otherAdvances.emplace(code, advance);
  }
  return advance;
}

std::vector<TextLine::Run> TextLine::MeasureRuns(int from, int to) const {
  std::vector<Run> runs;
  const int count = (to - from) / kRunLength + 1;
  runs.reserve(static_cast<std::size_t>(count));
  for (int start = from; start < to; start += kRunLength) {
    Run run;
    run.length = std::min(kRunLength, to - start);
    for (int i = start; i < start + run.length; ++i) run.width += Advance(m_text->At(i));
    runs.push_back(run);
  }
  return runs;
}

void TextLine::Remeasure(const TextChange& change) {
  // The runs the change touched, [first, last], and the characters they
  // held, [from, to) once changed.
  int first = 0;
  int last = -1;
  int from = 0;
  int to = change.inserted;
  if (!m_runs.empty()) {
    first = RunHolding(change.at);
    last = change.removed > 0 ? RunHolding(change.at + change.removed - 1) : first;
    from = m_runStarts[static_cast<std::size_t>(first)];
    to = m_runStarts[static_cast<std::size_t>(last) + 1] - change.removed + change.inserted;
  }
  // What is left short joins the run after it, so that runs do not crumble.
  if (to - from < kRunLength / 2 && last + 1 < static_cast<int>(m_runs.size())) {
    ++last;
    to += m_runs[static_cast<std::size_t>(last)].length;
  }
  const std::vector<Run> runs = MeasureRuns(from, to);
  m_runs.erase(m_runs.begin() + first, m_runs.begin() + last + 1);
  m_runs.insert(m_runs.begin() + first, runs.begin(), runs.end());
  IndexRuns(static_cast<std::size_t>(first));
}

void TextLine::IndexRuns(std::size_t from) {
  // The runs before `from` start where they did.
  m_runStarts.resize(m_runs.size() + 1);
  m_runXs.resize(m_runs.size() + 1);
  for (std::size_t i = from; i < m_runs.size(); ++i) {
    m_runStarts[i + 1] = m_runStarts[i] + m_runs[i].length;
    m_runXs[i + 1] = m_runXs[i] + m_runs[i].width;
  }
}

int TextLine::RunHolding(int index) const {
  const auto after = std::upper_bound(m_runStarts.begin(), m_runStarts.end() - 1, index);
  return std::max(0, static_cast<int>(after - m_runStarts.begin()) - 1);
}

template <class Reached>
int TextLine::FirstStopWhere(Reached reached) const {
  // The first run boundary that reaches, then the characters of the run before it.
  const auto boundary = std::partition_point(
      m_runXs.begin(), m_runXs.end(), [&](std::int64_t x) { return !reached(Saturated(x)); });
  const auto j = static_cast<std::size_t>(boundary - m_runXs.begin());
  if (j == 0) return 0;
  if (j == m_runXs.size()) return Length() + 1;
  int i = m_runStarts[j - 1];
  std::int64_t x = m_runXs[j - 1];
  while (i < m_runStarts[j] && !reached(Saturated(x))) x += Advance(m_text->At(i++));
  return i;
}

int TextLine::StopX(int index) const {
  const int i = std::clamp(index, 0, Length());
  if (i == Length()) return Saturated(m_runXs.back());
  const int run = RunHolding(i);
  std::int64_t x = m_runXs[static_cast<std::size_t>(run)];
  for (int k = m_runStarts[static_cast<std::size_t>(run)]; k < i; ++k) {
    x += Advance(m_text->At(k));
  }
  return Saturated(x);
}

int TextLine::IndexAt(long long x) const {
  // The boundary nearest to x.
  const int i = FirstStopWhere([x](int stop) { return stop >= x; });
  if (i == 0) return 0;
  if (i > Length()) return Length();
  return x - StopX(i - 1) < StopX(i) - x ? i - 1 : i;
}

int TextLine::CharAt(long long x) const {
  // The last boundary at or before x.
  return std::max(0, FirstStopWhere([x](int stop) { return stop > x; }) - 1);
}

TextLine::Span TextLine::Visible(int from, int to) const {
  const int first = std::max(0, FirstStopWhere([from](int stop) { return stop > from; }) - 2);
  const int last = std::min(Length(), FirstStopWhere([to](int stop) { return stop >= to; }) + 1);
  return {first, std::max(first, last), StopX(first)};
}

}  // namespace mp
