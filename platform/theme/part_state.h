// The look one part of a control shows: a button's face, a scroll bar's arrow
// or thumb, a spin field's arrow. The control decides it, the theme draws it.
#pragma once

namespace mp::theme {

enum class PartState { Normal, Hot, Pressed, Disabled };

}  // namespace mp::theme
