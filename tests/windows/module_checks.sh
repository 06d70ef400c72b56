#!/usr/bin/env bash
# What a Windows host sees of Sorrel.dll: one export, system DLLs only, and under wine the
# same report as the Linux module's golden copy, with the factory bank as the default bank.
#     module_checks.sh WIN_BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
dll=$build/plugin/Sorrel.dll
export WINEPREFIX=$build/wine

table=$(x86_64-w64-mingw32-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
if [[ $(grep -cE '^\s*\[ *[0-9]+\]' <<<"$table") != 1 || $(grep -c '\] VSTPluginMain$' <<<"$table") != 1 ]]; then
  echo "Sorrel.dll must export VSTPluginMain alone" >&2
  echo "$table" >&2
  exit 1
fi
system_dlls='^(KERNEL32|USER32|GDI32|SHELL32|SHLWAPI|comdlg32|ole32|msvcrt)\.dll$'
while read -r name; do
  [[ $name =~ $system_dlls ]] || { echo "Sorrel.dll imports $name, not a system DLL" >&2; exit 1; }
done < <(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^\s*DLL Name: //p')
echo "Sorrel.dll exports VSTPluginMain alone and imports system DLLs only"

# The factory bank as the per-user default bank in the prefix's application data folder.
appdata=$("$top/scripts/wine-run.sh" cmd /c echo %APPDATA% | tr -d '\r')
folder=$("$top/scripts/wine-run.sh" winepath -u "$appdata" | tr -d '\r')/VELTA/Sorrel
mkdir -p "$folder"
trap 'rm -f "$folder/Sorrel.fxb"' EXIT
cp "$top/resources/banks/Sorrel.fxb" "$folder/Sorrel.fxb"
"$top/scripts/wine-run.sh" "$build/host/sorrel-inspect.exe" "$dll" | tr -d '\r' |
  sed '1s/^Module .*/Module          Sorrel.so/' >"$build/inspect-report.txt"
diff -u "$top/tests/host/golden/inspect-report.txt" "$build/inspect-report.txt"
echo "sorrel-inspect.exe reports what the Linux golden copy holds"
