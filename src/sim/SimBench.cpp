/*
 * Plays a row of simulated terminals on one SimTerminal. parse turns a command-line list into
 * Terminal entries. setUp builds each terminal's values and plugs in the first. takes, called
 * before every request, plugs in the next terminal or unplugs the present one. The plugged-in
 * terminal's values live in the SimTerminal; the others wait in m_held, and each hand-over copies
 * them across.
 */
#include "SimBench.h"

#include "SimTerminal.h"
#include "config/CellMap.h"
#include "config/ConfigProfile.h"
#include "config/ConfigProgress.h"
#include "config/ConfigReader.h"
#include "config/ConfigTable.h"
#include "config/ConfigWriter.h"
#include "config/TerminalParams.h"
#include "link/Commands.h"

namespace {
struct KindName
{
    SimBench::Terminal::Kind kind;
    const char *name;
    bool takesParameters;
    bool takesCount;
};
// Each word from the command line, with whether it takes a '+' list of parameters, a write count,
// or nothing.
constexpr KindName Kinds[] = {
    { SimBench::Terminal::Kind::Fresh, "fresh", false, false },
    { SimBench::Terminal::Kind::HoldsProfile, "set", false, false },
    { SimBench::Terminal::Kind::RefusesWrites, "refuse", true, false },
    { SimBench::Terminal::Kind::Forgets, "forget", true, false },
    { SimBench::Terminal::Kind::LeavesMidWrite, "leave", false, true },
};

quint8 readCode(ParamId id)
{
    return ParamDecls::of(id).readCode;
}

// The profile written into the values as a batch would write it: read
// first, so that an event object the profile gives in part keeps the rest.
void writeProfile(SimParameters &values, const ConfigProfile &profile)
{
    TerminalParams params(nullptr, [&values](const QByteArray &request) -> std::optional<QByteArray> {
        const auto code = static_cast<quint8>(request.at(0));
        if (code < Commands::WriteOffset)
            return values.value(code);
        values.write(code, request.mid(2));
        return QByteArray(1, 0);
    });
    CellMap cells;
    ConfigProgress progress(static_cast<int>(ConfigTable::readOrder().size()));
    // Reading first fills the cells with the terminal's current values, so applying the profile
    // only changes what it names.
    ConfigReader::run(params, cells, progress);
    profile.applyTo(params, cells);
    ConfigWriter::run(params, cells, progress, profile.parameters);
}
} // namespace

const ParamDecl *SimBench::writtenParameter(const QString &word)
{
    bool ok = false;
    // Base 0 takes decimal, 0x hex and leading-zero octal, so 25 and 0x19 give the same number. A
    // number above 255, or a word that is no number, is looked up by name instead.
    const uint number = word.toUInt(&ok, 0);
    const ParamDecl *found = ok && number <= 255 ? ParamDecls::byReadCode(quint8(number)) : ParamDecls::byKey(word);
    // A parameter that exists but is only read gives null, so refuse and forget can name only
    // written parameters.
    return found && found->written() ? found : nullptr;
}

std::optional<QList<SimBench::Terminal>> SimBench::parse(const QString &list, QString *error)
{
    QList<Terminal> terminals;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    for (const QString &raw : list.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        // The argument is everything after the first colon. An empty list gives one empty item,
        // which is no terminal name and fails.
        const QString argument = item.section(QLatin1Char(':'), 1);
        const KindName *kind = nullptr;
        for (const KindName &k : Kinds)
            if (name == QLatin1String(k.name))
                kind = &k;
        if (!kind)
            return fail(QStringLiteral("\"%1\" is no terminal: fresh, set, refuse:NAMES, forget:NAMES or leave:N").arg(item));
        Terminal t;
        t.kind = kind->kind;
        if (kind->takesParameters) {
            // Empty pieces are skipped, so "forget:Speed++APN" works but "forget:" fails below. A
            // name given twice counts once in the set.
            for (const QString &word : argument.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
                const ParamDecl *p = writtenParameter(word.trimmed());
                if (!p)
                    return fail(QStringLiteral("\"%1\": %2 is no written parameter").arg(item, word));
                t.parameters.insert(p->readCode);
            }
            if (t.parameters.isEmpty())
                return fail(QStringLiteral("\"%1\" names no parameter (%2:Speed+APN)").arg(item, name));
        } else if (kind->takesCount) {
            bool ok = false;
            // leave:2 answers the first write and leaves at the second. Zero, a negative count or
            // a missing count is refused.
            t.writes = argument.toInt(&ok);
            if (!ok || t.writes < 1)
                return fail(QStringLiteral("\"%1\" wants the write request it leaves at, from 1 (leave:2)").arg(item));
        } else if (!argument.isEmpty()) {
            return fail(QStringLiteral("\"%1\": %2 takes nothing after it").arg(item, name));
        }
        terminals << t;
    }
    return terminals;
}

QString SimBench::imei(int i)
{
    // Type approval code and serial as the factory terminal's, then the
    // Luhn check digit.
    const QString digits = QStringLiteral("86123004567%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    int sum = 0;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        int d = digits.at(k).digitValue();
        // The rightmost of the 14 payload digits sits at odd index 13, so doubling odd indices
        // doubles every second digit from the right, as Luhn asks. A 7 doubles to 14 and counts 5.
        if (k % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    // The check digit brings the total to a multiple of ten: a sum ending in 3 gives 7, and one
    // ending in 0 gives 0.
    return digits + QString::number((10 - sum % 10) % 10);
}

QString SimBench::serialNumber(int i)
{
    // Terminal 0 gets A12100001 and terminal 1 gets A12100002.
    return QStringLiteral("A12%1").arg(100001 + i, 6, 10, QLatin1Char('0'));
}

void SimBench::setUp(SimTerminal &terminal, const QList<Terminal> &terminals, const ConfigProfile *profile, int gapMs)
{
    m_terminals = terminals;
    m_held.clear();
    // Faults set on the terminal before the bench are the base for every terminal; plug adds each
    // one's own faults to a copy of them.
    m_baseFaults = terminal.faults();
    m_gapMs = gapMs;
    for (int i = 0; i < count(); ++i) {
        SimParameters values;
        values.setValue(readCode(ParamId::Imei), imei(i).toLatin1());
        values.setValue(readCode(ParamId::SerialNumber), serialNumber(i).toLatin1());
        // Without a profile a "set" terminal keeps the factory values.
        if (m_terminals.at(i).kind == Terminal::Kind::HoldsProfile && profile)
            writeProfile(values, *profile);
        m_held << values;
    }
    m_current = -1;
    m_next = 0;
    // The first terminal is plugged in now; m_next then points at the second.
    if (active())
        plug(m_next++, terminal);
}

const SimParameters &SimBench::parameters(int i, const SimTerminal &terminal) const
{
    // The plugged-in terminal's values are changed in the SimTerminal, so m_held holds them only
    // from its unplug on.
    return i == m_current ? terminal.parameters() : m_held.at(i);
}

void SimBench::plug(int i, SimTerminal &terminal)
{
    const Terminal &t = m_terminals.at(i);
    terminal.parameters() = m_held.at(i);
    // Starting from the base faults each time keeps one terminal's refused or forgotten parameters
    // from reaching the next.
    SimFaults faults = m_baseFaults;
    if (t.kind == Terminal::Kind::Forgets)
        faults.forgottenParameters += t.parameters;
    if (t.kind == Terminal::Kind::RefusesWrites)
        faults.refusedParameters += t.parameters;
    terminal.faults() = faults;
    m_current = i;
    m_writes = 0;
    m_lastCode = -1;
}

void SimBench::unplug(SimTerminal &terminal)
{
    // The values are saved back so parameters() can still show what a departed terminal holds.
    m_held[m_current] = terminal.parameters();
    m_current = -1;
    m_leftAt = terminal.now();
}

bool SimBench::takes(const QByteArray &body, SimTerminal &terminal)
{
    const auto code = static_cast<quint8>(body.at(0));
    if (m_current < 0) {
        const bool looking = code == readCode(ParamId::HardwareVersion);
        // Only a hardware-version read plugs in a terminal, and only if one is left and m_gapMs
        // have passed since the last left. Any other request, or one too early, goes unanswered.
        if (!looking || m_next >= count() || terminal.now() - m_leftAt < m_gapMs)
            return false;
        plug(m_next++, terminal);
    }
    const Terminal &t = m_terminals.at(m_current);
    const bool write = code > Commands::WriteOffset;
    // m_writes counts the write requests of this terminal only, since plug resets it. The request
    // that reaches the count is not answered.
    if (write && t.kind == Terminal::Kind::LeavesMidWrite && ++m_writes == t.writes) {
        unplug(terminal);
        return false;
    }
    // m_lastCode was reset by plug, so the first IMEI read after a plug never unplugs. The second
    // IMEI read in a row does, unanswered.
    const bool imeiAgain = code == readCode(ParamId::Imei) && m_lastCode == code;
    m_lastCode = code;
    if (imeiAgain) {
        unplug(terminal);
        return false;
    }
    return true;
}
