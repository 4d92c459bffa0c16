/*
 * Lets the link wait for replies on Qt's event loop. waitEvents runs a nested loop until its timer
 * fires or until notify finds the innermost wait's condition true, while pause blocks the thread
 * and handles no events.
 */
#include "QtPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void QtPump::pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

void QtPump::waitEvents(int ms, const std::function<bool()> &done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    // Waits can nest, and notify checks only the latest one; the pointers stay valid only while
    // this frame runs, so the entry is removed right after exec returns.
    m_waits.append({ &loop, &done });
    loop.exec();
    m_waits.removeLast();
}

void QtPump::notify()
{
    if (!m_waits.isEmpty() && (*m_waits.last().done)())
        m_waits.last().loop->quit();
}
