#pragma once

#include <QString>

struct CliCommand;

// The configuration page's actions on the command line.
CliCommand readCommand(); // read [-o FILE]: "Прочитать", printed as JSON
CliCommand writeCommand(); // write FILE [--verify] [--backup DIR]: "Сохранить" of a JSON file
CliCommand saveCommand(); // save [-o FILE]: read, then "Сохранить в файл"
CliCommand inputsCommand(); // inputs: the present state of the digital inputs

// A folder a backup cannot go to is bad usage, found before anything is
// sent: raises CliError naming the option --backup.
void prepareBackupFolder(const QString &folder);
