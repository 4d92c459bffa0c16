#pragma once

struct CliCommand;

// Profiles and backups on the command line.
CliCommand diffCommand(); // diff FILE: the keys whose values differ between the terminal and a profile
CliCommand backupsCommand(); // backups [--dir DIR] [IMEI]: the stored backups, newest first
