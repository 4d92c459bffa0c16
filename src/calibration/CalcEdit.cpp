/*
 * A line edit that takes up to nine integer digits and up to Decimals (four) fractional digits. A
 * trailing arrow action opens a CalcPopup below the edit, seeded with the current number. The
 * popup's accepted result replaces the text with four decimals and focus returns to the edit.
 */
#include "CalcEdit.h"

#include "CalcPopup.h"

#include <QAction>
#include <QRegularExpressionValidator>
#include <QStyle>

CalcEdit::CalcEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_popup(new CalcPopup(this))
{
    // For example, "12.3456" and "12." are accepted, while "12.34567" is not.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}(\\.[0-9]{0,%1})?").arg(Decimals)), this));
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setToolTip(QStringLiteral("Калькулятор"));
    connect(drop, &QAction::triggered, this, &CalcEdit::showCalculator);
    connect(m_popup, &CalcPopup::accepted, this, [this](double result) {
        setText(QString::number(result, 'f', Decimals));
        setFocus();
    });
}

void CalcEdit::showCalculator()
{
    const QVariant current = value();
    // Empty or unparsable text starts the calculator from 0.
    m_popup->start(current.isValid() ? current.toDouble() : 0.0);
    m_popup->adjustSize();
    // The popup is a top-level window, so the edit's bottom-left corner is mapped to global
    // coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_popup->setFocus(Qt::PopupFocusReason);
}

QVariant CalcEdit::value() const
{
    bool ok = false;
    const double v = text().toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

void CalcEdit::setValue(const QVariant &value)
{
    // For example, 2.5 is shown as "2.5000".
    setText(value.isValid() ? QString::number(value.toDouble(), 'f', Decimals) : QString());
}
