#pragma once

#include "ConfigDiff.h"
#include "ConfigResult.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

// The parameters whose values differ between the configuration page (or the
// terminal, read afresh) and a profile or backup, side by side. The user may
// take the file's values into the page; nothing is sent from here.
class CompareDialog : public QDialog
{
    Q_OBJECT
public:
    // compare: the differences as they stand now; read: reads the terminal
    // into the page and tells how it ended (Cancelled: nothing was read).
    CompareDialog(const QString &fileName, std::function<QList<ConfigDifference>()> compare, std::function<ConfigResult()> read,
        QWidget *parent = nullptr);

    const QList<ConfigDifference> &differences() const { return m_differences; }
    QTreeWidget *list() const { return m_list; }

signals:
    // The user chose to take the file's values of these differences.
    void takeRequested(const QList<ConfigDifference> &differences);

private:
    void refresh(const QString &heldSide);
    void readTerminal();

    std::function<QList<ConfigDifference>()> m_compare;
    std::function<ConfigResult()> m_read;
    QList<ConfigDifference> m_differences;
    QLabel *m_summary;
    QTreeWidget *m_list;
    QPushButton *m_readButton;
    QPushButton *m_takeButton;
};

// How the window names a difference: the row's caption, and for a member of
// an event object or of the inputs the cell's caption after it.
QString differenceCaption(const ConfigDifference &difference);
// A JSON value as the page would show it ("—" for none).
QString differenceText(const QJsonValue &value);
