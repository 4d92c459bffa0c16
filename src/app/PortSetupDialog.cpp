/*
 * Builds the port setup dialog and reads the user's choices back. The constructor fills the port
 * list from PortCatalog and the speed list from BaudRates, and adds fixed choices for framing and
 * flow control, each preselected from the given settings. settings() starts from those same
 * settings and overwrites each field with what the widgets now hold. An optional finder, installed
 * by setFinder, shows a button that scans the ports and, when exactly one terminal answers, fills
 * in its port and speed. A non-empty problem appears in red under the fields.
 */
#include "PortSetupDialog.h"

#include "link/BaudRates.h"
#include "link/PortCatalog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each enum is stored as an int so that findData can match it. A current value not in the list
// falls back to the first item, because findData then returns -1 and std::max turns it into 0.
template <typename T> void addChoices(QComboBox *box, std::initializer_list<std::pair<const char *, T>> choices, T current)
{
    for (const auto &[text, value] : choices)
        box->addItem(QString::fromUtf8(text), QVariant::fromValue(static_cast<int>(value)));
    box->setCurrentIndex(std::max(0, box->findData(static_cast<int>(current))));
}

// Reverses addChoices by casting the stored int back to the enum.
template <typename T> T chosen(const QComboBox *box)
{
    return static_cast<T>(box->currentData().toInt());
}
} // namespace

PortSetupDialog::PortSetupDialog(const Port::Settings &settings, const QString &problem, QWidget *parent)
    : QDialog(parent)
    , m_initial(settings)
    , m_port(new QComboBox(this))
    , m_description(new QLabel(this))
    , m_baud(new QComboBox(this))
    , m_dataBits(new QComboBox(this))
    , m_stopBits(new QComboBox(this))
    , m_parity(new QComboBox(this))
    , m_flow(new QComboBox(this))
    , m_findButton(new QPushButton(QStringLiteral("Найти терминал"), this))
    , m_found(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Setup"));

    // Editable: a pseudo-terminal of the simulator (/dev/pts/N) is not listed.
    m_port->setEditable(true);
    // NoInsert keeps typed names out of the list, while settings() still reads the typed text.
    m_port->setInsertPolicy(QComboBox::NoInsert);
    const auto ports = PortCatalog::ports();
    for (const auto &entry : ports)
        m_port->addItem(entry.name, entry.description);
    m_port->setCurrentText(settings.name);
    m_description->setWordWrap(true);
    connect(m_port, &QComboBox::currentTextChanged, this, &PortSetupDialog::showDescription);
    showDescription();

    // Any other number typed in is a custom speed.
    m_baud->setEditable(true);
    m_baud->setInsertPolicy(QComboBox::NoInsert);
    // Only whole numbers from 1 to 4000000 can be typed.
    m_baud->lineEdit()->setValidator(new QIntValidator(1, 4000000, m_baud));
    for (qint32 rate : BaudRates::table())
        m_baud->addItem(QString::number(rate));
    // A stored speed missing from the table still shows, as edit text.
    m_baud->setCurrentText(QString::number(settings.baudRate));

    addChoices<QSerialPort::DataBits>(m_dataBits,
        { { "5", QSerialPort::Data5 }, { "6", QSerialPort::Data6 }, { "7", QSerialPort::Data7 }, { "8", QSerialPort::Data8 } },
        settings.dataBits);
    addChoices<QSerialPort::StopBits>(m_stopBits,
        { { "1", QSerialPort::OneStop }, { "1.5", QSerialPort::OneAndHalfStop }, { "2", QSerialPort::TwoStop } },
        settings.stopBits);
    addChoices<QSerialPort::Parity>(m_parity,
        { { "None", QSerialPort::NoParity }, { "Odd", QSerialPort::OddParity }, { "Even", QSerialPort::EvenParity },
            { "Mark", QSerialPort::MarkParity }, { "Space", QSerialPort::SpaceParity } },
        settings.parity);
    addChoices<QSerialPort::FlowControl>(m_flow,
        { { "None", QSerialPort::NoFlowControl }, { "Hardware", QSerialPort::HardwareControl },
            { "Software", QSerialPort::SoftwareControl } },
        settings.flowControl);

    auto *form = new QFormLayout;
    const std::pair<const char *, QComboBox *> rows[] = { { "Port", m_port }, { "Baud rate", m_baud },
        { "Data bits", m_dataBits }, { "Stop bits", m_stopBits }, { "Parity", m_parity }, { "Flow control", m_flow } };
    for (const auto &[caption, choice] : rows) {
        form->addRow(QString::fromLatin1(caption), choice);
        // The description label gets its own row straight under the port choice.
        if (choice == m_port)
            form->addRow(QString(), m_description);
        // A screen reader would otherwise name a choice by its current value
        // ("None" twice); the typed-in part of an editable one is named alike.
        choice->setAccessibleName(QString::fromLatin1(caption));
        if (choice->lineEdit())
            choice->lineEdit()->setAccessibleName(choice->accessibleName());
    }

    m_findButton->setObjectName(QStringLiteral("findButton"));
    // Not auto-default, so giving the button focus does not make Enter start a scan instead of
    // pressing OK.
    m_findButton->setAutoDefault(false);
    // Hidden until setFinder installs a finder.
    m_findButton->setVisible(false);
    connect(m_findButton, &QPushButton::clicked, this, &PortSetupDialog::findTerminal);
    m_found->setObjectName(QStringLiteral("found"));
    m_found->setWordWrap(true);
    m_found->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_findButton, 0, Qt::AlignLeft);
    layout->addWidget(m_found);
    if (!problem.isEmpty()) {
        auto *why = new QLabel(problem, this);
        why->setObjectName(QStringLiteral("problem"));
        why->setWordWrap(true);
        why->setStyleSheet(QStringLiteral("color: #b00000;"));
        layout->addWidget(why);
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

void PortSetupDialog::showDescription()
{
    // Only a name that exactly matches a list entry gets a description. A typed path such as
    // /dev/pts/3 clears it.
    const int i = m_port->findText(m_port->currentText());
    m_description->setText(i >= 0 ? m_port->itemData(i).toString() : QString());
}

void PortSetupDialog::setFinder(Finder finder)
{
    m_finder = std::move(finder);
    // An empty finder hides the button again.
    m_findButton->setVisible(bool(m_finder));
}

void PortSetupDialog::findTerminal()
{
    if (!m_finder)
        return;
    m_findButton->setEnabled(false);
    m_found->setVisible(true);
    m_found->setText(QStringLiteral("Поиск терминала…"));
    m_found->setToolTip({});
    // The scan runs synchronously with the button disabled. It is handed the rate now in the speed
    // field, including one the user just typed.
    showFound(m_finder(settings().baudRate));
    m_findButton->setEnabled(true);
    // The answer may take more lines than the dialog has room for.
    adjustSize();
}

void PortSetupDialog::showFound(const PortScan::Report &report)
{
    const QList<ProbeResult> found = report.found();
    // What each port said, for the user who wonders where the terminal went.
    m_found->setToolTip(report.triedText(QString()));
    if (found.isEmpty()) {
        m_found->setText(QStringLiteral("Терминал не найден: ни один порт не ответил"));
        return;
    }
    // When several terminals answer, the fields are left alone and the user picks among the listed
    // ports.
    if (found.size() > 1) {
        QStringList ports;
        for (const ProbeResult &r : found)
            ports << r.port;
        m_found->setText(QStringLiteral("Ответили терминалы на портах %1: выберите порт").arg(ports.join(QStringLiteral(", "))));
        return;
    }
    const ProbeResult &terminal = found.first();
    // When exactly one terminal answers, its port and speed go into the fields, and data bits,
    // parity and the rest stay as they are.
    m_port->setCurrentText(terminal.port);
    m_baud->setCurrentText(QString::number(terminal.baudRate));
    QString text = QStringLiteral("Найден терминал: порт %1, %2 бит/с, версия %3")
                       .arg(terminal.port)
                       .arg(terminal.baudRate)
                       .arg(terminal.hardware);
    if (!terminal.imei.isEmpty())
        text += QStringLiteral(", IMEI ") + terminal.imei;
    m_found->setText(text);
}

Port::Settings PortSetupDialog::settings() const
{
    Port::Settings s = m_initial;
    // Spaces around a typed port name are dropped.
    s.name = m_port->currentText().trimmed();
    bool ok = false;
    const qint32 rate = m_baud->currentText().toInt(&ok);
    // An empty or non-numeric speed keeps the initial rate. For example, with 9600 given and the
    // field cleared, the result is still 9600.
    if (ok && rate > 0)
        s.baudRate = rate;
    s.dataBits = chosen<QSerialPort::DataBits>(m_dataBits);
    s.stopBits = chosen<QSerialPort::StopBits>(m_stopBits);
    s.parity = chosen<QSerialPort::Parity>(m_parity);
    s.flowControl = chosen<QSerialPort::FlowControl>(m_flow);
    return s;
}
