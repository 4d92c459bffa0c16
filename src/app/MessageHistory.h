#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Последние сообщения": the status bar's recent words in full, newest last,
// each with its time, in a read-only text the user can select and copy.
class MessageHistory : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Kept = 100;

    explicit MessageHistory(QWidget *parent = nullptr);

    void add(const QString &text);
    QString text() const;

private:
    QPlainTextEdit *m_view;
};
