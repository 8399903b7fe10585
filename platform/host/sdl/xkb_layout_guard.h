// A guard in front of one libxkbcommon function that SDL 2.26's Wayland
// keyboard calls with a layout it has not been told yet.
//
// SDL looks the keys of a keyboard whose keymap names no layout (a virtual
// keyboard's, such as wtype's) up in the layout the compositor last sent
// with the modifiers. Until the compositor sends modifiers that layout is
// XKB_LAYOUT_INVALID, which libxkbcommon 1.5 takes as the layout -1 and
// wraps into the key's layouts one too far when their number divides it
// (a key of one layout gets the layout 1): it reads past the key's
// layouts and the process dies (SIGSEGV in
// xkb_keymap_key_get_syms_by_level). Sway sends keys of a window's first
// keyboard, a virtual one, before any modifiers.
//
// The executable defines that function itself. SDL calls libxkbcommon
// through the dynamic linker's global lookup (Debian links the two
// directly), which finds the executable's definition first; it gives an
// unknown layout the keymap's first, the one an xkb state starts in, and
// hands every call on to libxkbcommon's own.
#pragma once

namespace mp {

// Whether the guard is the definition the dynamic linker's global lookup
// finds (an SDL that opens libxkbcommon itself, as its build that loads
// the Wayland libraries at run time does, looks only there and never
// reaches it). Calling it also keeps the guard in the link.
[[nodiscard]] bool XkbLayoutGuardInPlace();

}  // namespace mp
