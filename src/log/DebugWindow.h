#pragma once

#include <QWidget>

// A plain text window kept for debugging output.
class DebugWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit DebugWindow(QWidget *parent = nullptr);

protected:
    // Centred on the main window the first time, then where the user left
    // it; on the screen either way.
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};
