#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class FormState;
class Link;
class LogFindBar;
class LogView;
class MessageCatalogue;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QToolBar;
class XmlStore;

// The terminal's live log, one line per log frame. The window registers
// itself as the link's log handler for its whole lifetime, so frames that
// arrive while it is hidden are kept too.
class LogWindow final : public QWidget
{
    Q_OBJECT
public:
    struct Context
    {
        Link &link;
        MessageCatalogue &messages; // reloaded when the user names the header
        XmlStore &store; // keeps the window's placement in "LogForm" and the header's "MessagesPath"
        std::function<void()> startRestartTimer; // the terminal reported its restart
        std::function<QRect()> mainGeometry; // the window shows to the right of this
    };

    explicit LogWindow(Context context, QWidget *parent = nullptr);
    ~LogWindow() override;

    // Another operation holds the port (false): switching the log waits.
    void setPortFree(bool free);

    // Writes the shown lines to a UTF-8 text file.
    bool saveLog(const QString &fileName, QString *error) const;

    LogView *log() const { return m_view; }

    // The file "Сохранить" writes to; the save dialog unless a test answers.
    std::function<QString()> chooseSaveFile;

    // Takes the terminal's message header from fileName: the catalogue is
    // read from it and its folder stored as "MessagesPath". False, with the
    // reason in the notice, when the file gives no messages.
    bool useMessagesFile(const QString &fileName);

public slots:
    // Ask the terminal to start or stop sending its log.
    void enableLog();
    void disableLog();
    void clearLog();
    void findText(const QString &text, bool backward);
    void saveLogAs();
    // Asks for the message header file (the notice's button).
    void chooseMessagesFile();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolBar *createToolBar();
    QWidget *createBottomPanel();
    QWidget *createHeaderNotice();
    // The notice says why the catalogue is empty, or hides when it is not.
    void updateHeaderNotice(const QString &problem = {});
    void createLogOffBanner();
    void createActions();
    // The link's log handler: LastFrameData holds the frame's payload.
    void handleLogFrame();
    void addLine(const QString &line);
    void placeLogOffBanner();

    Context m_context;
    std::unique_ptr<FormState> m_state;
    LogView *m_view = nullptr;
    QCheckBox *m_autoScrollCheck = nullptr;
    QCheckBox *m_clearOnRestartCheck = nullptr;
    QFrame *m_logOffBanner = nullptr;
    QFrame *m_headerNotice = nullptr;
    QLabel *m_headerNoticeText = nullptr;
    LogFindBar *m_findBar = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_saveAction = nullptr;
    QList<QAction *> m_portActions; // "Включить лог", "Выключить лог"
    QLabel *m_saveNote = nullptr; // how the last saving ended
};
