#include "ProfileProblem.h"

#include <QStringList>

namespace {

struct Wording
{
    const char *console;
    const char *window;
};

// Fills %1..%3 in one pass: a key from the file may hold "%2" itself, and a
// wording need not use every argument.
QString fill(const QString &pattern, const QStringList &args)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const qsizetype n = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() - 1 : -1;
        if (pattern.at(i) == QLatin1Char('%') && n >= 0 && n < args.size()) {
            out += args.at(n);
            ++i;
        } else {
            out += pattern.at(i);
        }
    }
    return out;
}

QString pick(const Wording &w, ProfileProblem::Reader reader)
{
    return QString::fromUtf8(reader == ProfileProblem::Reader::Console ? w.console : w.window);
}

// Indexed by Expected; %1 of Members is the members' keys.
constexpr Wording Expectations[] = {
    { "", "" },
    { "a text", "текст" },
    { "a number", "число" },
    { "a whole number", "целое число" },
    { "true or false", "true или false" },
    { "an object with %1", "объект с ключами %1" },
};

// Indexed by Kind: %1 the key (console) or the row (window), %2 what is
// expected or why not, %3 the value as the file has it.
constexpr Wording Lines[] = {
    { "%1: unknown key", "Неизвестный ключ «%1»" }, { "%1: expected %2, found %3", "«%1»: ожидалось %2, в файле %3" },
    { "%1: missing", "«%1»: нет в файле" }, { "%1: %2", "%2" }, // the reason names the row itself
};

} // namespace

QString ProfileProblem::text(Reader reader) const
{
    // A file may hold the empty key too; it is named as written.
    const QString key = this->key.isEmpty() ? QStringLiteral("\"\"") : this->key;
    const QString name = reader == Reader::Window && !caption.isEmpty() ? caption : key;
    const QString why = kind == WrongType ? fill(pick(Expectations[int(expected)], reader), { allowed }) : allowed;
    return fill(pick(Lines[kind], reader), { name, why, value });
}
