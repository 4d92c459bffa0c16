#pragma once

#include <QWidget>

class QPlainTextEdit;

// A plain text window kept for debugging output.
class DebugWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit DebugWindow(QWidget *parent = nullptr);

    QPlainTextEdit *dbgLog() const { return m_text; }

private:
    QPlainTextEdit *m_text;
};
