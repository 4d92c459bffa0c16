/*
 * Lookups in the All table by linear search. Each returns the first matching row, which lives as
 * long as the program, or nullptr.
 */
#include "ParamDecl.h"

namespace ParamDecls {

namespace {
template <class Match> const ParamDecl *findBy(Match match)
{
    for (const ParamDecl &d : All)
        if (match(d))
            return &d;
    return nullptr;
}
} // namespace

const ParamDecl *byReadCode(quint8 code)
{
    return findBy([code](const ParamDecl &d) { return d.readCode == code; });
}

const ParamDecl *byWriteCode(quint8 code)
{
    // Code 0 marks a row that is never written, so it never matches.
    return code ? findBy([code](const ParamDecl &d) { return d.writeCode == code; }) : nullptr;
}

const ParamDecl *byKey(const QString &key)
{
    return findBy([&key](const ParamDecl &d) { return key == QLatin1String(d.key); });
}

bool isReadCode(quint8 code)
{
    return byReadCode(code) != nullptr;
}

} // namespace ParamDecls
