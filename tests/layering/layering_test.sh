#!/usr/bin/env bash
# Checks that every #include follows the layers: lower folders never include higher
# or sibling ones, VST and Xlib declarations stay in the folders that adapt to them.
# Usage: layering_test.sh <source root> <known exceptions file>
# Fails naming file and line for a new violation, and names any listed exception
# that no longer occurs, so the list only shrinks.
set -euo pipefail

root=$1
exceptions=$(realpath "$2")
[[ -r $exceptions ]] || { echo "cannot read $2"; exit 1; }

# The folders whose sources are scanned.
folders=(engine system toolkit plugin editor host tools tests bench)

# One rule a line, its fields separated by " ; ":
#   what the rule says ; including files (path regex) ; files exempt (path regex, or -) ; banned includes (regex)
# The VST declarations are plugin/vst2/abi/VstAbi.h and the adapter classes over it in
# plugin/vst (and a future plugin/vst2), whose headers carry them.
rules='engine and toolkit stay below the plug-in, editor and host ; ^(engine|toolkit)/ ; - ; ^(plugin|editor|host)/
the system layer sits below everything ; ^system/ ; - ; ^(engine|toolkit|plugin|editor|host)/
the plug-in core includes no editor, toolkit or VST declarations ; ^plugin/ ; ^plugin/vst2?/ ; ^(editor|toolkit|plugin/vst2?)/|(^|/)VstAbi[.]h$
the editor sees the instrument only through its editor port ; ^editor/ ; - ; ^engine/|^plugin/(framework|vst2?)/|^plugin/instrument/(VstInstrument|Instrument|InstrumentPort)[.]h$
only the VST adapter, host, tools and tests include the VST declarations ; . ; ^(plugin/vst2?|host|tools|tests)/ ; ^plugin/vst2?/|(^|/)VstAbi[.]h$
only the X11 backend, host and tests include Xlib ; . ; ^(toolkit/platform/x11|host|tests)/ ; ^X11/
only the LV2 adapter, tools and tests include the LV2 declarations ; . ; ^(plugin/lv2|tools|tests)/ ; ^lv2/
only the Windows sides and the entry point include the Windows declarations ; . ; (^|/)win32/|^tests/|^plugin/vst2/PluginEntry ; ^(windows|windowsx|shlobj|shlwapi|commdlg|tlhelp32)[.]h$
the controls sit above the rest of the toolkit ; ^toolkit/(core|graphics|platform)/ ; - ; ^toolkit/controls/'

cd "$root"
existing=()
for folder in "${folders[@]}"; do
    [[ -d $folder ]] && existing+=("$folder")
done

grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${existing[@]}" |
awk -v rules="$rules" -v exceptions="$exceptions" '
BEGIN {
    count = split(rules, lines, "\n")
    for (r = 1; r <= count; ++r) {
        split(lines[r], f, / ; /)
        says[r] = f[1]; who[r] = f[2]; exempt[r] = f[3]; banned[r] = f[4]
    }
    while ((getline line < exceptions) > 0) {
        sub(/#.*/, "", line)
        gsub(/^[ \t]+|[ \t]+$/, "", line)
        if (line == "")
            continue
        split(line, pair, /[ \t]*->[ \t]*/)
        known[pair[1] SUBSEP pair[2]] = 0
        listed[++listedCount] = pair[1] SUBSEP pair[2]
    }
    failed = 0
}
{
    # file:line:text, where the text holds the include in quotes or angle brackets.
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    number = rest; sub(/:.*/, "", number)
    header = substr(rest, length(number) + 2)
    sub(/^[^<"]*[<"]/, "", header)
    sub(/[>"].*/, "", header)
    for (r = 1; r <= count; ++r) {
        if (file !~ who[r] || (exempt[r] != "-" && file ~ exempt[r]) || header !~ banned[r])
            continue
        if ((file SUBSEP header) in known) {
            ++known[file SUBSEP header]
            continue
        }
        printf "%s:%s: includes %s, but %s\n", file, number, header, says[r]
        failed = 1
    }
}
END {
    if (NR == 0) {
        print "no includes found under the source root"
        exit 1
    }
    for (i = 1; i <= listedCount; ++i) {
        if (known[listed[i]] == 0) {
            split(listed[i], pair, SUBSEP)
            printf "%s: no longer includes %s; remove it from the known exceptions\n", pair[1], pair[2]
            failed = 1
        }
    }
    exit failed
}'
