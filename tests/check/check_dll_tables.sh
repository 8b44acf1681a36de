#!/bin/bash
# check_dll_tables.sh OBJDUMP DLL: one export, g_CheckSoftwareUpdate at ordinal 1,
# and imports from Windows' own DLLs only (no compiler runtime DLL).
set -uo pipefail
objdump=$1 dll=$2
dump=$("$objdump" -p "$dll") || { echo "objdump failed"; exit 1; }
fail=0

exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s+\[' )
echo "exports:"; printf '%s\n' "$exports"
count=$(printf '%s\n' "$exports" | grep -c .)
[ "$count" -eq 1 ] || { echo "expected one export, found $count"; fail=1; }
# Here-strings, not pipes: grep -q stops reading early, and under pipefail
# the writer's broken pipe would count as a failure.
grep -Eq '^\s+\[\s*0\]\s+g_CheckSoftwareUpdate$' <<<"$exports" || { echo "export name"; fail=1; }
grep -Eq '^\s+\[ *0\] \+base\[ *1\] [0-9a-f]+ Export RVA' <<<"$dump" || { echo "ordinal is not 1"; fail=1; }

imports=$(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
echo "imports:"; printf '%s\n' "$imports"
allowed='^(kernel32|user32|gdi32|shell32|ws2_32|msvcrt|advapi32|msimg32|comctl32|ole32|oleaut32|shlwapi|uxtheme|api-ms-win-[a-z0-9-]+)\.dll$'
while read -r dll_name; do
  [ -z "$dll_name" ] && continue
  [[ "$dll_name" =~ $allowed ]] || { echo "unexpected import: $dll_name"; fail=1; }
done <<<"$imports"
exit $fail
