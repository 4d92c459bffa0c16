#pragma once

#include "Bootloader.h"

#include <QDialog>

class Link;
class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Boot Loader": the firmware window. Created once at start-up and reused, so
// the file field keeps its text from one opening to the next.
class FirmwareWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FirmwareWindow(Link &link, QWidget *parent = nullptr);

    // The firmware action: shows the window modally. Nothing is sent until a
    // run starts; once the window has closed the link returns to the normal
    // framing.
    void runSession();

    Bootloader &bootloader() { return m_boot; }

public slots:
    void chooseFile();
    // "Прошить": loads the image named in the file field.
    void startLoading();
    // "Выход": closes the window; during a run it asks first and stops the
    // run at its next safe point.
    void exitBootloader();

public:
    // Asks whether to stop a run; true for Yes. The default answer is No.
    std::function<bool(const QString &text)> confirmStop;

signals:
    // A run ended: how, in a few words for the status bar.
    void runEnded(const QString &summary, bool succeeded);

protected:
    // The close box and Esc act as "Выход".
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void reportRun(Bootloader::RunResult result);
    // The summary followed by what the terminal is left with, when that needs saying.
    QString withState(const QString &summary) const;
    void showProgress(const Bootloader::Progress &p);
    void showErrorCount(qint32 count);
    void closeWhenIdle();

    Link &m_link;
    Bootloader m_boot;
    Bootloader::Progress m_progress; // as last reported
    bool m_running = false;
    bool m_closeAsked = false;

    QLineEdit *m_fileEdit;
    QProgressBar *m_progressBar;
    QLabel *m_progressLabel; // bytes sent and time left
    QPushButton *m_startButton;
    QLabel *m_errorCountLabel;
    QFileDialog *m_fileDialog;
};
