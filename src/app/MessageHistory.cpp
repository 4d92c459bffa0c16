/*
 * Keeps a running log of status messages in a read-only dialog. add() stamps each message with the
 * local time of day and appends it at the bottom, and text() returns the whole log as plain text.
 * The user can select and copy it, and Close rejects the dialog.
 */
#include "MessageHistory.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTime>
#include <QVBoxLayout>

MessageHistory::MessageHistory(QWidget *parent)
    : QDialog(parent)
    , m_view(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("messageHistory"));
    setWindowTitle(QStringLiteral("Последние сообщения"));
    m_view->setObjectName(QStringLiteral("messageHistoryText"));
    m_view->setAccessibleName(windowTitle());
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Once Kept (100) lines are held, each append drops the oldest, so the log stays bounded
    // however long the program runs.
    m_view->setMaximumBlockCount(Kept);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(buttons);
    resize(640, 300);
}

void MessageHistory::add(const QString &text)
{
    m_view->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss  ")) + text);
}

QString MessageHistory::text() const
{
    return m_view->toPlainText();
}
