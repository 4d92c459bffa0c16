#pragma once

#include <QWidget>

// A plain text window kept for debugging output.
class DebugWindow final : public QWidget
{
    Q_OBJECT
public:
    explicit DebugWindow(QWidget *parent = nullptr);
};
