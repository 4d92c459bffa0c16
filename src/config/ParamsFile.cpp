#include "ParamsFile.h"

#include "CellMap.h"
#include "ConfigCells.h"
#include "PageValue.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "settings/XmlStore.h"

namespace {
// Checks the file's text for a parameter by what the wire can carry (a value
// beyond the editor's limits loads and is marked). Returns the complaint
// (key, stored text, why), or nothing when the value may be shown.
QString refusal(TerminalParams &params, const ConfigField &field)
{
    const ValueKind &kind = ValueKind::of(field);
    if (kind.json() == ValueKind::Json::Members)
        return {}; // flags and inputs take any text as on or off
    const Parameter &param = params.param(field.id());
    const QString stored = param.store()->readString(param.section(), param.key());
    CellMap typed;
    typed.setValue(field.cell, kind.cellFromStored(stored));
    // A text is only held to Windows-1251 here: one the terminal gave with a
    // NUL in it comes back as it was saved, and the write refuses it by name.
    const Use rules = field.type() == ValueType::Text ? Use::Keep : Use::Travel;
    try {
        kind.take(params, field, typed, rules);
    } catch (const ParameterError &e) {
        return QStringLiteral("%1 = «%2»: %3").arg(field.name(), stored, e.text());
    }
    return {};
}

void showStoredNames(DigitalInputsParameter &inputs, const ConfigField &field, ConfigCells &cells)
{
    inputs.loadFromStore();
    for (int i = 0; i < field.cellCount; ++i)
        cells.setCaption(field.cellAt(i), inputs.name(i));
}
} // namespace

void ParamsFile::copyToCells(const TerminalParams &params, ConfigCells &cells)
{
    for (const ConfigField &field : ConfigTable::fields())
        if (!field.identity())
            ValueKind::of(field).show(params, field, cells, ShowCaptions::Yes);
}

void ParamsFile::copyFromCells(TerminalParams &params, ConfigCells &cells)
{
    cells.commitEdits();
    for (const ConfigField &field : ConfigTable::fields()) {
        if (field.identity())
            continue;
        // The inputs' names are the page's own, with or without their states.
        if (field.type() == ValueType::Inputs)
            for (int i = 0; i < field.cellCount; ++i)
                params.as<DigitalInputsParameter>(field.id()).setName(i, cells.caption(field.cellAt(i)));
        if (PageValue::has(params, field))
            ValueKind::of(field).keep(params, field, PageValue::current(params, field, cells, Use::Keep));
    }
}

QStringList ParamsFile::dropDamaged(TerminalParams &params)
{
    XmlStore *store = params.store();
    if (!store)
        return {};
    store->open();
    QStringList dropped;
    for (const ConfigField &field : ConfigTable::fields()) {
        Parameter &param = params.param(field.id());
        if (field.identity() || param.origin() != ValueOrigin::Stored)
            continue;
        if (const QString why = refusal(params, field); !why.isEmpty()) {
            dropped << why;
            param.dropValue();
        }
    }
    store->close();
    return dropped;
}

ConfigResult ParamsFile::load(TerminalParams &params, ConfigCells &cells)
{
    cells.commitEdits();
    XmlStore *store = params.store();
    if (!store)
        return {};
    store->open();
    if (!store->hasSection(TerminalParams::Section)) {
        store->close();
        return { ConfigResult::Failed,
            QStringLiteral("В файле настроек нет сохранённой конфигурации: значения на странице не изменены"), {} };
    }
    QStringList refused;
    for (const ConfigField &field : ConfigTable::fields()) {
        Parameter &param = params.param(field.id());
        if (field.identity())
            continue;
        // A key the file lacks is no value of the file's: the row keeps its
        // own. The inputs' names are the user's and come without one.
        if (!param.inStore()) {
            if (field.type() == ValueType::Inputs)
                showStoredNames(params.as<DigitalInputsParameter>(field.id()), field, cells);
            continue;
        }
        if (const QString why = refusal(params, field); !why.isEmpty()) {
            refused << why;
            continue;
        }
        param.loadFromStore();
        param.setOrigin(ValueOrigin::File);
        ValueKind::of(field).show(params, field, cells, ShowCaptions::Yes);
    }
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
