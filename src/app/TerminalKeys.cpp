/*
 * Maps Qt key codes and modifier flags to libvterm's key and modifier values; key() gives
 * VTERM_KEY_NONE for anything it does not map, which callers take as text to type.
 */
#include "TerminalKeys.h"

namespace TerminalKeys {

VTermKey key(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Tab:
        return VTERM_KEY_TAB;
    case Qt::Key_Escape:
        return VTERM_KEY_ESCAPE;
    case Qt::Key_Up:
        return VTERM_KEY_UP;
    case Qt::Key_Down:
        return VTERM_KEY_DOWN;
    case Qt::Key_Left:
        return VTERM_KEY_LEFT;
    case Qt::Key_Right:
        return VTERM_KEY_RIGHT;
    case Qt::Key_Insert:
        return VTERM_KEY_INS;
    case Qt::Key_Delete:
        return VTERM_KEY_DEL;
    case Qt::Key_Home:
        return VTERM_KEY_HOME;
    case Qt::Key_End:
        return VTERM_KEY_END;
    case Qt::Key_PageUp:
        return VTERM_KEY_PAGEUP;
    case Qt::Key_PageDown:
        return VTERM_KEY_PAGEDOWN;
    default:
        // F1..F12 become libvterm function keys 1..12, so Key_F5 gives VTERM_KEY_FUNCTION(5); F13
        // and above fall through to none.
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
            return static_cast<VTermKey>(VTERM_KEY_FUNCTION(qtKey - Qt::Key_F1 + 1));
        return VTERM_KEY_NONE;
    }
}

VTermModifier modifiers(Qt::KeyboardModifiers m)
{
    // Each Qt modifier sets its own bit, so Ctrl+Shift gives SHIFT|CTRL; Meta and keypad flags are
    // dropped.
    int mod = VTERM_MOD_NONE;
    if (m & Qt::ShiftModifier)
        mod |= VTERM_MOD_SHIFT;
    if (m & Qt::AltModifier)
        mod |= VTERM_MOD_ALT;
    if (m & Qt::ControlModifier)
        mod |= VTERM_MOD_CTRL;
    return static_cast<VTermModifier>(mod);
}

} // namespace TerminalKeys
