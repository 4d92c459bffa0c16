#!/usr/bin/env bash
# Checks the bash completion of taviron-cli against a built taviron-cli:
#   completion.bash COMPLETION-FILE TAVIRON-CLI
# Each case types a command line and compares what Tab offers.
set -uo pipefail
completion=$1
cli=$2

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion || exit 1
# shellcheck source=/dev/null
source "$completion" || exit 1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/images"
touch "$scratch/base.json" "$scratch/images/fw.hex"
cd "$scratch" || exit 1

passed=0
failed=0

# offers EXPECTED WORD... : the words of a command line after the program,
# the last one being the word under the cursor ("" for a new word).
offers()
{
    local expected=$1
    shift
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _taviron_cli taviron-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    if [[ "$got" == "$expected" ]]; then
        ((passed++))
    else
        ((failed++))
        echo "FAIL: taviron-cli $*<Tab>"
        echo "  expected: $expected"
        echo "  got:      $got"
    fi
}

offers "backups diff flash fuel inputs log mode ports provision read save selftest write " ""
offers "save selftest " s
offers "provision " pro
offers "--baud --help --messages --port --settings " --
offers "--port " --p
offers "flash fuel " --port sim f

ports=$( ( "$cli" ports | cut -f 1; echo sim; echo auto) | sort -u | tr '\n' ' ')
offers "$ports" --port ""
offers "sim " --port si
offers "auto " --port au
offers "--help --probe " ports --
offers "base.json images " --settings ""

offers "--help --output " --port sim read --
offers "base.json images " read -o ""
offers "--help --seconds " log --
offers "" log --seconds ""

offers "adc audio ccid flash gps imei relays " selftest ""
offers "gps,relays " selftest gps,re
offers "gps,adc gps,audio gps,ccid gps,flash gps,imei gps,relays " selftest gps,
offers "imei,gps,flash " selftest imei,gps,fl
offers "" selftest gps --timeout ""
offers "" selftest gps ""

offers "base.json images " write ""
offers "images/fw.hex " flash images/
offers "" write base.json ""
offers "--backup --help --verify " write base.json --
offers "images " write base.json --backup ""
offers "images " write --backup im
offers "base.json images " write --backup images ""
offers "base.json images " diff ""
offers "" diff base.json ""
offers "--dir --help " backups --
offers "images " backups --dir ""
offers "" backups ""
offers "clear level read write " fuel ""
offers "base.json images " fuel write ""
offers "" fuel read ""
offers "1 2 3 4 " mode ""
offers "base.json images " provision ""
offers "" provision base.json ""
offers "--backup --count --help --journal " provision base.json --
offers "base.json images " provision base.json --journal ""
offers "" provision base.json --count ""
offers "images " provision base.json --backup ""
offers "" provision --count 5 base.json ""

echo "$passed passed, $failed failed"
((failed == 0))
