/*
 * Drives one self-test. start sends the terminal its own tests, and terminal frames go to
 * TestFrameHandler. The end of the terminal's tests comes back as a posted WM_TEST_FINISHED event.
 * customEvent then starts the operator's tests with the mask saved by start.
 */
#include "SelfTest.h"

#include "ResultLine.h"
#include "TestFinishedEvent.h"
#include "TestItems.h"
#include "TestOutput.h"

#include "link/Commands.h"
#include "link/Link.h"

#include <QCoreApplication>

SelfTest::SelfTest(Link &link, Operator &op, TestOutput &output, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_output(output)
    , m_frames(output)
    , m_interactive(link, op, output)
{
    // Posting rather than calling lets the frame handler return at once. The modal operator
    // dialogs then open later from the event loop.
    m_frames.postTestFinished = [this] { QCoreApplication::postEvent(this, new QEvent(WM_TEST_FINISHED)); };
}

void SelfTest::setTimeSource(const TimeSource &now)
{
    // All three time readers share the same clock, so their time stamps agree.
    m_now = now;
    m_frames.now = now;
    m_interactive.now = now;
}

bool SelfTest::start(quint8 selected)
{
    m_testMask = selected;
    m_output.clearLines();
    const Link::Operation running(m_link, QStringLiteral("Запуск самотестирования"));
    // The operator's bits are cleared, so the terminal receives only the tests it runs itself.
    const QByteArray reply = m_link.Transact(Commands::startTests(m_testMask & ~TestItems::OperatorTests));
    // Anything but a reply whose first byte is testStarted counts as not started, and no start
    // line is written.
    if (reply.isEmpty() || static_cast<quint8>(reply.at(0)) != Commands::testStarted)
        return false;
    m_output.appendLine(ResultLine(LongTimeText(m_now()) + QStringLiteral(" Процесс самотестирования запущен")));
    return true;
}

void SelfTest::handleTestFrame()
{
    m_frames.handleTestFrame(m_link.LastFrameData);
}

void SelfTest::customEvent(QEvent *event)
{
    if (event->type() == WM_TEST_FINISHED)
        runInteractiveTests();
}
