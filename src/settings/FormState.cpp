/*
 * Saves a window's normal rectangle, show state and vertical DPI into one store section, and reads
 * them back. The rectangle is applied only when the DPI matches and four integer edges form a
 * non-empty rectangle.
 */
#include "FormState.h"

#include "XmlStore.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

namespace {
// The show commands of the earlier tool: 1 normal, 2 or 6 minimised, 3 maximised.
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMinNoActive = 6;
constexpr int ShowMaximized = 3;
} // namespace

FormState::FormState(XmlStore &store, QString section)
    : m_store(store)
    , m_section(std::move(section))
{
}

bool FormState::save(const QWidget &window)
{
    // When the normal geometry is invalid, the current geometry is used instead.
    const QRect r = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    const int showCmd = window.isMinimized() ? ShowMinimized : window.isMaximized() ? ShowMaximized : ShowNormal;
    m_store.open();
    m_store.writeInteger(m_section, QStringLiteral("Flags"), 0);
    m_store.writeInteger(m_section, QStringLiteral("ShowCmd"), showCmd);
    // Right and bottom are stored exclusive: a 100x50 rectangle at 10,20 is saved as
    // "10,20,110,70".
    m_store.writeString(m_section, QStringLiteral("NormalPos"),
        QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height()));
    m_store.writeInteger(m_section, QStringLiteral("PixelsPerInch"), window.logicalDpiY());
    m_store.writeInteger(m_section, QStringLiteral("Color"), 0);
    return m_store.close();
}

bool FormState::restore(QWidget &window, bool restoreShowState)
{
    m_store.open();
    const int ppi = m_store.readInteger(m_section, QStringLiteral("PixelsPerInch"), -1);
    const QStringList pos = m_store.readString(m_section, QStringLiteral("NormalPos")).split(QLatin1Char(','));
    const int showCmd = m_store.readInteger(m_section, QStringLiteral("ShowCmd"), ShowNormal);
    m_store.close();
    // A section that was never saved reads as -1, or as a single empty item, and is refused here.
    if (ppi != window.logicalDpiY() || pos.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = pos[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // Reading back "10,20,110,70" gives 100x50 again; an empty or inverted rectangle is refused.
    if (v[2] <= v[0] || v[3] <= v[1])
        return false;
    window.setGeometry(v[0], v[1], v[2] - v[0], v[3] - v[1]);
    if (restoreShowState) {
        // The flag is added to the present state; a normal command leaves the state as it is.
        if (showCmd == ShowMinimized || showCmd == ShowMinNoActive)
            window.setWindowState(window.windowState() | Qt::WindowMinimized);
        else if (showCmd == ShowMaximized)
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    return true;
}
