#pragma once

#include <QDialog>

#include <functional>

class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class SingleSpinBox;
class FloatParameter;
class WordParameter;

// "Калибровка АЦП": reads the terminal's supply ADC value and calibration
// factor, computes a new factor from a measured supply voltage and writes it.
// Created once and reused; the fields keep their values between openings.
class AdcCalibrationDialog : public QDialog
{
    Q_OBJECT
public:
    AdcCalibrationDialog(WordParameter &adcValue, FloatParameter &adcFactor, QWidget *parent = nullptr);

    // The result of the last use: true after "Сохранить", false after
    // "Отмена" or Esc; closing the window otherwise leaves it as it was.
    bool calibrated() const { return m_calibrated; }

    // Shows a problem to the user; a message box unless replaced (tests).
    std::function<void(const QString &text)> showError;

public slots:
    // Reads the ADC value and the factor from the terminal.
    void refreshAdcValue();
    // The factor for the voltage and ADC value in the fields.
    void calculateFactor();
    // Writes the factor in its field to the terminal and closes.
    void saveFactor();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The factor field starts from the terminal's factor, read first when
    // it has not been read yet, so that "Сохранить" never writes a stale or
    // zero factor over the terminal's own.
    void showTerminalFactor();

    WordParameter &m_adcValue;
    FloatParameter &m_adcFactor;
    bool m_calibrated = false;

    QSpinBox *m_adcSpin;
    QDoubleSpinBox *m_voltageSpin;
    SingleSpinBox *m_factorSpin;
};
