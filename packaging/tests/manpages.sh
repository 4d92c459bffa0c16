#!/usr/bin/env bash
# Checks the generated manual pages:   manpages.sh PAGE.1.gz...
# Each renders without a groff or man warning, is named after its program,
# and taviron-cli's lists every command with its own help.
set -uo pipefail
failed=0
for page in "$@"; do
    program=$(basename "$page" .1.gz)
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    if [[ -n $warnings ]]; then
        echo "FAIL: $page renders with warnings:"
        echo "$warnings"
        failed=1
    fi
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
    if ! grep -q "^ *$program - " <<<"$text"; then
        echo "FAIL: the NAME section of $page does not name $program"
        failed=1
    fi
    if [[ $program == taviron-cli ]]; then
        commands=$(sed -n '/^COMMANDS$/,/^[A-Z]/p' <<<"$text")
        for command in ports read write diff save backups inputs log selftest flash fuel mode; do
            if ! grep -q "^   $command\b" <<<"$commands"; then
                echo "FAIL: $page has no COMMANDS entry for $command"
                failed=1
            fi
        done
    fi
done
((failed == 0)) && echo "$# manual pages checked"
exit $failed
