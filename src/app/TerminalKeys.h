#pragma once

#include <Qt>

#include <vterm.h>

// The keys a terminal view hands to libvterm, which turns them into the
// escape sequences a VT100 sends: cursor, editing and function keys.
namespace TerminalKeys {

// VTERM_KEY_NONE for a key that is typed as text (or not sent at all).
VTermKey key(int qtKey);
VTermModifier modifiers(Qt::KeyboardModifiers modifiers);

} // namespace TerminalKeys
