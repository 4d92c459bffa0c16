/*
 * Builds the calibration dialog around a WordParameter (the ADC value) and a FloatParameter (the
 * factor), both held by reference, so they must outlive the dialog. Each show made by the program
 * loads the terminal's factor into its field and centres the frame on the main window's screen.
 * "Обновить" reads both values into the fields. "Рассчитать" turns the voltage and ADC fields into
 * a factor through AdcCalibration::factor. "Сохранить" writes the factor field and accepts, while
 * "Отмена" and Esc reject. m_calibrated records which of the two ended the last use.
 */
#include "AdcCalibrationDialog.h"

#include "AdcCalibration.h"
#include "SingleSpinBox.h"

#include "config/FloatParameter.h"
#include "config/WordParameter.h"
#include "settings/ScreenFit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>

namespace {
constexpr int MaxVoltageMv = 100000;
constexpr int VoltageDecimals = 3;
} // namespace

// CustomizeWindowHint drops the default decorations, so the tool window's frame has only a title
// and a close button.
AdcCalibrationDialog::AdcCalibrationDialog(WordParameter &adcValue, FloatParameter &adcFactor, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_adcValue(adcValue)
    , m_adcFactor(adcFactor)
    , m_adcSpin(new QSpinBox(this))
    , m_voltageSpin(new QDoubleSpinBox(this))
    , m_factorSpin(new SingleSpinBox(this))
{
    setObjectName(QStringLiteral("adcCalibrationDialog"));
    setWindowTitle(QStringLiteral("Калибровка АЦП"));
    showError = [this](const QString &text) { QMessageBox::critical(this, windowTitle(), text); };

    m_adcSpin->setObjectName(QStringLiteral("adcSpin"));
    // The full range of an unsigned 16-bit value.
    m_adcSpin->setRange(0, 65535);
    m_voltageSpin->setObjectName(QStringLiteral("voltageSpin"));
    // The C locale keeps the decimal separator a point whatever the system locale is.
    m_voltageSpin->setLocale(QLocale::c());
    m_voltageSpin->setDecimals(VoltageDecimals);
    m_voltageSpin->setRange(0, MaxVoltageMv);
    m_factorSpin->setObjectName(QStringLiteral("factorSpin"));
    // Makes a button that is a child of the dialog and calls the given slot when clicked.
    const auto button = [this](const char *name, const QString &caption, void (AdcCalibrationDialog::*slot)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Enter in a field must not press a button: "Обновить" would read
        // over a factor just typed, and "Сохранить" would close the dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QPushButton *refreshButton = button("refreshButton", QStringLiteral("Обновить"), &AdcCalibrationDialog::refreshAdcValue);
    QPushButton *calculateButton
        = button("calculateButton", QStringLiteral("Рассчитать"), &AdcCalibrationDialog::calculateFactor);
    QPushButton *saveButton = button("saveButton", QStringLiteral("Сохранить"), &AdcCalibrationDialog::saveFactor);
    QPushButton *cancelButton = button("cancelButton", QStringLiteral("Отмена"), &AdcCalibrationDialog::cancel);

    auto *fields = new QGridLayout;
    // Each caption is its field's label, so a screen reader names the field by it.
    const auto caption = [this](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, this);
        label->setBuddy(field);
        return label;
    };
    fields->addWidget(caption(QStringLiteral("Значение с АЦП"), m_adcSpin), 0, 0);
    fields->addWidget(m_adcSpin, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("мВ"), this), 0, 2);
    fields->addWidget(refreshButton, 0, 3);
    fields->addWidget(caption(QStringLiteral("Напряжение питания:"), m_voltageSpin), 1, 0);
    fields->addWidget(m_voltageSpin, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("мВ"), this), 1, 2);
    fields->addWidget(calculateButton, 1, 3);
    fields->addWidget(caption(QStringLiteral("Коэффициент калибровки"), m_factorSpin), 2, 0);
    fields->addWidget(m_factorSpin, 2, 1);
    // Only the field column takes extra width when the dialog is widened.
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(337, 149);
}

void AdcCalibrationDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example on restoring from minimised.
    // Returning here keeps a factor the user typed and the position the user chose.
    if (event->spontaneous())
        return;
    showTerminalFactor();
    // Centred on the desktop the main window is on.
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a parent, the dialog's own screen is used.
    const QScreen *s = main ? main->screen() : screen();
    if (!s)
        return;
    // ScreenFit works on the outer frame, so the whole frame, not only the client area, is centred
    // and then placed.
    QRect frame = ScreenFit::frameFor(*this, QRect(QPoint(), size()));
    frame.moveCenter(s->availableGeometry().center());
    ScreenFit::place(*this, frame);
}

void AdcCalibrationDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc leaves like "Отмена": nothing was calibrated in this use.
    if (event->matches(QKeySequence::Cancel)) {
        // Goes through cancel() rather than the default reject so that m_calibrated is reset to
        // false.
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AdcCalibrationDialog::showTerminalFactor()
{
    // A read is made only when the value is not synced. Its result is not used directly: the sync
    // state is checked again below.
    if (!m_adcFactor.isSynced())
        m_adcFactor.readFloat();
    // Without an answer the field keeps what it showed.
    if (m_adcFactor.isSynced())
        m_factorSpin->setFloat(m_adcFactor.floatValue());
}

void AdcCalibrationDialog::refreshAdcValue()
{
    // Both values are read unconditionally, so the factor field is overwritten even if the user
    // edited it.
    m_adcSpin->setValue(m_adcValue.readWord());
    m_factorSpin->setFloat(m_adcFactor.readFloat());
}

void AdcCalibrationDialog::calculateFactor()
{
    // Commits text typed but not yet committed, for example when the button is clicked without
    // leaving the field, so value() matches what is shown.
    m_voltageSpin->interpretText();
    m_adcSpin->interpretText();
    // For example, 12385 mV at ADC 4000 gives (12385 − 385) / 4000 = 3.0. An ADC value of 0 gives
    // nullopt, and the factor field is left unchanged.
    const std::optional<float> factor = AdcCalibration::factor(m_voltageSpin->value(), m_adcSpin->value());
    if (!factor) {
        showError(QStringLiteral("Значение с АЦП равно 0: коэффициент не рассчитан.\n"
                                 "Нажмите «Обновить», чтобы прочитать значение с АЦП."));
        return;
    }
    m_factorSpin->setFloat(*factor);
}

void AdcCalibrationDialog::saveFactor()
{
    // Commits a typed factor first, for the same reason as in calculateFactor.
    m_factorSpin->interpretText();
    m_adcFactor.writeFloat(m_factorSpin->floatValue());
    // The flag is set before accept() so that anyone handling finished or accepted already sees
    // calibrated() as true.
    m_calibrated = true;
    accept();
}

void AdcCalibrationDialog::cancel()
{
    // Reset before reject() for the same reason.
    m_calibrated = false;
    reject();
}
