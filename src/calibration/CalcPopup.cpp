/*
 * A Qt::Popup frame holding a display label above a grid of tool buttons laid out from Keys.
 * Button clicks, and the keystrokes keyPressEvent maps to keys, both go through press(). press()
 * drives the Calculator and then redraws the display. An "=" that succeeds emits accepted with the
 * result and closes the popup. A failed "=", such as division by zero, stays open and shows the
 * error.
 */
#include "CalcPopup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace {
// Rows of keys as the popup lays them out.
const char *const Keys[4][5] = {
    { "7", "8", "9", "/", "C" },
    { "4", "5", "6", "*", "←" },
    { "1", "2", "3", "-", "" },
    { "0", ".", "=", "+", "" },
};
} // namespace

CalcPopup::CalcPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Focus stays inside the editor's own family, so a table does not take
    // the open calculator for the end of the edit.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QGridLayout(this);
    layout->setSpacing(2);
    m_display = new QLabel(this);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The display spans all five columns of row 0, and the keys fill rows 1 to 4.
    layout->addWidget(m_display, 0, 0, 1, 5);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const QString key = QString::fromUtf8(Keys[r][c]);
            // Empty strings are gaps in the grid.
            if (key.isEmpty())
                continue;
            auto *button = new QToolButton(this);
            button->setText(key);
            button->setMinimumSize(28, 24);
            // Buttons take no focus, so the popup keeps receiving the keyboard input that
            // keyPressEvent maps to keys.
            button->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(button, r + 1, c);
            connect(button, &QToolButton::clicked, this, [this, key] { press(key); });
        }
    }
}

void CalcPopup::start(double value)
{
    m_calculator.start(value);
    m_display->setText(m_calculator.display());
}

void CalcPopup::press(const QString &key)
{
    // Dispatch is on the first character. Keys from the grid and from keyPressEvent are never
    // empty.
    const QChar k = key.at(0);
    if (k.isDigit())
        m_calculator.digit(k.digitValue());
    else if (k == u'.')
        m_calculator.point();
    else if (k == u'C')
        m_calculator.clear();
    else if (k == u'←')
        m_calculator.backspace();
    else if (k == u'=') {
        m_calculator.equals();
        // On failure the code falls through to show the error text. The calculator then ignores
        // digits, operators and backspace until "C" or a new start().
        if (!m_calculator.failed()) {
            emit accepted(m_calculator.value());
            // The return skips the display update, since the popup is closing.
            close();
            return;
        }
    } else
        m_calculator.op(k);
    m_display->setText(m_calculator.display());
}

void CalcPopup::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Return and Enter act as "=", Backspace as "←", Delete as "C". Single typed characters from
    // the set pass through, and any other key goes to QFrame.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        press(QStringLiteral("="));
    else if (event->key() == Qt::Key_Backspace)
        press(QStringLiteral("←"));
    else if (event->key() == Qt::Key_Delete)
        press(QStringLiteral("C"));
    else if (text.size() == 1 && QStringLiteral("0123456789.+-*/=").contains(text))
        press(text);
    else
        QFrame::keyPressEvent(event);
}
