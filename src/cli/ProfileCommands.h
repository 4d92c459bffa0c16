#pragma once

struct CliCommand;

// Profiles on the command line.
CliCommand diffCommand(); // diff FILE: the keys whose values differ between the terminal and a profile
