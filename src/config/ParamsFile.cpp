#include "ParamsFile.h"

#include "CellMap.h"
#include "ConfigCells.h"
#include "ConfigValues.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "settings/XmlStore.h"

#include <optional>

namespace {
// The text the file keeps under the parameter's key; nothing when it has none.
std::optional<QString> storedText(const Parameter &param)
{
    // Two different defaults tell a missing key from one holding either.
    const QString first = param.store()->readString(param.section(), param.key(), QStringLiteral("0"));
    const QString second = param.store()->readString(param.section(), param.key(), QStringLiteral("1"));
    if (first != second)
        return std::nullopt;
    return first;
}

// Checks the file's text for a loaded parameter by the rules a typed value
// meets before it is sent. Returns the complaint (key, stored text, what is
// allowed), or nothing when the value may be shown. A missing key loads the
// object's default, as ever; flags and inputs take any text as on or off.
QString refusal(TerminalParams &params, const ConfigField &field)
{
    if (field.conversion == Conversion::EventFlags || field.conversion == Conversion::Inputs)
        return {};
    const Parameter &param = params.get<Parameter>(field.name);
    if (!param.hasStoreKey())
        return {};
    const std::optional<QString> stored = storedText(param);
    // A 0 is what the objects hold and save when nothing was ever set (no
    // file, an untouched grid): shown as a missing key is, and refused by a
    // write, not by the load of a file this program saved itself.
    if (!stored || *stored == QLatin1String("0"))
        return {};
    CellMap typed;
    typed.setValue(field.cell, ConfigValues::cellFromStored(field, *stored));
    // A text is only held to Windows-1251 here: one the terminal gave with a
    // NUL in it comes back as it was saved, and the write refuses it by name.
    const ConfigValues::Use rules = field.conversion == Conversion::Text ? ConfigValues::Use::Keep : ConfigValues::Use::Send;
    try {
        ConfigValues::take(params, field, typed, rules);
    } catch (const ParameterError &e) {
        return QStringLiteral("%1 = «%2»: %3").arg(field.name, *stored, e.text());
    }
    return {};
}
} // namespace

void ParamsFile::copyToCells(const TerminalParams &params, ConfigCells &cells)
{
    for (const ConfigField &field : ConfigTable::fields())
        if (!field.identity())
            ConfigValues::show(params, field, cells);
}

void ParamsFile::copyFromCells(TerminalParams &params, ConfigCells &cells)
{
    cells.commitEdits();
    for (const ConfigField &field : ConfigTable::fields())
        if (!field.identity())
            ConfigValues::keep(params, field, ConfigValues::current(params, field, cells, ConfigValues::Use::Keep));
}

ConfigResult ParamsFile::load(TerminalParams &params, ConfigCells &cells)
{
    cells.commitEdits();
    XmlStore *store = params.store();
    if (store)
        store->open();
    for (Parameter *param : params.parameters())
        param->loadFromStore();
    QStringList refused;
    for (const ConfigField &field : ConfigTable::fields()) {
        if (field.identity())
            continue;
        const QString why = refusal(params, field);
        if (why.isEmpty()) {
            ConfigValues::show(params, field, cells);
            params.find(field.name).setOrigin(ValueOrigin::File);
            continue;
        }
        refused << why;
        // The cell keeps its value, and the object takes it back, so that
        // neither the write nor the next save carries the file's.
        try {
            ConfigValues::keep(params, field, ConfigValues::take(params, field, cells, ConfigValues::Use::Keep));
        } catch (const ParameterError &) {
            // What the cell holds is checked again before it is sent.
        }
    }
    if (store)
        store->close();
    if (refused.isEmpty())
        return {};
    return { ConfigResult::Failed,
        QStringLiteral("Значения из файла не загружены, в строках оставлены прежние:\n") + refused.join(QLatin1Char('\n')), {} };
}

ConfigResult ParamsFile::save(TerminalParams &params, ConfigCells &cells)
{
    try {
        copyFromCells(params, cells);
    } catch (const ParameterError &e) {
        return { ConfigResult::Failed, e.text(), {} };
    }
    XmlStore *store = params.store();
    if (!store)
        return {};
    store->open();
    for (Parameter *param : params.parameters())
        param->saveToStore();
    if (!store->close())
        return { ConfigResult::Failed, QStringLiteral("Не удалось сохранить файл настроек: %1").arg(store->errorString()), {} };
    return {};
}
