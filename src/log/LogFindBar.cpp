/*
 * A search row for the log, hidden until open is called: a text box with Back and Next buttons. It
 * only emits findRequested with the text and a backward flag; its owner runs the search and calls
 * setNotFound to colour the text red when nothing matched. Enter searches forward, Shift+Enter
 * backward, and Escape hides the bar and emits closed.
 */
#include "LogFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

LogFindBar::LogFindBar(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    m_edit->setObjectName(QStringLiteral("findEdit"));
    m_edit->setAccessibleName(QStringLiteral("Найти в логе"));
    auto *previous = new QToolButton(this);
    previous->setText(QStringLiteral("Назад"));
    auto *next = new QToolButton(this);
    next->setText(QStringLiteral("Далее"));
    previous->setAccessibleName(QStringLiteral("Найти назад"));
    next->setAccessibleName(QStringLiteral("Найти далее"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Найти:"), this));
    layout->addWidget(m_edit, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    // Any edit clears the red mark, as the text no longer matches the search that failed.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { setNotFound(false); });
    connect(previous, &QToolButton::clicked, this, [this] { emit findRequested(m_edit->text(), true); });
    connect(next, &QToolButton::clicked, this, [this] { emit findRequested(m_edit->text(), false); });
    hide();
}

void LogFindBar::open()
{
    show();
    m_edit->setFocus();
    // Selecting the old text lets new typing replace the previous search.
    m_edit->selectAll();
}

void LogFindBar::setNotFound(bool notFound)
{
    // An empty style sheet gives the edit back its normal colour.
    m_edit->setStyleSheet(notFound ? QStringLiteral("QLineEdit { color: red; }") : QString());
}

void LogFindBar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift turns the search backward, matching the Back button.
        emit findRequested(m_edit->text(), event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    case Qt::Key_Escape:
        hide();
        emit closed();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
