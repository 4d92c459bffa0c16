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

    // The firmware action: switch the terminal to its bootloader, show the
    // window modally, and return the link to the normal framing once it has
    // closed.
    void runSession();

    Bootloader &bootloader() { return m_boot; }

public slots:
    void chooseFile();
    // "Прошить": loads the image named in the file field.
    void startLoading();
    // "Выход": stops a run after its current line, or leaves the bootloader.
    void exitBootloader();

signals:
    // A run ended: how, in a few words for the status bar.
    void runEnded(const QString &summary, bool succeeded);

protected:
    // The close box and Esc act as "Выход": a run stops after its current
    // line, and a window closed before or after a run leaves the bootloader,
    // so the terminal is never left in it.
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    void reportRun(Bootloader::RunResult result);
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
