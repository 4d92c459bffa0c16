/*
 * A group box for the digital-input check: a read button beside a one-row grid of four
 * SensorRadioGroup editors, one per input. `readInputs` runs under a `Link::Operation`, lets
 * DigitalInputsParameter refresh from the terminal, then copies `state(i)` into editor i.
 * `setPortFree` enables the button only while the port is free. The parameter object and the link
 * are held by reference and must outlive the group.
 */
#include "DigitalInputsGroup.h"

#include "SensorRadioGroup.h"

#include "config/DigitalInputsParameter.h"
#include "link/Link.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

DigitalInputsGroup::DigitalInputsGroup(Link &link, DigitalInputsParameter &inputsState, QWidget *parent)
    : QGroupBox(QStringLiteral(" Тест цифровых входов "), parent)
    , m_link(link)
    , m_inputsState(inputsState)
{
    auto *readButton = new QPushButton(QStringLiteral("Прочитать"), this);
    // Kept so `setPortFree` can switch the button.
    m_readButton = readButton;
    readButton->setObjectName(QStringLiteral("readInputsButton"));
    connect(readButton, &QPushButton::clicked, this, &DigitalInputsGroup::readInputs);

    auto *buttonPanel = new QWidget(this);
    auto *buttonLayout = new QVBoxLayout(buttonPanel);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(readButton);
    // The stretch keeps the button at the top of its column.
    buttonLayout->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buttonPanel);
    // Stretch 1 gives the grid all spare width.
    layout->addWidget(buildGrid(), 1);
}

// A grid of one row: the four captions share the row header, the four radio
// groups the value side.
QWidget *DigitalInputsGroup::buildGrid()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("inputsGrid"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);

    auto *header = new QWidget(frame);
    // The caption side stays at `RowHeaderWidth` (292 pixels); column 1's stretch gives the rest
    // to the editors.
    header->setFixedWidth(RowHeaderWidth);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    auto *values = new QWidget(frame);
    values->setObjectName(QStringLiteral("inputStates"));
    auto *valuesLayout = new QHBoxLayout(values);
    valuesLayout->setContentsMargins(0, 0, 0, 0);

    // The bound is the array's size, 4, giving the captions "Датчик 1" to "Датчик 4" and object
    // names inputState1 to inputState4.
    for (int i = 0; i < int(m_inputStates.size()); ++i) {
        auto *caption = new QLabel(QStringLiteral("Датчик %1").arg(i + 1), header);
        caption->setAlignment(Qt::AlignCenter);
        headerLayout->addWidget(caption, 1);
        auto *editor = new SensorRadioGroup(values);
        // The 1-based object name lets an editor be found by name, e.g. "inputState2" for index 1.
        editor->setObjectName(QStringLiteral("inputState%1").arg(i + 1));
        // "Датчик 1: Замкнут": the four groups offer the same two choices.
        for (QRadioButton *choice : editor->findChildren<QRadioButton *>())
            choice->setAccessibleName(caption->text() + QStringLiteral(": ") + choice->text());
        valuesLayout->addWidget(editor, 1);
        // Stored by index, so `inputState(i)` and `readInputs` reach the editor for input i.
        m_inputStates[static_cast<size_t>(i)] = editor;
    }
    grid->addWidget(header, 0, 0);
    grid->addWidget(values, 0, 1);
    // Column 1 takes the width the fixed header leaves.
    grid->setColumnStretch(1, 1);
    return frame;
}

void DigitalInputsGroup::setPortFree(bool free)
{
    // While another operation holds the port, the button is disabled and the shown states stay as
    // they are.
    m_readButton->setEnabled(free);
}

void DigitalInputsGroup::readInputs()
{
    // The operation spans the read and all four updates.
    const Link::Operation running(m_link, QStringLiteral("Чтение цифровых входов"));
    // A silent terminal leaves the flags, so the last good read stays shown.
    m_inputsState.readFromTerminal();
    for (int i = 0; i < int(m_inputStates.size()); ++i) {
        SensorRadioGroup *editor = m_inputStates[static_cast<size_t>(i)];
        // `state(i)` is read for i = 0 to 3, matching the editor's position in the row.
        editor->setValue(m_inputsState.state(i));
        // Show each input as soon as it is set, as the operator expects.
        editor->repaint();
    }
}
