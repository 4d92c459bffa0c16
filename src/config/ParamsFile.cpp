#include "ParamsFile.h"

#include "ConfigCells.h"
#include "ConfigValues.h"
#include "ParameterError.h"
#include "TerminalParams.h"
#include "settings/XmlStore.h"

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
            ConfigValues::keep(params, field, ConfigValues::take(params, field, cells, ConfigValues::Use::Keep));
}

ConfigResult ParamsFile::load(TerminalParams &params, ConfigCells &cells)
{
    if (XmlStore *store = params.store())
        store->open();
    for (Parameter *param : params.parameters())
        param->loadFromStore();
    if (XmlStore *store = params.store())
        store->close();
    cells.commitEdits();
    copyToCells(params, cells);
    return {};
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
