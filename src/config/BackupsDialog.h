#pragma once

#include "ConfigBackups.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

// The stored backups, newest first: the user opens one into the page or
// compares the page with it.
class BackupsDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Choice { None, Open, Compare };

    BackupsDialog(const QList<BackupEntry> &backups, const QStringList &warnings, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    // The backup chosen; empty when none.
    QString chosenPath() const;
    QTreeWidget *list() const { return m_list; }

private:
    void choose(Choice choice);

    QList<BackupEntry> m_backups;
    QTreeWidget *m_list;
    QPushButton *m_openButton;
    QPushButton *m_compareButton;
    Choice m_choice = Choice::None;
};
