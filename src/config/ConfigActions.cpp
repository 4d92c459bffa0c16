/*
 * Drives the configuration work on the page: reading from and writing to the terminal, loading and
 * saving the params file, and marking each parameter's origin on the grid. Terminal operations
 * pass through runWithProgress, which refuses a nested run, shows the stop button and feeds a
 * ConfigProgress that moves the bar and processes events, then calls report. report refreshes the
 * marks, focuses a failed cell, shows the error and emits finished. Grid edits go through
 * takeEdit, which decides whether a typed value is still the terminal's; showOrigins and
 * changedCount read those origins back.
 */
#include "ConfigActions.h"

#include "CellMap.h"
#include "CompareDialog.h"
#include "ConfigGrid.h"
#include "ConfigProgress.h"
#include "ConfigReader.h"
#include "ConfigTable.h"
#include "ConfigWriter.h"
#include "PageValue.h"
#include "ParameterError.h"
#include "ParamsFile.h"
#include "TerminalParams.h"
#include "WriteCheck.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QToolButton>

// m_stopButton is created without a parent. The destructor frees it only if nothing took ownership
// of it in the meantime.
ConfigActions::ConfigActions(TerminalParams &params, ConfigGrid &grid, QProgressBar *progressBar, QObject *parent)
    : QObject(parent)
    , m_params(params)
    , m_grid(grid)
    , m_progressBar(progressBar)
    , m_stopButton(new QToolButton)
{
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setText(QStringLiteral("Стоп"));
    m_stopButton->setToolTip(QStringLiteral("Остановить после текущего запроса"));
    m_stopButton->setVisible(false);
    // Stop only sets a flag. The progress object's stop callback reads it at its next check, so
    // the current request still finishes.
    connect(m_stopButton, &QToolButton::clicked, this, [this] { m_stop = true; });
    // showError and confirm are replaceable members; confirm defaults to No when the user just
    // dismisses the question.
    showError = [this](const QString &text) { QMessageBox::critical(&m_grid, QStringLiteral("Ошибка"), text); };
    confirm = [this](const QString &question) {
        return QMessageBox::question(&m_grid, QStringLiteral("Конфигурация терминала"), question,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    // Every grid edit is judged by takeEdit.
    connect(&m_grid, &VerticalGrid::cellEdited, this, &ConfigActions::takeEdit);
    showOrigins();
}

ConfigActions::~ConfigActions()
{
    if (m_stopButton && !m_stopButton->parent())
        delete m_stopButton;
}

template <class Run> ConfigResult ConfigActions::runWithProgress(Operation operation, Run run)
{
    // A second run inside the first (its waits let the toolbar work) would
    // interleave two sequences on one line.
    if (m_busy) {
        // A refused run returns Cancelled without calling report, so it emits no finished signal.
        ConfigResult refused;
        refused.outcome = ConfigResult::Cancelled;
        return refused;
    }
    m_busy = true;
    // The flag is reset here so that a Stop click left over from an earlier run does not end this
    // one.
    m_stop = false;
    m_stopButton->setVisible(true);
    // The total is the number of fields in read order. Each step moves the bar and processes
    // events so the page and the stop button keep responding.
    ConfigProgress progress(
        static_cast<int>(ConfigTable::readOrder().size()),
        [this](int position) {
            if (m_progressBar)
                m_progressBar->setValue(position);
            QCoreApplication::processEvents();
        },
        [this] { return m_stop; });
    progress.onCounted = [this](int done, int total) { emit counted(done, total); };
    const ConfigResult result = run(progress);
    // Busy is cleared before report, so a handler of finished may start the next run.
    m_stopButton->setVisible(false);
    m_busy = false;
    report(operation, result);
    return result;
}

void ConfigActions::report(Operation operation, const ConfigResult &result)
{
    // Marks are refreshed after every operation, since reading, writing and loading all change
    // origins.
    showOrigins();
    if (result.outcome == ConfigResult::Failed) {
        // The cell keeps what the user typed, and the focus goes there to mend it.
        if (!result.cell.row.isEmpty())
            m_grid.focusCell(result.cell);
        // The error is shown after the focus moves, so the failed cell is visible behind the
        // message.
        showError(result.error);
    }
    // finished is emitted for every outcome that reaches here, failures included.
    emit finished(operation, result);
}

ConfigResult ConfigActions::readConfig()
{
    return runWithProgress(Operation::Read, [this](ConfigProgress &p) { return ConfigReader::run(m_params, m_grid, p); });
}

ConfigResult ConfigActions::writeConfig()
{
    // Values the terminal never gave nor the user loaded may belong to
    // another terminal: asked about once they all passed their checks.
    const auto approve = [this] {
        const QStringList unread = unreadRows();
        return unread.isEmpty()
            || confirm(QStringLiteral("Эти значения не прочитаны из терминала и не загружены из файла (%1):\n%2\n\n"
                                      "Записать их в терминал?")
                           .arg(unread.size())
                           .arg(unread.join(QStringLiteral(", "))));
    };
    return runWithProgress(Operation::Write, [this, approve](ConfigProgress &p) {
        ConfigResult result = ConfigWriter::run(m_params, m_grid, p, std::nullopt, approve);
        if (result.ok())
            checkWriting(result, p);
        return result;
    });
}

void ConfigActions::checkWriting(ConfigResult &written, ConfigProgress &progress)
{
    // checking is emitted before the read-back, so listeners can tell writing from checking.
    emit checking();
    const QList<ConfigDifference> lost = WriteCheck::run(m_params, m_grid, progress, written);
    if (lost.isEmpty())
        return;
    QStringList named;
    for (const ConfigDifference &d : lost)
        named << QStringLiteral("%1 (записано %2, прочитано %3)")
                     .arg(differenceCaption(d), differenceText(d.profile), differenceText(d.held));
    written.error = QStringLiteral("Терминал не сохранил: ") + named.join(QStringLiteral("; "));
    // report then focuses the first lost cell.
    written.cell = lost.first().cell;
}

void ConfigActions::loadParams()
{
    // Loading replaces page values, so it asks first when there are unsent changes; saving does
    // not.
    if (!mayDropChanges(QStringLiteral("Прочитать конфигурацию из файла настроек и заменить их")))
        return;
    report(Operation::Load, ParamsFile::load(m_params, m_grid));
}

void ConfigActions::saveParams()
{
    report(Operation::Save, ParamsFile::save(m_params, m_grid));
}

bool ConfigActions::mayDropChanges(const QString &action)
{
    // Committing first counts a value still being typed into a cell.
    m_grid.commitEdits();
    const int changed = changedCount();
    // With no changes the action goes ahead without a question.
    return changed == 0 || confirm(QStringLiteral("Изменено значений: %1. %2?").arg(QString::number(changed), action));
}

void ConfigActions::takeEdit(const QString &row, int editor)
{
    const ConfigField *field = ConfigTable::fieldAt({ row, editor });
    // An edit outside any field is ignored.
    if (!field)
        return;
    Parameter &param = m_params.param(field->id());
    // The parameter is marked Edited first; it stays Edited unless one of the checks below finds
    // the terminal's value unchanged.
    param.setOrigin(ValueOrigin::Edited);
    // A value typed back to what the terminal holds is no change.
    const ValueKind &kind = ValueKind::of(*field);
    try {
        const FieldValue typed = kind.take(m_params, *field, m_grid, Use::Typed);
        const std::optional<QByteArray> typedBytes = kind.wireBytes(m_params, *field, typed);
        // The typed value encodes to exactly the terminal's bytes, so it is kept and counts as the
        // terminal's again.
        if (param.terminalBytes() && typedBytes == param.terminalBytes()) {
            kind.keep(m_params, *field, typed);
            param.setOrigin(ValueOrigin::Terminal);
        } else if (param.terminalBytes()
            && kind.wireBytes(m_params, *field, kind.held(m_params, *field)) == param.terminalBytes()) {
            // Nor is what the cells showed for it: a coordinate is shown cut,
            // and the object still holds the terminal's value exactly.
            CellMap shown;
            kind.show(m_params, *field, shown, ShowCaptions::No);
            if (typedBytes == kind.wireBytes(m_params, *field, kind.take(m_params, *field, shown, Use::Typed)))
                param.setOrigin(ValueOrigin::Terminal);
        }
    } catch (const ParameterError &) {
        // What cannot be sent stays a change; the writing names it.
    }
    showOrigins();
}

void ConfigActions::showOrigins()
{
    // Each field gets Changed, Unread or Plain from its origin. An Edited value never gets the
    // beyond-editor note.
    for (const ConfigField &field : ConfigTable::fields()) {
        const ValueOrigin origin = m_params.param(field.id()).origin();
        const GridCell::Mark mark = isChange(origin) ? GridCell::Mark::Changed
            : origin == ValueOrigin::Unanswered      ? GridCell::Mark::Unread
                                                     : GridCell::Mark::Plain;
        const QString beyond = origin == ValueOrigin::Edited ? QString() : ValueKind::of(field).beyondEditor(m_params, field);
        const QString note = beyond.isEmpty()
            ? QString()
            : QStringLiteral("Значение %1: передаётся в терминал как есть, пока его не изменят").arg(beyond);
        // The same mark and note go on every cell of the field.
        for (int i = 0; i < field.cellCount; ++i)
            m_grid.setMark(field.cellAt(i), mark, note);
    }
    // The count is re-emitted on every refresh, whether or not it changed.
    emit changedCountChanged(changedCount());
}

void ConfigActions::forgetTerminal()
{
    // Terminal bytes are dropped for every field. Only Terminal origins become Unanswered; Edited
    // and the other origins stay as they are.
    for (const ConfigField &field : ConfigTable::fields()) {
        Parameter &p = m_params.param(field.id());
        p.forgetTerminal();
        if (p.origin() == ValueOrigin::Terminal)
            p.setOrigin(ValueOrigin::Unanswered);
    }
    showOrigins();
}

int ConfigActions::changedCount() const
{
    int count = 0;
    // Each field whose origin counts as a change adds one.
    for (const ConfigField &field : ConfigTable::fields())
        count += isChange(m_params.param(field.id()).origin());
    return count;
}

QStringList ConfigActions::unreadRows() const
{
    QStringList rows;
    // Rows are listed in write order, the order in which writing would send them.
    for (const ConfigField &field : ConfigTable::writeOrder()) {
        const Parameter &param = m_params.param(field.id());
        const ValueOrigin origin = param.origin();
        // An empty serial number is never sent, nor a value the page does not have.
        const bool sent
            = PageValue::has(m_params, field) && (field.type() != ValueType::SerialNumber || m_grid.value(field.cell).isValid());
        // Only values that would actually be sent and are Stored or Unanswered are named.
        if (sent && (origin == ValueOrigin::Stored || origin == ValueOrigin::Unanswered))
            rows << ConfigTable::title(field);
    }
    return rows;
}
