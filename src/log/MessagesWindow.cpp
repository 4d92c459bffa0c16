/*
 * A dialog that lists the message catalogue in three columns: index, identifier and text. It keeps
 * a reference to the catalogue, so it must not outlive it. `fillList` copies the current entries
 * into new tree items. `showEvent` centres the dialog on the main window when that geometry is
 * given, and otherwise keeps it on screen.
 */
#include "MessagesWindow.h"

#include "MessageCatalogue.h"

#include "settings/ScreenFit.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

MessagesWindow::MessagesWindow(const MessageCatalogue &messages, std::function<QRect()> mainGeometry, QWidget *parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_mainGeometry(std::move(mainGeometry))
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("messagesWindow"));
    setWindowTitle(QStringLiteral("Возможные сообщения от терминала"));
    resize(694, 707);
    m_list->setObjectName(QStringLiteral("messageList"));
    // Screen readers announce the list by the window's title.
    m_list->setAccessibleName(windowTitle());
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({ QStringLiteral("Индекс"), QStringLiteral("Параметр"), QStringLiteral("Значение") });
    // Column widths in pixels.
    m_list->header()->resizeSection(0, 100);
    m_list->header()->resizeSection(1, 250);
    m_list->header()->resizeSection(2, 250);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void MessagesWindow::fillList()
{
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_messages.MessageStrings.size());
    // The items are built first and added in one call. A blank catalogue entry shows index 0 and
    // empty columns.
    for (const MessageEntry &m : m_messages.MessageStrings)
        items.append(new QTreeWidgetItem({ QString::number(m.Index), m.Name, m.Text }));
    m_list->addTopLevelItems(items);
}

void MessagesWindow::showEvent(QShowEvent *event)
{
    // Only program-driven shows reposition the dialog, and every such show centres it again.
    if (!event->spontaneous()) {
        if (m_mainGeometry) {
            // Only the size matters here, since `moveCenter` sets the position next.
            QRect frame = ScreenFit::frameFor(*this, QRect(QPoint(), size()));
            frame.moveCenter(m_mainGeometry().center());
            ScreenFit::place(*this, frame);
        } else {
            ScreenFit::keepOnScreen(*this);
        }
    }
    QDialog::showEvent(event);
}
