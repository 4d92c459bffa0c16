/*
 * A modal dialog that drives one Bootloader over the link. The user picks a HEX file, and Start
 * calls Bootloader::run inside a Link::Operation; the bootloader's callbacks feed the progress
 * bar, the label, the error count and the message boxes. runSession resets the window, runs exec
 * and calls Bootloader::close after it. Closing has two steps: m_closeAsked records the wish, and
 * closeWhenIdle acts on it only while no run is going, so Exit during a run first asks to stop it.
 * reportRun turns each result into a runEnded signal.
 */
#include "FirmwareWindow.h"

#include "link/Link.h"
#include "settings/ScreenFit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

namespace {
QString errorCountText(qint32 count)
{
    return QStringLiteral("Количество ошибок:%1").arg(count);
}

// "1 строка", "2 строки", "5 строк".
QString linesText(int n)
{
    // Numbers ending in 11 to 14 take "строк" whatever their last digit: 112 gives tens 12 and
    // "строк", 21 gives "строка", 23 gives "строки".
    const int tens = n % 100;
    const int ones = n % 10;
    const char *word = (tens >= 11 && tens <= 14) ? "строк"
        : ones == 1                               ? "строка"
        : (ones >= 2 && ones <= 4)                ? "строки"
                                                  : "строк";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

// After "из": "из 1 строки", "из 4 строк", "из 1025 строк".
QString ofLinesText(int n)
{
    // After "из" only numbers ending in 1 but not 11 take "строки": 21 gives "строки", 111 gives
    // "строк".
    const bool one = n % 10 == 1 && n % 100 != 11;
    return QStringLiteral("%1 %2").arg(n).arg(one ? QStringLiteral("строки") : QStringLiteral("строк"));
}

QString durationText(qint64 ms)
{
    // Rounds up to whole seconds, so 1 ms left shows as 0:01 rather than 0:00; 61500 ms gives 62
    // s, shown as "1:02". Minutes are not capped.
    const qint64 s = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

FirmwareWindow::FirmwareWindow(Link &link, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_link(link)
    , m_boot(link)
{
    auto *fileLabel = new QLabel(QStringLiteral("Файл прошивки:"), this);
    m_fileEdit = new QLineEdit(this);
    auto *chooseFileButton = new QToolButton(this);
    auto *progressTitle = new QLabel(QStringLiteral("Процесс прошивки"), this);
    m_progressBar = new QProgressBar(this);
    m_progressLabel = new QLabel(this);
    m_startButton = new QPushButton(QStringLiteral("Прошить"), this);
    m_errorCountLabel = new QLabel(errorCountText(0), this);
    auto *exitButton = new QPushButton(QStringLiteral("Выход"), this);
    m_fileDialog = new QFileDialog(this);

    setObjectName(QStringLiteral("firmwareWindow"));
    fileLabel->setObjectName(QStringLiteral("fileLabel"));
    m_fileEdit->setObjectName(QStringLiteral("fileEdit"));
    chooseFileButton->setObjectName(QStringLiteral("chooseFileButton"));
    progressTitle->setObjectName(QStringLiteral("progressTitle"));
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_errorCountLabel->setObjectName(QStringLiteral("errorCountLabel"));
    exitButton->setObjectName(QStringLiteral("exitButton"));
    m_fileDialog->setObjectName(QStringLiteral("fileDialog"));
    setWindowTitle(QStringLiteral("Boot Loader"));
    setModal(true);
    setFixedSize(469, 130);

    chooseFileButton->setText(QStringLiteral("…"));
    chooseFileButton->setToolTip(QStringLiteral("Выбрать файл прошивки"));
    chooseFileButton->setAccessibleName(chooseFileButton->toolTip());
    fileLabel->setBuddy(m_fileEdit);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_startButton->setAutoDefault(false);
    exitButton->setAutoDefault(false);
    m_fileDialog->setFileMode(QFileDialog::ExistingFile);
    m_fileDialog->setAcceptMode(QFileDialog::AcceptOpen);

    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(2);
    fileRow->addWidget(m_fileEdit);
    fileRow->addWidget(chooseFileButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_startButton);
    buttons->addSpacing(8);
    buttons->addWidget(m_errorCountLabel, 1);
    buttons->addWidget(exitButton);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(4);
    grid->addWidget(fileLabel, 0, 0);
    grid->addLayout(fileRow, 0, 1);
    grid->addWidget(progressTitle, 1, 0);
    grid->addWidget(m_progressBar, 1, 1);
    grid->addWidget(m_progressLabel, 2, 1);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(chooseFileButton, &QToolButton::clicked, this, &FirmwareWindow::chooseFile);
    connect(m_startButton, &QPushButton::clicked, this, &FirmwareWindow::startLoading);
    connect(exitButton, &QPushButton::clicked, this, &FirmwareWindow::exitBootloader);

    // These fire inside m_boot.run, so the window updates while startLoading waits for the run to
    // return.
    m_boot.onProgress = [this](const Bootloader::Progress &p) { showProgress(p); };
    m_boot.onErrCnt = [this](qint32 count) { showErrorCount(count); };
    m_boot.showError = [this](const QString &text) { QMessageBox::warning(this, windowTitle(), text); };
    m_boot.ask = [this](const QString &text) {
        return QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    // Stopping uses the same Yes/No question as the image questions, with No as the default.
    confirmStop = m_boot.ask;
}

void FirmwareWindow::runSession()
{
    // A previous session may leave m_closeAsked true; without this reset, the first run of the new
    // session would close the window whatever its result.
    m_closeAsked = false;
    m_progressBar->setValue(0);
    m_progressLabel->clear();
    m_progress = {};
    m_startButton->setEnabled(true);
    exec();
    // However exec ended, close() sends the leave command to a terminal waiting in its bootloader
    // with its firmware intact, and it restores the normal framing.
    m_boot.close();
}

void FirmwareWindow::chooseFile()
{
    // Only the first selected file is taken; a cancelled dialog leaves the edit as it was.
    if (m_fileDialog->exec() == QDialog::Accepted && !m_fileDialog->selectedFiles().isEmpty())
        m_fileEdit->setText(m_fileDialog->selectedFiles().constFirst());
}

void FirmwareWindow::startLoading()
{
    const Link::Operation running(m_link, QStringLiteral("Загрузка прошивки"));
    m_startButton->setEnabled(false);
    // m_running is true only while run executes; exitBootloader and closeWhenIdle read it from
    // events the bootloader pumps between blocks.
    m_running = true;
    const Bootloader::RunResult result = m_boot.run(m_fileEdit->text());
    m_running = false;
    reportRun(result);
    // The result decides whether the window closes and whether Start is enabled again; EnterFailed
    // leaves Start disabled and the window open.
    switch (result) {
    case Bootloader::RunResult::EnterFailed:
        break;
    case Bootloader::RunResult::Finished:
    case Bootloader::RunResult::Stopped:
    case Bootloader::RunResult::PortLost: // nothing more can be done over it
        m_closeAsked = true;
        break;
    case Bootloader::RunResult::Refused:
    case Bootloader::RunResult::LineStopped:
    case Bootloader::RunResult::BlockFailed:
    case Bootloader::RunResult::ReplyLost:
        // The terminal waits in its bootloader for a new attempt (or nothing
        // reached it): the window stays for one.
        m_startButton->setEnabled(true);
        break;
    }
    // Also acts on an Exit pressed during the run, which set m_closeAsked while m_running held the
    // window open.
    closeWhenIdle();
}

void FirmwareWindow::exitBootloader()
{
    // A second press after a stop was already requested returns without asking again; declining
    // the question keeps the run going and the window open.
    if (m_running) {
        if (m_boot.StopRequested || !confirmStop(QStringLiteral("Прервать загрузку? Терминал останется без рабочей прошивки")))
            return;
        // Only raises the flag: the run ends at its next safe point, and startLoading then closes
        // the window through closeWhenIdle.
        m_boot.exit();
    }
    m_closeAsked = true;
    closeWhenIdle();
}

void FirmwareWindow::reject()
{
    // Escape and the title-bar close go through the same stop question instead of closing at once.
    exitBootloader();
}

void FirmwareWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from minimized, keeps the window where it is; only the
    // program's own show places it.
    if (event->spontaneous())
        return;
    // Centred on the main window, clamped to the screen.
    QRect frame = ScreenFit::frameFor(*this, QRect(QPoint(), size()));
    if (const QWidget *main = parentWidget())
        frame.moveCenter(main->window()->frameGeometry().center());
    else
        frame.moveTopLeft(ScreenFit::frameFor(*this, geometry()).topLeft());
    ScreenFit::place(*this, frame);
}

QString FirmwareWindow::withState(const QString &summary) const
{
    const QString state = Bootloader::stateText(m_boot.terminalState());
    // An empty state text means the firmware is intact, so the summary stands alone.
    return state.isEmpty() ? summary : summary + QStringLiteral(". ") + state;
}

void FirmwareWindow::reportRun(Bootloader::RunResult result)
{
    // Counts come from the last progress callback, which runSession resets for each session.
    const int done = m_progress.linesDone;
    const int total = m_progress.linesTotal;
    switch (result) {
    case Bootloader::RunResult::Finished:
        // No state text here: a finished run leaves the terminal running its firmware.
        emit runEnded(QStringLiteral("Прошивка загружена: %1, ошибок %2").arg(linesText(total)).arg(m_boot.ErrCnt), true);
        break;
    case Bootloader::RunResult::Stopped:
        emit runEnded(
            withState(QStringLiteral("Прошивка остановлена: передано %1 из %2").arg(done).arg(ofLinesText(total))), false);
        break;
    case Bootloader::RunResult::BlockFailed:
        emit runEnded(
            withState(QStringLiteral("Ошибка прошивки: блок не принят, передано %1 из %2").arg(done).arg(ofLinesText(total))),
            false);
        break;
    case Bootloader::RunResult::LineStopped:
        // The stopping line is the one after the last line done: after 40 lines done it reads
        // "строке 41".
        emit runEnded(withState(QStringLiteral("Прошивка прервана на строке %1 из %2").arg(done + 1).arg(total)), false);
        break;
    case Bootloader::RunResult::PortLost:
        emit runEnded(withState(QStringLiteral("Связь с терминалом потеряна: прошивка не закончена")), false);
        break;
    case Bootloader::RunResult::EnterFailed:
        emit runEnded(withState(QStringLiteral("Ошибка перехода в режим bootloaderа")), false);
        break;
    case Bootloader::RunResult::Refused:
        // Nothing reached the terminal, so no state is added.
        emit runEnded(QStringLiteral("Файл прошивки не принят: ничего не отправлено"), false);
        break;
    case Bootloader::RunResult::ReplyLost:
        emit runEnded(
            withState(
                QStringLiteral("Прошивка не загружена: ответ терминала на строку %1 потерян").arg(m_boot.counts().lostReplyLine)),
            false);
        break;
    }
}

void FirmwareWindow::closeWhenIdle()
{
    // A run in progress closes the window itself when its last frame is out.
    if (m_closeAsked && !m_running)
        QDialog::reject();
}

void FirmwareWindow::showProgress(const Bootloader::Progress &p)
{
    m_progress = p;
    // The bar counts lines, not bytes.
    m_progressBar->setRange(0, qMax(1, p.linesTotal)); // an empty range would show a busy bar
    m_progressBar->setValue(p.linesDone);
    QString text = QStringLiteral("Передано %1 из %2 байт").arg(p.bytesSent).arg(p.bytesTotal);
    // A block's reply was lost and the image started again from its beginning.
    if (p.imageStart > 1)
        text = QStringLiteral("Образ заново (%1 из %2): ").arg(p.imageStart).arg(Bootloader::ImageStarts) + text;
    // msLeft stays -1 until a block is accepted, so no estimate is shown before then.
    if (p.msLeft >= 0)
        text += QStringLiteral(", осталось %1").arg(durationText(p.msLeft));
    m_progressLabel->setText(text);
    m_link.operationProgress(p.linesDone, p.linesTotal);
}

void FirmwareWindow::showErrorCount(qint32 count)
{
    m_errorCountLabel->setText(errorCountText(count));
}
