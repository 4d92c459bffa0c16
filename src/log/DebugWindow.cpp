#include "DebugWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

DebugWindow::DebugWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("debugWindow"));
    setWindowTitle(QStringLiteral("Отладочный лог"));
    resize(645, 460);
    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("debugText"));
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    font.setStyleHint(QFont::TypeWriter);
    text->setFont(font);
    text->setPlainText(QStringLiteral("dbgLog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
}
