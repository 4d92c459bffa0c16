#pragma once

#include <QList>
#include <QWidget>

class DigitalInputsGroup;
class DigitalInputsParameter;
class Link;
class Operator;
class QCheckBox;
class QGroupBox;
class QPushButton;
class SelfTest;
class TestMemo;

// The content of the "Тестирование" page: the test selection, "Старт", the
// result view and the digital inputs check. The page's SelfTest receives
// WM_TEST_FINISHED; the main window hands the link's self-test frames to it.
class TestPage : public QWidget
{
    Q_OBJECT
public:
    TestPage(Link &link, Operator &op, DigitalInputsParameter &inputsState, QWidget *parent = nullptr);

    SelfTest &selfTest() const { return *m_selfTest; }
    TestMemo *memo() const { return m_testMemo; }
    DigitalInputsGroup *inputs() const { return m_inputs; }
    // The bits of the ticked items.
    quint8 selectedTests() const;

    // Another operation holds the port (false): "Старт" and the inputs wait.
    void setPortFree(bool free);

public slots:
    void startTests();
    void switchRelaysOff();

private:
    QGroupBox *buildTestGroup();
    QWidget *buildButtons();

    TestMemo *m_testMemo;
    SelfTest *m_selfTest;
    DigitalInputsGroup *m_inputs;
    QList<QCheckBox *> m_testItems;
    QPushButton *m_startButton = nullptr;
};
