#include "platform/controls/gap_text.h"

#include <algorithm>

namespace mp {

namespace {

// The least room a new layout leaves, and how much of the text's length it
// adds on top, so that growing by a character at a time lays out rarely.
constexpr std::size_t kMinimumGap = 64;
constexpr std::size_t kGapShare = 4;  // a quarter of the text

}  // namespace

std::pair<std::u32string_view, std::u32string_view> GapText::Pieces(std::size_t from,
                                                                    std::size_t to) const {
  const std::u32string_view front = Front();
  const auto split = [&](std::size_t at) { return std::min(at, front.size()); };
  const auto past = [&](std::size_t at) { return std::max(at, front.size()) - front.size(); };
  return {front.substr(split(from), split(to) - split(from)),
          Back().substr(past(from), past(to) - past(from))};
}

std::u32string GapText::Slice(std::size_t from, std::size_t to) const {
  const auto [before, after] = Pieces(from, to);
  std::u32string out;
  out.reserve(to - from);
  out += before;
  out += after;
  return out;
}

bool GapText::operator==(std::u32string_view text) const {
  const std::u32string_view front = Front();
  return text.size() == Size() && text.substr(0, front.size()) == front &&
         text.substr(front.size()) == Back();
}

void GapText::MoveGap(std::size_t to) {
  if (to < m_gapStart) {
    // The characters [to, gap start) move up to end where the gap ends.
    std::copy_backward(m_chars.begin() + static_cast<std::ptrdiff_t>(to),
                       m_chars.begin() + static_cast<std::ptrdiff_t>(m_gapStart),
                       m_chars.begin() + static_cast<std::ptrdiff_t>(m_gapEnd));
    m_gapEnd -= m_gapStart - to;
    m_gapStart = to;
  } else if (to > m_gapStart) {
    // The characters after the gap, up to `to`, move down to where it starts.
    const std::size_t moved = to - m_gapStart;
    std::copy(m_chars.begin() + static_cast<std::ptrdiff_t>(m_gapEnd),
              m_chars.begin() + static_cast<std::ptrdiff_t>(m_gapEnd + moved),
              m_chars.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
    m_gapStart = to;
    m_gapEnd += moved;
  }
}

void GapText::Rebuild(std::size_t at, std::size_t count, std::u32string_view with) {
  const std::size_t size = Size() - count + with.size();
  const std::size_t gap = std::max(kMinimumGap, size / kGapShare);
  std::vector<char32_t> chars;
  chars.reserve(size + gap);
  const auto append = [&chars](std::u32string_view part) {
    chars.insert(chars.end(), part.begin(), part.end());
  };
  // What comes before the edit, what it puts in, the gap, then the rest.
  const auto [head, headRest] = Pieces(0, at);
  append(head);
  append(headRest);
  append(with);
  const std::size_t gapStart = chars.size();
  chars.resize(gapStart + gap);
  const auto [tail, tailRest] = Pieces(at + count, Size());
  append(tail);
  append(tailRest);
  m_chars = std::move(chars);
  m_gapStart = gapStart;
  m_gapEnd = gapStart + gap;
}

void GapText::Replace(std::size_t at, std::size_t count, std::u32string_view with) {
  const std::size_t size = Size() - count + with.size();
  const bool tooSmall = with.size() > count + GapLength();
  // A text cut down to a small part of its room gives the rest back.
  const bool tooBig = m_chars.size() > kMinimumGap && m_chars.size() / kGapShare > size;
  if (tooSmall || tooBig) {
    Rebuild(at, count, with);
    return;
  }
  MoveGap(at);
  m_gapEnd += count;  // what goes joins the gap
  std::copy(with.begin(), with.end(), m_chars.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
  m_gapStart += with.size();
}

}  // namespace mp
