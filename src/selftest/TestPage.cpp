/*
 * The testing page: test checkboxes, digital inputs, the Start button and the result view. Ticked
 * boxes become a mask that SelfTest::start receives. The hidden relays-off button goes straight to
 * InteractiveTests. setPortFree enables Start and the inputs group together.
 */
#include "TestPage.h"

#include "DigitalInputsGroup.h"
#include "ResultLine.h"
#include "SelfTest.h"
#include "TestItems.h"
#include "TestMemo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int TestGroupColumns = 2;
} // namespace

TestPage::TestPage(Link &link, Operator &op, DigitalInputsParameter &inputsState, QWidget *parent)
    : QWidget(parent)
    , m_testMemo(new TestMemo(this))
    , m_selfTest(new SelfTest(link, op, *m_testMemo, this))
    , m_inputs(new DigitalInputsGroup(link, inputsState, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTestGroup());
    layout->addWidget(m_inputs);
    layout->addWidget(buildButtons());
    layout->addWidget(m_testMemo, 1);
}

QGroupBox *TestPage::buildTestGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Тесты"), this);
    group->setObjectName(QStringLiteral("testGroup"));
    auto *grid = new QGridLayout(group);
    const QList<TestItems::Item> &items = TestItems::items();
    // Filled column by column, like a check group.
    const int rows = int((items.size() + TestGroupColumns - 1) / TestGroupColumns);
    for (int i = 0; i < items.size(); ++i) {
        auto *box = new QCheckBox(items.at(i).caption, group);
        grid->addWidget(box, i % rows, i / rows);
        m_testItems.append(box);
    }
    return group;
}

QWidget *TestPage::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *startButton = new QPushButton(QStringLiteral("Старт"), panel);
    startButton->setObjectName(QStringLiteral("startButton"));
    connect(startButton, &QPushButton::clicked, this, &TestPage::startTests);
    // Kept so setPortFree can disable Start while the port is busy.
    m_startButton = startButton;
    // A bench helper that switches the relays off; not shown to operators.
    auto *relaysOffButton = new QPushButton(QStringLiteral("Button1"), panel);
    relaysOffButton->setObjectName(QStringLiteral("relaysOffButton"));
    // Hidden, so only code can click it.
    relaysOffButton->hide();
    connect(relaysOffButton, &QPushButton::clicked, this, &TestPage::switchRelaysOff);
    layout->addWidget(startButton);
    layout->addWidget(relaysOffButton);
    layout->addStretch();
    return panel;
}

quint8 TestPage::selectedTests() const
{
    quint8 mask = 0;
    for (int i = 0; i < m_testItems.size(); ++i) {
        if (m_testItems.at(i)->isChecked())
            mask |= TestItems::items().at(i).bit;
    }
    return mask;
}

void TestPage::setPortFree(bool free)
{
    m_startButton->setEnabled(free);
    // The inputs group follows the same port state as Start.
    m_inputs->setPortFree(free);
}

void TestPage::startTests()
{
    // With nothing ticked, no request goes to the terminal; the view is cleared and shows only the
    // hint.
    if (selectedTests() == 0) {
        m_testMemo->clearLines();
        m_testMemo->appendLine(ResultLine(QStringLiteral("Не выбран ни один тест: отметьте тесты и нажмите «Старт»")));
        return;
    }
    m_selfTest->start(selectedTests());
}

void TestPage::switchRelaysOff()
{
    m_selfTest->interactive().switchRelaysOff();
}
