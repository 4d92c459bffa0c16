/*
 * A cell editor made of a line edit that takes up to nine digits and a focusless "Обновить"
 * button, whose click is passed on as refreshClicked. Focus is proxied to the edit. value() and
 * setValue() map empty text to an invalid QVariant and back.
 */
#include "AdcCellEditor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

AdcCellEditor::AdcCellEditor(QWidget *parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    m_edit->setObjectName(QStringLiteral("adcEdit"));
    // Nine digits keep every value inside an int; only the low 16 bits travel.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_edit));
    m_edit->setFrame(false);
    auto *refreshButton = new QPushButton(QStringLiteral("Обновить"), this);
    refreshButton->setObjectName(QStringLiteral("refreshAdcButton"));
    // Clicking the button leaves the keyboard focus in the edit.
    refreshButton->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(refreshButton);
    setFocusProxy(m_edit);
    // The editor paints its own background, so what lies beneath it does not show through.
    setAutoFillBackground(true);
    connect(refreshButton, &QPushButton::clicked, this, &AdcCellEditor::refreshClicked);
}

QVariant AdcCellEditor::value() const
{
    const QString text = m_edit->text();
    // For example, "123" gives 123 and "" gives an invalid QVariant. Nine digits at most fit an
    // int.
    return text.isEmpty() ? QVariant() : QVariant(text.toLongLong());
}

void AdcCellEditor::setValue(const QVariant &value)
{
    m_edit->setText(value.isValid() ? QString::number(value.toLongLong()) : QString());
}
