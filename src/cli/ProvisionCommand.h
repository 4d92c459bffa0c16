#pragma once

struct CliCommand;

// provision PROFILE [--journal FILE] [--count N]: one profile
// into terminal after terminal on the port, with a journal.
CliCommand provisionCommand();
