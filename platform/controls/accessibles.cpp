/*
 * Turns requests from assistive technology into calls on a button or a scroll bar, and reads their
 * state back from the live control. Nothing is cached here, so each answer is current. A request
 * that changes the control is first checked, then handed to Act as a closure; false means it was
 * refused.
 */
#include "platform/controls/accessibles.h"

#include <algorithm>
#include <cmath>

#include "platform/controls/button.h"
#include "platform/controls/scroll_bar.h"

namespace mp {

TButtonAccessible::TButtonAccessible(TButton& button)
    : TControlAccessible(button), m_button(button) {}

bool TButtonAccessible::DoAction(int index) {
  // Index 0 is the one entry that Actions() lists.
  if (index != 0 || !m_button.Enabled() || !m_button.Visible()) return false;
  Act([this] { m_button.Click(); });
  return true;
}

std::string TButtonAccessible::FallbackName() const {
  return m_button.Caption();
}

TScrollBarAccessible::TScrollBarAccessible(TScrollBar& bar) : TControlAccessible(bar), m_bar(bar) {}

unsigned TScrollBarAccessible::States() const {
  const unsigned states = TControlAccessible::States();
  return m_bar.Kind() == sbHorizontal ? states | kStateHorizontal : states;
}

std::optional<AccessibleValue> TScrollBarAccessible::Value() const {
  return AccessibleValue{.current = static_cast<double>(m_bar.Position()),
                         .minimum = static_cast<double>(m_bar.Min()),
                         .maximum = static_cast<double>(m_bar.Max()),
                         .step = static_cast<double>(m_bar.SmallChange())};
}

bool TScrollBarAccessible::SetValue(double value) {
  // NaN would pass through the clamp and has no whole number to round to.
  if (std::isnan(value) || !m_bar.Enabled()) return false;
  // Held within the bar's range before it becomes a whole number.
  const double held = std::clamp(value, static_cast<double>(m_bar.Min()),
                                 static_cast<double>(std::max(m_bar.Min(), m_bar.Max())));
  // With Max below Min, both bounds become Min, as std::clamp needs ordered bounds. Halves round
  // away from zero: 2.5 gives 3.
  const auto position = static_cast<int>(std::lround(held));
  Act([this, position] { m_bar.SetPosition(position); });
  return true;
}

}  // namespace mp
