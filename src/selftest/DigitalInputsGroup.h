#pragma once

#include <QGroupBox>

#include <array>

class SensorRadioGroup;
class DigitalInputsParameter;

// The digital inputs check: "Прочитать" asks the terminal once for the state
// of its four inputs and shows each as closed or open. No polling.
class DigitalInputsGroup : public QGroupBox
{
    Q_OBJECT
public:
    static constexpr int RowHeaderWidth = 292;

    DigitalInputsGroup(DigitalInputsParameter &inputsState, QWidget *parent = nullptr);

    // The state shown for input i (0..3).
    SensorRadioGroup *inputState(int i) const { return m_inputStates.at(static_cast<size_t>(i)); }

public slots:
    // "Прочитать": asks the terminal once and shows what it said.
    void readInputs();

private:
    QWidget *buildGrid();

    DigitalInputsParameter &m_inputsState;
    std::array<SensorRadioGroup *, 4> m_inputStates {};
};
