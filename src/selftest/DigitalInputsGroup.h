#pragma once

#include <QGroupBox>

#include <array>

class DigitalInputsParameter;
class Link;
class QPushButton;
class SensorRadioGroup;

// The digital inputs check: "Прочитать" asks the terminal once for the state
// of its four inputs and shows each as closed or open. No polling.
class DigitalInputsGroup : public QGroupBox
{
    Q_OBJECT
public:
    static constexpr int RowHeaderWidth = 292;

    DigitalInputsGroup(Link &link, DigitalInputsParameter &inputsState, QWidget *parent = nullptr);

    // Another operation holds the port (false): "Прочитать" waits.
    void setPortFree(bool free);

    // The state shown for input i (0..3).
    SensorRadioGroup *inputState(int i) const { return m_inputStates.at(static_cast<size_t>(i)); }

public slots:
    // "Прочитать": asks the terminal once and shows what it said.
    void readInputs();

private:
    QWidget *buildGrid();

    Link &m_link;
    DigitalInputsParameter &m_inputsState;
    QPushButton *m_readButton = nullptr;
    std::array<SensorRadioGroup *, 4> m_inputStates {};
};
